#pragma once
// The sliding-blocks scene: the level record of type "Escape" from the loaded packages.

#include <string>

namespace omb {
class App;
class QmlBridge;
class Scene;
}  // namespace omb

namespace omb::escape {

inline constexpr const char* kEscenaEscape = "JuegoEscape";

void ConstruirEscenaEscape(Scene& scene);
void RegisterEscapeScenes(App& app, QmlBridge& bridge);

}  // namespace omb::escape
