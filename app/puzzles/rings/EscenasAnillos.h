#pragma once
// The ring games' scenes, "JuegoSpinner" and "JuegoMoverCirculo", with their views.

namespace omb {

class App;
class QmlBridge;
class Scene;

void ConstruirSpinner(Scene& scene);
void ConstruirMoverCirculo(Scene& scene);
void RegisterRingScenes(App& app, QmlBridge& bridge);

}  // namespace omb
