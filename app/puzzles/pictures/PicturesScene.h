/*
 * Declares the components that join the picture rules to the scene. Each manager owns its rules
 * object, which Start creates, and holds Refs that the scene builder fills in after adding the
 * component. board() is therefore null until Start has run, and its callers must test it.
 */
#pragma once
// The picture mini-games' scenes: find the spots (`ScoreManager`, `collider`, `PistaImage`; loads
// `escena` 1.5 s after the target is reached) and picture tiles (`PuzzleManager`, `PuzzlePiece`;
// the solution is only logged).

#include <memory>
#include <vector>

#include "app/puzzles/boardkit/BoardScene.h"
#include "app/puzzles/pictures/Pictures.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {
class App;
class QmlBridge;
class Scene;
}  // namespace omb

namespace omb::pictures {

inline constexpr const char* kEscenaBuscar = "JuegoBuscarPiezas";
inline constexpr const char* kEscenaCuadro = "JuegoPuzzleImagen";

class ScoreManager : public Component {
public:
    // Members initialise in declaration order, so level already holds the content of nivel when
    // escena copies from it; declaring escena before level would read an unbuilt member.
    explicit ScoreManager(NivelBuscar nivel) : level(std::move(nivel)), escena(level.escena) {}
    NivelBuscar level;
    std::string escena;
    Ref<ui::Layout> tablero;
    Ref<ui::TouchSurface> superficie;
    std::vector<Ref<ui::Layout>> piezas;  // the spots' marks
    Ref<ui::Text> marcador;
    Ref<ui::Text> victoria;

    BuscarPiezas* board() const { return board_.get(); }
    // Keeps 1.5 when there is no picture to measure.
    double aspectoImagen = 1.5;  // the picture's width / height
    void GainPoints();
    void LosePoints();
    bool cargaProgramada() const { return programada_; }

protected:
    void Start() override;
    void Update(double dt) override;

private:
    friend class PistaImage;
    void Pintar();
    Task<void> Cargar();
    std::unique_ptr<BuscarPiezas> board_;
    bool programada_ = false;
};

class PistaImage : public Component {
public:
    // Both actions do nothing while this is unset or its board does not exist yet.
    Ref<ScoreManager> scoreManager;
    void Pista();
    void Resolver();
};

class PuzzleManager : public Component {
public:
    explicit PuzzleManager(NivelPiezas nivel) : level(std::move(nivel)) {}
    NivelPiezas level;
    Ref<ui::Layout> tablero;
    Ref<ui::TouchSurface> superficie;
    // Element i is the layout of tile i, in the board's own tile order.
    std::vector<Ref<ui::Layout>> puzzlePieces;
    Ref<ui::Text> victoria;
    double aspectoImagen = 1.5;

    CuadroPiezas* board() const { return board_.get(); }

protected:
    void Start() override;
    void Update(double dt) override;

private:
    void Pintar();
    std::unique_ptr<CuadroPiezas> board_;
    bool avisado_ = false;
};

void ConstruirEscenaBuscar(Scene& scene);
void ConstruirEscenaCuadro(Scene& scene);
void RegisterPicturesScenes(App& app, QmlBridge& bridge);

}  // namespace omb::pictures
