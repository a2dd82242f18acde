#include "app/menu/launch/LaunchViews.h"

#include "app/game/VistasJuego.h"

namespace omb {

// The launch opens the game: its scenes come with it.
void RegisterLaunchScenes(App& app, QmlBridge& bridge) {
    RegistrarVistasJuego(app, bridge);
}

}  // namespace omb
