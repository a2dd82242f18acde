/*
 * Sends the two booking requests and turns their replies into calls on the controller that asked.
 * Each public method starts a coroutine that fills a form, waits for the reply, sorts out the
 * plain-text answers and parses the rest as JSON. The controller is held by `Ref` and looked up
 * after the wait, since it may be gone by then. A check that fails in transit is repeated, while a
 * join is sent once.
 */
#include "app/menu/booking/BaseDeDatosReserva.h"

#include <QRegularExpression>

#include "app/backend/ClavesPrefs.h"
#include "app/menu/booking/ControladorCodigoReserva.h"
#include "engine/json/JsonHelper.h"
#include "engine/store/Prefs.h"
#include "protocol/Operations.h"
#include "protocol/Records.h"
#include "protocol/Replies.h"

namespace omb {

namespace field = protocol::field;
namespace op = protocol::op;
namespace reply = protocol::reply;
using backend::BodyView;
using backend::Is;

namespace {
// The join reply carries the new re-login credential; the log never does.
std::string SinCredencial(std::string_view body) {
    // The value pattern takes a backslash together with the character after it, so an escaped
    // quote does not end the match early: `"pass" : "a\"b"` becomes `"pass":"***"` with nothing of
    // the value left behind.
    const QRegularExpression kPass(QStringLiteral(R"("pass"\s*:\s*"(?:[^"\\]|\\.)*")"));
    return QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size()))
        .replace(kPass, QStringLiteral(R"("pass":"***")"))
        .toStdString();
}
}  // namespace

void BaseDeDatosReserva::ComprobarCodigoReserva(Ref<ControladorCodigoReserva> origen, const QString& codigo,
                                                bool automatico) {
    // The coroutine takes the controller reference and the code by value, so both live in its own
    // frame during the wait and the caller's arguments need not.
    StartTask(ComprobarCodigoReservaCo(std::move(origen), codigo, automatico));
}

Task<> BaseDeDatosReserva::ComprobarCodigoReservaCo(Ref<ControladorCodigoReserva> origen, QString codigo,
                                                    bool automatico) {
    net::Reply answer;
    do {
        log().Info("Comprobar codigo de reserva");
        Guardar(prefs(), claves::kIdReserva, codigo.toUpper().trimmed().toStdString());
        net::Form form;
        Campo(form, field::kFunctionName, std::string(op::kComprobarCodigoReserva));
        Campo(form, field::kIdReserva, codigo.toUpper().toStdString());
        // A copy stays here because the form is moved into `Enviar`, and `LogRefusal` still needs
        // to know what was sent.
        const net::Form sent = form;
        answer = co_await Enviar(std::move(form));
        // A refusal is an answer about this code, so it ends the loop. Other failures are logged
        // and go round again while `core()` holds.
        if (backend::LogRefusal(log(), sent, answer)) break;
        if (!answer.Ok()) log().Info(answer.error);
    } while (!answer.Ok() && core());
    // Reached without an answer only when the loop gave up because `core()` no longer held; the
    // controller is then not called.
    if (!answer.Ok() && !answer.Refused()) co_return;

    // A refused code (one the service cannot even read as a code) is no booking.
    std::vector<protocol::DataComprobarCodigoReserva> entries;
    // A refusal and the "nothing" reply both skip the parse and leave `entries` empty, which the
    // controller reads as an unknown code.
    if (!answer.Refused() && !Is(answer, reply::kNothing)) {
        auto parsed = json::FromJson<protocol::DataComprobarCodigoReserva>(BodyView(answer));
        if (!parsed.ok()) {
            log().Info("ComprobarCodigoReserva: " + parsed.error);
            co_return;
        }
        entries = std::move(parsed.items);
    }
    if (auto* controller = origen.get()) controller->ResComprobarCodigoReserva(std::move(entries), automatico);
}

void BaseDeDatosReserva::UnirseAPartidaConReserva(Ref<ControladorCodigoReserva> origen, const QString& codigo) {
    StartTask(UnirseAPartidaConReservaCo(std::move(origen), codigo));
}

Task<> BaseDeDatosReserva::UnirseAPartidaConReservaCo(Ref<ControladorCodigoReserva> origen, QString codigo) {
    net::Form form;
    Campo(form, field::kFunctionName, std::string(op::kUnirseAPartidaConReserva));
    Campo(form, field::kIdPartida, codigo.toStdString());
    Campo(form, field::kIdUsuario, Leer(prefs(), claves::kIdUsuario));
    const net::Reply answer = co_await Enviar(std::move(form));
    // Unlike the code check, a failed exchange ends here after one attempt, with a log line and no
    // call to the controller.
    if (!answer.Ok()) {
        log().Info(answer.error);
        co_return;
    }
    log().Info("este es el dato: " + SinCredencial(BodyView(answer)));
    using Resultado = ControladorCodigoReserva::ResultadoUnirse;
    auto* controller = origen.get();
    // This reply and the full-team one are plain markers, not records, so both are picked out
    // before the body is parsed as JSON.
    if (Is(answer, reply::kNothing)) {
        if (controller) controller->ResUnirseAPartidaConReserva(Resultado::Fallo, {});
        co_return;
    }
    if (Is(answer, reply::kEquipoLleno)) {
        if (controller) controller->ResUnirseAPartidaConReserva(Resultado::EquipoLleno, {});
        co_return;
    }
    auto parsed = json::FromJson<protocol::DataUnirseAPartidaConReserva>(BodyView(answer));
    if (!parsed.ok()) {
        log().Info("UnirseAPartidaConReserva: " + parsed.error);
        co_return;
    }
    // A readable reply with no record counts as a failed join; the `front()` below also depends on
    // this test.
    if (parsed.items.empty()) {
        if (controller) controller->ResUnirseAPartidaConReserva(Resultado::Fallo, {});
        co_return;
    }
    if (controller) controller->ResUnirseAPartidaConReserva(Resultado::Unido, parsed.items.front());
}

}  // namespace omb
