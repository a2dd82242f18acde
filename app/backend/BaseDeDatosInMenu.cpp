/*
 * Posts the menu's requests to one endpoint, probes for internet access and reports trouble
 * through a shared popup. Waking publishes the component as the app's instance and stores its
 * endpoint in the preferences. Requests go through Enviar, and the two resending loops wrap it and
 * differ in what they do between attempts. Both probes end in Probe, which opens the popup on
 * failure and closes it on success. The callback methods start tasks and return at once, so their
 * answers arrive later through the given action.
 */
#include "app/backend/BaseDeDatosInMenu.h"

#include "app/backend/ClavesPrefs.h"
#include "app/backend/SesionGuardada.h"
#include "engine/scene/GameObject.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"

namespace omb {

namespace {
constexpr double kInitialProbeTimeLimit = 5.0;
constexpr double kReachabilityTimeLimit = 5.0;
}  // namespace

BaseDeDatosInMenu::BaseDeDatosInMenu(std::string url, std::string urlInicial, PopupTemplate popup)
    : urlDB(std::move(url)), urlCheckInternetInicial(std::move(urlInicial)), popupTemplate(std::move(popup)) {}

Prefs& BaseDeDatosInMenu::prefs() const { return app().Get<Prefs>(); }
CredentialStore& BaseDeDatosInMenu::credentials() const { return app().Get<CredentialStore>(); }
net::Transport& BaseDeDatosInMenu::transport() const { return app().Get<net::Transport>(); }

void BaseDeDatosInMenu::Awake() {
    app().SetInstance(this);
    Guardar(prefs(), claves::kUrlDB, urlDB);
    // The gateway belongs to a menu scene shown alone; once another scene opens beside it, it goes.
    sceneLoaded_ = app().scenes().OnSceneLoaded([this](Scene&) {
        if (app().scenes().Count() > 1) {
            app().ClearInstance(this);
            gameObject().RemoveComponent(*this);
        }
    });
}

void BaseDeDatosInMenu::OnDestroy() {
    // The callback captures this, so its subscription is replaced by an empty token as the
    // component goes.
    sceneLoaded_ = {};
    app().ClearInstance(this);
}

// Yields null for a popup that is gone or already closed, so MostrarMensaje builds a new one
// instead of filling one that is being destroyed.
CartelAviso* BaseDeDatosInMenu::cartelAviso() const {
    auto* popup = cartel_.get();
    return popup && !popup->Closed() ? popup : nullptr;
}

// Refills the open popup if there is one, so repeated failures do not stack popups. A `segundos`
// of 0 keeps the wait the popup already has: after a 5 second message, a refill with 0 runs
// another 5 seconds.
void BaseDeDatosInMenu::MostrarMensaje(const QString& titulo, const QString& subtitulo, const QString& anadido,
                                       int segundos) {
    CartelAviso* popup = cartelAviso();
    if (!popup) {
        GameObject* parent = CanvasMensajes ? CanvasMensajes : &gameObject();
        popup = &popupTemplate(*parent);
        cartel_ = RefTo(*popup);
    }
    popup->LanzarAviso(titulo, subtitulo, anadido, segundos);
}

void BaseDeDatosInMenu::AddDevText(const QString& line) {
    if (auto* text = mensajeErrorDev.get()) text->SetText(text->text() + line);
}

Task<net::Reply> BaseDeDatosInMenu::Enviar(net::Form form, backend::PostOptions options) {
    return backend::Post(transport(), urlDB, std::move(form), options);
}

// The preference is read at each pause, so a changed value applies from the next retry on.
Task<> BaseDeDatosInMenu::PausaReintento() {
    co_await WaitSeconds(Leer(prefs(), claves::kTiempoMensajeNoInternet));
}

bool BaseDeDatosInMenu::RegistrarRechazo(const net::Form& form, const net::Reply& reply) const {
    return backend::LogRefusal(app().log(), form, reply);
}

Task<net::Reply> BaseDeDatosInMenu::EnviarReintentando(net::Form form, bool avisoNoInternet) {
    for (;;) {
        // The form is passed as a copy, because the same fields are needed for logging a refusal
        // and for the next attempt.
        net::Reply reply = co_await Enviar(form);
        // Success is tested first, so RegistrarRechazo sees only failed replies. Any failure it
        // does not count as a refusal goes round again, with no limit on attempts.
        if (reply.Ok() || RegistrarRechazo(form, reply)) co_return reply;
        app().log().Info(reply.error);
        if (avisoNoInternet && reply.outcome == net::Outcome::ConnectionError)
            MostrarMensaje("NoInternet", QString(), QString(), 0);
        co_await PausaReintento();
    }
}

// There is no pause here: the frame wait in the default options is the only spacing between
// attempts, so callers should not expect the delay or the popup of EnviarReintentando.
Task<net::Reply> BaseDeDatosInMenu::EnviarReenviando(net::Form form) {
    for (;;) {
        net::Reply reply = co_await Enviar(form);
        if (reply.Ok() || RegistrarRechazo(form, reply)) co_return reply;
        app().log().Info(reply.error);
    }
}

// ---- connectivity probes -------------------------------------------------------------------

Task<bool> BaseDeDatosInMenu::Probe(std::string url, double timeLimit, bool mostrarMensaje) {
    const net::Reply reply = co_await backend::Get(transport(), std::move(url), timeLimit);
    if (reply.Ok()) {
        // The popup is shared, so success closes whatever message it is showing, not just a
        // connectivity warning.
        if (auto* popup = cartelAviso()) popup->Cerrar();
        co_return true;
    }
    app().log().Info("Internet Not Available desde DBMENU");
    if (mostrarMensaje) MostrarMensaje("NoInternetUniversal", "NoInternetUniversalSub", QString(), 0);
    co_return false;
}

Task<bool> BaseDeDatosInMenu::ProbarInternet(bool mostrarMensaje) {
    // The built-in address is passed as the default in place of the key's own empty one.
    std::string url = Leer(prefs(), claves::kUrlProbarInternet, kDefaultProbeUrl);
    return Probe(std::move(url), Leer(prefs(), claves::kTiempoTimeOut), mostrarMensaje);
}

// Uses the address given at construction and a fixed limit instead of the stored preferences, and
// shows the warning on every failure.
Task<bool> BaseDeDatosInMenu::ProbarInternetInicial() {
    std::string url = urlCheckInternetInicial.empty() ? kDefaultProbeUrl : urlCheckInternetInicial;
    return Probe(std::move(url), kInitialProbeTimeLimit, true);
}

void BaseDeDatosInMenu::CheckInternetConnection(bool mostrarMensaje, std::function<void(bool)> action) {
    // The lambda captures nothing and takes its values as parameters, which are kept in the
    // coroutine's frame. Captures would live in the temporary lambda object and dangle after the
    // first suspension.
    StartTask([](BaseDeDatosInMenu& self, bool mostrar, std::function<void(bool)> done) -> Task<> {
        const bool connected = co_await self.ProbarInternet(mostrar);
        if (done) done(connected);
    }(*this, mostrarMensaje, std::move(action)));
}

void BaseDeDatosInMenu::CheckInternetConnectionInicial(std::function<void(bool)> action) {
    StartTask([](BaseDeDatosInMenu& self, std::function<void(bool)> done) -> Task<> {
        const bool connected = co_await self.ProbarInternetInicial();
        if (done) done(connected);
    }(*this, std::move(action)));
}

// ---- reachability check and developer diagnostics ----------------------------------------------

void BaseDeDatosInMenu::CheckBBDDConnection(int numIntento, std::function<void(bool)> action) {
    StartTask(CheckBBDDConnectionCo(numIntento, std::move(action)));
}

// `numIntento` only labels the developer lines, which lets the output of overlapping checks be
// told apart. The form is sent once, without a retry, and any reply that is not Ok, refusals
// included, reaches the action as false.
Task<> BaseDeDatosInMenu::CheckBBDDConnectionCo(int numIntento, std::function<void(bool)> action) {
    const QString n = QString::number(numIntento);
    bResponde = false;
    AddDevText("\n" + n + " - CheckBBDDConnection antes del Post.");
    AddDevText("\n" + n + " - CheckBBDDConnection antes del SendWebRequest");
    net::Form form;
    form.emplace_back("functionName", "ComprobarConexion");
    backend::PostOptions options;
    options.waitFrame = false;
    options.timeLimit = kReachabilityTimeLimit;
    const net::Reply reply = co_await Enviar(std::move(form), options);
    bResponde = true;
    AddDevText("\n" + n + " - CheckBBDDConnection despues del SendWebRequest");
    if (!reply.Ok()) AddDevText("\n" + n + " - CheckBBDDConnection Error: " + QString::fromStdString(reply.error));
    if (action) action(reply.Ok());
}

void BaseDeDatosInMenu::LoopBBDD() {
    AddDevText("\nLoopBBDD empieza.");
    bool ok = false;
    // A missing field or text that is not a whole number leaves `ok` false, so no check starts.
    const int count = CuantasCheckBBDD ? CuantasCheckBBDD->text().trimmed().toInt(&ok) : 0;
    // The checks start without waiting for one another: "3" launches numbers 0, 1 and 2, and their
    // answers may come in another order. Zero or a negative count launches none.
    for (int i = 0; ok && i < count; ++i)
        CheckBBDDConnection(i, [self = RefTo(*this)](bool connected) {
            if (auto* gateway = self.get())
                gateway->AddDevText(connected ? "\n LoopBBDD isConnected true." : "\n LoopBBDD isConnected false.");
        });
}

void BaseDeDatosInMenu::CheckBBDD() {
    AddDevText("\n CheckBBDD empieza.");
    CheckBBDDConnection(1, [self = RefTo(*this)](bool connected) {
        // The gateway is reached through its Ref, since it may have been removed by the time the
        // answer comes.
        if (auto* gateway = self.get())
            gateway->AddDevText(connected ? "\n CheckBBDD isConnected true." : "\n CheckBBDD isConnected false.");
    });
}

void BaseDeDatosInMenu::EstaConectado(int numIntento) { StartTask(EstaConectadoCo(numIntento)); }

Task<> BaseDeDatosInMenu::EstaConectadoCo(int numIntento) {
    // The flag is read after this wait, so the line reports its value then, not at the moment of
    // the call.
    co_await NextFrame();
    AddDevText("\n" + QString::number(numIntento) +
               (bResponde ? " - La conexion está UP" : " - La conexion está DOWN"));
}

// ---- stored session -------------------------------------------------------------------------

void BaseDeDatosInMenu::BorrarDatosSesion() { BorrarSesion(prefs(), credentials()); }

}  // namespace omb
