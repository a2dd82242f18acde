/*
 * Lays out the common parts of the mini-game screens: a root with its title and hidden solved
 * seal, and a row of two buttons.
 */
#include "app/puzzles/common/ConstruirMinijuego.h"

#include "app/menu/common/Construir.h"
#include "engine/scene/Scene.h"

namespace omb {

GameObject& RaizMinijuego(Scene& scene, const char* nombre, const QString& tituloKey) {
    // Done before the texts are created, since they are given as dictionary keys.
    AsegurarDiccionarioMinijuego(scene.app());
    auto& root = scene.AddRoot(nombre);
    root.AddComponent<ui::Layout>();
    menu::Texto(root, "Titulo", tituloKey, "title", menu::Caja{{0.05, 0.86}, {0.95, 0.95}}, 26);
    menu::Texto(root, "Resuelto", "MinijuegoResuelto", "title", menu::Caja{{0.1, 0.45}, {0.9, 0.55}}, 34)
        .gameObject()
        .SetActive(false);
    return root;
}

// Each button is 0.42 of the width, with margins of 0.06 and a gap of 0.04 between them.
void BotonesPistaResolver(GameObject& root, double abajo, double arriba, std::function<void()> pista,
                          std::function<void()> resolver) {
    menu::Boton(root, "BotonPista", "MinijuegoPista", "secondary", menu::Caja{{0.06, abajo}, {0.48, arriba}},
                std::move(pista));
    menu::Boton(root, "BotonResolver", "MinijuegoResolver", "primary", menu::Caja{{0.52, abajo}, {0.94, arriba}},
                std::move(resolver));
}

}  // namespace omb
