/*
 * Runs the developer panel: it switches developer mode, edits and lists stored preferences, opens
 * scenes and tries out the location service. Start brings the controls in line with the
 * preferences; after that the button and switch handlers do the work. The location tests share
 * mensajeErrorDev, where Escribir replaces the text and Anadir adds to it, so a report is written
 * first and its readings are appended. PruebaLocation is a task that waits for the service across
 * frames, and Update can repeat the status report while the service runs.
 */
#include "app/devmode/DevMode.h"

#include <algorithm>
#include <set>
#include <variant>

#include "app/backend/ClavesPrefs.h"
#include "app/menu/common/Construir.h"
#include "engine/device/LocationService.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"

namespace omb {

using menu::Mostrar;

namespace {
QString Numero(double value) {
    return QString::number(value, 'g', 17);  // round trip
}
// With no location service the status reads "Stopped", so callers need no null check of their own.
QString Estado(const device::LocationService* location) {
    return location ? QString::fromUtf8(device::LocationStatusName(location->Status()).data(),
                                        static_cast<qsizetype>(device::LocationStatusName(location->Status()).size()))
                    : QStringLiteral("Stopped");
}
// Keys never shown, whatever section they would fall in.
bool Secreta(const std::string& key) {
    // Matches parts of the lower-cased name, so "UserPassword" is hidden and so is "compass".
    QString k = QString::fromStdString(key).toLower();
    return k.contains("password") || k.contains("contrasena") || k.contains("pass");
}
}  // namespace

void DevMode::Start() {
    auto& prefs = app().Get<Prefs>();
    if (auto* gps = CheckGPSActivado.get())
        gps->onValueChanged.AddListener([self = RefTo(*this)](bool on) {
            // The listener holds a Ref and not this, so a switch that outlives the component does
            // nothing.
            if (auto* dev = self.get())
                dev->Escribir(QStringLiteral("\nGPS a estado: ") +
                              (on ? QStringLiteral("True") : QStringLiteral("False")));
        });
    contadorClicks = 0;
    // 0 stands for "not set" here: a stored 0 is also replaced by 7 at the next start.
    if (claves::Leer(prefs, claves::kSegundosActualizarBBDD, 0) == 0)
        claves::Guardar(prefs, claves::kSegundosActualizarBBDD, kSegundosActualizarPorDefecto);
    Mostrar(CanvasMenuPrincipal, claves::Leer(prefs, claves::kInDevMode) != 0);
    // Set without notifying, here and for the next switch: the listeners BuildDevMode adds write
    // these preferences, and showing a value should not store it.
    if (auto* prueba = CheckModoPrueba.get())
        prueba->SetIsOnWithoutNotify(claves::Leer(prefs, claves::kModoPrueba) == 1);
    if (auto* fuera = CheckFueraLimites.get())
        fuera->SetIsOnWithoutNotify(claves::Leer(prefs, claves::kMostrarFueraLimites) == 1);
    if (auto* lista = dropdownVentanas.get()) {
        lista->ClearOptions();
        std::vector<ui::Dropdown::Option> opciones;
        // AbrirVentana loads a scene by the option's text, so the options have to be the
        // registered names unchanged.
        for (const auto& name : app().scenes().RegisteredNames())
            opciones.push_back({QString::fromStdString(name), {}});
        lista->AddOptions(opciones);
    }
}

void DevMode::ActivarModDev() {
    // Taps 1 to 7 just count and the eighth goes on to switch the mode. There is no time limit, so
    // taps far apart add up until Start sets the count to 0.
    if (contadorClicks < kToquesParaCambiar - 1) {
        ++contadorClicks;
        return;
    }
    contadorClicks = 0;
    auto& prefs = app().Get<Prefs>();
    const bool activo = claves::Leer(prefs, claves::kInDevMode) != 0;
    claves::Guardar(prefs, claves::kInDevMode, activo ? 0 : 1);
    // activo is the mode before the switch, hence the negation here and for the strip.
    Mostrar(CanvasMenuPrincipal, !activo);
    // The menu's developer strip goes with the mode.
    if (auto* strip = mensajeErrorDev.get()) strip->gameObject().SetActive(!activo);
}

void DevMode::AbrirVentana() {
    const auto* lista = dropdownVentanas.get();
    const auto* elegida = lista ? lista->Selected() : nullptr;
    if (elegida) app().scenes().Load(elegida->text.toStdString());
}

void DevMode::Limpiar() {
    // Takes the mode, user and game preferences with the rest; the panel on screen stays as it is
    // until Start runs again.
    app().Get<Prefs>().DeleteAll();
    app().log().Info("Limpiado");
}

void DevMode::GuardarPreferencia() {
    const QString clave = textoClave ? textoClave->text().trimmed() : QString();
    bool ok = false;
    const int valor = campoValor ? campoValor->text().trimmed().toInt(&ok) : 0;
    // toInt clears ok for empty text, for text that is no number and for values beyond 32 bits
    // such as 2147483648; nothing is stored then.
    if (clave.isEmpty() || !ok) return;
    app().Get<Prefs>().SetInt(clave.toStdString(), valor);
}

void DevMode::CambiarMostrarFueraLimites(bool on) {
    claves::Guardar(app().Get<Prefs>(), claves::kMostrarFueraLimites, on ? 1 : 0);
}

void DevMode::CambiarModoPrueba(bool on) {
    claves::Guardar(app().Get<Prefs>(), claves::kModoPrueba, on ? 1 : 0);
}

QString DevMode::TextoPreferencias() const {
    const auto& prefs = app().Get<Prefs>();
    // Names of the game's own preferences, kept out of the first section because the second one
    // prints them.
    std::set<std::string_view> dePartida;
    for (const auto& clave : claves::kListaPartida) dePartida.insert(clave.nombre);
    QString texto = QStringLiteral("DISPOSITIVO\n");
    auto keys = prefs.Keys();
    std::sort(keys.begin(), keys.end());
    for (const auto& key : keys) {
        if (dePartida.count(key) || Secreta(key)) continue;
        const auto* value = prefs.Find(key);
        if (!value) continue;
        texto += QString::fromStdString(key) + " = " +
                 (std::holds_alternative<std::string>(*value) ? QString::fromStdString(std::get<std::string>(*value))
                                                              : QString::number(std::get<std::int32_t>(*value))) +
                 "\n";
    }
    texto += QStringLiteral("\nPARTIDA\n");
    for (const auto& clave : claves::kListaPartida) {
        // This section goes by the fixed list, so an entry that is not stored still appears, as
        // empty text or 0.
        const QString valor = clave.texto ? QString::fromStdString(prefs.GetString(clave.nombre, ""))
                                          : QString::number(prefs.GetInt(clave.nombre, 0));
        texto +=
            QString::fromUtf8(clave.nombre.data(), static_cast<qsizetype>(clave.nombre.size())) + " = " + valor + "\n";
    }
    return texto;
}

void DevMode::ListarPreferencias() {
    if (auto* t = textoListaPrefs.get()) t->SetText(TextoPreferencias());
    Mostrar(panelListaPrefs, true);
}

void DevMode::Escribir(const QString& texto) {
    if (auto* t = mensajeErrorDev.get()) t->SetText(texto);
}
void DevMode::Anadir(const QString& texto) {
    if (auto* t = mensajeErrorDev.get()) t->SetText(t->text() + texto);
}

QString DevMode::Detalles() const {
    const auto* location = app().TryGet<device::LocationService>();
    const auto fix = location ? location->LastFix() : std::nullopt;
    // Empty without a fix, so callers can append the result unchecked.
    if (!fix) return {};
    return "\nLatitud: " + Numero(fix->latitude) + " \nlongitud: " + Numero(fix->longitude) +
           " \nAltitud: " + Numero(fix->altitude) + " \nVertical Accuracy: " + Numero(fix->verticalAccuracy) +
           " \nHorizontal Accuracy: " + Numero(fix->horizontalAccuracy) + " \nTimestamp: " + Numero(fix->timestamp);
}

void DevMode::GPSPruebasStart() {
    if (!CheckGPSActivado || !CheckGPSActivado->isOn()) {
        Escribir(QStringLiteral("GPS no está activado"));
        return;
    }
    Escribir(QStringLiteral("\nPoniendo GPS en Start"));
    intentos = 0;
    // Ends an earlier PruebaLocation first; two of them would write their counts over each other.
    StopAllTasks();
    StartTask(PruebaLocation());
}

Task<> DevMode::PruebaLocation() {
    auto* location = app().TryGet<device::LocationService>();
    Escribir(QStringLiteral("arrancando el location"));
    if (!location) {
        Escribir(QStringLiteral("Unable to determine device location"));
        co_return;
    }
    location->Start(1.0, 1.0);
    int esperas = kEsperasLocation;
    int cuenta = 0;
    // One round a second, at most 20. cuenta goes up as esperas goes down: a service ready after 3
    // rounds gives 3 and 17 in the report.
    while (location->Status() == device::LocationStatus::Initializing && esperas > 0) {
        ++cuenta;
        Escribir("Intento de location - " + QString::number(cuenta));
        co_await WaitSeconds(1.0);
        --esperas;
    }
    if (esperas < 1) {
        Escribir(QStringLiteral("Timed out"));
        co_return;
    }
    if (location->Status() == device::LocationStatus::Failed) {
        Escribir(QStringLiteral("Unable to determine device location"));
        co_return;
    }
    ++intentos;
    Escribir("*Intentos:" + QString::number(intentos) + " - Time:" + QString::number(cuenta) +
             " - maxWait(From 20 to 0):" + QString::number(esperas) + "\nLocation status: " + Estado(location));
    // Has to come after the Escribir above, which replaces the whole text and would wipe the
    // readings.
    if (location->Status() == device::LocationStatus::Running) Anadir(Detalles());
}

void DevMode::GPSPruebasStop() {
    auto* location = app().TryGet<device::LocationService>();
    // Stopped before the status is read, so the message shows the state after the stop.
    if (location) location->Stop();
    Escribir(QStringLiteral("\nPoniendo GPS en Stop: "));
    Anadir("\nLocation status: " + Estado(location));
}

void DevMode::GPSPruebasVerMensajes() {
    const auto* location = app().TryGet<device::LocationService>();
    Escribir("*Intentos:" + QString::number(intentos) + "\nLocation status: " + Estado(location) + "\n");
    if (location && location->Status() == device::LocationStatus::Running) Anadir(Detalles());
}

void DevMode::Update(double) {
    const auto* location = app().TryGet<device::LocationService>();
    // Checked each frame, so while the switch is on and the service runs, other messages in the
    // text are soon replaced.
    if (CheckAutoRefrescarMensaje && CheckAutoRefrescarMensaje->isOn() && location &&
        location->Status() == device::LocationStatus::Running)
        GPSPruebasVerMensajes();
}

}  // namespace omb
