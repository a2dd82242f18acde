#pragma once
// The dial games' scenes, "JuegoCajaFuerte" and "JuegoTelefono", with their views.

namespace omb {

class App;
class QmlBridge;
class Scene;

void ConstruirCajaFuerte(Scene& scene);
void ConstruirTelefono(Scene& scene);
void RegisterDialScenes(App& app, QmlBridge& bridge);

}  // namespace omb
