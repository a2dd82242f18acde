/*
 * Holds a gesture as a queue whose front event goes out each frame, until it is empty and Busy
 * turns false.
 */
#include "tools/sim/riddles/Fingers.h"

namespace omb::sim {

void Fingers::Start(ui::TouchSurface& surface, std::vector<ui::TouchSurface::Finger> events) {
    surface_ = RefTo(surface);
    events_.assign(events.begin(), events.end());
}

void Fingers::Frame() {
    if (events_.empty()) return;
    auto* surface = surface_.get();
    if (!surface) {
        // Otherwise Busy would stay true and the hands would keep waiting.
        events_.clear();
        return;
    }
    surface->PlayerTouches({events_.front()});
    events_.pop_front();
}

}  // namespace omb::sim
