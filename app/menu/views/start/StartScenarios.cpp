#include "app/menu/views/MenuScenes.h"

namespace omb {

void AddStartScenarios(SceneView&) {}

}  // namespace omb
