#pragma once
// The colour-chips scene (`Minigame`, `Chip`, `Hole`) and the leaves scene (`LeafMinigame`,
// `LeafHole`, `LeafButton`). Neither loads a scene: the chips board sets `nahIdWin` and logs it, a
// matching ring is logged.

#include <memory>
#include <vector>

#include "app/puzzles/boardkit/BoardScene.h"
#include "app/puzzles/chips/Chips.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {
class App;
class QmlBridge;
class Scene;
}  // namespace omb

namespace omb::chips {

inline constexpr const char* kEscenaFichas = "JuegoFichas";
inline constexpr const char* kEscenaHojas = "JuegoHojas";

class Chip;
class Hole;

class Minigame : public Component {
public:
    explicit Minigame(NivelFichas nivel) : level(std::move(nivel)) {}
    NivelFichas level;
    Ref<ui::Layout> tablero;
    Ref<ui::TouchSurface> superficie;
    std::vector<Ref<Hole>> holes;
    std::vector<Ref<Chip>> chips;
    Ref<ui::Button> hintButton;
    Ref<ui::Button> resolveButton;
    Ref<ui::Text> victoria;

    bool nahIdWin() const { return board_ && board_->nahIdWin(); }
    TableroFichas* board() const { return board_.get(); }
    void hint();
    void solve();

protected:
    void Start() override;
    void Update(double dt) override;

private:
    void Pintar();
    std::unique_ptr<TableroFichas> board_;
    bool avisado_ = false;
};

class Hole : public Component {
public:
    explicit Hole(int indice) : index(indice) {}
    int index;
};

class Chip : public Component {
public:
    explicit Chip(int indice) : index(indice) {}
    int index;
    Ref<ui::Layout> layout;
};

// Leaves: the rings stand in a row across the board, the loose leaves lie on the panel below.
class LeafMinigame : public Component {
public:
    static constexpr double kRadioAnillo = 7.5;
    static constexpr double kRadioHoja = 2.2;
    explicit LeafMinigame(NivelHojas nivel) : level(std::move(nivel)) {}
    NivelHojas level;
    Ref<ui::Layout> tablero;
    Ref<ui::TouchSurface> superficie;
    std::vector<Ref<ui::Layout>> rings;   // `LeafHole` objects
    std::vector<Ref<ui::Layout>> leaves;  // `LeafButton` objects
    Ref<ui::Panel> game;                  // the overlay while placing or turning

    TableroHojas* board() const { return board_.get(); }
    static Punto CentroAnillo(int ring, int rings);
    static Punto PosicionPanel(int leaf);
    Punto PosicionHoja(int leaf) const;

protected:
    void Start() override;
    void Update(double dt) override;

private:
    void Pintar();
    std::unique_ptr<TableroHojas> board_;
    std::vector<bool> avisados_;
    bool girando_ = false;
};

class LeafHole : public Component {
public:
    explicit LeafHole(int indice) : index(indice) {}
    int index;
};

class LeafButton : public Component {
public:
    explicit LeafButton(int indice) : index(indice) {}
    int index;
};

void ConstruirEscenaFichas(Scene& scene);
void ConstruirEscenaHojas(Scene& scene);
void RegisterChipsScenes(App& app, QmlBridge& bridge);

}  // namespace omb::chips
