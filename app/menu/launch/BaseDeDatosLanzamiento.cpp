/*
 * The launch screens' requests to the backend are sent from here, each as a coroutine started by a
 * plain method that returns at once. A coroutine builds its form from the stored preferences,
 * waits for the reply and hands it to the asking controller through a `Ref` that it checks after
 * the wait, since the screen can close meanwhile. Replies that change something are passed on as
 * raw text, while queries are first read into records. The operations differ in how they treat a
 * lost connection: two test it beforehand, and the others leave it to the sending call.
 */
#include "app/menu/launch/BaseDeDatosLanzamiento.h"

#include "app/backend/ClavesPrefs.h"
#include "app/menu/launch/ControladorCuentAtras.h"
#include "app/menu/launch/ControladorEquiposListos.h"
#include "engine/json/JsonHelper.h"
#include "protocol/Operations.h"
#include "protocol/Replies.h"

namespace omb {

namespace field = protocol::field;
namespace op = protocol::op;
namespace reply = protocol::reply;
using backend::BodyView;
using backend::Is;

namespace {

// A failure word ("[]", "Error") or an array that cannot be read (logged) gives nothing.
template <class T>
std::optional<std::vector<T>> LeerRegistros(const net::Reply& answer, Log& log, std::string_view operacion) {
    // An empty list counts as a failure word here, so callers get the same `nullopt` for "[]",
    // "Error" and unreadable text. The words are tested before parsing, which keeps them out of
    // the error log.
    if (Is(answer, reply::kNothing) || Is(answer, reply::kError)) return std::nullopt;
    auto parsed = json::FromJson<T>(BodyView(answer));
    if (!parsed.ok()) {
        log.Error(std::string(operacion) + ": " + parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.items);
}

}  // namespace

void BaseDeDatosLanzamiento::Estoylisto(Ref<ControladorEquiposListos> origen, bool estoyListo) {
    StartTask(EstoylistoCo(std::move(origen), estoyListo));
}

Task<> BaseDeDatosLanzamiento::EstoylistoCo(Ref<ControladorEquiposListos> origen, bool estoyListo) {
    // A failed test delays the request instead of cancelling it: the message is shown, the pause
    // runs, and then the form is sent without a second test.
    if (!co_await ProbarInternet(false)) {
        auto* gateway = core();
        if (!gateway) co_return;
        gateway->MostrarMensaje(QStringLiteral("NoInternetUniversal"), QStringLiteral("NoInternetUniversalSub"),
                                QString(), 0);
        co_await gateway->PausaReintento();
    }
    // Fetched again because the gateway may have gone during the waits above; a pointer from
    // before them must not be reused.
    auto* gateway = core();
    if (!gateway) co_return;
    net::Form form;
    Campo(form, field::kIdUsuario, claves::Leer(prefs(), claves::kIdUsuario));
    Campo(form, field::kIdPartida, claves::Leer(prefs(), claves::kIdPartida));
    Campo(form, field::kEstoyListo, estoyListo ? std::string("1") : std::string("0"));
    Campo(form, field::kFunctionName, std::string(op::kEstoyListo));
    Campo(form, field::kIdRemitente, claves::Leer(prefs(), claves::kIdUsuario));
    const net::Reply answer = co_await gateway->EnviarReintentando(std::move(form), false);
    if (!answer.Ok()) co_return;
    // The controller gets back the `estoyListo` that was sent along with the answer, so it need
    // not remember which state it asked for.
    if (auto* controller = origen.get()) controller->ResEstoyListo(std::string(BodyView(answer)), estoyListo);
}

void BaseDeDatosLanzamiento::ComprobarEquiposListos(Ref<ControladorEquiposListos> origen, bool manual) {
    StartTask(ComprobarEquiposListosCo(std::move(origen), manual));
}

Task<> BaseDeDatosLanzamiento::ComprobarEquiposListosCo(Ref<ControladorEquiposListos> origen, bool manual) {
    for (;;) {
        // Checked on each pass, so the retries stop once the gateway or the asking screen has
        // gone.
        if (!core() || !origen.get()) co_return;
        if (!co_await ProbarInternet(false)) {
            // An automatic query without a connection ends the polling; the player's own retries.
            if (!manual) co_return;
            auto* gateway = core();
            if (!gateway) co_return;
            gateway->MostrarMensaje(QStringLiteral("NoInternetUniversal"), QStringLiteral("NoInternetUniversalSub"),
                                    QString(), 0);
            co_await gateway->PausaReintento();
            continue;
        }
        // The form is moved into the send, so each pass builds a new one and reads the game id
        // again.
        net::Form form;
        Campo(form, field::kIdPartida, claves::Leer(prefs(), claves::kIdPartida));
        Campo(form, field::kFunctionName, std::string(op::kComprobarEquiposListos));
        const net::Reply answer = co_await Enviar(std::move(form));
        if (!answer.Ok()) {
            log().Info(answer.error);
            // Goes back to the connection test at the top. If the connection is what failed, an
            // automatic query ends there, while a manual one shows the message and pauses before
            // trying again.
            continue;
        }
        auto equipos = LeerRegistros<protocol::EquiposListos>(answer, log(), op::kComprobarEquiposListos);
        // Failure words reach the controller as `nullopt`, so it still learns that the query
        // finished; `manual` tells it who had asked.
        if (auto* controller = origen.get()) controller->ResComprobarEquiposListos(std::move(equipos), manual);
        co_return;
    }
}

void BaseDeDatosLanzamiento::ComenzarCuentaAtras(Ref<ControladorEquiposListos> origen, bool bCambiarParaTodos) {
    StartTask(ComenzarCuentaAtrasCo(std::move(origen), bCambiarParaTodos));
}

Task<> BaseDeDatosLanzamiento::ComenzarCuentaAtrasCo(Ref<ControladorEquiposListos> origen, bool bCambiarParaTodos) {
    net::Form form;
    Campo(form, field::kIdPartida, claves::Leer(prefs(), claves::kIdPartida));
    // Sent as the number 1 or 0, where the ready operation sends its flag as text.
    Campo(form, field::kCambiarParaTodos, bCambiarParaTodos ? 1 : 0);
    Campo(form, field::kFunctionName, std::string(op::kComenzarCuentaAtras));
    Campo(form, field::kIdRemitente, claves::Leer(prefs(), claves::kIdUsuario));
    const net::Reply answer = co_await EnviarReenviando(std::move(form));
    // When the send ends without a good reply, the controller is not called at all.
    if (!answer.Ok()) co_return;
    if (auto* controller = origen.get()) controller->ResComenzarCuentaAtras(std::string(BodyView(answer)));
}

void BaseDeDatosLanzamiento::ObtenerCuantaAtras(Ref<ControladorCuentAtras> origen) {
    StartTask(ObtenerCuantaAtrasCo(std::move(origen)));
}

Task<> BaseDeDatosLanzamiento::ObtenerCuantaAtrasCo(Ref<ControladorCuentAtras> origen) {
    net::Form form;
    Campo(form, field::kIdPartida, claves::Leer(prefs(), claves::kIdPartida));
    Campo(form, field::kFunctionName, std::string(op::kObtenerCuantaAtras));
    const net::Reply answer = co_await EnviarReenviando(std::move(form));
    if (!answer.Ok()) co_return;
    // The operation name is passed along just to label a parsing error in the log.
    auto tiempos = LeerRegistros<protocol::DataCuentaAtras>(answer, log(), op::kObtenerCuantaAtras);
    if (auto* controller = origen.get()) controller->ResObtenerCuentaAtras(std::move(tiempos));
}

void BaseDeDatosLanzamiento::ObtenerConsejos(Ref<ControladorCuentAtras> origen) {
    StartTask(ObtenerConsejosCo(std::move(origen)));
}

Task<> BaseDeDatosLanzamiento::ObtenerConsejosCo(Ref<ControladorCuentAtras> origen) {
    net::Form form;
    // The stored language goes with the game id, so the tips are requested for the language chosen
    // in the menu.
    Campo(form, field::kIdioma, claves::Leer(prefs(), claves::kIdioma));
    Campo(form, field::kIdPartida, claves::Leer(prefs(), claves::kIdPartida));
    Campo(form, field::kFunctionName, std::string(op::kObtenerConsejos));
    const net::Reply answer = co_await EnviarReenviando(std::move(form));
    if (!answer.Ok()) co_return;
    auto consejos = LeerRegistros<protocol::DatoConsejo>(answer, log(), op::kObtenerConsejos);
    if (auto* controller = origen.get()) controller->ResObtenerConsejos(std::move(consejos));
}

}  // namespace omb
