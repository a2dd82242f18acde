/*
 * Runs the menu's start-up as tasks. Start finds the gateway on its own object and launches a loop
 * that probes the connection, fetches the remote configuration and stores it in the preferences;
 * the same task then downloads the configuration package, whose address comes from those
 * preferences. A lost connection leads to a pause and another round, while a refused or unreadable
 * configuration ends the task. Bar progress and the language choice go to the loading window,
 * looked up on demand. Location and camera permissions are answered through callbacks, and a
 * passed location check leads to a task that starts the location service.
 */
#include "app/menu/startup/BaseDeDatosInicio.h"
#include "app/menu/common/Construir.h"

#include <algorithm>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/menu/common/MenuComun.h"
#include "app/menu/common/PlataformaMenu.h"
#include "app/menu/startup/ControladorCargarJuego.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "engine/device/LocationService.h"
#include "engine/json/JsonHelper.h"
#include "engine/loop/Signal.h"
#include "engine/package/Package.h"
#include "engine/package/PackageSet.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "protocol/Operations.h"

namespace omb {

using menu::Mostrar;

namespace {
using device::Permission;
using device::PermissionStatus;

constexpr const char* kTextsFile = "TextsFile";

// Ten significant digits, with trailing zeros dropped: 40.4167754 prints whole, while
// 1700000000.25 becomes 1700000000 because its integer part already uses all ten.
std::string Numero(double value) {
    return QString::number(value, 'g', 10).toStdString();
}
}  // namespace

BaseDeDatosInicio::BaseDeDatosInicio(AjustesInicio a) : ajustes(std::move(a)) {}

// Found through the gateway's object, so the result is null without a gateway and also when the
// gateway has no start-up area beside it, as in the scene built by ConstruirMenuLogin.
BaseDeDatosInicio* BaseDeDatosInicio::De(const App& app) {
    const auto* gateway = BaseDeDatosInMenu::Instance(app);
    return gateway ? gateway->gameObject().GetComponent<BaseDeDatosInicio>() : nullptr;
}

void BaseDeDatosInicio::Awake() {
    if (auto* gateway = gameObject().GetComponent<BaseDeDatosInMenu>()) gateway_ = RefTo(*gateway);
}

void BaseDeDatosInicio::Start() {
    // A second lookup, for a gateway that was added to the object after this component woke.
    if (!gateway_)
        if (auto* gateway = gameObject().GetComponent<BaseDeDatosInMenu>()) gateway_ = RefTo(*gateway);
    if (!gateway_) {
        app().log().Warning("el arranque necesita la pasarela del menu en el mismo objeto");
        return;
    }
    CargarConfiguracion();
}

void BaseDeDatosInicio::Update(double) {
    // The gateway left (a scene opened beside the menu): its steps, which these await, go with it.
    if (!gateway_ && RunningTasks() > 0) StopAllTasks();
}

// The window is looked up until it is found and then kept as a Ref. Callers must test for null,
// since the window may not exist yet or may be gone.
ControladorCargarJuego* BaseDeDatosInicio::Ventana() {
    if (!controladorCargarJuego)
        if (auto* ventana = ControladorCargarJuego::De(app())) controladorCargarJuego = RefTo(*ventana);
    return controladorCargarJuego.get();
}

// Without a window or bar the result is 0.0, which is below kUmbralBarra, so the download loop
// then leaves the bar alone.
double BaseDeDatosInicio::Barra() {
    const auto* ventana = Ventana();
    const auto* barra = ventana ? ventana->imageCargando.get() : nullptr;
    return barra ? barra->fillAmount() : 0.0;
}

void BaseDeDatosInicio::BarraCarga(double fill) {
    auto* ventana = Ventana();
    if (auto* barra = ventana ? ventana->imageCargando.get() : nullptr) barra->SetFillAmount(fill);
}

void BaseDeDatosInicio::AvisoGateway(const QString& titulo, int segundos) {
    if (auto* gateway = gateway_.get()) gateway->MostrarMensaje(titulo, QString(), QString(), segundos);
}

// ---- remote configuration -------------------------------------------------------------------

bool BaseDeDatosInicio::AplicarConfiguracion(Prefs& prefs, const std::vector<protocol::DatoConfiguracion>& items,
                                             bool forzar, Log& log) {
    for (const auto& item : items) {
        // Skipped items are not parsed either: a malformed integer for a key that is already
        // stored does not stop the items after it.
        if (prefs.HasKey(item.Clave) && !forzar && !item.ComprobarSiempre) continue;
        if (item.Tipo == protocol::kTipoTexto) {
            prefs.SetString(item.Clave, item.Valor);
        } else if (item.Tipo == protocol::kTipoEntero) {
            bool ok = false;
            // Surrounding blanks are accepted, so " 42 " is stored as 42. An empty value, "4.5",
            // "0x10" and "3000000000" (beyond 32 bits) all fail.
            const int value = QString::fromStdString(item.Valor).trimmed().toInt(&ok, 10);
            if (!ok) {
                log.Warning("valor de configuracion no entero en " + item.Clave + ": " + item.Valor);
                return false;
            }
            prefs.SetInt(item.Clave, value);
        }
    }
    return true;
}

void BaseDeDatosInicio::CargarConfiguracion() {
    StartTask(CargarConfiguracionCall());
}

Task<> BaseDeDatosInicio::CargarConfiguracionCall() {
    for (;;) {
        auto* gateway = gateway_.get();
        if (!gateway) co_return;
        // The probe shows "NoInternetUniversal" while offline and closes it once online.
        if (!co_await gateway->ProbarInternetInicial()) {
            co_await gateway_->PausaReintento();
            continue;
        }
        app().log().Info("Internet Available!");
        net::Form form;
        form.emplace_back(protocol::field::kFunctionName, protocol::op::kCargarConfiguracion);
        // Sending moves the form away, so a copy is kept for LogRefusal.
        const net::Form sent = form;
        const net::Reply reply = co_await gateway_->Enviar(std::move(form));
        // Tested before the outcome, so that a refusal ends the start-up instead of reaching the
        // retry below.
        if (backend::LogRefusal(app().log(), sent, reply)) co_return;
        if (!reply.Ok()) {
            app().log().Info(reply.error);
            co_await gateway_->PausaReintento();
            continue;
        }
        const auto parsed = json::FromJson<protocol::DatoConfiguracion>(backend::BodyView(reply));
        if (!parsed.ok()) {
            app().log().Info("configuracion ilegible: " + parsed.error);
            co_return;
        }
        // A value that does not parse ends the start-up here, until the menu is loaded again.
        if (!AplicarConfiguracion(app().Get<Prefs>(), parsed.items, false, app().log())) co_return;
        break;
    }
    // Must follow the stored configuration, because the download reads its address from the
    // preferences. Awaiting it here keeps the whole start-up in one task.
    co_await DescargarBundleConfiguracionCall();
}

void BaseDeDatosInicio::ConsultarConfiguracion(const QString& clave) {
    StartTask(ConsultarConfiguracionCall(clave.toStdString()));
}

// The key is taken by value: the caller passes a temporary, and the coroutine still needs it after
// each suspension to build the form again.
Task<> BaseDeDatosInicio::ConsultarConfiguracionCall(std::string clave) {
    for (;;) {
        auto* gateway = gateway_.get();
        if (!gateway) co_return;
        net::Form form;
        form.emplace_back(protocol::field::kFunctionName, protocol::op::kConsultarConfiguracion);
        form.emplace_back(protocol::field::kClave, clave);
        const net::Form sent = form;
        const net::Reply reply = co_await gateway->Enviar(std::move(form));
        if (backend::LogRefusal(app().log(), sent, reply)) co_return;
        if (reply.Ok()) {
            const auto parsed = json::FromJson<protocol::DatoConfiguracion>(backend::BodyView(reply));
            if (!parsed.ok()) {
                app().log().Info("configuracion ilegible: " + parsed.error);
                co_return;
            }
            // Forced, so the stored value is replaced. The result can be ignored because nothing
            // follows; a malformed integer leaves the old value in place.
            AplicarConfiguracion(app().Get<Prefs>(), parsed.items, true, app().log());
            co_return;
        }
        if (reply.outcome == net::Outcome::ConnectionError) {
            AvisoGateway("NoInternet", 0);
            co_await gateway_->PausaReintento();
        } else {
            app().log().Info(reply.error);
        }
    }
}

// ---- configuration package ----------------------------------------------------------------

void BaseDeDatosInicio::DescargarBundleConfiguracion() {
    StartTask(DescargarBundleConfiguracionCall());
}

Task<> BaseDeDatosInicio::DescargarBundleConfiguracionCall() {
    for (;;) {
        // Read again on each attempt, so a retry picks up an address that has changed in the
        // preferences meanwhile.
        const std::string url =
            Leer(app().Get<Prefs>(), Plataforma(app()).ios ? claves::kUrlArchivoIdiomaIOS : claves::kUrlArchivoIdioma);
        // Shared with the progress callback, which holds its own reference and so does not depend
        // on this coroutine's frame.
        auto progreso = std::make_shared<double>(0.0);
        Signal<net::Reply> fin;
        const auto exchange = app().Get<net::Transport>().Download(
            url,
            [progreso](std::int64_t received, std::int64_t total) {
                // Without a known total the progress stays as it was, which also avoids a division
                // by zero. With 300 of 1200 bytes it becomes 0.25.
                if (total > 0)
                    *progreso = std::clamp(static_cast<double>(received) / static_cast<double>(total), 0.0, 1.0);
            },
            fin.Setter());
        // Polls once per frame instead of awaiting the signal directly, so that the bar can move
        // meanwhile. From a bar at 0.2, a progress of 0.1 still shows 0.2, and 0.6 shows 0.6.
        while (!fin.Ready()) {
            // A bar below the threshold (an attempt after a failure) stays where it is. A healthy
            // attempt never drops below the threshold, or the bar would freeze for the whole download.
            if (Barra() >= kUmbralBarra) BarraCarga(std::max(kUmbralBarra, *progreso));
            co_await NextFrame();
        }
        const net::Reply reply = co_await fin;
        if (reply.Ok()) {
            auto opened = Package::OpenBytes(reply.body, url);
            // An unreadable package or language file is only logged. The dictionary then keeps the
            // texts it has, and the start-up still goes on to the language choice.
            if (!opened) {
                app().log().Warning("paquete de configuracion ilegible: " + opened.error());
            } else {
                const auto& package = opened.value();
                if (!package->HasText(kTextsFile)) {
                    app().log().Warning("el paquete de configuracion no tiene TextsFile");
                } else if (auto texts = package->Text(kTextsFile); !texts) {
                    app().log().Warning("TextsFile ilegible: " + texts.error());
                } else if (auto* dictionary = DictionaryManager::dictionaryInstance(app())) {
                    dictionary->SetTextFile(QString::fromUtf8(texts.value()));
                }
                // Added even when its TextsFile was absent or unreadable, since the package itself
                // did open.
                if (auto* packages = app().TryGet<PackageSet>()) packages->Add(package);
                (void)NivelesMinijuegos::De(app()).Paquete();  // the mini-games' levels, carried by the app
            }
            BarraCarga(1.0);
            if (auto* ventana = Ventana()) ventana->MostrarEleccionIdioma();
            co_return;
        }
        // The bar is not touched here, so after a lost connection the next attempt goes on from
        // the value it had reached.
        if (reply.outcome == net::Outcome::ConnectionError) {
            AvisoGateway("NoInternet", 0);
            co_await gateway_->PausaReintento();
            continue;
        }
        app().log().Info(reply.error);
        // At 0.1 the bar is below the 0.2 threshold, so later attempts leave it there until a
        // finished download sets it to 1.0.
        BarraCarga(kBarraReintento);
    }
}

// ---- location and camera ------------------------------------------------------------------

bool BaseDeDatosInicio::ComprobarGPSActivoYPermisos(bool MostrarAviso, bool SolicitarPermiso) {
    return ComprobarGPS(MostrarAviso, SolicitarPermiso, {});
}

bool BaseDeDatosInicio::ComprobarGPS(bool mostrarAviso, bool solicitarPermiso,
                                     std::function<void(PermissionStatus)> respuesta) {
    // The editor passes before the permission and the location switch are looked at.
    if (Plataforma(app()).editor) return true;
    auto* permisos = app().TryGet<device::Permissions>();
    if (permisos && permisos->Status(Permission::Location) == PermissionStatus::Granted) {
        const auto* location = app().TryGet<device::LocationService>();
        const bool enabled = location && location->Enabled();
        // With the permission granted, the location switch alone decides. No request is made on
        // this path, even when the caller allowed one.
        if (enabled || !mostrarAviso) return enabled;
        AvisoGateway("GPSDesactivado", 0);
        return false;
    }
    // Asking takes precedence over the notice: with both flags set, a missing permission opens the
    // request and GPSSinPermisosAndroid is not shown. The result is false even if the player then
    // accepts; the answer reaches only the callback.
    if (solicitarPermiso) {
        if (permisos) permisoGPS_ = permisos->Request(Permission::Location, std::move(respuesta));
    } else if (mostrarAviso) {
        AvisoGateway("GPSSinPermisosAndroid", 0);
    }
    return false;
}

void BaseDeDatosInicio::SolicitarPermisosGPS() {
    // Once the player grants the permission the notice's action runs again by itself.
    const bool ok = ComprobarGPS(true, true, [self = RefTo(*this)](PermissionStatus status) {
        if (auto* inicio = self.get(); inicio && status == PermissionStatus::Granted) inicio->SolicitarPermisosGPS();
    });
    // The notice stays up while the check fails. If the permission is granted but the location
    // switch is off, the repeated call shows GPSDesactivado and ends here, so the player has to
    // press the button again.
    if (!ok) return;
    if (auto* ventana = Ventana()) Mostrar(ventana->panelAvisoGPS, false);
    IniciarGPS();
}

void BaseDeDatosInicio::SolicitarPermisosCamara() {
    // Shared by both ways to succeed: a permission granted earlier and one granted in the answer
    // to the request.
    const auto ocultar = [](BaseDeDatosInicio& inicio) {
        if (auto* ventana = inicio.Ventana()) Mostrar(ventana->panelAvisoCamara, false);
    };
    auto* permisos = app().TryGet<device::Permissions>();
    if (!permisos) return;
    if (permisos->Status(Permission::Camera) == PermissionStatus::Granted) {
        ocultar(*this);
        return;
    }
    // The callback holds a Ref instead of a bare pointer, because the answer may come after this
    // component is gone. A denial leaves the notice up.
    permisoCamara_ = permisos->Request(Permission::Camera, [self = RefTo(*this), ocultar](PermissionStatus status) {
        if (auto* inicio = self.get(); inicio && status == PermissionStatus::Granted) ocultar(*inicio);
    });
}

void BaseDeDatosInicio::IniciarGPS() {
    StartTask(IniciarGPSCo());
}

Task<> BaseDeDatosInicio::IniciarGPSCo() {
    Log& log = app().log();
    log.Info("arrancando el location");
    if (auto* gateway = gateway_.get()) gateway->AddDevText("\narrancando el location");
    // Run for its request or notice; the result does not end the task. What holds it back is the
    // wait on Enabled below.
    if (!ComprobarGPSActivoYPermisos(true, true)) co_await NextFrame();
    auto* location = app().TryGet<device::LocationService>();
    if (!location) {
        log.Warning("no hay servicio de ubicacion en este dispositivo");
        co_return;
    }
    // No time limit: the task checks once a second until the player switches location on or the
    // component's tasks are stopped.
    while (!location->Enabled()) {
        log.Info("Waiting for location services to become enabled..");
        co_await WaitSeconds(1.0);
    }
    log.Info("Location services is enabled.");
    location->Start(ajustes.precisionGPS, ajustes.distanciaGPS);
    // The hook is optional for a platform, so it is called only when set.
    if (const auto& brujula = Plataforma(app()).brujula) brujula(true);
    while (location->Status() == device::LocationStatus::Initializing) co_await WaitSeconds(1.0);
    switch (location->Status()) {
        case device::LocationStatus::Failed:
            log.Error("Location Services failed to start.");
            AvisoGateway("ErrorGPS", 0);
            co_return;
        case device::LocationStatus::Running: {
            log.Info("Location bien");
            const auto fix = location->LastFix();
            // The service can be running without a first fix yet; the developer text is then left
            // as it is.
            if (auto* gateway = gateway_.get(); gateway && fix) {
                const QString lines = QString::fromStdString(
                    "\nLatitud: " + Numero(fix->latitude) + "\nlongitud: " + Numero(fix->longitude) +
                    "\nAltitud: " + Numero(fix->altitude) + "\nVertical Accuracy: " + Numero(fix->verticalAccuracy) +
                    "\nHorizontal Accuracy: " + Numero(fix->horizontalAccuracy) +
                    "\nTimestamp: " + Numero(fix->timestamp));
                gateway->AddDevText(lines);
            }
            co_return;
        }
        default:
            // Stopped again before it ran (switched off meanwhile): nothing more to wait for.
            log.Warning("el servicio de ubicacion se detuvo al arrancar");
            co_return;
    }
}

}  // namespace omb
