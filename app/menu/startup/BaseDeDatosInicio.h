#pragma once
// `BaseDeDatosInicio`: the start-up area of the menu gateway, a component beside
// `BaseDeDatosInMenu` on "DatabaseMenus". When the menu scene starts it brings the app into a
// working state: online, remote configuration in the stored preferences, the configuration
// package's language file in the dictionary, then the loading window's language choice and
// notices. It also holds the location and camera checks the menu offers.
//
// Every operation returns at once and runs as a step of this component; the steps stop with the
// gateway (scene change, or the gateway leaving when another scene opens beside the menu).

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/menu/startup/AjustesInicio.h"
#include "engine/device/Permissions.h"
#include "engine/scene/Component.h"
#include "protocol/Records.h"

namespace omb {

class BaseDeDatosInMenu;
class ControladorCargarJuego;
class Log;
class Prefs;

class BaseDeDatosInicio : public Component {
public:
    static constexpr double kUmbralBarra = 0.2;  // below it the bar no longer follows the download
    static constexpr double kBarraReintento = 0.1;

    explicit BaseDeDatosInicio(AjustesInicio ajustes = {});

    // The start-up area of the app's current menu gateway, or nullptr.
    static BaseDeDatosInicio* De(const App& app);

    AjustesInicio ajustes;
    // The loading window; when the design leaves it unset it is found as "panelCargarAventuras".
    Ref<ControladorCargarJuego> controladorCargarJuego;

    // The start-up sequence: probe until online, "CargarConfiguracion", configuration package.
    void CargarConfiguracion();
    // Refreshes one key from the backend; the reply overwrites the stored value.
    void ConsultarConfiguracion(const QString& clave);
    // The configuration package download on its own.
    void DescargarBundleConfiguracion();

    // The location check: true when the location permission is granted and the location switch is on
    // (always inside the editor). Otherwise shows why (`MostrarAviso`) or asks for the permission
    // (`SolicitarPermiso`; the answer is not awaited) and returns false.
    bool ComprobarGPSActivoYPermisos(bool MostrarAviso, bool SolicitarPermiso);
    // The location notice's button: once the check passes, the notice goes and the location starts.
    void SolicitarPermisosGPS();
    // The camera notice's button: once the camera permission is granted, the notice goes.
    void SolicitarPermisosCamara();
    // Starts the location service and reports how that went (asynchronous).
    void IniciarGPS();

    // Applies configuration items in order. An item fills an absent key; it replaces a stored one
    // only with `ComprobarSiempre` or when `forzar` (a single-key refresh). Tipo 1 is stored as an
    // integer, Tipo 2 as a text, anything else is skipped. An integer item whose value is not a
    // decimal 32-bit integer stops the handling there: false, the items before it stay stored.
    static bool AplicarConfiguracion(Prefs& prefs, const std::vector<protocol::DatoConfiguracion>& items, bool forzar,
                                     Log& log);

protected:
    void Awake() override;
    void Start() override;
    void Update(double dt) override;

private:
    Task<> CargarConfiguracionCall();
    Task<> ConsultarConfiguracionCall(std::string clave);
    Task<> DescargarBundleConfiguracionCall();
    Task<> IniciarGPSCo();
    // The check, with what to do when the player answers the permission dialog it opens.
    bool ComprobarGPS(bool mostrarAviso, bool solicitarPermiso,
                      std::function<void(device::PermissionStatus)> respuesta);
    void AvisoGateway(const QString& titulo, int segundos);
    void BarraCarga(double fill);
    double Barra();
    ControladorCargarJuego* Ventana();

    Ref<BaseDeDatosInMenu> gateway_;
    std::unique_ptr<device::PermissionRequest> permisoGPS_;
    std::unique_ptr<device::PermissionRequest> permisoCamara_;
};

}  // namespace omb
