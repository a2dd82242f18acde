#pragma once
// The street selector's snapping rules, plain and testable: which page a drag ends on, how the
// list eases toward a page, which way it scrolls, and which row sits in the centre band.

#include <string>

namespace omb::selector {

struct Ajustes {
    int startingPage = 0;
    double fastSwipeThresholdTime = 0.3;      // s
    double fastSwipeThresholdDistance = 100;  // units
    double decelerationRate = 10;
};

// The scroll area's own settings decide the direction: vertical unless it says horizontal only;
// both or neither is a confusing design, taken as horizontal with a warning in `aviso`.
bool EsHorizontal(bool areaHorizontal, bool areaVertical, std::string& aviso);

int Limitar(int pagina, int paginas);

// The page a drag ends on: a short fast swipe (within the time, longer than the distance, shorter
// than a page) moves one page in its direction; any other drag ends on the page nearest to
// `posicion` (page i lies at i × tamanoPagina).
int PaginaTrasArrastre(const Ajustes& a, int paginaActual, int paginas, double inicio, double posicion, double duracion,
                       double tamanoPagina);

// One frame of easing toward `objetivo`; `llegado` is set when it was within 0.5 units and the
// position is now exact.
double Acercar(double posicion, double objetivo, double dt, double decelerationRate, bool& llegado);

// The centre of row `fila` relative to the centre band, when the list is at `posicion`.
double CentroFila(int fila, double posicion, double tamanoPagina);
bool EnBandaCentral(double centro, double altoBanda);

}  // namespace omb::selector
