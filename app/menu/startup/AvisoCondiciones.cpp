/*
 * Handles the accept button of the terms notice. Each press recolours both toggle labels, then
 * either hides the notice and stores the flag in the preferences or raises a popup beside it.
 */
#include "app/menu/startup/AvisoCondiciones.h"

#include "app/backend/ClavesPrefs.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"

namespace omb {

namespace {
// Colours the toggle's label: black when ticked, red when not. True when ticked.
bool Marcar(const ui::Toggle* toggle) {
    // An unset toggle counts as unticked, so the notice cannot close without both.
    if (!toggle) return false;
    auto* etiqueta = toggle->gameObject().Find(scrAvisoCondiciones::kEtiqueta);
    if (auto* text = etiqueta ? etiqueta->GetComponent<ui::Text>() : nullptr)
        text->SetColor(toggle->isOn() ? QColor(Qt::black) : QColor(Qt::red));
    return toggle->isOn();
}
}  // namespace

void scrAvisoCondiciones::comprobarCondicionesAceptadas() {
    // Both calls come before the test: inside the && an unticked first toggle would leave the
    // second label's colour stale.
    const bool condiciones = Marcar(checkCondiciones.get());
    const bool politicas = Marcar(checkPoliticas.get());
    if (condiciones && politicas) {
        gameObject().SetActive(false);
        Guardar(app().Get<Prefs>(), claves::kPanelesAvisos, 1);
        return;
    }
    if (!cartelAviso) return;
    GameObject* parent = gameObject().parent() ? gameObject().parent() : &gameObject();
    cartelAviso(*parent).LanzarAviso("NecesarioAceptarCondiciones", QString(), kSegundosAviso);
}

}  // namespace omb
