/*
 * Computes the positions bar's spacing, fill and marker shifts from plain numbers, without
 * touching any scene object.
 */
#include "app/game/posiciones/Posiciones.h"

namespace omb::posiciones {

std::vector<double> CentrosCirculos(int n, double anchoBarra, double anchoCirculo, double plantillaX) {
    std::vector<double> centros;
    if (n <= 0) return centros;
    const double a = anchoBarra / (n + 1) / 100.0;
    const double paso = a * anchoCirculo;
    for (int i = 1; i <= n; ++i) {
        // The last centre moves too before the new one is added to it. With n = 3, a step of 0.25
        // and the template at 0.5: 0.5, then 0.375 and 0.625, then 0.25, 0.5 and 0.75.
        for (double& c : centros) c -= paso / 2;
        centros.push_back(centros.empty() ? plantillaX : centros.back() + paso);
    }
    return centros;
}

double Relleno(int paso, int n) {
    return n < 0 ? 0.0 : static_cast<double>(paso) / (n + 1);
}

std::array<int, 4> Desplazamientos(const std::array<int, 4>& pasos) {
    std::array<int, 4> veces{};
    for (std::size_t k = 1; k < pasos.size(); ++k) {
        if (pasos[k] == 0) continue;
        for (std::size_t antes = 0; antes < k; ++antes)
            if (pasos[antes] == pasos[k]) ++veces[k];
    }
    return veces;
}

}  // namespace omb::posiciones
