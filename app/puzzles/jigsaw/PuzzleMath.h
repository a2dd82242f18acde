#pragma once
// World-unit maths of the jigsaw (no Qt Quick): the board seen by an orthographic camera centred
// on 0 with y up; pieces cut by jigsaw outlines (tabs and blanks) on a grid of cells.

#include <cstdint>
#include <random>
#include <vector>

namespace omb::jigsaw {

struct Vec3 {
    double x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};
struct Punto {
    double x = 0, y = 0;
};

inline constexpr double kDistanciaCasa = 5.0;  // world units within which a dropped piece locks

// The camera's visible area: H = 2 × orthographic size, W = H × aspect.
struct Camara {
    double tamanoOrtografico = 5;
    double aspecto = 2;
    double Alto() const { return 2 * tamanoOrtografico; }
    double Ancho() const { return Alto() * aspecto; }
};

// A piece lies close enough to home to lock: strictly less than 5 units in 3D.
bool CercaDeCasa(const Vec3& posicion, const Vec3& casa);
// Where a piece of local scale (sx, sy) starts: x in [-0.4 W, 0.4 W], y in [-0.35 H, 0.35 H], both
// drawn with their ends included, then clamped so the piece's scale fits inside; z kept.
Vec3 Dispersar(std::mt19937& rng, const Camara& camara, double sx, double sy, double z);
// The start pieces' order: 0 … p − 1 shuffled from the end (while n > 1: k in 0 … n − 1, n − 1, swap k and n).
std::vector<int> OrdenInicial(int piezas, std::mt19937& rng);

// The pitch a pick or drop sound plays at: drawn uniformly from [0.6, 1], both ends included, so
// the same sound never repeats exactly.
inline constexpr float kTonoMin = 0.6f, kTonoMax = 1.0f;
float TonoSonido(std::mt19937& rng);
// A glide's point at `t` seconds of `duracion`: the linear blend, clamped.
Vec3 Deslizar(const Vec3& desde, const Vec3& hasta, double t, double duracion);
// The board's scale (PuzzleScaler): (W / puzzleWidth, W / originalAspectRatio / puzzleWidth, 1).
Vec3 EscalaTablero(const Camara& camara, double puzzleWidth, double originalAspectRatio);

// The outline of the piece in cell (columna, fila) of a grid, in cell units with the cell's
// centre at 0 (a cell is 1 × 1, y up): straight on the picture's border, and inside it a tab
// or a blank on every edge. Neighbours fit: the same seed gives one piece a tab where the next
// has its blank. Row 0 is the top row.
std::vector<Punto> Contorno(int columna, int fila, int columnas, int filas, std::uint32_t semilla);
bool DentroDePoligono(const std::vector<Punto>& poligono, double x, double y);

}  // namespace omb::jigsaw
