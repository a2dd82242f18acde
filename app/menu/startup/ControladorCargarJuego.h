#pragma once
// `ControladorCargarJuego`: the loading window shown while the menu starts (the main menu's
// "panelCargarAventuras"). It shows the configuration progress, then the language choice, and on
// closing puts up the notices (terms, battery, location, camera) and opens the booking screen.

#include <string>

#include "app/menu/hub/ConexionesMenu.h"
#include "app/menu/startup/AjustesInicio.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class BaseDeDatosInMenu;

class ControladorCargarJuego : public Component, public IVentanaCarga {
public:
    // Object names the window and its peers are found by.
    static constexpr const char* kObjeto = "panelCargarAventuras";

    explicit ControladorCargarJuego(AjustesInicio a = {}) : ajustes(std::move(a)) {}

    static ControladorCargarJuego* De(App& app);

    AjustesInicio ajustes;
    Ref<BaseDeDatosInMenu> dbMenu;
    Ref<ui::Image> imageCargando;     // the progress bar (fill 0 to 1)
    Ref<ui::Dropdown> dListaIdiomas;  // the language dropdown
    Ref<ui::Button> botonAceptarIdioma;
    GameObject* panelBarraCarga = nullptr;  // the panel holding the progress bar
    GameObject* panelCondiciones = nullptr;
    GameObject* panelAvisoGPS = nullptr;
    GameObject* panelAvisoCamara = nullptr;
    GameObject* panelBateria = nullptr;

    // The configuration package is in: offer the language.
    void MostrarEleccionIdioma();
    // The language is confirmed (or was confirmed on an earlier start).
    void IdiomaCargaSeleccionado();
    // Shows the notices and hides the window; `vaciar` has no effect.
    void CerrarVentanaCarga(bool vaciar = false) override;
    void PintarAvisos();
    // Opens the product web site's home page.
    void PulsarReservarPartida();

protected:
    void Start() override;
};

}  // namespace omb
