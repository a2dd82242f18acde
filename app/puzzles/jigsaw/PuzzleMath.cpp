#include "app/puzzles/jigsaw/PuzzleMath.h"

#include <algorithm>
#include <cmath>

namespace omb::jigsaw {

bool CercaDeCasa(const Vec3& p, const Vec3& c) {
    return std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) + (p.z - c.z) * (p.z - c.z)) <
           kDistanciaCasa;
}

namespace {
// Uniform in [a, b], both ends included (as a float range draw is).
double Entre(std::mt19937& rng, double a, double b) {
    std::uniform_real_distribution<double> d(a, std::nextafter(b, b + 1));
    return std::min(d(rng), b);
}
}  // namespace

Vec3 Dispersar(std::mt19937& rng, const Camara& camara, double sx, double sy, double z) {
    const double w = camara.Ancho(), h = camara.Alto();
    double x = Entre(rng, -0.4 * w, 0.4 * w);
    double y = Entre(rng, -0.35 * h, 0.35 * h);
    x = std::clamp(x, -0.4 * w + sx / 2, std::max(-0.4 * w + sx / 2, 0.4 * w - sx / 2));
    y = std::clamp(y, -0.35 * h + sy / 2, std::max(-0.35 * h + sy / 2, 0.35 * h - sy / 2));
    return {x, y, z};
}

std::vector<int> OrdenInicial(int piezas, std::mt19937& rng) {
    std::vector<int> orden;
    for (int i = 0; i < piezas; ++i) orden.push_back(i);
    int n = piezas;
    while (n > 1) {
        std::uniform_int_distribution<int> d(0, n - 1);
        const int k = d(rng);
        --n;
        std::swap(orden[static_cast<std::size_t>(k)], orden[static_cast<std::size_t>(n)]);
    }
    return orden;
}

Vec3 Deslizar(const Vec3& a, const Vec3& b, double t, double duracion) {
    const double f = duracion <= 0 ? 1.0 : std::clamp(t / duracion, 0.0, 1.0);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

Vec3 EscalaTablero(const Camara& camara, double puzzleWidth, double originalAspectRatio) {
    const double w = camara.Ancho();
    return {w / puzzleWidth, w / originalAspectRatio / puzzleWidth, 1};
}

namespace {

// Whether the edge between two cells bulges toward the second (+1) or the first (-1): a fixed
// choice per edge from the seed, so both pieces of the edge agree.
int Lado(std::uint32_t semilla, int a, int b, int vertical) {
    std::uint32_t h = semilla * 2654435761u ^ static_cast<std::uint32_t>(a) * 40503u ^
                      static_cast<std::uint32_t>(b) * 2246822519u ^ static_cast<std::uint32_t>(vertical) * 3266489917u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return (h & 1u) ? 1 : -1;
}

// One edge from p0 to p1 (p1 left out: it starts the next edge), with a knob bulging `signo`
// along the edge's left normal (0: straight). The knob: a round head on a narrower neck, so it
// undercuts as a real one does.
void Borde(std::vector<Punto>& out, Punto p0, Punto p1, int signo) {
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double nx = -dy, ny = dx;  // left normal, as long as the edge
    auto at = [&](double u, double v) {
        out.push_back({p0.x + dx * u + nx * v * signo, p0.y + dy * u + ny * v * signo});
    };
    at(0, 0);
    if (signo == 0) return;
    at(0.40, 0);
    at(0.425, 0.05);
    constexpr double kCx = 0.5, kCy = 0.17, kR = 0.11, kPi = 3.14159265358979323846;
    const double desde = std::atan2(0.10 - kCy, 0.42 - kCx) + 2 * kPi, hasta = std::atan2(0.10 - kCy, 0.58 - kCx);
    constexpr int kPasos = 20;
    for (int i = 0; i <= kPasos; ++i) {
        const double a = desde + (hasta - desde) * i / kPasos;
        at(kCx + kR * std::cos(a), kCy + kR * std::sin(a));
    }
    at(0.575, 0.05);
    at(0.60, 0);
}

}  // namespace

std::vector<Punto> Contorno(int col, int fila, int columnas, int filas, std::uint32_t semilla) {
    // Corners of the cell, counter-clockwise from the top left (y up, cell centred on 0).
    const Punto tl{-0.5, 0.5}, bl{-0.5, -0.5}, br{0.5, -0.5}, tr{0.5, 0.5};
    // Going round counter-clockwise the left normal points inward; a tab points outward (-1).
    auto signo = [&](bool borde, int lado) { return borde ? 0 : -lado; };
    std::vector<Punto> out;
    // Left edge (top to bottom): shared with the cell to the left.
    const int izquierda = col > 0 ? -Lado(semilla, col - 1, fila, 1) : 0;
    Borde(out, tl, bl, signo(col == 0, izquierda));
    // Bottom edge (left to right): shared with the row below.
    const int abajo = fila + 1 < filas ? Lado(semilla, col, fila, 0) : 0;
    Borde(out, bl, br, signo(fila + 1 == filas, abajo));
    // Right edge (bottom to top).
    const int derecha = col + 1 < columnas ? Lado(semilla, col, fila, 1) : 0;
    Borde(out, br, tr, signo(col + 1 == columnas, derecha));
    // Top edge (right to left): shared with the row above.
    const int arriba = fila > 0 ? -Lado(semilla, col, fila - 1, 0) : 0;
    Borde(out, tr, tl, signo(fila == 0, arriba));
    return out;
}

bool DentroDePoligono(const std::vector<Punto>& p, double x, double y) {
    bool dentro = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            dentro = !dentro;
    return dentro;
}

float TonoSonido(std::mt19937& rng) {
    std::uniform_real_distribution<float> tono(kTonoMin, std::nextafter(kTonoMax, 2.0f));
    return std::clamp(tono(rng), kTonoMin, kTonoMax);
}

}  // namespace omb::jigsaw
