#pragma once
// The game scenes with their views: "baseJuego", the trial screen "Prueba" over it, and "Fin".

namespace omb {

class App;
class QmlBridge;

void RegistrarVistasJuego(App& app, QmlBridge& bridge);

}  // namespace omb
