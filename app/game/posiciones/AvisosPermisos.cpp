/*
 * Runs the location and camera permission panels and a short timed text. A panel's button checks
 * the permission; if it is missing, the system is asked, and the answer either runs the granted
 * action or opens an explanation whose own button starts the same check again. On being enabled a
 * panel acts only if the permission is already there. The camera panel then just closes, while the
 * location panel starts a task that waits for the device's switch and for the service before it
 * closes. The builders at the end create the objects and set the fields and button actions these
 * methods use.
 */
#include "app/game/posiciones/AvisosPermisos.h"

#include "app/content/dictionary/TextManager.h"
#include "app/menu/common/Construir.h"
#include "engine/device/LocationService.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

using device::LocationStatus;
using device::Permission;
using device::PermissionStatus;

// The double remainder keeps the count between one and three even for zero or a negative `i`: 1
// gives one dot, 3 gives three, 4 gives one again, and 0 gives (-1 + 3) % 3 + 1 = 3.
QString avisos::Puntos(int i) {
    return QString(((i - 1) % 3 + 3) % 3 + 1, QLatin1Char('.'));
}

// ---- shared ---------------------------------------------------------------------------------

device::Permissions* AvisoPermiso::permisos() const {
    return app().TryGet<device::Permissions>();
}

// `mensaje` is a dictionary key, not the text to show. The notice is left as it is; only the
// explanation is switched on.
void AvisoPermiso::MostrarAviso(const QString& mensaje) {
    menu::Mostrar(panelMensajeExplicacion, true);
    if (textoMensaje) textoMensaje->SetText(TextManager::SetText(app(), mensaje));
}

void AvisoPermiso::Ocultar() {
    gameObject().SetActive(false);
}

void AvisoPermiso::Pedir(Permission permiso, QString sinPermiso, QString denegado, std::function<void()> concedido) {
    auto* p = permisos();
    if (!p) return;
    // Asked and refused before: the system does not ask again, the player must go to the settings.
    const bool yaDenegado = p->Status(permiso) == PermissionStatus::Denied;
    // The panel owns the request through `pendiente_`, so asking again replaces the previous one.
    // Texts, action and earlier status are captured by value because the answer may come after
    // this call has returned.
    pendiente_ = p->Request(permiso, [this, sinPermiso, denegado, concedido, yaDenegado](PermissionStatus s) {
        if (s == PermissionStatus::Granted)
            concedido();
        else
            MostrarAviso(yaDenegado ? denegado : sinPermiso);
    });
}

// ---- location ---------------------------------------------------------------------------------

void ControladorAvisoGPS::OnEnable() {
    // Starts without a tap only when permission and switch are both on; otherwise the notice stays
    // and its button leads to SolicitarPermisoGPS.
    auto* p = permisos();
    auto* ubicacion = app().TryGet<device::LocationService>();
    if (p && ubicacion && p->Status(Permission::Location) == PermissionStatus::Granted && ubicacion->Enabled())
        ArrancarUbicacion();
}

void ControladorAvisoGPS::SolicitarPermisoGPS() {
    auto* p = permisos();
    auto* ubicacion = app().TryGet<device::LocationService>();
    if (!p || !ubicacion) return;
    // The order matters: permission first, then the device's switch, then the service. A service
    // that already runs needs nothing more.
    if (p->Status(Permission::Location) != PermissionStatus::Granted) {
        Pedir(Permission::Location, QStringLiteral("GPSSinPermisosAndroid"),
              QStringLiteral("GPSPermisoDenegadoAndroid"), [this] { ArrancarUbicacion(); });
    } else if (!ubicacion->Enabled()) {
        // Only a message here, no waiting task: the player turns location on and presses the
        // button again.
        MostrarAviso(QStringLiteral("GPSDesactivado"));
    } else if (ubicacion->Status() != LocationStatus::Running) {
        ArrancarUbicacion();
    }
}

void ControladorAvisoGPS::ArrancarUbicacion() {
    // Enabling the panel, the button and a granted permission can all lead here. A second task
    // beside the first would also advance `i` and write the same text, so the dots would jump.
    if (arrancando_) return;
    arrancando_ = true;
    StartTask(InicioUbicacion());
}

Task<> ControladorAvisoGPS::InicioUbicacion() {
    auto* ubicacion = app().TryGet<device::LocationService>();
    if (!ubicacion) co_return;
    // The switch can still be off when the permission has just been granted. Looking again after
    // each pause lets the start go on by itself once the player turns it on.
    while (!ubicacion->Enabled()) {
        MostrarAviso(QStringLiteral("GPSDesactivado"));
        co_await WaitSeconds(avisos::kPausaGPSDesactivado);
    }
    // The session may have started it already; a second start would only begin the wait again.
    if (ubicacion->Status() != LocationStatus::Running && ubicacion->Status() != LocationStatus::Initializing)
        ubicacion->Start(10, 10);
    while (ubicacion->Status() == LocationStatus::Initializing) {
        // `i` belongs to the panel and is not reset, so a later attempt goes on from the dots of
        // the last one. At 0.2 s a step, a full round of three takes 0.6 s.
        ++i;
        menu::Mostrar(panelMensajeExplicacion, true);
        if (textoMensaje)
            textoMensaje->SetText(TextManager::SetText(app(), QStringLiteral("SincronizandoGPS")) + avisos::Puntos(i));
        co_await WaitSeconds(avisos::kPausaPuntos);
    }
    // Cleared before the result is handled, so that after an error the button can start a new
    // attempt.
    arrancando_ = false;
    if (ubicacion->Status() == LocationStatus::Running) {
        if (textoMensaje) textoMensaje->SetText(QString::fromLatin1(avisos::kTextoGPSListo));
        Ocultar();
    } else {
        // Failed, or stopped by someone else: the player may try again with the button.
        MostrarAviso(QStringLiteral("ErrorGPS"));
    }
}

// ---- camera -----------------------------------------------------------------------------------

void ControladorAvisoCamara::OnEnable() {
    // Nothing has to be started for the camera, so a permission already granted closes the panel
    // at once.
    if (auto* p = permisos(); p && p->Status(Permission::Camera) == PermissionStatus::Granted) Ocultar();
}

void ControladorAvisoCamara::SolicitarPermisoCamara() {
    auto* p = permisos();
    if (!p) return;
    if (p->Status(Permission::Camera) == PermissionStatus::Granted) {
        Ocultar();
        return;
    }
    Pedir(Permission::Camera, QStringLiteral("CamaraSinPermisosAndroid"),
          QStringLiteral("CamaraPermisoDenegadoAndroid"), [this] { Ocultar(); });
}

// ---- transient text -----------------------------------------------------------------

void PasadoPorCompis::Start() {
    if (texto) {
        texto->SetText(TextManager::SetText(app(), strTexto));
        texto->gameObject().SetActive(true);
    }
    // The time on screen counts from here, not from the object's creation.
    tiempo = app().loop().Now();
}

void PasadoPorCompis::Update(double) {
    if (app().loop().Now() - tiempo >= espera) gameObject().Destroy();
}

// ---- designs ----------------------------------------------------------------------------------

namespace {

// Builds either panel. `C` is the controller to add and `aceptarInicio` its method for the
// notice's button; the explanation's button goes through AvisoPermiso, whose virtual Solicitar
// leads back to the same controller.
template <class C>
C& ConstruirAviso(GameObject& parent, const char* nombre, const char* claveTitulo, const char* claveAviso, bool activo,
                  void (C::*aceptarInicio)()) {
    auto& raiz = menu::Panel(parent, nombre, QStringLiteral("scrim"), {}, false).gameObject();
    auto& control = raiz.AddComponent<C>();
    auto& aviso = menu::Panel(raiz, "Aviso", QStringLiteral("card"), {{0.08, 0.36}, {0.92, 0.64}}).gameObject();
    menu::Texto(aviso, "Titulo", QString::fromLatin1(claveTitulo), QStringLiteral("title"),
                {{0.06, 0.8}, {0.94, 0.95}});
    menu::Texto(aviso, "Texto", QString::fromLatin1(claveAviso), QStringLiteral("body"), {{0.06, 0.4}, {0.94, 0.92}});
    menu::Boton(aviso, "BotonAceptar", QStringLiteral("Aceptar"), QStringLiteral("primary"), {{0.2, 0.08}, {0.8, 0.32}},
                menu::Accion(RefTo(control), aceptarInicio));
    auto& explicacion =
        menu::Panel(raiz, "Explicacion", QStringLiteral("card"), {{0.08, 0.36}, {0.92, 0.64}}, false).gameObject();
    control.panelAviso = &aviso;
    control.panelMensajeExplicacion = &explicacion;
    control.textoMensaje = &menu::Texto(explicacion, "Texto", {}, QStringLiteral("body"), {{0.06, 0.4}, {0.94, 0.92}});
    menu::Boton(explicacion, "BotonAceptar", QStringLiteral("Aceptar"), QStringLiteral("primary"),
                {{0.2, 0.08}, {0.8, 0.32}},
                menu::Accion<AvisoPermiso>(RefTo<AvisoPermiso>(control), &AvisoPermiso::AceptarMensajeExplicacion));
    // Comes last so that the controller's panels and text are set before this call can activate
    // the object.
    raiz.SetActive(activo);
    return control;
}

}  // namespace

ControladorAvisoGPS& ConstruirAvisoGPS(GameObject& parent, bool activo) {
    return ConstruirAviso<ControladorAvisoGPS>(parent, "AvisoGPS", "AvisoGPSTitulo", "AvisoGPSTexto", activo,
                                               &ControladorAvisoGPS::AceptarAvisoGPSInicio);
}

ControladorAvisoCamara& ConstruirAvisoCamara(GameObject& parent, bool activo) {
    return ConstruirAviso<ControladorAvisoCamara>(parent, "AvisoCamara", "AvisoCamaraTitulo", "AvisoCamaraTexto",
                                                  activo, &ControladorAvisoCamara::AceptarAvisoCamaraInicio);
}

PasadoPorCompis& CrearPasadoPorCompis(GameObject& parent, const QString& clave, double espera) {
    auto& objeto =
        menu::Panel(parent, "PasadoPorCompis", QStringLiteral("toast"), {{0.1, 0.7}, {0.9, 0.76}}).gameObject();
    auto& c = objeto.AddComponent<PasadoPorCompis>();
    c.texto = &menu::Texto(objeto, "Texto", {}, QStringLiteral("body"));
    // The text stays hidden until Start has filled it in. Start reads `strTexto`, so it has to run
    // after the assignments below.
    c.texto->gameObject().SetActive(false);
    c.strTexto = clave;
    c.espera = espera;
    return c;
}

}  // namespace omb
