#pragma once
// The positions bar's layout rules in plain numbers, so they can be checked without a scene.

#include <array>
#include <vector>

namespace omb::posiciones {

// Centres of the bar's circles, one per trial, as the bar lays them out: each new circle goes
// `a` × `anchoCirculo` to the right of the last, every circle already placed moving left by half
// of that, with a = `anchoBarra` / (n + 1) / 100; the first one starts at `plantillaX`. So the n
// circles end up evenly spaced and centred on the template.
std::vector<double> CentrosCirculos(int n, double anchoBarra, double anchoCirculo, double plantillaX);

// The bar's fill at step `paso` of `n` trials.
double Relleno(int paso, int n);

// How many times each marker is shifted so that markers on one circle do not hide each other:
// team k (the player's team first) once for every team drawn before it on the same step. Absent
// teams (step 0) are neither shifted nor counted.
std::array<int, 4> Desplazamientos(const std::array<int, 4>& pasos);

inline constexpr double kDesplazamientoX = -0.02;  // anchors per shift
inline constexpr double kDesplazamientoY = 0.1;

}  // namespace omb::posiciones
