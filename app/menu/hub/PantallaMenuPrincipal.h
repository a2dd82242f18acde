#pragma once
// Screen design of the main menu's own parts.

#include "app/menu/hub/AjustesMenu.h"
#include "app/menu/hub/ScriptUIMenuPrincipal.h"
#include "app/menu/hub/ScriptUIPartida.h"

namespace omb {

// Builds, under `canvas` (the menu layer, kept as `canvasPrincipal`): the header with the support
// button, the tab bar "panelBotonera" (highlight "Resaltado", then the tabs "BotonAjustes",
// "BotonEquipo", "BotonAventuras", "BotonRanking", "BotonBiblioteca", each with its icon
// "Icono" and label "Texto"; badges "NotifRanking" and "NotifBiblio" on the last two), the
// support sheet "panelSoporte" with the links, and the controller on "controladorMenuPrincipal".
// The popup template is the gateway's message popup (CrearCartelAviso).
//
// Wired afterwards by the scene composer (left null here): panelAjustes (the login screen's
// root), panelEquipo (the team screen's root), panelCargarAventuras (the loading window),
// panelCodigoReserva and panelCodigoPartidaText (the booking controller's root and its code
// field), panelSelectorNivel (the adventure carousel), mensajeErrorDev (the developer text).
// Build the other screens under `canvas` too, before the tab bar is drawn over them, or move
// the bar last; the controller selects the adventures tab on its first frame.
ScriptUIMenuPrincipal& BuildMenuPrincipal(GameObject& canvas, AjustesMenuPrincipal ajustes = {});

// The adventure panel positioner on `screen`: while `screen` is shown the carousel panel takes
// the place of a new child "posicionSelectorNivel" (the area below the header, above the bar);
// an error panel "panelError" (hidden) says what went wrong, closed by its own button.
ScriptUIPartida& BuildPosicionadorPartida(GameObject& screen, GameObject& panelSelectorNivel,
                                          AjustesMenuPrincipal ajustes = {});

}  // namespace omb
