#pragma once
// The pipes scene: the level record of type "LevelData" from the loaded packages.

namespace omb {
class App;
class QmlBridge;
class Scene;
}  // namespace omb

namespace omb::pipes {

inline constexpr const char* kEscenaTuberias = "JuegoTuberias";

void ConstruirEscenaTuberias(Scene& scene);
void RegisterPipesScenes(App& app, QmlBridge& bridge);

}  // namespace omb::pipes
