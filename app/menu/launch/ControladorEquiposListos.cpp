/*
 * Runs the ready check as a loop of backend requests and replies, where a reply handler decides
 * the next step. Opening sends "ready"; once that is accepted the teams are queried, painted into
 * the slots and tested against the start rules. A test that does not start the game leaves one
 * timed query pending, which runs the same path again. The `manual` flag travels from the request
 * to its reply and separates a player's press from a timed query: only a press shows messages or
 * starts the countdown by the rules, though a countdown begun elsewhere is followed in both cases.
 */
#include "app/menu/launch/ControladorEquiposListos.h"

#include "app/backend/ClavesPrefs.h"
#include "app/backend/FuncionesGenerales.h"
#include "app/menu/common/Construir.h"
#include "app/menu/common/MenuComun.h"
#include "app/menu/launch/BaseDeDatosLanzamiento.h"
#include "app/menu/launch/ControladorCuentAtras.h"
#include "app/menu/launch/InicioAventura.h"
#include "app/menu/launch/TemporizadorUnico.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "protocol/Replies.h"

namespace omb {

using menu::Mostrar;

namespace {
// A missing text, or one that is not a number, counts as 0.
int Numero(const ui::Text* text) {
    return text ? text->text().trimmed().toInt() : 0;
}
// Unlike `Numero`, a missing text is not zero here: the text must be exactly "0", which is what
// `Pintar` writes for a zero count.
bool EsCero(const ui::Text* text) {
    return text && text->text() == QStringLiteral("0");
}
}  // namespace

// Painting also stores the state that the start rules read later: the two counts live in the
// texts, the required flag in its field.
void EquipoListo::Pintar(const protocol::EquiposListos& equipo) {
    if (imagen) imagen->SetColor(SeleccionarColor(QString::fromStdString(equipo.Color)));
    gameObject().SetActive(true);
    IdEquipo = equipo.id_team;
    if (NombreEquipo) NombreEquipo->SetText(QString::fromStdString(equipo.NombreEquipo));
    CuentaAtrasEmpezada = equipo.CuentaAtrasEmpezada;
    EquipoObligatorioEspera = equipo.EquipoObligatorioEspera;
    if (cuantos) cuantos->SetText(QString::number(equipo.JugadoresListos));
    if (cuantosTotal) cuantosTotal->SetText(QString::number(equipo.JugadoresTotales));
    // Ready when at least one player and at least half of the team (rounded down) are.
    const bool listo = equipo.JugadoresListos >= 1 && equipo.JugadoresListos >= equipo.JugadoresTotales / 2;
    if (CheckEquipoListo) CheckEquipoListo->SetActive(listo);
}

int EquipoListo::Listos() const {
    return Numero(cuantos);
}
int EquipoListo::Totales() const {
    return Numero(cuantosTotal);
}

// The card is stored before anything is sent, because the tutorial test and the countdown both
// read it once replies arrive.
void ControladorEquiposListos::Abrir(Ref<InicioAventura> card) {
    loadAssetBundle = std::move(card);
    gameObject().SetActive(true);
    for (auto* slot : Slots())
        if (slot) slot->gameObject().SetActive(false);
    EstoyListo(true);
}

void ControladorEquiposListos::EstoyListo(bool Listo) {
    if (auto* area = BaseDeDatosLanzamiento::De(app())) area->Estoylisto(RefTo(*this), Listo);
}

void ControladorEquiposListos::CerrarVentana() {
    EstoyListo(false);
}

void ControladorEquiposListos::ResEstoyListo(const std::string& dato, bool Listo) {
    // With any other reply nothing changes: after "ready" no query starts, and after "not ready"
    // the window stays open.
    if (dato != protocol::reply::kDone) return;
    if (Listo) {
        ComprobarEquiposListos(false);
        return;
    }
    // The pending query is cancelled before the window hides, or it would still fire and ask about
    // the teams behind a closed window.
    if (auto* timer = consultaProgramada.get()) timer->Cancelar();
    gameObject().SetActive(false);
}

void ControladorEquiposListos::ComprobarEquiposListos(bool manual) {
    app().log().Info(std::string("ComprobarEquiposListos: ") + (manual ? "True" : "False"));
    if (auto* area = BaseDeDatosLanzamiento::De(app())) area->ComprobarEquiposListos(RefTo(*this), manual);
}

void ControladorEquiposListos::ResComprobarEquiposListos(std::optional<std::vector<protocol::EquiposListos>> dato,
                                                         bool manual) {
    // Leaves before the slots are touched, so they keep what the last good reply painted.
    if (!dato) {
        if (auto* gateway = BaseDeDatosInMenu::Instance(app()))
            gateway->MostrarMensaje(QStringLiteral("ErrorConexion"), QString(), QString(), 0);
        return;
    }
    // `listaEquipos` holds only slots that were checked for null when added, so they are used here
    // without a test. Hiding them first removes teams that are absent from the new reply.
    for (auto* slot : listaEquipos) slot->gameObject().SetActive(false);
    listaEquipos.clear();
    const auto casillas = Slots();
    // Teams beyond the fourth are ignored, and a team whose slot is null is neither shown nor
    // tested by the start rules.
    for (std::size_t i = 0; i < dato->size() && i < casillas.size(); ++i) {
        auto* slot = casillas[i];
        if (!slot) continue;
        const auto& equipo = (*dato)[i];
        slot->Pintar(equipo);
        listaEquipos.push_back(slot);
        if (equipo.CuentaAtrasEmpezada) {
            // Another device started the countdown: follow it.
            ComenzarCuentaAtras(true);
            return;
        }
    }
    ComprobarPuedoEmpezarPartida(manual);
}

// The rules run in a fixed order: required teams, half of each team, then teams with nobody ready.
// Halves round down, so a team of 5 needs 2 ready and a team of 4 with 0 ready stops at the second
// rule. A team of 1 with 0 ready passes it, since 0 is not below 0, and is caught by the third.
void ControladorEquiposListos::ComprobarPuedoEmpezarPartida(bool manual) {
    app().log().Info(std::string("ComprobarPuedoEmpezarPartida manual=") + (manual ? "True" : "False"));
    bool bloqueado = false;
    for (const auto* slot : listaEquipos)
        if (slot->EquipoObligatorioEspera && EsCero(slot->cuantos)) bloqueado = true;
    // The required-team message does not return yet, so a press can show this message and the
    // half-team message together.
    if (bloqueado) Mensaje(QStringLiteral("FaltanEquiposListosObligatorios"), manual);

    for (const auto* slot : listaEquipos)
        if (slot->Listos() < slot->Totales() / 2) {
            Mensaje(QStringLiteral("MitadJugadoresParaEmpezar"), manual);
            ProgramarConsulta();
            return;
        }
    if (bloqueado) {
        ProgramarConsulta();
        return;
    }
    for (const auto* slot : listaEquipos) {
        // The first team with nobody ready decides the outcome. If it has no players at all, a
        // press offers to ignore it; if it has players, a tutorial offers to play alone and
        // another game only reports the missing team.
        if (!EsCero(slot->cuantos)) continue;
        if (manual) {
            if (EsCero(slot->cuantosTotal))
                Mostrar(mensajeIgnorarEquipos, true);
            else if (EsTutorial())
                Mostrar(mensajeJugarSolos, true);
            else
                Mensaje(QStringLiteral("FaltanEquiposListos"), true);
        }
        // The query is scheduled even while a confirmation is on screen, so the counts go on being
        // refreshed behind it.
        ProgramarConsulta();
        return;
    }
    if (manual) {
        ComenzarCuentaAtras(true);
        return;
    }
    ProgramarConsulta();
}

// The wait is read from the preferences each time, in seconds. The callback looks its controller
// up again when it fires and does nothing if it is gone.
void ControladorEquiposListos::ProgramarConsulta() {
    auto* timer = consultaProgramada.get();
    if (!timer) return;
    const int segundos = claves::Leer(app().Get<Prefs>(), claves::kTiempoRecomprobarEquiposListos);
    timer->Programar(segundos, [self = RefTo(*this)] {
        if (auto* controller = self.get()) controller->ComprobarEquiposListos(false);
    });
}

void ControladorEquiposListos::Mensaje(const QString& key, bool manual) {
    if (!manual || !plantillaCartel) return;
    plantillaCartel(capaMensajes ? *capaMensajes : gameObject()).LanzarAviso(key, QString(), 3);
}

void ControladorEquiposListos::EmpezarPartida() {
    // The press replaces the pending query with an immediate one; if the game cannot start yet,
    // the reply schedules the next.
    if (auto* timer = consultaProgramada.get()) timer->Cancelar();
    ComprobarEquiposListos(true);
}

// Reached from the confirmation about empty teams, so it goes straight to the countdown without
// testing the rules again.
void ControladorEquiposListos::IniciarPartida() {
    ComenzarCuentaAtras(true);
}

void ControladorEquiposListos::EmpezarPartidaSolos() {
    ComenzarCuentaAtras(false);
}

void ControladorEquiposListos::ComenzarCuentaAtras(bool paraTodos) {
    if (auto* area = BaseDeDatosLanzamiento::De(app())) area->ComenzarCuentaAtras(RefTo(*this), paraTodos);
}

void ControladorEquiposListos::ResComenzarCuentaAtras(const std::string& dato) {
    app().log().Info("cuenta atras comenzada" + dato);
    if (dato != protocol::reply::kDone) return;
    // Polling ends only once the backend accepts the countdown; with another reply the pending
    // query, if there is one, stays in place.
    if (auto* timer = consultaProgramada.get()) timer->Cancelar();
    if (auto* countdown = panelCuentaAtras.get()) countdown->AbrirCuentaAtras(loadAssetBundle);
}

bool ControladorEquiposListos::EsTutorial() const {
    const auto* card = loadAssetBundle.get();
    return card && card->EsTutorial();
}

}  // namespace omb
