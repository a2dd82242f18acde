/*
 * Sends the menu's team operations and passes each result to the screen concerned. An operation
 * starts a coroutine that fills a form from the stored preferences and its arguments, awaits
 * Enviar and then looks up the receiving screen. The lookup comes after the wait and is checked
 * for null, because the screen may have changed meanwhile. The team lookup, member list and rename
 * only log a failed request, while removing a member and leaving also report "KO" to the team
 * screen.
 */
#include "app/menu/teams/BaseDeDatosEquipos.h"

#include "app/backend/ClavesPrefs.h"
#include "app/menu/hub/ScriptUIMenuPrincipal.h"
#include "app/menu/teams/ScriptUIEquipos.h"
#include "engine/json/JsonHelper.h"
#include "engine/store/Prefs.h"
#include "protocol/Operations.h"
#include "protocol/Records.h"
#include "protocol/Replies.h"

namespace omb {

namespace field = protocol::field;
namespace op = protocol::op;
namespace reply = protocol::reply;
using backend::BodyText;
using backend::BodyView;
using backend::Is;

// The values are read at the time of the call, so each lookup asks about the user and game stored
// at that moment.
net::Form BaseDeDatosEquipos::FormularioTengoEquipo() const {
    net::Form form;
    Campo(form, field::kIdUsuario, Leer(prefs(), claves::kIdUsuario));
    Campo(form, field::kIdPartida, Leer(prefs(), claves::kIdPartida));
    Campo(form, field::kFunctionName, std::string(op::kMirarSiTengoEquipo));
    return form;
}

void BaseDeDatosEquipos::MirarSiTengoEquipo() {
    StartTask(MirarSiTengoEquipoCo(false));
}
void BaseDeDatosEquipos::MirarSiTengoEquipo2() {
    StartTask(MirarSiTengoEquipoCo(true));
}

// Serves both lookup forms; the flag only decides who is told. An empty `team` means the player
// has none, which follows from the kNothing reply or from an empty record list. A failed request
// or an unreadable reply returns earlier and tells nobody, so a failure is not mistaken for having
// no team.
Task<> BaseDeDatosEquipos::MirarSiTengoEquipoCo(bool segundaForma) {
    net::Form form = FormularioTengoEquipo();
    const net::Reply answer = co_await Enviar(std::move(form));
    if (!answer.Ok()) {
        log().Info(answer.error);
        co_return;
    }
    std::optional<protocol::DataTengoEquipos> team;
    // The kNothing reply is caught before parsing, so it is not handed to the JSON reader and
    // logged as an error.
    if (!Is(answer, reply::kNothing)) {
        auto parsed = json::FromJson<protocol::DataTengoEquipos>(BodyView(answer));
        if (!parsed.ok()) {
            log().Info("MirarSiTengoEquipo: " + parsed.error);
            co_return;
        }
        // Only the first record counts; any others are dropped. Moving it out is fine because
        // `parsed` is local and not read again.
        if (!parsed.items.empty()) team = std::move(parsed.items.front());
    }

    if (!segundaForma) {
        auto* login = Pantalla<IRespuestaTengoEquipo>(kPantallaLogin);
        if (!login) co_return;
        // Having no team is passed on as id 0 with empty strings; the empty name is what the
        // receiver goes by.
        if (team)
            login->RespuestaTengoEquipo(team->id, QString::fromStdString(team->name),
                                        QString::fromStdString(team->id_capitan));
        else
            login->RespuestaTengoEquipo(0, QString(), QString());
        co_return;
    }
    if (!team) {
        // The stored team id is reset before the booking flow draws its choice, so code reading
        // the preference then finds 0 and not a former team. The reset happens even when no
        // booking flow is found.
        Guardar(prefs(), claves::kIdEquipo, 0);
        if (auto* booking = BuscarEnEscenas<IFlujoReserva>(app())) booking->PintarSeleccionEquipo();
        co_return;
    }
    if (auto* menuUi = BuscarEnEscenas<ScriptUIMenuPrincipal>(app()))
        menuUi->ControlMiEquipo(team->id, QString::fromStdString(team->name), QString::fromStdString(team->id_capitan));
}

void BaseDeDatosEquipos::MiembrosEquipo() {
    StartTask(MiembrosEquipoCo());
}

Task<> BaseDeDatosEquipos::MiembrosEquipoCo() {
    net::Form form;
    // Team, captain and game all come from the preferences, so they must be stored before this
    // operation is started.
    Campo(form, field::kIdEquipo, Leer(prefs(), claves::kIdEquipo));
    Campo(form, field::kIdCapitan, Leer(prefs(), claves::kIdCapitan));
    Campo(form, field::kIdPartida, Leer(prefs(), claves::kIdPartida));
    Campo(form, field::kFunctionName, std::string(op::kMiembrosEquipo));
    const net::Reply answer = co_await Enviar(std::move(form));
    if (!answer.Ok()) {
        log().Info(answer.error);
        co_return;
    }
    const auto parsed = json::FromJson<protocol::Miembros>(BodyView(answer));
    if (!parsed.ok()) {
        log().Info("MiembrosEquipo: " + parsed.error);
        co_return;
    }
    // The first record supplies the team name. With no records the stored name stays as it was,
    // and the screen still receives an empty list.
    if (!parsed.items.empty()) Guardar(prefs(), claves::kNombreEquipo, parsed.items.front().nombreEquipo);
    QStringList names;
    for (const auto& member : parsed.items) names << QString::fromStdString(member.username);
    if (auto* screen = Pantalla<ScriptUIEquipos>(kPantallaEquipos)) screen->RespuestaMiembrosEquipo(names);
}

void BaseDeDatosEquipos::EditarEquipo(const QString& nombreEquipo) {
    StartTask(EditarEquipoCo(nombreEquipo));
}

// The name is taken by value so that the coroutine keeps its own copy; a reference could dangle
// once the caller has returned. EliminarMiembroEquipoCo does the same.
Task<> BaseDeDatosEquipos::EditarEquipoCo(QString nombreEquipo) {
    net::Form form;
    // This form sends the stored team id under kIdTeam, where the other forms use kIdEquipo.
    Campo(form, field::kIdTeam, Leer(prefs(), claves::kIdEquipo));
    Campo(form, field::kNombreEquipo, nombreEquipo.toStdString());
    Campo(form, field::kFunctionName, std::string(op::kEditarEquipo));
    // The service takes team writes only from a player of the team.
    Campo(form, field::kIdRemitente, prefs().GetString("idUsuario", ""));
    const net::Reply answer = co_await Enviar(std::move(form));
    if (!answer.Ok()) {
        log().Info(answer.error);
        co_return;
    }
    // Any answer that is Ok goes on as raw text, so judging whether the rename was accepted is
    // left to the screen.
    if (auto* screen = Pantalla<ScriptUIEquipos>(kPantallaEquipos)) screen->RespuestaDBEditarEquipo(BodyText(answer));
}

void BaseDeDatosEquipos::EliminarMiembroEquipo(const QString& nombreMiembro) {
    StartTask(EliminarMiembroEquipoCo(nombreMiembro));
}

Task<> BaseDeDatosEquipos::EliminarMiembroEquipoCo(QString nombreMiembro) {
    net::Form form;
    Campo(form, field::kIdEquipo, Leer(prefs(), claves::kIdEquipo));
    Campo(form, field::kNombreMiembro, nombreMiembro.toStdString());
    Campo(form, field::kFunctionName, std::string(op::kEliminarMiembroEquipo));
    Campo(form, field::kIdRemitente, prefs().GetString("idUsuario", ""));
    backend::PostOptions options;
    // The other operations here pass no options; this one sets its own limit of 2.0.
    options.timeLimit = kLimiteEliminarMiembro;
    const net::Reply answer = co_await Enviar(std::move(form), options);
    // There is no early return on failure, because the screen must hear the outcome. A failed
    // request and any reply other than kDone both become "KO".
    if (!answer.Ok()) log().Info(answer.error);
    const bool removed = answer.Ok() && Is(answer, reply::kDone);
    if (auto* screen = Pantalla<ScriptUIEquipos>(kPantallaEquipos))
        screen->RespuestaDeleteMember(removed ? QStringLiteral("done") : QStringLiteral("KO"));
}

void BaseDeDatosEquipos::SalirDeEquipo(bool ReiniciarJuego) {
    StartTask(SalirDeEquipoCo(ReiniciarJuego));
}

Task<> BaseDeDatosEquipos::SalirDeEquipoCo(bool reiniciar) {
    net::Form form;
    Campo(form, field::kIdEquipo, Leer(prefs(), claves::kIdEquipo));
    Campo(form, field::kIdUsuario, Leer(prefs(), claves::kIdUsuario));
    Campo(form, field::kFunctionName, std::string(op::kSalirDeEquipo));
    Campo(form, field::kIdRemitente, prefs().GetString("idUsuario", ""));
    const net::Reply answer = co_await Enviar(std::move(form));
    if (!answer.Ok()) log().Info(answer.error);
    const bool left = answer.Ok() && Is(answer, reply::kDone);
    // The session data is cleared before the first scene loads, so that scene does not start on
    // the old session. The team screen gets no reply here, as its scene is being replaced. A
    // logout that fails falls through to the "KO" below and keeps the session.
    if (left && reiniciar) {
        if (auto* gateway = core()) gateway->BorrarDatosSesion();
        app().scenes().Load(ajustes_.primeraEscena);
        co_return;
    }
    if (auto* screen = Pantalla<ScriptUIEquipos>(kPantallaEquipos))
        screen->RespuestaSalirDeEquipo(left ? QStringLiteral("done") : QStringLiteral("KO"));
}

}  // namespace omb
