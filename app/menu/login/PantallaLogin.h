#pragma once
// Screen design of the login screen (the settings tab).

#include "app/menu/login/ScriptUILogin.h"

namespace omb {

class ScriptUIMenuPrincipal;

// Builds the login screen under `parent` (the content area above the tab bar) on a new object
// "controladorMenuLogin" (the main menu's `panelAjustes`), hidden unless `visible`:
// - "panelLog", the sign-in form: "logUser", "logPassword", "BotonEntrar";
// - "panelLogOut", the profile: "usuarioInput", "email", "telefono", "pass", the repeat panel
//   "panelRepetirPass" with "repetirPass", and the buttons "botonEditar",
//   "botonCancelarEditar", "botonGuardarCambios", "botonEliminarUsuario", "botonLogOut",
//   "botonCambiarIdioma";
// - "panelConfirmarEliminar", the confirmation the delete button opens.
// `menuUi` gives the popup template and the menu layer (`canvasPrincipal`), and is painted when
// a team is found; it may be null. Needs the gateway's `BaseDeDatosCuenta` and
// `BaseDeDatosEquipos` at run time.
ScriptUILogin& BuildPanelLogin(GameObject& parent, ScriptUIMenuPrincipal* menuUi, bool visible = false,
                               AjustesLogin ajustes = {});

}  // namespace omb
