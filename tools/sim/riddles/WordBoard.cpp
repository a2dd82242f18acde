// The word board of the trial screen: the first slot that does not hold its letter gets a tile
// that shows it, dragged there by a finger (the two tiles swap), until every row reads its word.
#include "app/game/ControlPrueba.h"
#include "app/puzzles/palabras/JuegoPalabras.h"
#include "tests/fixtures/touch/Drags.h"
#include "tools/sim/riddles/Fingers.h"
#include "tools/sim/riddles/Hands.h"

namespace omb::sim {

namespace {

using palabras::Casilla;
using palabras::ComprobarCasillas;

QString Shown(const ComprobarCasillas* hueco) {
    const Casilla* c = hueco->casilla();
    return c && c->texto ? c->texto->text() : QString();
}

}  // namespace

void PlayWordBoard(ControlPrueba& pantalla, Fingers& fingers) {
    auto* board = pantalla.n.juegoPalabras;
    if (!board || !board->superficie || fingers.Busy()) return;
    const auto& huecos = board->huecosCasillas;
    for (const auto* hueco : huecos) {
        const Casilla* c = hueco->casilla();
        if (!c || c->huecoDestino) return;  // a swap (or the demonstration) under way
    }
    for (std::size_t i = 0; i < huecos.size(); ++i) {
        if (Shown(huecos[i]) == huecos[i]->ValorCasilla || huecos[i]->casilla()->bloqueada) continue;
        // A tile showing the letter, best one that is itself in a wrong slot.
        std::size_t from = huecos.size();
        for (std::size_t j = i + 1; j < huecos.size(); ++j) {
            if (Shown(huecos[j]) != huecos[i]->ValorCasilla || huecos[j]->casilla()->bloqueada) continue;
            if (from == huecos.size() || Shown(huecos[j]) != huecos[j]->ValorCasilla) from = j;
            if (Shown(huecos[j]) != huecos[j]->ValorCasilla) break;
        }
        if (from == huecos.size()) return;  // cannot be arranged (a locked tile in the way)
        const auto start = board->PixelesDe(huecos[from]->casilla()->PosicionMundo());
        const auto end = board->PixelesDe(huecos[i]->casilla()->PosicionMundo());
        fingers.Start(*board->superficie, fixtures::Drag(start, end, 5));
        return;
    }
}

}  // namespace omb::sim
