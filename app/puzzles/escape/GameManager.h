#pragma once
// The sliding-blocks scene: `GameManager` (the one board: its level, the player's drag, the win),
// `EscapePiezas` (one block's drawing) and `EscapePista` (hint and solve buttons).

#include <memory>
#include <string>
#include <vector>

#include "app/puzzles/boardkit/BoardScene.h"
#include "app/puzzles/escape/Escape.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb::escape {

class EscapePiezas;

class GameManager : public Component {
public:
    static constexpr double kEsperaVictoria = 1.0;
    static constexpr double kEsperaCarga = 0.5;
    static constexpr double kEsperaResolver = 1.0;

    explicit GameManager(Escape nivel) : level(std::move(nivel)) {}

    Escape level;
    std::string escena;
    bool hasGameFinished = false;
    Ref<ui::Layout> tablero;                      // the board, framed by the camera
    Ref<ui::TouchSurface> superficie;             // the player's finger on the board
    std::vector<Ref<EscapePiezas>> piezasEscape;  // the win block first
    Ref<ui::Text> victoria;                       // the banner shown once won

    // The board's rules; null until started.
    Tablero* board() const { return tablero_.get(); }
    boards::Camara2D camara() const { return camara_; }
    bool destroyedAsSecond() const { return segundo_; }

    void LoadScene();
    // Hint and solve, as the hint buttons ask.
    void DeletePiece();
    void DeleteAllPiece();

protected:
    void Start() override;
    void Update(double dt) override;
    void OnDestroy() override;

private:
    Task<void> Ganar();
    Task<void> CargarEn(double seconds);
    void Pintar();

    std::unique_ptr<Tablero> tablero_;
    boards::Camara2D camara_;
    bool segundo_ = false;
};

// One block: draws the block of the board at its index.
class EscapePiezas : public Component {
public:
    explicit EscapePiezas(int indice) : index(indice) {}
    int index;
    Ref<ui::Layout> _piezaRender;
    // Places the block inside the board's rectangle (fractions of the board, y upwards).
    void Pintar(const Bloque& bloque, const Escape& level);
};

class EscapePista : public Component {
public:
    Ref<GameManager> gameManager;
    void DeletePiece();
    void DeleteAllPiece();
    void LoadScene();

protected:
    void Start() override;
};

}  // namespace omb::escape
