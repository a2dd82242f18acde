#pragma once
// The picture mini-games, without any drawing.
// Find the spots: hidden spots on a picture are tapped to score; at the target the next scene
// loads. Level record "ScoreManager": the picture, the target `finalscore`, `escena` and the spots
// as rectangles in fractions of the picture (y upwards).
// Picture tiles: the picture is cut into rows x columns tiles; a tap moves a tile on to the next
// place; solved when every tile is at its own place. Level record "PuzzleManager".

#include <QImage>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/puzzles/boardkit/LevelFields.h"

namespace omb::pictures {

inline constexpr const char* kTipoBuscar = "ScoreManager";
inline constexpr const char* kTipoPiezas = "PuzzleManager";
inline constexpr double kEsperaCarga = 1.5;

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool Contiene(double px, double py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct NivelBuscar {
    std::string imagen;
    int finalscore = 0;
    std::string escena;
    std::vector<Rect> spots;
};
boards::LevelRead<NivelBuscar> LeerNivelBuscar(const nlohmann::json& body);
boards::LevelCheck ComprobarNivelBuscar(const NivelBuscar& level);

struct Spot {
    Rect rect;
    bool isPointGained = false;
    bool shown = false;
    int order = 0;  // drawing order given when found
};

class BuscarPiezas {
public:
    explicit BuscarPiezas(const NivelBuscar& level);
    // A tap on the picture (fractions, y upwards): true when it found a spot.
    bool Tocar(double x, double y);
    // The hint: one spot not yet found, chosen at random; false (nothing to reveal) when none is left.
    bool Pista(std::mt19937& random);
    // Solve: every spot, found or not, scores and shows.
    void Resolver();
    void GainPoints() { ++score_; }
    void LosePoints() { score_ = score_ > 0 ? score_ - 1 : 0; }

    int score() const { return score_; }
    int finalscore() const { return finalscore_; }
    bool hintUsed() const { return hintUsed_; }
    const std::vector<Spot>& spots() const { return spots_; }
    int sonidos() const { return sonidos_; }

private:
    void Encontrar(Spot& spot);
    std::vector<Spot> spots_;
    int score_ = 0;
    int finalscore_ = 0;
    int OrderInGroup_ = 2;
    int sonidos_ = 0;
    bool hintUsed_ = false;
};

struct NivelPiezas {
    std::string imagen;
    int filas = 2, columnas = 2;  // puzzleSize X (rows), Y (columns)
    std::vector<int> inicio;      // each tile's place at start, in tile order
};
boards::LevelRead<NivelPiezas> LeerNivelPiezas(const nlohmann::json& body);
boards::LevelCheck ComprobarNivelPiezas(const NivelPiezas& level);

// Cuts `picture` into rows x columns tiles, row by row: (width div columns) x (height div rows)
// pixels each, from pixel (column x tile width, row x tile height).
std::vector<QImage> Cortar(const QImage& picture, int rows, int columns);

struct Pieza {
    int correctIndex = 0;
    int currentIndex = 0;
    double x = 0.0, z = 0.0;              // where it stands
    double targetX = 0.0, targetZ = 0.0;  // where it moves to
};

class CuadroPiezas {
public:
    static constexpr double kMoveSpeed = 5.0;
    static constexpr double kPieceSpacing = 1.0;

    explicit CuadroPiezas(const NivelPiezas& level);
    // A tap on tile `i`: it moves on to the next place. Returns whether the picture is now solved.
    bool Tocar(int i);
    void Avanzar(double dt);
    bool Resuelto() const;

    int filas() const { return filas_; }
    int columnas() const { return columnas_; }
    const std::vector<Pieza>& puzzlePieces() const { return pieces_; }

private:
    int filas_, columnas_;
    std::vector<Pieza> pieces_;
};

}  // namespace omb::pictures
