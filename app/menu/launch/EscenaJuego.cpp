/*
 * Forwards the launch's two scene entry points to the game's own functions.
 */
#include "app/menu/launch/EscenaJuego.h"

#include "app/game/PantallaJuego.h"

namespace omb {

void ConstruirEscenaJuego(Scene& scene) {
    ConstruirBaseJuego(scene);
}

void RegistrarEscenaJuego(App& app) {
    RegistrarEscenasJuego(app);
}

}  // namespace omb
