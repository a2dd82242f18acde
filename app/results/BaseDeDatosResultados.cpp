/*
 * Runs the results queries as coroutines over one shared retry loop. Each query fills a form and
 * hands it to Pedir, which parses the reply into records; an empty optional means the service
 * refused, while an empty vector is a valid answer with no records. The reachability check turns
 * the core's callback into something a coroutine can await, and EsperarAlcanzable repeats it until
 * it succeeds or the gateway disappears.
 */
#include "app/results/BaseDeDatosResultados.h"

#include <memory>

#include "app/backend/ClavesPrefs.h"
#include "engine/json/JsonHelper.h"
#include "engine/scene/App.h"
#include "engine/store/Prefs.h"
#include "protocol/Operations.h"

namespace omb {

namespace field = protocol::field;

template <class T>
Task<std::optional<std::vector<T>>> BaseDeDatosResultados::Pedir(net::Form form) {
    // The form is held by value for the whole loop because every attempt sends it again.
    backend::PostOptions options;
    options.timeLimit = kTiempoLimite;
    for (;;) {
        const net::Reply reply = co_await Enviar(form, options);
        // A refusal ends the loop at once, since repeating the same form would not change the
        // answer; the core, if present, is told which form was refused.
        if (reply.Refused()) {
            if (auto* gateway = core()) gateway->RegistrarRechazo(form, reply);
            co_return std::nullopt;
        }
        if (reply.Ok()) {
            auto parsed = json::FromJson<T>(backend::BodyView(reply));
            if (parsed.ok()) co_return std::move(parsed.items);
            // An unreadable body is treated like a failed request: it is logged, then control
            // falls through to the pause and another attempt.
            log().Warning(net::FormValue(form, field::kFunctionName).value_or("") +
                          ": respuesta ilegible: " + parsed.error);
        }
        co_await WaitSeconds(kPausaReintento);
    }
}

Task<std::optional<std::vector<protocol::DatosRanking>>> BaseDeDatosResultados::GetLeaderboard(int idAventura,
                                                                                               QString teamName) {
    net::Form form;
    Campo(form, field::kFunctionName, std::string(protocol::op::kObtenerRanking));
    Campo(form, field::kIdAventura, idAventura);
    Campo(form, field::kIdUsuario, Leer(prefs(), claves::kIdUsuario));
    Campo(form, field::kTeamName, teamName.toStdString());
    co_return co_await Pedir<protocol::DatosRanking>(std::move(form));
}

Task<std::optional<std::vector<protocol::DatoBiblio>>> BaseDeDatosResultados::ObtenerBiblioteca(int idAventura) {
    net::Form form;
    Campo(form, field::kFunctionName, std::string(protocol::op::kObtenerBiblioteca));
    // The adventure id goes under a different field constant here than in GetLeaderboard.
    Campo(form, field::kIdAventuraMayus, idAventura);
    Campo(form, field::kIdioma, Leer(prefs(), claves::kIdioma));
    Campo(form, field::kIdUsuario, Leer(prefs(), claves::kIdUsuario));
    co_return co_await Pedir<protocol::DatoBiblio>(std::move(form));
}

Task<std::optional<std::vector<protocol::DatoPreguntasFrecuentes>>>
BaseDeDatosResultados::ObtenerPreguntasFrecuentes() {
    net::Form form;
    Campo(form, field::kFunctionName, std::string(protocol::op::kObtenerPreguntasFrecuentes));
    Campo(form, field::kIdioma, Leer(prefs(), claves::kIdioma));
    co_return co_await Pedir<protocol::DatoPreguntasFrecuentes>(std::move(form));
}

Task<bool> BaseDeDatosResultados::BackendAlcanzable() {
    auto* gateway = core();
    if (!gateway) co_return false;
    // The core answers through its own step; this step waits for that answer.
    auto answer = std::make_shared<std::optional<bool>>();
    // The callback shares ownership of `answer`, so an answer that arrives after this coroutine
    // has ended still writes to live memory.
    gateway->CheckBBDDConnection(0, [answer](bool connected) { *answer = connected; });
    // The wait also ends when this component or the core goes away; `answer` is then still empty
    // and the result is false. `self` is tested before it is used to reach the core.
    const auto respondido = [answer, self = RefTo(*this)] {
        return answer->has_value() || !self.get() || !self->core();
    };
    co_await WaitUntil(respondido);
    const bool connected = answer->value_or(false);
    co_return connected;
}

Task<bool> BaseDeDatosResultados::EsperarAlcanzable(App& app, std::function<void()> aviso, double pausa) {
    auto* area = De(app);
    if (!area) co_return false;
    while (!co_await area->BackendAlcanzable()) {
        app.log().Info("Internet Not Available");
        if (aviso) aviso();
        co_await WaitSeconds(pausa);
        // The component may have been destroyed during the pause, so it is looked up again instead
        // of reusing the old pointer.
        area = De(app);
        if (!area) co_return false;
    }
    co_return true;
}

}  // namespace omb
