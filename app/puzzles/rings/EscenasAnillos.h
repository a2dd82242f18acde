#pragma once
// The ring games' scenes, "JuegoSpinner", "JuegoMoverCirculo" and the letter lock
// "JuegoCircularScroll", with their views.

namespace omb {

class App;
class QmlBridge;
class Scene;

void ConstruirSpinner(Scene& scene);
void ConstruirMoverCirculo(Scene& scene);
void ConstruirCircularScroll(Scene& scene);
void RegisterRingScenes(App& app, QmlBridge& bridge);

}  // namespace omb
