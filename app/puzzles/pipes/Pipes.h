#pragma once
// Pipes, without any drawing: the level record `LevelData`, the cells with their openings, the
// flow of water from the sources, hint and solve along the stored route, and the content check.
//
// Piece code = type + 10 x rotation (quarter turns counter-clockwise). Types: 0 empty cell,
// 1 source, 2 end piece (fixed), 3 straight, 4 bend, 5 tee, 6 cross, 7 dead end. Each piece's
// openings at rotation 0 face right (+x) first; see Aberturas. The cell (row, column) has its
// centre at world (column + 0.5, row + 0.5).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/puzzles/boardkit/LevelFields.h"

namespace omb::pipes {

inline constexpr const char* kTipoRegistro = "LevelData";
inline constexpr int kLadoMaximo = 20;

enum Tipo : int { Vacio = 0, Fuente = 1, Final = 2, Recto = 3, Codo = 4, Te = 5, Cruz = 6, Tapon = 7 };
inline constexpr int kTipoMaximo = Tapon;

struct PipeCoordinate {
    std::int32_t row = 0;
    std::int32_t column = 0;
    bool operator==(const PipeCoordinate&) const = default;
};

struct LevelData {
    std::int32_t Row = 0;
    std::int32_t Column = 0;
    std::vector<std::int32_t> Data;  // row by row from row 0
    std::vector<PipeCoordinate> Route;
    std::string escena;

    // Appends a coordinate unless it is already present.
    void AddToRoute(std::int32_t row, std::int32_t column);
};

boards::LevelRead<LevelData> LeerLevelData(const nlohmann::json& body);

// Directions: 0 right (+x), 1 up (+y), 2 left, 3 down. The openings of a type at rotation 0.
std::vector<int> Aberturas(int tipo);

struct Celda {
    int PipeType = 0;
    int rotation = 0;
    bool IsFilled = false;
    int row = 0, column = 0;
    bool Girable() const { return PipeType >= Recto; }
    // The openings at the current rotation.
    std::vector<int> Abiertas() const;
};

class Tuberias {
public:
    // Turnable pieces and empty cells start at a random rotation; sources and end pieces keep
    // the rotation of their code. `usarRotacionGuardada` keeps every stored rotation (the check).
    Tuberias(const LevelData& level, std::mt19937& random, bool usarRotacionGuardada = false);

    double OrthographicSize() const;
    double CamaraX() const { return level_.Column / 2.0; }
    double CamaraY() const { return level_.Row / 2.0; }

    // A press at a world point: true when it is inside the grid (a flow update follows).
    bool Tap(double x, double y);
    // Recomputes which cells hold water, breadth-first from every source.
    void ActualizarFlujo();
    // The end piece filled.
    bool Ganado() const;
    // Paints the next route cell that is not filled; false when none is left.
    bool Pista();
    // Paints every route cell that is not filled.
    void Resolver();

    // The cells that lie on a route coordinate (their rounded centre, halves to even).
    std::vector<int> CeldasEn(PipeCoordinate c) const;
    bool EnRuta(const Celda& celda) const;

    const LevelData& level() const { return level_; }
    const std::vector<Celda>& celdas() const { return celdas_; }
    Celda& At(int row, int column) { return celdas_[static_cast<std::size_t>(column + row * level_.Column)]; }
    const Celda* Vecino(const Celda& celda, int direccion) const;
    bool Conectadas(const Celda& a, int direccion) const;

private:
    LevelData level_;
    std::vector<Celda> celdas_;
};

boards::LevelCheck ComprobarLevelData(const LevelData& level);

}  // namespace omb::pipes
