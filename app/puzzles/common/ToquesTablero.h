#pragma once
// The finger on a game board, in the game's world units. A board's view sends each finger
// normalised to the board (x 0 at the left to 1 at the right, y 0 at the bottom to 1 at the top);
// the board maps that onto its world rectangle, centred on 0 with y up. Games take one finger.

#include <optional>
#include <vector>

#include "engine/ui/Node.h"

namespace omb {

struct ToqueTablero {
    enum class Fase { Pulsa, Arrastra, Suelta };
    Fase fase;
    double x, y;  // world units
};

// This frame's events of the first finger on the board, in order; a finger standing still gives
// nothing. `pulsado` carries whether the finger is down between frames: a tap that began and ended
// within one frame arrives as its release only, and gives both the press and the release.
std::vector<ToqueTablero> TomarToques(ui::TouchSurface& tablero, double semiAncho, double semiAlto, bool& pulsado);

// The same finger as the view sends it: world units back to the normalised board (for tests and
// the render scenarios, which touch the board as a player would).
ui::TouchSurface::Finger DedoEn(double x, double y, double semiAncho, double semiAlto, ui::TouchSurface::Phase fase,
                                int id = 0);

}  // namespace omb
