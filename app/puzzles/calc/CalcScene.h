#pragma once
// The sum-grid scene: `CalcMinigame` (the grid, the drag, hint and solve), `CalcPiece` (one
// shape's drawing) and `CalcHole` (one hole's drawing). The level record "CalcMinigame" comes from
// the mini-games package. The win is only logged ("You win!").

#include <memory>
#include <vector>

#include "app/puzzles/boardkit/BoardScene.h"
#include "app/puzzles/calc/Calc.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {
class App;
class QmlBridge;
class Scene;
}  // namespace omb

namespace omb::calc {

inline constexpr const char* kEscenaCalculo = "JuegoSumas";

class CalcPiece;

class CalcMinigame : public Component {
public:
    explicit CalcMinigame(NivelCalculo nivel) : level(std::move(nivel)) {}
    NivelCalculo level;
    Ref<ui::Layout> tablero;
    Ref<ui::TouchSurface> superficie;
    std::vector<Ref<CalcPiece>> pieces;
    std::vector<Ref<ui::Text>> sumas;  // the six required sums, styled "ok" once their line matches
    Ref<ui::Text> victoria;

    TableroCalculo* board() const { return board_.get(); }
    void hint();
    void resolve();
    void Pintar();

protected:
    void Start() override;
    void Update(double dt) override;

private:
    std::unique_ptr<TableroCalculo> board_;
    int victoriasVistas_ = 0;
};

class CalcPiece : public Component {
public:
    explicit CalcPiece(int indice) : index(indice) {}
    int index;
    Ref<ui::Layout> layout;
    void Pintar(const Pieza& pieza, bool arrastrada);
};

class CalcHole : public Component {
public:
    explicit CalcHole(Celda celda) : gridIndex(celda) {}
    Celda gridIndex;
};

void ConstruirEscenaCalculo(Scene& scene);
void RegisterCalcScenes(App& app, QmlBridge& bridge);

}  // namespace omb::calc
