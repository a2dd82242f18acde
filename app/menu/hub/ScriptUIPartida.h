#pragma once
// `ScriptUIPartida`: while its screen is shown, the adventure carousel panel takes the place of
// `posicionSelectorNivel`; when the screen hides, the panel goes back where it was. It also
// offers the maps link of its own coordinates and hides its error panel on request.

#include <QString>

#include "app/menu/hub/AjustesMenu.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class ScriptUIPartida : public Component {
public:
    explicit ScriptUIPartida(AjustesMenuPrincipal ajustes = {}) : ajustes_(std::move(ajustes)) {}

    GameObject* panelSelectorNivel = nullptr;
    GameObject* posicionSelectorNivel = nullptr;
    GameObject* panelError = nullptr;
    QString Latitud;
    QString Longitud;

    void DesactivarPanelError();
    void abrirMapa();
    // The maps address of the link: host/maps?q=latitude,longitude, the texts as set.
    QString DireccionMapa() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Lugar {
        ui::Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    };
    static Lugar De(const ui::Layout& layout);
    static void Poner(ui::Layout& layout, const Lugar& lugar);
    ui::Layout* Carrusel() const;
    void Recordar();

    AjustesMenuPrincipal ajustes_;
    Lugar inicial_{};
    bool recordado_ = false;
    bool movido_ = false;
};

}  // namespace omb
