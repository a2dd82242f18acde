#pragma once
// The menu scene "menuPrincipal": every menu screen from its screen design, composed under one
// canvas and wired together, with the gateway object "DatabaseMenus" carrying the gateway core and
// its area components. The localisation dictionary is created with the first menu of the run and
// outlives every scene.

#include <string>

#include "app/menu/adventures/AjustesAventuras.h"
#include "app/menu/booking/PantallaCodigoReserva.h"
#include "app/menu/hub/AjustesMenu.h"
#include "app/menu/login/ScriptUILogin.h"
#include "app/menu/startup/AjustesInicio.h"
#include "app/menu/teams/PantallaEquipos.h"

namespace omb {

class Scene;
class App;

struct AjustesEscenaMenu {
    std::string urlDB = "http://127.0.0.1:8080/";  // the backend endpoint (`urlDB`)
    std::string urlCheckInternetInicial;           // empty: the built-in probe address
    AjustesInicio inicio;
    AjustesAventuras aventuras;
    AjustesMenuPrincipal menu;
    AjustesLogin login;
    AjustesEquipos equipos;
    AjustesReserva reserva;
};

inline constexpr const char* kEscenaMenuPrincipal = "menuPrincipal";
// The sign-in screen on its own, as the team screen's sign-in button opens it.
inline constexpr const char* kEscenaMenuLogin = "menuLogin";
inline constexpr const char* kBotonVolverLogin = "botonVolver";
// The reset button, in the developer strip "mensajeErrorDev" (shown in developer mode only).
inline constexpr const char* kBotonResetear = "botonResetear";

// The scene builder.
void ConstruirMenuPrincipal(Scene& scene, const AjustesEscenaMenu& ajustes);
// "menuLogin": the login screen shown, with a way back to the main menu and its own gateway.
void ConstruirMenuLogin(Scene& scene, const AjustesEscenaMenu& ajustes);

// Registers the menu scene with its builder (headless: no view).
void RegistrarEscenaMenu(App& app, AjustesEscenaMenu ajustes);

}  // namespace omb
