#pragma once
// Screen design of the team screen.

#include <string>

#include "app/menu/teams/ScriptUIEquipos.h"

namespace omb {

// Builds the team screen under `parent` (the content area above the tab bar) on a new object
// "controladorMenuEquipos" (the main menu's `panelEquipo`), hidden unless `visible`: title,
// the no-team message "SinEquipo", the team card "panelMiEquipo" (name field
// "inputNombreEquipo" with its edit button and rename panel "panelEditarNombreEquipo", the
// member list "contenedorJugadoresEquipo" inside the scroll view "Jugadores", the leave button
// "botAbandonar"), the loading indicator "loadingTeamMembers" and the confirmations
// "AlertDeleteMessage" and "AlertAbandonMessage". Popups go under `canvasPrincipal` (the menu
// layer; the screen itself when null). Needs the gateway's `BaseDeDatosEquipos` at run time.
ScriptUIEquipos& BuildPanelEquipos(GameObject& parent, GameObject* canvasPrincipal, bool visible = false,
                                   AjustesEquipos ajustes = {});

// The member row template: "FilaMiembro" with "imgCaptain", "txtUser", "txtLabelUser" and the
// remove button "botRejected".
FilaMiembroEquipo& CrearFilaMiembro(GameObject& container);

// The screen's popup template: a message popup already holding the no-connection texts.
CartelAviso& CrearCartelSinConexion(GameObject& parent);

}  // namespace omb
