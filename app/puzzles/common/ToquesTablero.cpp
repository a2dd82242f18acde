/*
 * Turns a board's queued touches into press, drag and release events in world units, and converts
 * world positions back into normalised touches. The caller owns `pulsado` and must keep it between
 * frames, because it decides whether a drag or release needs a press put in front of it.
 */
#include "app/puzzles/common/ToquesTablero.h"

namespace omb {

std::vector<ToqueTablero> TomarToques(ui::TouchSurface& tablero, double semiAncho, double semiAlto, bool& pulsado) {
    std::vector<ToqueTablero> out;
    const auto dedos = tablero.TakeTouches();
    if (dedos.empty()) return out;
    const auto& f = dedos.front();
    // With `semiAncho` 4, a normalised x of 0.75 becomes (0.75 - 0.5) * 2 * 4 = 2.
    const double x = (f.x - 0.5) * 2.0 * semiAncho, y = (f.y - 0.5) * 2.0 * semiAlto;
    using P = ui::TouchSurface::Phase;
    switch (f.phase) {
        case P::Began:
            out.push_back({ToqueTablero::Fase::Pulsa, x, y});
            pulsado = true;
            break;
        case P::Moved:
            // A drag with no press before it gets one at the same point, so callers can rely on
            // `Pulsa` coming first.
            if (!pulsado) out.push_back({ToqueTablero::Fase::Pulsa, x, y});
            out.push_back({ToqueTablero::Fase::Arrastra, x, y});
            pulsado = true;
            break;
        case P::Ended:
            if (!pulsado) out.push_back({ToqueTablero::Fase::Pulsa, x, y});
            out.push_back({ToqueTablero::Fase::Suelta, x, y});
            pulsado = false;
            break;
        case P::Stationary:
            break;
    }
    return out;
}

ui::TouchSurface::Finger DedoEn(double x, double y, double semiAncho, double semiAlto, ui::TouchSurface::Phase fase,
                                int id) {
    ui::TouchSurface::Finger f;
    f.id = id;
    f.x = x / (2.0 * semiAncho) + 0.5;
    f.y = y / (2.0 * semiAlto) + 0.5;
    f.phase = fase;
    return f;
}

}  // namespace omb
