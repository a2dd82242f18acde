/*
 * Asks the backend for a tutorial game in two ways that send the same operation and judge the
 * reply by the same test. The free coroutine sends no address, stores the returned code in Prefs
 * and hands the text to its caller. The component's method adds the address, reads no code and
 * only tells the window that the request worked. The component looks for its gateway on its own
 * game object, so both must sit on the same one.
 */
#include "app/menu/adventures/BaseDeDatosAventuras.h"

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/ClavesPrefs.h"
#include "app/menu/adventures/VentanaTutorial.h"
#include "app/menu/common/MenuComun.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "protocol/Operations.h"
#include "protocol/Replies.h"

namespace omb {

namespace {
// A refusal comes back with status 200 as a fixed word; only other text is a booking code.
bool TutorialCreado(const net::Reply& reply) {
    return reply.Ok() && !backend::Is(reply, protocol::reply::kError) && !backend::Is(reply, protocol::reply::kNothing);
}
}  // namespace

Task<std::optional<QString>> PedirPartidaTutorial(App& app, int idAventura) {
    net::Form form;
    form.emplace_back(protocol::field::kIdAventura, std::to_string(idAventura));
    form.emplace_back(protocol::field::kFunctionName, protocol::op::kCrearPartidaTutorial);
    const net::Reply reply = co_await EnviarMenu(app, std::move(form));
    // Trimming comes before the emptiness test, so a reply of only spaces or a line break also
    // counts as no code.
    const QString codigo = backend::BodyText(reply).trimmed();
    // An empty code is no booking: nothing is stored over the one in force.
    if (!TutorialCreado(reply) || codigo.isEmpty()) {
        app.log().Info("error creando aventura");
        co_return std::nullopt;
    }
    app.log().Info("partida creada con codigo de reserva: " + reply.body.toStdString());
    Guardar(app.Get<Prefs>(), claves::kIdReserva, codigo.toStdString());
    co_return backend::BodyText(reply);
}

BaseDeDatosAventuras* BaseDeDatosAventuras::De(const App& app) {
    const auto* gateway = BaseDeDatosInMenu::Instance(app);
    return gateway ? gateway->gameObject().GetComponent<BaseDeDatosAventuras>() : nullptr;
}

void BaseDeDatosAventuras::CrearPartidaTutorial(VentanaTutorial& ventana, int idAventura, const QString& email) {
    // The window goes in as a Ref because it may be destroyed while the reply is pending; the
    // coroutine owns its own copy of the address.
    StartTask(CrearPartidaTutorialCo(RefTo(ventana), idAventura, email.toStdString()));
}

Task<> BaseDeDatosAventuras::CrearPartidaTutorialCo(Ref<VentanaTutorial> ventana, int idAventura, std::string email) {
    auto* gateway = gameObject().GetComponent<BaseDeDatosInMenu>();
    if (!gateway) co_return;
    net::Form form;
    form.emplace_back(protocol::field::kIdAventura, std::to_string(idAventura));
    form.emplace_back(protocol::field::kEmail, email);
    form.emplace_back(protocol::field::kFunctionName, protocol::op::kCrearPartidaTutorial);
    const net::Reply reply = co_await gateway->Enviar(std::move(form));
    if (!TutorialCreado(reply)) {
        app().log().Info("error creando aventura");
        // Looked up again because the gateway pointer taken before the co_await may no longer be
        // valid once the reply arrives.
        if (auto* live = gameObject().GetComponent<BaseDeDatosInMenu>())
            live->MostrarMensaje("ErrorInesperado", QString(), QString(), kSegundosError);
        co_return;
    }
    if (auto* window = ventana.get()) window->RespuestaCrearPartidaTutorial();
}

}  // namespace omb
