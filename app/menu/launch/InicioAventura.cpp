/*
 * Takes a card from its start button to the game scene through a chain of backend exchanges. The
 * checks lead to the resume request, whose reply is split into team, times and teams, and then
 * either activates a running game or picks a window by the time left. Along the way the results
 * are written to the preferences, which carry them to later steps and to the game. The exchanges
 * are coroutines, so the public methods that start them return without a result, and a failed
 * exchange is logged and ends its chain.
 */
#include "app/menu/launch/InicioAventura.h"

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/ClavesPrefs.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/common/Construir.h"
#include "app/menu/common/MenuComun.h"
#include "app/menu/hub/AreaBaseDeDatos.h"
#include "app/menu/launch/ControladorEquiposListos.h"
#include "app/menu/launch/ControladorInicioPartida.h"
#include "app/menu/startup/BaseDeDatosInicio.h"
#include "engine/json/JsonHelper.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "protocol/DateTime.h"
#include "protocol/Operations.h"
#include "protocol/Replies.h"

namespace omb {

using menu::Mostrar;

namespace field = protocol::field;
namespace op = protocol::op;

namespace {
std::string Texto(std::int64_t n) {
    return std::to_string(n);
}
}  // namespace

// With `antes` 900 and `despues` 1200, 901 seconds gives Programada, 900 down to -1199 gives
// EquiposListos, and -1200 gives FueraDeHora. `despues` is widened before it is negated, so the
// negation cannot overflow.
InicioAventura::Ventana InicioAventura::VentanaDeInicio(std::int64_t hastaInicio, int antes, int despues) {
    if (hastaInicio > antes) return Ventana::Programada;
    if (hastaInicio > -static_cast<std::int64_t>(despues)) return Ventana::EquiposListos;
    return Ventana::FueraDeHora;
}

std::optional<DatosReanudar> LeerReanudar(std::string_view reply, std::string* error) {
    // One array of differently shaped records: each is read as every shape it may be, and the
    // members a shape lacks are ignored, so no text inside a record can split it.
    auto equipo = json::FromJson<protocol::DataIniMiEquipo>(reply);
    auto tiempos = json::FromJson<protocol::DataIniTiempos>(reply);
    auto equipos = json::FromJson<protocol::DataIniEquipos>(reply);
    // All three readings must succeed; the error reported is that of the first one that failed.
    if (!equipo.ok() || !tiempos.ok() || !equipos.ok()) {
        if (error) *error = !equipo.ok() ? equipo.error : !tiempos.ok() ? tiempos.error : equipos.error;
        return std::nullopt;
    }
    // The team and the times are required. A reply with just those two is accepted and gives an
    // empty list of teams.
    if (equipo.items.size() < 2) {
        if (error) *error = "sin equipo o sin tiempos";
        return std::nullopt;
    }
    DatosReanudar datos;
    // Position decides the meaning: record 0 is the player's team, record 1 the times, and the
    // rest are teams. This relies on each reading yielding one item per record, so that an index
    // means the same record in all three.
    datos.miEquipo = equipo.items[0];
    datos.tiempos = tiempos.items[1];
    datos.equipos.assign(equipos.items.begin() + 2, equipos.items.end());
    return datos;
}

bool InicioAventura::EsTutorial() const {
    const auto* card = ficha.get();
    return card && card->datoAventura.esTutorial;
}

// Without a card the id is 0, and requests are then sent with that id.
int InicioAventura::IdPartida() const {
    const auto* card = ficha.get();
    return card ? card->idPartida : 0;
}

void InicioAventura::ComprobarIniciarAventura() {
    auto* card = ficha.get();
    auto* inicio = BaseDeDatosInicio::De(app());
    // Nothing is saved or requested until the card, the startup component and the location check
    // are all in order.
    if (!card || !inicio || !inicio->ComprobarGPSActivoYPermisos(true, true)) return;
    inicio->ConsultarConfiguracion(QStringLiteral("IniciarAventuraGPSFueraArea"));
    Prefs& prefs = app().Get<Prefs>();
    // Saved before the language test, so the preference names this game even when the start stops
    // there.
    claves::Guardar(prefs, claves::kIdPartida, card->idPartida);

    const QString idiomas = QString::fromStdString(card->datoAventura.IdiomasDisponibles);
    if (idiomas.contains(QString::fromStdString(claves::Leer(prefs, claves::kIdioma)))) {
        const auto& estado = card->datoAventuraUsuario;
        // Only a normal adventure with a linked game (a nonzero id) asks about that game first;
        // the others go straight to resuming.
        if (estado && !estado->esTutorial && estado->PartidaAsociada != 0)
            StartTask(EstaPartidaAsociadaCall(estado->PartidaAsociada));
        else
            ResumeGame();
        return;
    }
    // Trailing commas are cut so that the message does not end in blank lines: "es,en," becomes
    // "es,en", shown as two lines.
    QString lista = idiomas;
    while (lista.endsWith(QLatin1Char(','))) lista.chop(1);
    app().log().Info("La aventura no esta disponible en tu idioma seleccionado, elige entre los disponibles: " +
                     lista.toStdString());
    if (auto* gateway = BaseDeDatosInMenu::Instance(app()))
        gateway->MostrarMensaje(QStringLiteral("AventuraSinIdioma"), QStringLiteral("IdiomasDisponibles"),
                                QStringLiteral("\n") + QString(lista).replace(QLatin1Char(','), QLatin1Char('\n')), 0);
}

Task<std::optional<net::Reply>> InicioAventura::Consultar(std::string_view operacion, int idPartida) {
    net::Form form;
    Campo(form, field::kIdPartida, idPartida);
    Campo(form, field::kFunctionName, std::string(operacion));
    net::Reply reply = co_await EnviarMenu(app(), std::move(form));
    if (!reply.Ok()) {
        app().log().Info(reply.error);
        co_return std::nullopt;
    }
    co_return reply;
}

// An exchange that failed, an unreadable reply and an empty one all give nothing, so callers need
// a single test. Only the first record is used.
Task<std::optional<protocol::DataEstaPartidaActiva>> InicioAventura::EstadoDePartida(int idPartida) {
    const auto reply = co_await Consultar(op::kEstaPartidaActiva, idPartida);
    if (!reply) co_return std::nullopt;
    auto parsed = json::FromJson<protocol::DataEstaPartidaActiva>(backend::BodyView(*reply));
    if (!parsed.ok() || parsed.items.empty()) {
        app().log().Info("EstaPartidaActiva: " + (parsed.ok() ? std::string("sin datos") : parsed.error));
        co_return std::nullopt;
    }
    co_return parsed.items.front();
}

Task<> InicioAventura::EstaPartidaAsociadaCall(int idPartidaAsociada) {
    const auto estado = co_await EstadoDePartida(idPartidaAsociada);
    if (!estado) co_return;
    // Being played is tested before being finished. A finished linked game lets the start go on,
    // and `ResumeGame` then asks for the card's own game, not the linked one.
    if (estado->partidaEmpezada)
        Mostrar(panelMiniJuegoJugandose, true);
    else if (estado->partidaTerminada)
        ResumeGame();
    else
        Mostrar(panelMiniJuegoPendiente, true);
}

void InicioAventura::EstaPartidaActiva() {
    StartTask(EstaPartidaActivaCall());
}

Task<> InicioAventura::EstaPartidaActivaCall() {
    const auto estado = co_await EstadoDePartida(IdPartida());
    // A game that has not started, or whose state is unknown, leaves the screen as it was.
    if (!estado || !estado->partidaEmpezada) co_return;
    if (auto* window = controlIniPartida.get()) Mostrar(window->panelLoading, true);
    ResumeGame();
}

void InicioAventura::ResumeGame() {
    StartTask(ResumeGameCall());
}

void InicioAventura::OcultarCarga() {
    if (auto* window = controlIniPartida.get()) Mostrar(window->panelLoading, false);
}

Task<> InicioAventura::ResumeGameCall() {
    const auto reply = co_await Consultar(op::kResumeGame, IdPartida());
    if (!reply) co_return;
    std::string error;
    const auto datos = LeerReanudar(backend::BodyView(*reply), &error);
    // The loading panel may be up from `EstaPartidaActivaCall`, so it is hidden here or it would
    // cover the menu for good.
    if (!datos) {
        app().log().Error("ResumeGame ilegible: " + error);
        OcultarCarga();
        co_return;
    }
    EmpiezaPartidaCallBack(datos->equipos, datos->miEquipo, datos->tiempos);
}

void InicioAventura::EmpiezaPartidaCallBack(const std::vector<protocol::DataIniEquipos>& equipos,
                                            const protocol::DataIniMiEquipo& miEquipo,
                                            const protocol::DataIniTiempos& tiempos) {
    Prefs& prefs = app().Get<Prefs>();
    app().log().Info("numero de equipos: " + Texto(static_cast<std::int64_t>(equipos.size())));
    // These marks are cleared on every entry, for a running game too.
    claves::Guardar(prefs, claves::kCalleValidada, 0);
    claves::Guardar(prefs, claves::kAcertijomostrado, 0);
    claves::Guardar(prefs, claves::kQuizMostrado, 0);
    // `GuardarEquipos` reads this id back to find the player's own team, so it must be saved
    // before that call.
    claves::Guardar(prefs, claves::kIdEquipo, miEquipo.id_team);
    // The starting value; a running game replaces it below with the trial its team has reached.
    claves::Guardar(prefs, claves::kPosMiEquipo, 1);

    // Every instant compared is the backend's, so the device's date, clock and time zone never
    // decide which window opens.
    const auto ahora = protocol::ParseDateTime(tiempos.horaNow);
    if (miEquipo.partidaEmpezada) {
        const auto inicio = protocol::ParseDateTime(tiempos.hora_inicio);
        if (!ahora || !inicio) {
            app().log().Error("hora de partida ilegible: " + tiempos.hora_inicio + " / " + tiempos.horaNow);
            OcultarCarga();
            return;
        }
        // Seconds already played: a start at 18:30:00 and a backend time of 18:45:30 give 930. A
        // start later than the backend's time counts as 0.
        claves::Guardar(prefs, claves::kTiempoDePartida, static_cast<int>(std::max<std::int64_t>(0, *ahora - *inicio)));
        claves::Guardar(prefs, claves::kPenalizaciones, miEquipo.penalizaciones);
        claves::Guardar(prefs, claves::kPosMiEquipo, miEquipo.pruebaActual);
        SetPartidaActivaProg();
    } else {
        const auto reserva = protocol::ParseDateTime(tiempos.Fecha_Reserva);
        if (!ahora || !reserva) {
            app().log().Error("fecha de reserva ilegible: " + tiempos.Fecha_Reserva + " / " + tiempos.horaNow);
            OcultarCarga();
            return;
        }
        // Positive before the booked start, negative after it.
        const std::int64_t hasta = *reserva - *ahora;
        app().log().Info("hora partida: " + tiempos.Fecha_Reserva + " Ahora: " + tiempos.horaNow +
                         " Tiempo hasta inicio de: " + Texto(hasta));
        auto* card = ficha.get();
        // Worked out for every window but used only by the ready check; a missing card counts as
        // outside the area.
        const bool enZona = card && card->ComprobarUbicacion();
        // The limits come from the preferences, so they may differ from the minutes named in the
        // log lines below.
        switch (VentanaDeInicio(hasta, claves::Leer(prefs, claves::kTiempoCuentraAtrasAntes),
                                claves::Leer(prefs, claves::kTiempoCuentraAtrasDespues))) {
            case Ventana::Programada:
                app().log().Info("ANTES de los 15 minutos");
                if (auto* window = controlIniPartida.get()) window->CargarVentanaEquipos(equipos, tiempos);
                break;
            case Ventana::EquiposListos:
                app().log().Info("en horario valido para iniciar aventura");
                if (!enZona) {
                    app().log().Info("Probando ubicacion: fuera por no estar en ubicacion");
                    const auto mostrada = protocol::ParseDateTime(tiempos.Fecha_Mostrar);
                    // Only hours and minutes are shown, such as "18:30"; a date that cannot be
                    // parsed is shown whole.
                    const QString hora = mostrada
                                             ? QString::fromStdString(protocol::FormatDateTime(*mostrada)).mid(11, 5)
                                             : QString::fromStdString(tiempos.Fecha_Mostrar);
                    if (auto* gateway = BaseDeDatosInMenu::Instance(app()))
                        gateway->MostrarMensaje(QStringLiteral("DirigeteAInicio"), QStringLiteral("LaPartidaEmpieza"),
                                                hora, 3);
                    // Leaves the function, not just the switch, so the team data below is not
                    // saved for a player outside the area.
                    return;
                }
                app().log().Info("Probando ubicacion: ubicacion correcta");
                // The check receives this component and later uses it to tell a tutorial and to
                // open the countdown.
                if (auto* check = panelEquiposListos.get()) check->Abrir(RefTo(*this));
                break;
            case Ventana::FueraDeHora:
                app().log().Info("ya han pasado mas de los 20 minutos, así que ponerse en contacto");
                Mostrar(panelFueraDeHora, true);
                break;
        }
    }
    GuardarEquipos(equipos, miEquipo);
}

// Splits the teams into the player's own and the others. With ids 7, 9 and 12 and own id 9, the
// own index is 1, and teams 7 and 12 go to positions 0 and 1 of the other-team keys.
void InicioAventura::GuardarEquipos(const std::vector<protocol::DataIniEquipos>& equipos,
                                    const protocol::DataIniMiEquipo& mio) {
    Prefs& prefs = app().Get<Prefs>();
    const int idEquipo = claves::Leer(prefs, claves::kIdEquipo);
    // Stays 0 when no team has the player's id, so the first team is then taken as the player's
    // own.
    std::size_t b = 0;
    for (std::size_t i = 0; i < equipos.size(); ++i)
        if (equipos[i].id == idEquipo) b = i;
    claves::Guardar(prefs, claves::kRutaMiEquipo2, mio.Ruta);
    claves::Guardar(prefs, claves::kColorMiEquipo, mio.Color);
    claves::Guardar(prefs, claves::kCuantosEquipos, static_cast<int>(equipos.size()));
    claves::Guardar(prefs, claves::kRutaMiEquipo, static_cast<int>(b));
    // The other-team keys are written only for two to four teams, which is at most three others.
    // Otherwise they keep their earlier values.
    if (equipos.size() < 2 || equipos.size() > 4) return;
    std::size_t otro = 0;
    for (std::size_t i = 0; i < equipos.size(); ++i) {
        if (i == b) continue;
        claves::Guardar(prefs, claves::kIdEquiposOtros[otro], equipos[i].id);
        claves::Guardar(prefs, claves::kColorEquiposOtros[otro], equipos[i].Color);
        ++otro;
    }
}

void InicioAventura::SetPartidaActivaProg() {
    // The countdown may reach zero on both of its tip replies: one activation is enough.
    if (activando_) return;
    // Set before the task starts and cleared only when the exchange fails, which allows another
    // try. After a success it stays set, because the game scene is loading.
    activando_ = true;
    StartTask(SetPartidaActivaProgCall());
}

Task<> InicioAventura::SetPartidaActivaProgCall() {
    // A reply that arrives but is not the expected one sends the request again; a failed exchange
    // or a success ends the loop. The form is rebuilt on each pass because sending moves it away.
    for (;;) {
        Prefs& prefs = app().Get<Prefs>();
        net::Form form;
        Campo(form, field::kIdPartida, IdPartida());
        Campo(form, field::kFunctionName, std::string(op::kSetPartidaActivaProg));
        Campo(form, field::kIdRemitente, claves::Leer(prefs, claves::kIdUsuario));
        const net::Reply reply = co_await EnviarMenu(app(), std::move(form));
        if (!reply.Ok()) {
            app().log().Info(reply.error);
            activando_ = false;
            co_return;
        }
        if (!backend::Is(reply, protocol::reply::kDone)) continue;
        // Everything here is saved before the scene loads, so the game finds it when it starts.
        claves::Guardar(prefs, claves::kCuantosEnPruebaActual, 0);
        claves::Guardar(prefs, claves::kCuantosEnPos, 0);
        if (const auto* card = ficha.get()) claves::Guardar(prefs, claves::kAventura, card->datoAventura.ID);
        app().scenes().Load(escenaJuego);
        co_return;
    }
}

}  // namespace omb
