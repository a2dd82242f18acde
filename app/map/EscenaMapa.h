#pragma once
// The city map on its own, as the scene "Map" (the game scene builds the same map inside itself).

namespace omb {

class App;
class QmlBridge;
class Scene;

inline constexpr const char* kEscenaMapa = "Map";

void ConstruirEscenaMapa(Scene& scene);
void RegisterMapScenes(App& app, QmlBridge& bridge);

}  // namespace omb
