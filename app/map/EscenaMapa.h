#pragma once
// The scene "Map": the city map on its own (the game scene builds the same map inside itself),
// and the picture map of the old town on root "Plano", switched to with "Selector/BotonPlano".

namespace omb {

class App;
class QmlBridge;
class Scene;

inline constexpr const char* kEscenaMapa = "Map";
inline constexpr const char* kObjetoPlano = "Plano";

void ConstruirEscenaMapa(Scene& scene);
void RegisterMapScenes(App& app, QmlBridge& bridge);

}  // namespace omb
