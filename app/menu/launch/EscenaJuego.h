#pragma once
// The game scene "baseJuego" that the launch opens. It replaces the menu scene; the game fills it
// with its session; for now it holds only its root, so a launch can be followed to its end.

namespace omb {

class App;
class Scene;

void ConstruirEscenaJuego(Scene& scene);
// Registers "baseJuego" with its builder (headless: no view).
void RegistrarEscenaJuego(App& app);

}  // namespace omb
