/*
 * On start, the component gets the whole circle from GenerarPosiciones, then calls the cube
 * factory once per position and writes that position into the copy's layout, adding a layout where
 * the copy has none.
 */
#include "app/puzzles/rings/GenerarCirculo.h"

#include "app/puzzles/rings/AnillosMath.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Node.h"

namespace omb {

void GenerarCirculo::Start() {
    if (!cube) return;
    const auto circulo = anillos::GenerarPosiciones(angle, interval, length);
    int n = 0;
    for (const auto& [px, py] : circulo.posiciones) {
        x = px;
        y = py;
        GameObject& copia = cube(gameObject(), "Copia" + std::to_string(n++));
        auto* layout = copia.GetComponent<ui::Layout>();
        if (!layout) layout = &copia.AddComponent<ui::Layout>();
        layout->SetOffsetMin({static_cast<double>(px), static_cast<double>(py)});
        layout->SetRotation(0);
    }
    // The component keeps the sweep's end angle here, and the last position in x and y.
    angle = circulo.anguloFinal;
}

}  // namespace omb
