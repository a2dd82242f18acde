#pragma once
// `Reseteador`: the reset button's component; returns the player's stored state to first-run values.

#include "engine/scene/Component.h"

namespace omb {

class Reseteador : public Component {
public:
    void Resetea();
};

}  // namespace omb
