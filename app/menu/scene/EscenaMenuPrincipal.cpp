#include "app/menu/scene/EscenaMenuPrincipal.h"

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/CartelAviso.h"
#include "app/backend/ClavesPrefs.h"
#include "app/backend/Reseteador.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/devmode/PantallaDevMode.h"
#include "app/menu/adventures/BaseDeDatosAventuras.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/adventures/PantallaAventuras.h"
#include "app/menu/adventures/PeticionAventuras.h"
#include "app/menu/booking/BaseDeDatosReserva.h"
#include "app/menu/booking/ControladorCodigoReserva.h"
#include "app/menu/cities/ListaCiudades.h"
#include "app/menu/common/Construir.h"
#include "app/menu/hub/PantallaMenuPrincipal.h"
#include "app/menu/hub/ScriptUIMenuPrincipal.h"
#include "app/menu/languages/ListaIdiomas.h"
#include "app/menu/launch/BaseDeDatosLanzamiento.h"
#include "app/menu/launch/ControladorEquiposListos.h"
#include "app/menu/launch/PantallaLanzamiento.h"
#include "app/menu/login/BaseDeDatosCuenta.h"
#include "app/menu/login/PantallaLogin.h"
#include "app/menu/startup/BaseDeDatosInicio.h"
#include "app/menu/startup/PantallaCarga.h"
#include "app/menu/teams/BaseDeDatosEquipos.h"
#include "app/results/BaseDeDatosResultados.h"
#include "app/results/PantallaResultados.h"
#include "app/results/PreguntasFrecuentesControl.h"
#include "engine/device/SystemLanguage.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Node.h"

namespace omb {

namespace {

// The booking controller hands "go to the adventure list" over to the list request, which draws
// the cards of the booking's city in the controller's own loading panel.
class ListaAventurasDeReserva final : public Component, public IListaAventuras {
public:
    explicit ListaAventurasDeReserva(PeticionAventuras& peticion) : peticion_(RefTo(peticion)) {}

    void ObtenerAventuras(ControladorCodigoReserva& reserva) override {
        auto* peticion = peticion_.get();
        if (!peticion) return;
        peticion->ciudadReserva = [booking = RefTo(reserva)]() -> std::optional<int> {
            auto* r = booking.get();
            if (!r || r->dataCodReserva.empty()) return std::nullopt;
            return r->dataCodReserva.front().Ciudad;
        };
        peticion->ObtenerAventuras();
    }

private:
    Ref<PeticionAventuras> peticion_;
};

void AsegurarDiccionario(App& app) {
    if (DictionaryManager::dictionaryInstance(app)) return;
    auto& object = app.scenes().persistent().AddRoot("DictionaryManager");
    object.AddComponent<DictionaryManager>(BuiltInTextsFile(), [&app] {
        const auto* language = app.TryGet<device::SystemLanguage>();
        return language ? QString::fromStdString(language->EnglishName()) : QString();
    });
}

}  // namespace

void ConstruirMenuPrincipal(Scene& scene, const AjustesEscenaMenu& ajustes) {
    App& app = scene.app();
    AsegurarDiccionario(app);

    auto& canvas = scene.AddRoot("canvasPrincipal");
    canvas.AddComponent<ui::Layout>();
    canvas.AddComponent<ui::Panel>().SetStyle("menuBackground");

    // Screens, bottom to top: the carousel with its city list, the account, team and booking
    // screens, the main menu's bars, then the windows that cover the menu.
    auto& selector = BuildSelectorNivel(canvas, ajustes.aventuras);
    BuildListaCiudades(canvas);
    auto& menuUi = BuildMenuPrincipal(canvas, ajustes.menu);
    BuildPosicionadorPartida(canvas, selector.gameObject(), ajustes.menu);
    auto& login = BuildPanelLogin(canvas, &menuUi, false, ajustes.login);
    auto& teams = BuildPanelEquipos(canvas, &canvas, false, ajustes.equipos);
    auto& booking = BuildPanelCodigoReserva(canvas, false, ajustes.reserva);
    BuildVentanaTutorial(canvas);
    auto& ventanaCarga = BuildVentanaCarga(canvas, ajustes.inicio);
    BuildListaIdiomas(ventanaCarga);
    BuildAvisos(canvas, ventanaCarga);
    // The game launch's windows, above the cards; every card gets its start as it is made.
    const PantallasLanzamiento lanzamiento = BuildPantallasLanzamiento(canvas, nullptr);
    selector.bloqueAventura = [plantilla = std::move(selector.bloqueAventura), lanzamiento,
                               &canvas](GameObject& where) -> DatosBloqueAventura& {
        auto& tarjeta = plantilla(where);
        if (auto* ficha = tarjeta.gameObject().GetComponent<LoadAssetBundle>()) EquiparFicha(*ficha, lanzamiento);
        EquiparFichaResultados(tarjeta.gameObject(), canvas);
        return tarjeta;
    };

    // The adventure list request works in the booking controller's loading panel.
    auto& peticion = booking.gameObject().AddComponent<PeticionAventuras>();
    peticion.controlador = &booking.gameObject();
    peticion.campoCodigo = booking.inputCodigoReserva ? &booking.inputCodigoReserva->gameObject() : nullptr;
    peticion.panelDescargar = booking.panelDescargar;
    if (booking.imageCargando) peticion.imageCargando = RefTo(*booking.imageCargando);
    if (booking.tituloDescargar) peticion.tituloDescargar = RefTo(*booking.tituloDescargar);
    if (booking.textoCarga) peticion.textoCarga = RefTo(*booking.textoCarga);
    if (booking.inputCodigoReserva) peticion.inputCodigoReserva = RefTo(*booking.inputCodigoReserva);
    peticion.selectorNivel = RefTo(selector);
    booking.gameObject().AddComponent<ListaAventurasDeReserva>(peticion);
    booking.panelSelectorNivel = &selector.gameObject();

    menuUi.panelAjustes = &login.gameObject();
    menuUi.panelEquipo = &teams.gameObject();
    menuUi.panelCargarAventuras = &ventanaCarga.gameObject();
    menuUi.panelCodigoReserva = &booking.gameObject();
    menuUi.panelCodigoPartidaText = booking.inputCodigoReserva;
    menuUi.panelSelectorNivel = &selector.gameObject();

    // The developer text and the message layer sit above everything. The developer text fills
    // in all the time but is shown in developer mode only.
    const auto* prefs = app.TryGet<Prefs>();
    auto& dev = canvas.AddChild("mensajeErrorDev", prefs && Leer(*prefs, claves::kInDevMode) != 0);
    dev.AddComponent<ui::Layout>().SetAnchors({0.02, 0.0}, {0.98, 0.12});
    auto& devText = dev.AddComponent<ui::Text>();
    devText.SetStyle("devText");
    menuUi.mensajeErrorDev = &devText;
    // The developer's reset: the player, team and session keys back to their first-run values.
    auto& reset = menu::Boton(dev, kBotonResetear, "DevResetear", "danger", menu::Caja{{0.7, 0.7}, {1, 1}});
    auto& reseteador = reset.gameObject().AddComponent<Reseteador>();
    reset.onClick.AddListener([self = RefTo(reseteador)] {
        if (auto* r = self.get()) {
            r->Resetea();
            r->app().log().Info("reseteado");
        }
    });
    BuildPreguntasFrecuentes(canvas);
    BuildDevMode(canvas, &devText);
    auto& mensajes = canvas.AddChild("CanvasMensajes");
    mensajes.AddComponent<ui::Layout>();
    lanzamiento.equiposListos->capaMensajes = &mensajes;

    // The gateway last, so that every screen it talks to exists when it wakes.
    auto& db = canvas.AddChild("DatabaseMenus");
    auto& gateway = db.AddComponent<BaseDeDatosInMenu>(
        ajustes.urlDB, ajustes.urlCheckInternetInicial,
        [](GameObject& parent) -> CartelAviso& { return CrearCartelAviso(parent, 0); });
    gateway.CanvasMensajes = &mensajes;
    gateway.mensajeErrorDev = RefTo(devText);
    db.AddComponent<BaseDeDatosInicio>(ajustes.inicio);
    db.AddComponent<BaseDeDatosAventuras>();
    db.AddComponent<BaseDeDatosCuenta>();
    db.AddComponent<BaseDeDatosEquipos>();
    db.AddComponent<BaseDeDatosReserva>();
    db.AddComponent<BaseDeDatosLanzamiento>();
    db.AddComponent<BaseDeDatosResultados>();
}

void ConstruirMenuLogin(Scene& scene, const AjustesEscenaMenu& ajustes) {
    App& app = scene.app();
    AsegurarDiccionario(app);
    // Named as in the menu, so the screen's view and the gateway find it the same way.
    auto& canvas = scene.AddRoot("canvasPrincipal");
    canvas.AddComponent<ui::Layout>();
    canvas.AddComponent<ui::Panel>().SetStyle("menuBackground");
    const auto plantilla = [](GameObject& parent) -> CartelAviso& { return CrearCartelAviso(parent, 0); };
    auto& login = BuildPanelLogin(canvas, nullptr, true, ajustes.login);
    login.canvasPrincipal = &canvas;
    login.plantillaCartel = plantilla;
    menu::Boton(canvas, kBotonVolverLogin, "Volver", "secondary", menu::Caja{{0.04, 0.92}, {0.3, 0.98}},
                [&app] { app.scenes().Load(kEscenaMenuPrincipal); });
    auto& mensajes = canvas.AddChild("CanvasMensajes");
    mensajes.AddComponent<ui::Layout>();

    // The gateway with the operations the screen signs in, edits and looks the team up with.
    auto& db = canvas.AddChild("DatabaseMenus");
    auto& gateway = db.AddComponent<BaseDeDatosInMenu>(ajustes.urlDB, ajustes.urlCheckInternetInicial, plantilla);
    gateway.CanvasMensajes = &mensajes;
    db.AddComponent<BaseDeDatosCuenta>();
    db.AddComponent<BaseDeDatosEquipos>();
}

void RegistrarEscenaMenu(App& app, AjustesEscenaMenu ajustes) {
    app.scenes().Register(kEscenaMenuPrincipal, [ajustes](Scene& scene) { ConstruirMenuPrincipal(scene, ajustes); });
    app.scenes().Register(kEscenaMenuLogin,
                          [ajustes = std::move(ajustes)](Scene& scene) { ConstruirMenuLogin(scene, ajustes); });
}

}  // namespace omb
