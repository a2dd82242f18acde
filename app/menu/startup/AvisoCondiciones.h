#pragma once
// `scrAvisoCondiciones`: the terms notice. The player ticks the terms and the privacy policy and
// accepts; both ticked closes the notice for good ("PanelesAvisos" = 1).

#include <functional>

#include "app/backend/CartelAviso.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class scrAvisoCondiciones : public Component {
public:
    // A toggle's label is the text on its child of this name.
    static constexpr const char* kEtiqueta = "Label";
    static constexpr double kSegundosAviso = 5.0;

    using PopupTemplate = std::function<CartelAviso&(GameObject& parent)>;

    Ref<ui::Toggle> checkCondiciones;
    Ref<ui::Toggle> checkPoliticas;
    PopupTemplate cartelAviso;

    // The accept button.
    void comprobarCondicionesAceptadas();
};

}  // namespace omb
