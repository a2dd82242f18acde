/*
 * Converts between dial angles and the numbers or digits they stand for, without keeping any
 * state. Angles may come in from any turn: they are wrapped before being compared, so callers need
 * not normalise them.
 */
#include "app/puzzles/dial/DialMath.h"

#include <cmath>

namespace omb::dial {

namespace {
constexpr double kRad = 3.14159265358979323846 / 180.0;

double Positivo(double grados) {
    double a = std::fmod(grados, 360.0);
    if (a < 0) a += 360.0;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must count as 0.
    return a >= 360.0 ? 0.0 : a;
}
}  // namespace

int NumeroSeleccionado(double z) {
    // Each number takes 3.6 degrees, so 37 degrees gives 10.
    return static_cast<int>(Positivo(z) / 3.6) % 100;
}

double AnguloDeNumero(int numero, double paso) {
    if (paso <= 0) paso = 0.1 / 60.0;
    for (double a = 0; a < 360.0; a += paso)
        if (NumeroSeleccionado(a) == numero) return a;
    // A number that is not found gives 0, the same angle as number 0.
    return 0;
}

std::string TextoCombinacion(const std::vector<int>& entradas, std::size_t longitud) {
    std::string out;
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        out += std::to_string(entradas[i]);
        if (i + 1 < longitud) out += "-";
    }
    return out;
}

double AnguloHueco(int digito) {
    // Digit 1 lies at -20 degrees and digit 0, the last hole, at 250.
    const int orden = digito == 0 ? 9 : digito - 1;
    return kAnguloTope + 40.0 + 30.0 * orden;
}

bool HuecoEnTope(int digito, double z) {
    double d = std::fmod(AnguloHueco(digito) + z - kAnguloTope, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return std::fabs(d) <= kRadioHueco;
}

bool DialEnReposo(double z) {
    // The canonical quaternion (w >= 0) of a turn about z has z = sin(θ / 2), θ in (-180, 180].
    double t = Positivo(z);
    if (t > 180) t -= 360;
    const double q = std::sin(t / 2.0 * kRad);
    // The limits correspond to about 5.7 degrees either side of upright.
    return q > -0.05 && q <= 0.05;
}

// Leading zeros do not count: "0943" and "943" give the same number.
long long NumeroMarcado(const std::string& digitos) {
    if (digitos.empty() || digitos.size() > 9) return -1;
    long long n = 0;
    for (char c : digitos) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace omb::dial
