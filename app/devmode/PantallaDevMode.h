#pragma once
// The screen design of the developer panel: the hidden control over the menu's header, and the
// panel (shown in developer mode only) with its chip that folds and unfolds the sheet.

#include "engine/scene/GameObject.h"
#include "engine/ui/Node.h"

namespace omb {

class DevMode;

inline constexpr const char* kObjetoDevMode = "DevMode";
inline constexpr const char* kControlOculto = "botonModoDesarrollo";

// `mensajeErrorDev` is the main menu's developer text, which the panel writes to.
DevMode& BuildDevMode(GameObject& canvas, ui::Text* mensajeErrorDev);

}  // namespace omb
