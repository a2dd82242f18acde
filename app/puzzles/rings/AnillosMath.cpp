/*
 * Computes the angles, hit tests and scroll positions of the ring games without touching any scene
 * object. The angle helpers build on one another: wrapping to [0, 360) comes first, and the
 * centred angle, the upright test and the sector test rest on it. `ScrollCircular` holds the
 * wheel's state: a drag or a glide changes the offset, which is wrapped each time, and the item in
 * the window is derived from that offset. It must be configured before its positions mean
 * anything.
 */
#include "app/puzzles/rings/AnillosMath.h"

#include <algorithm>

namespace omb::anillos {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

double AnguloPuntero(double dx, double dy) {
    return std::atan2(dy, dx) * kRadAGrados;
}

// `fmod` keeps the sign, so -30 stays -30 and becomes 330 by adding a turn. A tiny negative angle
// can round up to exactly 360 in that sum, and the last line returns 0 for it to keep the range
// half open.
double Positivo(double grados) {
    double a = std::fmod(grados, 360.0);
    if (a < 0) a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

double Centrado(double grados) {
    double a = Positivo(grados);
    return a > 180.0 ? a - 360.0 : a;
}

// `a` must be centred on 0: with `casi` at 10, 7 becomes 0, but 355 is left as it is.
double GiroArrastre(double a, double casi) {
    return std::fabs(a) < casi ? 0.0 : a;
}

bool AnilloDerecho(double grados) {
    const double a = Positivo(grados);
    return std::fabs(a) < 1.0 || std::fabs(a - 360.0) < 1.0;
}

bool SpinnerResuelto(const std::vector<double>& giros) {
    // An empty list counts as solved, since `all_of` is true for no elements.
    return std::all_of(giros.begin(), giros.end(), [](double g) { return AnilloDerecho(g); });
}

// From 350 to 10 in steps of 5 the difference is 20, not -340, so the angle goes 355, 360, 365 and
// then lands on 10 exactly. Values between may pass 360; they are not wrapped.
double GirarHacia(double actual, double objetivo, double paso) {
    const double diferencia = Centrado(objetivo - actual);
    if (std::fabs(diferencia) <= paso) return objetivo;
    return actual + (diferencia > 0 ? paso : -paso);
}

bool Alineado(double a, double b) {
    // Two rotations about z: dot = cos((a - b) / 2), either sign being the same rotation.
    return std::fabs(std::cos((a - b) / 2.0 * kPi / 180.0)) > 0.999999;
}

double AnguloDesdeIdentidad(double grados) {
    // The absolute value gives the shorter way round: 270 has a dot of -0.707, taken as 0.707, and
    // yields 90.
    const double dot = std::fabs(std::cos(grados / 2.0 * kPi / 180.0));
    if (dot > 0.999999) return 0.0;
    return 2.0 * std::acos(std::min(dot, 1.0)) * 180.0 / kPi;
}

bool SegmentoDerecho(double grados) {
    return AnguloDesdeIdentidad(grados) < 1.0;
}

bool DentroDeSector(const Sector& s, double giro, double x, double y) {
    const double r = std::hypot(x, y);
    if (r < s.radioMin || r > s.radioMax || s.n <= 0) return false;
    // Into the segment's own frame: turn the point back by the segment's rotation.
    const double a = Positivo(AnguloPuntero(x, y) - giro);
    const double ancho = 360.0 / s.n;
    return a >= s.k * ancho && a < (s.k + 1) * ancho;
}

double EnvolverScroll(double y, double alto, double vista) {
    if (alto <= 0) return y;
    if (y > 0) return -std::fmod(y, alto);
    const double fondo = alto - vista;
    // Past the bottom, whole loops are dropped: with a content of 600 and a view of 180 the bottom
    // is 420, and -1030 becomes -430.
    if (y < -fondo) return -(fondo + std::fmod(std::fabs(fondo + y), alto));
    return y;
}

double ObjetivoSnap(double y, double itemHeight) {
    if (itemHeight <= 0) return y;
    // The target has the opposite sign to y, and `Poner` turns it back when the glide ends: -130
    // with items of 60 gives 120, which wraps to -120.
    return -std::nearbyint(y / itemHeight) * itemHeight;  // the default rounding mode is half to even
}

void ScrollCircular::Configurar(int items, double itemHeight, double spacing, double vista) {
    items_ = std::max(0, items);
    // A step of zero would break the divisions by `Paso()`, so a height that is not positive
    // becomes 1.
    itemHeight_ = itemHeight > 0 ? itemHeight : 1;
    spacing_ = std::max(0.0, spacing);
    vista_ = std::max(0.0, vista);
    Poner(y_);
}

void ScrollCircular::Poner(double y) {
    y_ = Envolver(y);
    moviendo_ = false;
}

void ScrollCircular::EmpezarArrastre() {
    arrastrando_ = true;
    moviendo_ = false;
}

void ScrollCircular::Arrastrar(double dy) {
    if (!arrastrando_) EmpezarArrastre();
    y_ = Envolver(y_ + dy);
}

void ScrollCircular::Soltar() {
    arrastrando_ = false;
    Deslizar(ObjetivoSnap(y_, itemHeight_));
}

bool ScrollCircular::IrA(int i) {
    if (i < 0 || i >= items_) return false;
    arrastrando_ = false;
    Deslizar(YDe(i));
    return true;
}

double ScrollCircular::YDe(int i) const {
    if (items_ <= 0) return 0;
    // With 10 items and a step of 60, item 3 rests at -420. `ItemEnVentana` reads that as -7 and
    // adds 10 to get 3 again.
    return -static_cast<double>(((items_ - i) % items_ + items_) % items_) * Paso();
}

void ScrollCircular::Deslizar(double hasta) {
    desde_ = y_;
    hasta_ = hasta;
    tiempo_ = 0;
    moviendo_ = true;
}

void ScrollCircular::Avanzar(double dt) {
    if (!moviendo_) return;
    tiempo_ += dt;
    const double f = std::clamp(tiempo_ / kDuracionSnap, 0.0, 1.0);
    if (f >= 1.0) {
        Poner(hasta_);
        return;
    }
    // Each step is computed from the start of the glide, so wrapping `y_` does not disturb the
    // following steps.
    y_ = Envolver(desde_ + (hasta_ - desde_) * f);
}

int ScrollCircular::ItemEnVentana() const {
    if (items_ <= 0) return -1;
    const long long k = std::llround(y_ / Paso()) % items_;
    return static_cast<int>(k < 0 ? k + items_ : k);
}

double ScrollCircular::PosicionItem(int i) const {
    const double vuelta = AltoContenido();
    if (vuelta <= 0) return 0;
    // Half a loop is added before the remainder and taken off after it, which centres the range on
    // the window. At y = -420, item 3 gives 0 and item 4 gives -60.
    double p = std::fmod(y_ - i * Paso() + vuelta / 2, vuelta);
    if (p < 0) p += vuelta;
    return p - vuelta / 2;
}

Circulo GenerarPosiciones(float angle, float interval, int length) {
    Circulo c{{}, angle};
    // A step that is not positive would never reach the end of the circle.
    if (interval <= 0) return c;
    for (; c.anguloFinal < 6.2831855f; c.anguloFinal += interval)
        c.posiciones.emplace_back(static_cast<int>(std::cos(c.anguloFinal) * static_cast<float>(length)),
                                  static_cast<int>(std::sin(c.anguloFinal) * static_cast<float>(length)));
    return c;
}

}  // namespace omb::anillos
