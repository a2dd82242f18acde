#pragma once
// The device's back key (Android's back button; Escape on a desktop), read every frame.

namespace omb::device {

class BackKey {
public:
    virtual ~BackKey() = default;
    // True while the key is held down.
    virtual bool Held() const = 0;
};

}  // namespace omb::device
