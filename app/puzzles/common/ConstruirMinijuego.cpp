#include "app/puzzles/common/ConstruirMinijuego.h"

#include "app/menu/common/Construir.h"
#include "engine/scene/Scene.h"

namespace omb {

GameObject& RaizMinijuego(Scene& scene, const char* nombre, const QString& tituloKey) {
    AsegurarDiccionarioMinijuego(scene.app());
    auto& root = scene.AddRoot(nombre);
    root.AddComponent<ui::Layout>();
    menu::Texto(root, "Titulo", tituloKey, "title", menu::Caja{{0.05, 0.86}, {0.95, 0.95}}, 26);
    menu::Texto(root, "Resuelto", "MinijuegoResuelto", "title", menu::Caja{{0.1, 0.45}, {0.9, 0.55}}, 34)
        .gameObject()
        .SetActive(false);
    return root;
}

}  // namespace omb
