#pragma once
// A bot's finger on one touch surface: the touch events of a gesture handed over one per frame,
// as a player's finger moves between frames. A surface that went away (its scene closed) ends the
// gesture.

#include <deque>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb::sim {

class Fingers {
public:
    // Starts `events` on `surface` (dropping any gesture still under way).
    void Start(ui::TouchSurface& surface, std::vector<ui::TouchSurface::Finger> events);
    // Hands over the next event; once per frame.
    void Frame();
    bool Busy() const { return !events_.empty(); }

private:
    Ref<ui::TouchSurface> surface_;
    std::deque<ui::TouchSurface::Finger> events_;
};

}  // namespace omb::sim
