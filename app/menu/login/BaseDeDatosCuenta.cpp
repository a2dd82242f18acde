/*
 * Turns the four account operations into gateway tasks: fill a form, wait for the reply, sort it
 * into an outcome and hand that to a receiver. The receiver is looked up after the wait and may be
 * absent by then. Refusals arrive as fixed words in the body, so these are tested before it is
 * parsed as JSON. Sign-in stores the session in Prefs and the password in the credential store;
 * the silent re-login and the deletion read the user id back from Prefs.
 */
#include "app/menu/login/BaseDeDatosCuenta.h"

#include "app/backend/ClavesPrefs.h"
#include "app/backend/SesionGuardada.h"
#include "app/menu/hub/ConexionesMenu.h"
#include "app/menu/login/ScriptUILogin.h"
#include "app/menu/teams/BaseDeDatosEquipos.h"
#include "engine/json/JsonHelper.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"
#include "protocol/Operations.h"
#include "protocol/Replies.h"

namespace omb {

namespace field = protocol::field;
namespace op = protocol::op;
namespace reply = protocol::reply;
using backend::BodyView;
using backend::Contains;
using backend::Is;

// ---- sign-in -----------------------------------------------------------------------------------

void BaseDeDatosCuenta::Login(const QString& usuario, const QString& password) {
    StartTask(LoginCo(usuario, password));
}

// Takes both strings by value: the task goes on after Login has returned, when the caller's
// references may no longer be valid.
Task<> BaseDeDatosCuenta::LoginCo(QString usuario, QString password) {
    net::Form form;
    Campo(form, field::kUsuario, usuario.toStdString());
    Campo(form, field::kPassword, password.toStdString());
    Campo(form, field::kFunctionName, std::string(op::kLogin));
    const net::Reply answer = co_await Enviar(std::move(form));
    auto* screen = Pantalla<ScriptUILogin>(kPantallaLogin);
    if (!answer.Ok()) {
        log().Info(answer.error);
        if (screen) screen->RespuestaDBLogin(QStringLiteral("Error"), {});
        co_return;
    }
    std::vector<protocol::DataLogin> records;
    // The three bodies tested here leave `records` empty, so they end in the same "KO" as a parsed
    // list with no items.
    if (!Is(answer, "") && !Is(answer, reply::kNothing) && !Is(answer, reply::kPasswordIncorrecto)) {
        auto parsed = json::FromJson<protocol::DataLogin>(BodyView(answer));
        if (!parsed.ok()) {
            log().Info("Login: " + parsed.error);
            co_return;
        }
        records = std::move(parsed.items);
    }
    if (records.empty()) {
        log().Info("usuario o password incorrectos");
        if (screen) screen->RespuestaDBLogin(QStringLiteral("KO"), {});
        co_return;
    }
    // The screen goes first: its handler stores the name as typed, and the lines below then
    // overwrite it with the gateway's spelling. If the user typed "ana" and the record says "Ana",
    // Prefs ends up with "Ana".
    if (screen) screen->RespuestaDBLogin(QStringLiteral("OK"), records);
    const auto& first = records.front();
    Guardar(prefs(), claves::kUsuario, first.username);
    credentials().Write(kClaveCredencial, first.password);
    Guardar(prefs(), claves::kIdUsuario, first.id);
    Guardar(prefs(), claves::kEmail, first.email);
    // ScriptUILogin::OnEnable shows the profile instead of the form when this flag is 1.
    Guardar(prefs(), claves::kLogueado, 1);
    if (auto* teams = gameObject().GetComponent<BaseDeDatosEquipos>()) teams->MirarSiTengoEquipo();
}

// ---- silent re-login -----------------------------------------------------------------------------

void BaseDeDatosCuenta::LoginAuto(bool soloLogin) {
    StartTask(LoginAutoCo(soloLogin));
}

Task<> BaseDeDatosCuenta::LoginAutoCo(bool soloLogin) {
    net::Form form;
    Campo(form, field::kIdUsuario, Leer(prefs(), claves::kIdUsuario));
    Campo(form, field::kPassword, credentials().Read(kClaveCredencial).value_or(""));
    Campo(form, field::kFunctionName, std::string(op::kLoginPorID));
    const net::Reply answer = co_await Enviar(std::move(form));
    if (!answer.Ok()) {
        log().Info(answer.error);
        co_return;
    }
    // Stays empty when the gateway refuses or sends an empty list. Transport and parse errors
    // return before the hand-over, so the booking flow does not take them for a refusal.
    std::optional<protocol::DatoUsuario> user;
    if (!Is(answer, reply::kNothing) && !Contains(answer, reply::kPasswordIncorrecto)) {
        auto parsed = json::FromJson<protocol::DatoUsuario>(BodyView(answer));
        if (!parsed.ok()) {
            log().Info("LoginPorID: " + parsed.error);
            co_return;
        }
        if (!parsed.items.empty()) user = std::move(parsed.items.front());
    }
    if (auto* booking = BuscarEnEscenas<IRespuestaLoginAuto>(app()))
        booking->RespuestaLoginAuto(std::move(user), soloLogin);
    else
        log().Warning("LoginPorID answered with no booking controller open");
}

// ---- profile -----------------------------------------------------------------------------------

void BaseDeDatosCuenta::UpdateUser(const QString& idUsuario, const QString& usuario, const QString& email,
                                   const QString& telefono, const QString& password) {
    // The form is filled before the task starts, so the task owns its data and the string
    // references need not outlive this call.
    net::Form form;
    Campo(form, field::kIdUsuario, idUsuario.toStdString());
    Campo(form, field::kUsuario, usuario.toStdString());
    Campo(form, field::kEmail, email.toStdString());
    Campo(form, field::kTelefono, telefono.toStdString());
    Campo(form, field::kPassword, password.toStdString());
    Campo(form, field::kFunctionName, std::string(op::kModificarUsuario));
    StartTask(UpdateUserCo(std::move(form)));
}

Task<> BaseDeDatosCuenta::UpdateUserCo(net::Form form) {
    const net::Reply answer = co_await EnviarReenviando(std::move(form));
    if (!answer.Ok() && !answer.Refused()) co_return;  // the gateway went away
    RespuestaModificarUsuario result;
    // A refused request still counts as an answer and is reported as a failed change, unlike a
    // lost connection, which ended above.
    if (answer.Refused() || Is(answer, reply::kNothing) || Is(answer, reply::kError)) {
        result.resultado = RespuestaModificarUsuario::Resultado::Fallo;
    } else if (Contains(answer, reply::kUsuarioYaExiste)) {
        result.resultado = RespuestaModificarUsuario::Resultado::UsuarioYaExiste;
    } else {
        auto parsed = json::FromJson<protocol::DataUpdateUser>(BodyView(answer));
        if (!parsed.ok()) {
            log().Info("ModificarUsuario: " + parsed.error);
            co_return;
        }
        // An empty list leaves `resultado` at its default, Fallo, so the screen never hears of a
        // change without a record.
        if (!parsed.items.empty()) {
            result.resultado = RespuestaModificarUsuario::Resultado::Modificado;
            result.dato = std::move(parsed.items.front());
        }
    }
    if (auto* screen = Pantalla<ScriptUILogin>(kPantallaLogin)) screen->ResModificarUsuario(result);
}

void BaseDeDatosCuenta::DeleteUser() {
    StartTask(DeleteUserCo());
}

Task<> BaseDeDatosCuenta::DeleteUserCo() {
    net::Form form;
    Campo(form, field::kIdUsuario, Leer(prefs(), claves::kIdUsuario));
    Campo(form, field::kFunctionName, std::string(op::kBorrarUsuario));
    const net::Reply answer = co_await Enviar(std::move(form));
    if (!answer.Ok()) {
        log().Info(answer.error);
        co_return;
    }
    // Only the kDone body counts as a deletion; with any other answer the screen shows an error
    // and does not log out.
    if (auto* screen = Pantalla<ScriptUILogin>(kPantallaLogin))
        screen->RespuestaBorrarUsuario(Is(answer, reply::kDone));
}

}  // namespace omb
