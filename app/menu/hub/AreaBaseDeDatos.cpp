/*
 * Ties an area component to the gateway on its own object. Awake takes a reference to the gateway,
 * and requests and connectivity probes pass through it, reporting failure once it is empty. The
 * area removes itself when a scene loads and more than one is then open.
 */
#include "app/menu/hub/AreaBaseDeDatos.h"

#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"

namespace omb {

void AreaBaseDeDatos::Awake() {
    if (auto* gateway = gameObject().GetComponent<BaseDeDatosInMenu>())
        core_ = RefTo(*gateway);
    else
        app().log().Warning("menu gateway area without its gateway: " + gameObject().name());
    // The same rule as the core's: a menu gateway serves a menu scene shown alone.
    sceneLoaded_ = app().scenes().OnSceneLoaded([this](Scene&) {
        if (app().scenes().Count() > 1) {
            sceneLoaded_ = {};
            gameObject().RemoveComponent(*this);
        }
    });
}

void AreaBaseDeDatos::OnDestroy() {
    // The scene handler captures `this`, so the subscription must not outlast the component.
    sceneLoaded_ = {};
}

BaseDeDatosInMenu* AreaBaseDeDatos::core() const {
    return core_.get();
}

Prefs& AreaBaseDeDatos::prefs() const {
    return app().Get<Prefs>();
}
CredentialStore& AreaBaseDeDatos::credentials() const {
    return app().Get<CredentialStore>();
}
Log& AreaBaseDeDatos::log() const {
    return app().log();
}

Task<net::Reply> AreaBaseDeDatos::Enviar(net::Form form, backend::PostOptions options) {
    auto* gateway = core();
    if (!gateway) {
        net::Reply missing;
        missing.error = "menu gateway gone";
        co_return missing;
    }
    co_return co_await gateway->Enviar(std::move(form), options);
}

Task<net::Reply> AreaBaseDeDatos::EnviarReenviando(net::Form form) {
    for (;;) {
        // The form is passed as a copy, because a retry and the refusal check below both need it
        // intact.
        net::Reply reply = co_await Enviar(form);
        // The core check ends the loop once the gateway has gone; otherwise the immediate "menu
        // gateway gone" failure would be retried forever. While the gateway lives, the number of
        // tries has no limit.
        if (reply.Ok() || !core() || backend::LogRefusal(log(), form, reply)) co_return reply;
        log().Info(reply.error);
    }
}

Task<bool> AreaBaseDeDatos::ProbarInternet(bool mostrarMensaje) {
    auto* gateway = core();
    if (!gateway) co_return false;
    co_return co_await gateway->ProbarInternet(mostrarMensaje);
}

}  // namespace omb
