#pragma once
// Sliding blocks, without any drawing: the level record `Escape` with its `Piece` entries, the
// board's rules (press, drag frame by frame, release, hint, solve) in world units, and the
// breadth-first solver the content tool proves levels with.
//
// Grid position (X, Y): X is the row (upwards), Y the column (rightwards). The centre of cell
// (X, Y) is the world point (Y + 0.5, X + 0.5).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/puzzles/boardkit/LevelFields.h"

namespace omb::escape {

inline constexpr const char* kTipoRegistro = "Escape";
inline constexpr int kLadoMaximo = 16;

struct GridPos {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const GridPos&) const = default;
};

struct Piece {
    std::int32_t ID = 0;
    bool IsVertical = false;
    std::int32_t Size = 1;
    GridPos Start;
};

struct Escape {
    std::int32_t Rows = 0;
    std::int32_t Columns = 0;
    Piece WinPiece;
    std::vector<Piece> pieces;
    std::string escena;  // the scene loaded after a win
};

boards::LevelRead<Escape> LeerEscape(const nlohmann::json& body);

struct Punto {
    double x = 0.0, y = 0.0;
};

// One block on the board (`EscapePiezas` without its drawing).
struct Bloque {
    std::int32_t id = 0;
    bool IsVertical = false;
    std::int32_t size = 1;
    GridPos currentGridPosition;
    Punto CurrentPosition;  // continuous position while dragged
    Punto posicionObjeto;   // where the block object stands
    bool quitado = false;   // removed by a hint
};

class Tablero {
public:
    static constexpr int kMarcosDireccion = 20;
    static constexpr double kUmbralDireccion = 0.2;

    explicit Tablero(const Escape& level);

    // The camera that frames the board: orthographic size and centre.
    double OrthographicSize() const;
    Punto CentroCamara() const;

    // The pointer, in world units. Press returns whether a block was taken.
    bool Press(Punto p);
    void Hold(Punto p);
    // Returns whether this release won the game.
    bool Release();
    bool Ganado() const;

    // Hint: removes one blocking block chosen at random; the index of the block, or -1.
    int QuitarUno(std::mt19937& random);
    // Solve: removes every block but the win block, then tries to step the win block one column
    // right. False when that step was refused.
    bool QuitarTodosYAvanzar();

    const Escape& level() const { return level_; }
    // The win block is first.
    const std::vector<Bloque>& bloques() const { return bloques_; }
    int currentPieza() const { return currentPieza_; }
    const std::vector<Punto>& offsets() const { return offsets_; }

    // The cells a block covers placed with its first cell at `at`.
    static std::vector<GridPos> Celdas(const Bloque& bloque, GridPos at);

private:
    bool Permitido(const Bloque& bloque, GridPos at) const;
    bool Contiene(const Bloque& bloque, Punto p) const;

    Escape level_;
    std::vector<Bloque> bloques_;
    int currentPieza_ = -1;
    Punto currentPosition_;
    Punto previousPosirion_;
    std::vector<Punto> offsets_;
    std::vector<std::vector<bool>> piezaCollision_;
};

// Breadth-first search over block positions, one slide of any length counting as one move.
struct Solucion {
    bool resuelve = false;
    int movimientos = 0;
    bool limiteAlcanzado = false;  // gave up after too many positions
};
Solucion Resolver(const Escape& level, std::size_t maxPosiciones = 2'000'000);

// Every problem an author can fix: shape, overlaps, blocks outside, and whether it can be won.
boards::LevelCheck ComprobarEscape(const Escape& level);

}  // namespace omb::escape
