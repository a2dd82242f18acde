#include "app/menu/launch/EscenaJuego.h"

#include "app/menu/launch/InicioAventura.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb {

void ConstruirEscenaJuego(Scene& scene) {
    scene.AddRoot(kEscenaJuego);
}

void RegistrarEscenaJuego(App& app) {
    app.scenes().Register(kEscenaJuego, ConstruirEscenaJuego);
}

}  // namespace omb
