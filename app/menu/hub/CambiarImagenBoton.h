#pragma once
// `CambiarImagenBoton`: one tab of the main menu's tab bar. Selected, its picture is the selected
// one, raised above the bar, with its label shown; otherwise the normal picture inside the bar and
// no label.

#include <QString>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class CambiarImagenBoton : public Component {
public:
    ui::Image* Icono = nullptr;
    ui::Text* Text = nullptr;
    QString imgNormal;
    QString imgSelecionada;

    void CambiarImagen(bool Seleccionar);
    bool Seleccionado() const { return seleccionado_; }

private:
    bool seleccionado_ = false;
};

}  // namespace omb
