#pragma once
// The game scene "baseJuego" that the launch opens. It replaces the menu scene; the game's own
// screen design builds it (app/game), with the trial screen and end scenes it moves on to.

namespace omb {

class App;
class Scene;

void ConstruirEscenaJuego(Scene& scene);
// Registers "baseJuego", "Prueba" and "Fin" with their builders (headless: no views).
void RegistrarEscenaJuego(App& app);

}  // namespace omb
