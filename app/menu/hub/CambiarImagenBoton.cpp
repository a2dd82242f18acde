/*
 * Switches one tab between its selected and normal look, skipping an icon, layout or label that is
 * not wired.
 */
#include "app/menu/hub/CambiarImagenBoton.h"

#include "engine/scene/GameObject.h"

namespace omb {

void CambiarImagenBoton::CambiarImagen(bool Seleccionar) {
    seleccionado_ = Seleccionar;
    if (Icono) {
        Icono->SetSource(Seleccionar ? imgSelecionada : imgNormal);
        if (auto* layout = Icono->gameObject().GetComponent<ui::Layout>()) {
            // The top anchor of 1.3 lifts the icon 30% of its parent's height above the tab.
            if (Seleccionar)
                layout->SetAnchors({0.1, 0.3}, {0.9, 1.3});
            else
                layout->SetAnchors({0.1, 0.05}, {0.9, 0.95});
        }
    }
    if (Text) Text->gameObject().SetActive(Seleccionar);
}

}  // namespace omb
