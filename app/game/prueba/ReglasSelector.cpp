/*
 * Stateless arithmetic that turns a finished drag into a page, eases the list there and tells
 * which row is in the centre band; pages count from 0.
 */
#include "app/game/prueba/ReglasSelector.h"

#include <algorithm>
#include <cmath>

namespace omb::selector {

bool EsHorizontal(bool areaHorizontal, bool areaVertical, std::string& aviso) {
    if (areaHorizontal == areaVertical) {
        aviso = "Confusing setting of horizontal/vertical direction. Default set to horizontal.";
        return true;
    }
    return areaHorizontal;
}

int Limitar(int pagina, int paginas) {
    if (paginas <= 0) return 0;
    return std::clamp(pagina, 0, paginas - 1);
}

int PaginaTrasArrastre(const Ajustes& a, int paginaActual, int paginas, double inicio, double posicion, double duracion,
                       double tamanoPagina) {
    const double movido = posicion - inicio;
    const double distancia = std::abs(movido);
    if (duracion < a.fastSwipeThresholdTime && distancia > a.fastSwipeThresholdDistance && distancia < tamanoPagina)
        return Limitar(paginaActual + (movido > 0 ? 1 : -1), paginas);
    // Guards the division below: without a page size the current page stays.
    if (tamanoPagina <= 0) return Limitar(paginaActual, paginas);
    return Limitar(static_cast<int>(std::lround(posicion / tamanoPagina)), paginas);
}

double Acercar(double posicion, double objetivo, double dt, double decelerationRate, bool& llegado) {
    // The cap at 1 prevents overshoot on long frames: at rate 10, any `dt` from 0.1 s lands on the
    // target.
    const double siguiente = posicion + (objetivo - posicion) * std::min(decelerationRate * dt, 1.0);
    llegado = std::abs(siguiente - objetivo) < 0.5;
    return llegado ? objetivo : siguiente;
}

double CentroFila(int fila, double posicion, double tamanoPagina) {
    return posicion - fila * tamanoPagina;
}

bool EnBandaCentral(double centro, double altoBanda) {
    // The upper edge is excluded, so rows exactly one band height apart never both match.
    return centro >= -altoBanda / 2 && centro < altoBanda / 2;
}

}  // namespace omb::selector
