#pragma once
// The pipes scene: `PipeGameManager` (the one board: taps, the flow update, the win), `Pipe`
// (one cell's drawing) and `CheckPipesButton` (hint, solve and the win check they run).

#include <memory>
#include <string>
#include <vector>

#include "app/puzzles/boardkit/BoardScene.h"
#include "app/puzzles/pipes/Pipes.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb::pipes {

class Pipe;

class PipeGameManager : public Component {
public:
    static constexpr double kEsperaFlujo = 0.1;
    static constexpr double kEsperaCarga = 1.5;

    explicit PipeGameManager(LevelData nivel) : _level(std::move(nivel)) {}

    LevelData _level;
    bool hasGameFinished = false;  // stays false: taps keep turning pieces until the next scene loads
    std::string escena;
    Ref<ui::Layout> tablero;
    Ref<ui::TouchSurface> superficie;
    std::vector<Ref<Pipe>> pipes;
    Ref<ui::Text> victoria;

    Tuberias* board() const { return tuberias_.get(); }
    boards::Camara2D camara() const { return camara_; }
    bool ganado() const { return ganado_; }

    // The win check: the end piece filled schedules the next scene.
    void ComprobarVictoria();
    void LoadScene();
    void Pintar();

protected:
    void Start() override;
    void Update(double dt) override;
    void OnDestroy() override;

private:
    Task<void> ActualizarFlujo();
    Task<void> CargarEn(double seconds);

    std::unique_ptr<Tuberias> tuberias_;
    boards::Camara2D camara_;
    bool ganado_ = false;
};

// One cell: its piece drawn turned and filled or empty.
class Pipe : public Component {
public:
    explicit Pipe(int indice) : index(indice) {}
    int index;
    Ref<ui::Layout> currentPipe;
    Ref<ui::Panel> agua;  // the water colour, or the empty pipe's
    void Pintar(const Celda& celda, const LevelData& level);
};

class CheckPipesButton : public Component {
public:
    Ref<PipeGameManager> gameManager;
    void Pista();
    void Resolve();
    void LoadScene();

private:
    PipeGameManager* Manager();
};

}  // namespace omb::pipes
