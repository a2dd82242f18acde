#pragma once
// The screen design of the game scene "baseJuego": the clock and penalty display, the character
// panel, the map with its buttons, the quiz panel, the start card and the popup layer, with the
// session controller and the in-game gateway on "controlBaseJuego". Also the trial screen scene
// "Prueba" loaded on top of it, and the end scene "Fin" the game finishes in.

#include <functional>

namespace omb {

class App;
class GameObject;
class IMapaJuego;
class Scene;

// Makes the game map under `parent` (the map camera's object). None: the game runs without a map
// (trials with coordinates then never report arrival).
using CrearMapaJuego = std::function<IMapaJuego*(GameObject& parent)>;

void ConstruirBaseJuego(Scene& scene, const CrearMapaJuego& crearMapa = {});
// Defined with the trial screen (app/game/prueba).
void ConstruirEscenaPrueba(Scene& scene);
void ConstruirEscenaFin(Scene& scene);

// Registers "baseJuego", "Prueba" and "Fin" (headless: no views).
void RegistrarEscenasJuego(App& app, CrearMapaJuego crearMapa = {});

}  // namespace omb
