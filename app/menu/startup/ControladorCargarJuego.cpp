/*
 * Drives the last steps of the loading window: it offers the language, records that it was chosen,
 * brings up the progress bar, shows the notices and hides the window. IdiomaCargaSeleccionado ends
 * in CerrarVentanaCarga, which runs PintarAvisos before switching its own object off. The widgets
 * and panels are set from outside, and a missing one is skipped.
 */
#include "app/menu/startup/ControladorCargarJuego.h"
#include "app/backend/ClavesPrefs.h"
#include "app/menu/common/Construir.h"

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/menu/common/MenuComun.h"
#include "app/menu/common/PlataformaMenu.h"
#include "engine/device/UrlOpener.h"
#include "engine/scene/App.h"
#include "engine/store/Prefs.h"

namespace omb {

using menu::Mostrar;

ControladorCargarJuego* ControladorCargarJuego::De(App& app) {
    return app.scenes().Find<ControladorCargarJuego>(kObjeto);
}

void ControladorCargarJuego::Start() {
    // A gateway assigned before the start is kept; the lookup only fills an empty reference.
    if (!dbMenu)
        if (auto* gateway = BaseDeDatosInMenu::Instance(app())) dbMenu = RefTo(*gateway);
}

void ControladorCargarJuego::MostrarEleccionIdioma() {
    if (auto* dropdown = dListaIdiomas.get()) dropdown->gameObject().SetActive(true);
    if (auto* button = botonAceptarIdioma.get()) button->gameObject().SetActive(true);
}

void ControladorCargarJuego::IdiomaCargaSeleccionado() {
    auto& prefs = app().Get<Prefs>();
    Guardar(prefs, claves::kIdiomaSeleccionado, 1);
    prefs.Save();  // the language choice reaches permanent storage at once
    if (auto* dropdown = dListaIdiomas.get()) dropdown->gameObject().SetActive(false);
    if (auto* button = botonAceptarIdioma.get()) button->gameObject().SetActive(false);
    Mostrar(panelBarraCarga, true);
    // The hook is optional, so it is tested before the call.
    if (const auto& segundoPlano = Plataforma(app()).permitirSegundoPlano) segundoPlano();
    CerrarVentanaCarga(false);
}

void ControladorCargarJuego::CerrarVentanaCarga(bool /*vaciar*/) {
    PintarAvisos();
    gameObject().SetActive(false);
}

void ControladorCargarJuego::PintarAvisos() {
    app().log().Info("pintar avisos");
    // The terms and battery notices depend on the stored value being 0, while the location and
    // camera notices are shown on every pass.
    if (Leer(app().Get<Prefs>(), claves::kPanelesAvisos) == 0) {
        Mostrar(panelCondiciones, true);
        Mostrar(panelBateria, true);
    }
    Mostrar(panelAvisoGPS, true);
    Mostrar(panelAvisoCamara, true);
    if (!AbrirCodigoReserva(app())) app().log().Warning("no hay pantalla de codigo de reserva");
}

void ControladorCargarJuego::PulsarReservarPartida() {
    auto* opener = app().TryGet<device::UrlOpener>();
    // Testing the pointer first keeps a missing opener from being dereferenced; both failures end
    // in the same warning.
    if (!opener || !opener->Open(ajustes.urlWeb)) app().log().Warning("no se pudo abrir " + ajustes.urlWeb);
}

}  // namespace omb
