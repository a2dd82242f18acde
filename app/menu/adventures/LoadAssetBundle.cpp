/*
 * Sets a card's booking and start controls from the player's state in its adventure. Loading an
 * adventure stores the record and asks the backend; the reply decides which buttons, panels and
 * code texts appear, and a state that is not finished goes on to the CargarBundle callback.
 * Booking opens a web page for ordinary adventures and the tutorial window for tutorials, the
 * latter only after the location checks. The handlers read the stored record, so
 * CargarDatosAventura has to come first.
 */
#include "app/menu/adventures/LoadAssetBundle.h"

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/TextManager.h"
#include "app/menu/adventures/BaseDeDatosAventuras.h"
#include "app/menu/adventures/DatosBloqueAventura.h"
#include "app/menu/adventures/SelectorNivel.h"
#include "app/menu/adventures/VentanaTutorial.h"
#include "app/menu/common/Construir.h"
#include "app/menu/common/MenuComun.h"
#include "app/menu/common/PlataformaMenu.h"
#include "app/menu/startup/BaseDeDatosInicio.h"
#include "engine/device/LocationService.h"
#include "engine/device/UrlOpener.h"
#include "engine/json/JsonHelper.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "protocol/Operations.h"
#include "protocol/Replies.h"

namespace omb {

using menu::Mostrar;

namespace {
void MostrarBoton(const Ref<ui::Button>& button, bool shown) {
    if (auto* b = button.get()) b->gameObject().SetActive(shown);
}
}  // namespace

void LoadAssetBundle::Start() {
    // A gateway set beforehand is kept; the scene search only fills the gap.
    if (!dbMenu)
        if (auto* gateway = app().scenes().Find<BaseDeDatosInMenu>("DatabaseMenus")) dbMenu = RefTo(*gateway);
}

void LoadAssetBundle::CargarDatosAventura(const protocol::DatoAventura& dato) {
    datoAventura = dato;
    ComprobarAventuraUsuario();
}

void LoadAssetBundle::ComprobarAventuraUsuario() {
    app().log().Info("Llamando a comprobar aventura: " + datoAventura.Nombre);
    // No new state is requested while the countdown is on screen, so no reply to it can switch the
    // card's buttons meanwhile. A countdown inside a hidden parent does not count as active and
    // does not block the request.
    if (panelCuentaAtras && panelCuentaAtras->activeInHierarchy()) return;
    StartTask(ComprobarAventuraUsuarioCall());
}

// Writes the same text in both places that show the code, so they cannot differ; an empty string
// clears both.
void LoadAssetBundle::TextosCodigo(const QString& texto) {
    if (auto* t = CodigoReserva.get()) t->SetText(texto);
    if (auto* t = CodigoReservaEnPrincipal.get()) t->SetText(texto);
}

void LoadAssetBundle::EtiquetaReservar(const char* key) {
    for (auto* button : {botonReservar.get(), botonReservarAnterior.get()})
        if (button) PonerTexto(menu::EtiquetaDe(*button), QString::fromLatin1(key));
}

void LoadAssetBundle::MostrarPanelInformacion() {
    if (auto* datos = gameObject().GetComponent<DatosBloqueAventura>()) datos->mostrarPanelInformacion();
}

Task<> LoadAssetBundle::ComprobarAventuraUsuarioCall() {
    net::Form form;
    form.emplace_back(protocol::field::kFunctionName, protocol::op::kComprobarAventuraUsuario);
    form.emplace_back(protocol::field::kIdUsuario, Leer(app().Get<Prefs>(), claves::kIdUsuario));
    form.emplace_back(protocol::field::kIdAventura, std::to_string(datoAventura.ID));
    const net::Reply reply = co_await EnviarMenu(app(), std::move(form));
    // A failed request leaves the card exactly as it was.
    if (!reply.Ok()) {
        app().log().Info(reply.error);
        co_return;
    }
    // Set before the reply's content is examined, so that the replies with and without a record
    // share it. The finished-game case below hides the code button again.
    if (datoAventura.esTutorial) {
        MostrarBoton(botonIntroducirCodigo, false);
        EtiquetaReservar("CREARPARTIDA");
    } else {
        MostrarBoton(botonIntroducirCodigo, true);
        EtiquetaReservar("RESERVAR");
    }

    // This reply is a fixed word and not JSON, so it has to be caught before parsing. The player
    // has no state in this adventure: only booking is offered, and any code left from an earlier
    // load is cleared.
    if (backend::Is(reply, protocol::reply::kNothing)) {
        MostrarPanelInformacion();
        MostrarBoton(botonReservar, true);
        MostrarBoton(botonDownload, false);
        MostrarBoton(botonIniciar, false);
        Mostrar(panelIrAMiniJuego, false);
        TextosCodigo(QString());
        co_return;
    }

    MostrarPanelInformacion();
    auto parsed = json::FromJson<protocol::DatoAventuraUsuario>(backend::BodyView(reply));
    // After an unreadable record or an empty list the information panel is already open, but the
    // code texts and the remaining buttons keep their previous state.
    if (!parsed.ok()) {
        app().log().Info("estado de aventura ilegible: " + parsed.error);
        co_return;
    }
    if (parsed.items.empty()) co_return;
    datoAventuraUsuario = parsed.items.front();
    const auto& estado = *datoAventuraUsuario;

    if (!estado.id_reserva.empty()) {
        if (estado.Bloquear) {
            // The mini-game panel opens for an ordinary adventure with an unfinished linked game:
            // a PartidaAsociada of 12 that is not finished opens it, a 0 does not.
            if (!datoAventura.esTutorial && estado.PartidaAsociada != 0 && !estado.PartidaAsociadaTerminada)
                Mostrar(panelIrAMiniJuego, true);
            // A blocking booking ties the player to this adventure: the city button is disabled
            // and the selector is moved to the booked one.
            if (auto* selector = selectorNievel.get()) {
                if (auto* city = selector->botonSelecionarCiudad.get()) city->SetInteractable(false);
                selector->SeleccionarAventuraReserva(datoAventura.ID);
            }
        }
        TextosCodigo(TextManager::SetText(app(), QStringLiteral("CodigoReserva")) + QStringLiteral(": ") +
                     QString::fromStdString(estado.id_reserva));
    } else {
        Mostrar(panelIrAMiniJuego, false);
        TextosCodigo(QString());
    }
    idPartida = estado.id;

    // Has to follow the booking step, because it undoes what that may have shown: the mini-game
    // panel closes and the code is cleared. The early return also leaves the stored booking code
    // alone and does not call CargarBundle.
    if (estado.partidaTerminada) {
        app().log().Info("este usuario tiene una partida anterior: " + datoAventura.Nombre);
        MostrarBoton(botonPartidaAnterior, true);
        Mostrar(panelIrAMiniJuego, false);
        TextosCodigo(QString());
        MostrarBoton(botonIniciar, false);
        MostrarBoton(botonIntroducirCodigo, false);
        MostrarBoton(botonReservar, false);
        MostrarBoton(botonDownload, false);
        co_return;
    }
    // Saved before CargarBundle runs, so the callback can already read it. An empty code is saved
    // too and replaces the previous one.
    Guardar(app().Get<Prefs>(), claves::kIdReserva, QString::fromStdString(estado.id_reserva).trimmed().toStdString());
    if (CargarBundle) CargarBundle(*this, estado.partidaEmpezada);
}

// A stored 0 accepts any place without reading the position, and the editor accepts any place
// after logging it. Otherwise the position must lie inside the adventure's rectangle, edges
// included: with LatitudMin 40 and LatitudMax 41, latitude 41 passes and 41.01 does not. Without a
// running service or a fix, GeoPoint's initial value is what gets compared.
bool LoadAssetBundle::ComprobarUbicacion() const {
    if (Leer(app().Get<Prefs>(), claves::kIniciarAventuraGPSFueraArea) == 0) return true;
    device::GeoPoint position;
    if (const auto* location = app().TryGet<device::LocationService>();
        location && location->Status() == device::LocationStatus::Running)
        if (const auto fix = location->LastFix()) position = {fix->latitude, fix->longitude};
    app().log().Info("Probando ubicacion: posLat:" + QString::number(position.latitude, 'g', 10).toStdString() +
                     " posLong:" + QString::number(position.longitude, 'g', 10).toStdString());
    if (Plataforma(app()).editor) return true;
    return datoAventura.LatitudMin <= position.latitude && position.latitude <= datoAventura.LatitudMax &&
           datoAventura.LongitudMin <= position.longitude && position.longitude <= datoAventura.LongitudMax;
}

void LoadAssetBundle::IrAReservar() {
    // Ordinary adventures are booked on their own web page, so neither permissions nor position
    // matter for them.
    if (!datoAventura.esTutorial) {
        auto* opener = app().TryGet<device::UrlOpener>();
        if (!opener || !opener->Open(datoAventura.URLReservar))
            app().log().Warning("no se pudo abrir " + datoAventura.URLReservar);
        return;
    }
    auto* inicio = BaseDeDatosInicio::De(app());
    // The GPS and permission check goes before ComprobarUbicacion, which reads the position and
    // does not ask for access itself.
    if (!inicio || !inicio->ComprobarGPSActivoYPermisos(true, true)) return;
    if (ComprobarUbicacion()) {
        // Searched for when first needed and then kept for later presses.
        if (!ventanaTutorial)
            if (auto* window = app().scenes().Find<VentanaTutorial>(VentanaTutorial::kObjeto))
                ventanaTutorial = RefTo(*window);
        if (auto* window = ventanaTutorial.get()) window->Abrir(datoAventura);
        return;
    }
    if (auto* gateway = BaseDeDatosInMenu::Instance(app()))
        gateway->MostrarMensaje("LugarInicioSolicitarCodigo", QString(), QString(), 3);
}

void LoadAssetBundle::MostrarIntroducirCodigoReserva() {
    Mostrar(panelCodigoReserva, true);
}

void LoadAssetBundle::CrearPartidaTutorial() {
    StartTask(CrearPartidaTutorialCall());
}

Task<> LoadAssetBundle::CrearPartidaTutorialCall() {
    // The adventure is taken from the stored kAventura value and not from this card's
    // datoAventura, so that preference must already hold the intended one.
    const auto codigo = co_await PedirPartidaTutorial(app(), Leer(app().Get<Prefs>(), claves::kAventura));
    // Without a code the card stays untouched, and the player can press the button again.
    if (!codigo) co_return;
    if (auto* datos = gameObject().GetComponent<DatosBloqueAventura>()) {
        Mostrar(datos->panelInformacion, true);
        Mostrar(datos->panelPartidaAnterior, false);
    }
    // Once the booking exists both booking buttons are disabled, and the player goes on to the
    // code panel.
    for (auto* button : {botonReservar.get(), botonReservarAnterior.get()})
        if (button) button->SetInteractable(false);
    MostrarIntroducirCodigoReserva();
}

void LoadAssetBundle::EmpezarMinijuego() {
    // Jumps to the adventure linked in the record, TutorialEnlazado, and not to this card's own
    // ID.
    if (auto* selector = selectorNievel.get()) selector->IrAAventura(datoAventura.TutorialEnlazado);
}

}  // namespace omb
