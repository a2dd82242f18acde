#pragma once
// World-unit maths of the ring games (no Qt Quick): angles in degrees about z, positions in world
// units with y up. Controllers and tests use these directly.

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace omb::anillos {

inline constexpr double kRadAGrados = 57.29578;

// The angle of the point (dx, dy) seen from the centre, in (-180, 180].
double AnguloPuntero(double dx, double dy);
// [0, 360).
double Positivo(double grados);
// (-180, 180].
double Centrado(double grados);

// Spinner: the ring's rotation after a drag event at angle `a`: upright within `casi` degrees.
double GiroArrastre(double a, double casi);
// Spinner: a ring is upright when its angle, made positive, is strictly within 1 degree of 0 or of 360.
bool AnilloDerecho(double grados);
bool SpinnerResuelto(const std::vector<double>& giros);
// A turn toward `objetivo`: at most `paso` degrees along the shortest arc.
double GirarHacia(double actual, double objetivo, double paso);
// The turn is over: the dot product of the two rotations (as quaternions) is above 0.999999.
bool Alineado(double a, double b);

// Swap rings: the angle of a rotation about z from the identity, 2 acos(min(|dot|, 1)) in degrees
// (0 when |dot| > 0.999999).
double AnguloDesdeIdentidad(double grados);
bool SegmentoDerecho(double grados);

// Swap rings: where segment k of a ring of n segments lies, between radii, when its world
// rotation is `giro`: the hit test of a tap at (x, y) from the centre.
struct Sector {
    double radioMin, radioMax;
    int k, n;
};
bool DentroDeSector(const Sector& s, double giro, double x, double y);

// Letter wheel: wraps the content's y into the loop (content height `alto`, view height `vista`).
double EnvolverScroll(double y, double alto, double vista);
// Letter wheel: the snap target of a release at y: -n × itemHeight, n = y / itemHeight rounded half to even.
double ObjetivoSnap(double y, double itemHeight);

// Circle of copies: the positions made from `angle` while below 2π, stepping by `interval`; the
// angle left after.
struct Circulo {
    std::vector<std::pair<int, int>> posiciones;
    float anguloFinal;
};
Circulo GenerarPosiciones(float angle, float interval, int length);

}  // namespace omb::anillos
