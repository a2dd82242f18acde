#include "app/menu/views/MenuScenes.h"

namespace omb {

void AddAccountScenarios(SceneView&) {}

}  // namespace omb
