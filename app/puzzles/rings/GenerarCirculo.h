#pragma once
// Lays copies of a template on a circle at start: one every `interval` radians from `angle` up to
// 2π, at whole-unit positions `length` from the centre (kept in each copy's layout offset).

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace omb {

class GameObject;

class GenerarCirculo : public Component {
public:
    // The template: makes one copy under `parent`.
    std::function<GameObject&(GameObject& parent, std::string name)> cube;
    int x = 0, y = 0;
    int length = 50;
    float angle = 0;
    float interval = 0.1f;

protected:
    void Start() override;
};

}  // namespace omb
