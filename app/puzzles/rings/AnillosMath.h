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

// Letter wheel: the scroll of its content. y is the content's offset (y up, wheel units), item i
// sits y - i × paso from the window, taken round the loop of `items` × paso; the item in the
// window is y / paso, round the loop. A drag moves y by the finger and wraps it; a release glides
// it linearly over `kDuracionSnap` toward the snap target, wrapping after every step.
class ScrollCircular {
public:
    static constexpr double kDuracionSnap = 0.5;

    // `vista`: the height of the view the content scrolls in.
    void Configurar(int items, double itemHeight, double spacing, double vista);
    int Items() const { return items_; }
    double ItemHeight() const { return itemHeight_; }
    double Paso() const { return itemHeight_ + spacing_; }
    double AltoContenido() const { return items_ * Paso(); }
    double Vista() const { return vista_; }

    double y() const { return y_; }
    // Sets the content (wrapped), ending any glide.
    void Poner(double y);
    // Beginning a drag stops a glide in progress where it is.
    void EmpezarArrastre();
    void Arrastrar(double dy);
    // The finger lifts: the snap to a whole item.
    void Soltar();
    // Glides so item `i` comes into the window; false for an item that does not exist.
    bool IrA(int i);
    // Where the content rests with item `i` in the window: one loop down from 0 (0 for item 0).
    double YDe(int i) const;
    void Avanzar(double dt);
    bool Arrastrando() const { return arrastrando_; }
    bool Moviendo() const { return moviendo_; }
    double Objetivo() const { return hasta_; }

    // The item in the window; -1 without items.
    int ItemEnVentana() const;
    // Where item i sits from the window, in [-half the loop, half the loop).
    double PosicionItem(int i) const;

private:
    double Envolver(double y) const { return EnvolverScroll(y, AltoContenido(), vista_); }
    void Deslizar(double hasta);

    int items_ = 0;
    double itemHeight_ = 1, spacing_ = 0, vista_ = 0;
    double y_ = 0;
    bool arrastrando_ = false, moviendo_ = false;
    double desde_ = 0, hasta_ = 0, tiempo_ = 0;
};

// Circle of copies: the positions made from `angle` while below 2π, stepping by `interval`; the
// angle left after.
struct Circulo {
    std::vector<std::pair<int, int>> posiciones;
    float anguloFinal;
};
Circulo GenerarPosiciones(float angle, float interval, int length);

}  // namespace omb::anillos
