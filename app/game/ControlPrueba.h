#pragma once
// The trial screen's controller on "ControladorPrueba" in the scene "Prueba", loaded on top of the
// game scene for every trial. The session and the team synchronisation drive it through its
// operations; the clue panels, the street list and the letter game hang below it (app/game/prueba).

namespace omb {

inline constexpr const char* kEscenaPrueba = "Prueba";
inline constexpr const char* kObjetoControladorPrueba = "ControladorPrueba";

}  // namespace omb

#include "app/game/prueba/ControlPrueba.h"
