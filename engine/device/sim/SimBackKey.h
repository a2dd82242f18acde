#pragma once
// A back key pressed and released by hand (tests, bots).

#include "engine/device/BackKey.h"

namespace omb::device {

class SimBackKey final : public BackKey {
public:
    void SetHeld(bool held) { held_ = held; }
    bool Held() const override { return held_; }

private:
    bool held_ = false;
};

}  // namespace omb::device
