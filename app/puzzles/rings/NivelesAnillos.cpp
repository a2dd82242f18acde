#include "app/puzzles/rings/NivelesAnillos.h"

#include <algorithm>
#include <cmath>

namespace omb {

NivelSpinner LeerNivelSpinner(LectorNivel& lector) {
    NivelSpinner n;
    n.imagen = lector.Imagen("imagen");
    if (n.imagen.empty()) lector.Problema("imagen: the spinner needs a picture");
    n.anillos = lector.Entero("anillos", n.anillos, 2, 6);
    n.casiBienPuestaPieza = lector.Real("casiBienPuestaPieza", n.casiBienPuestaPieza, 0, 45);
    n.escena = lector.Texto("escena");
    return n;
}

namespace {

// Turns as angles in [0, 360), to compare them.
double Normal(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

template <class T, std::size_t N>
bool Leer3(LectorNivel& lector, std::vector<T> leidos, std::array<T, N>& out, const char* field) {
    if (leidos.empty()) return false;
    if (leidos.size() != N) {
        lector.Problema(std::string(field) + ": needs " + std::to_string(N) + " values, one per ring");
        return false;
    }
    std::copy(leidos.begin(), leidos.end(), out.begin());
    return true;
}

}  // namespace

NivelMoverCirculo LeerNivelMoverCirculo(LectorNivel& lector) {
    NivelMoverCirculo n;
    n.imagen = lector.Imagen("imagen");
    Leer3(lector, lector.Enteros("segmentos", 2, 24), n.segmentos, "segmentos");
    NivelMoverCirculo porDefecto;
    const bool giros = Leer3(lector, lector.Reales("giros", -360, 360), n.giros, "giros");
    const bool inicio = Leer3(lector, lector.Reales("inicio", -360, 360), n.inicio, "inicio");
    // Swapping only permutes the rings' turns: the start must be a permutation of what they need.
    std::array<double, 3> a{}, b{};
    for (std::size_t i = 0; i < 3; ++i) {
        a[i] = Normal(n.giros[i]);
        b[i] = Normal(n.inicio[i]);
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b) {
        lector.Problema("inicio: the rings' start turns are not the giros in another order, so no swap can solve it");
        if (giros || inicio) {
            n.giros = porDefecto.giros;
            n.inicio = porDefecto.inicio;
        }
    }
    n.escena = lector.Texto("escena");
    return n;
}

}  // namespace omb
