#pragma once
// The riddle controller of an open puzzle scene, on its object "ControladorJuego": the session
// asks it to show the riddle solved on this device (another member, or time, solved it).

#include "engine/loop/Task.h"

namespace omb {

inline constexpr const char* kObjetoControladorJuego = "ControladorJuego";

class IAcertijo {
public:
    virtual ~IAcertijo() = default;
    // Shows the solution after `intervalo` seconds, and its explanation when asked; ends when done.
    virtual Task<> Resolver(double intervalo, bool mostrarExplicacion) = 0;
};

}  // namespace omb
