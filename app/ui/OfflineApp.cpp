/*
 * Wires an app to a manual clock and a scripted transport, then registers the scenes; Stage passes
 * its request to the bridge's views.
 */
#include "app/ui/OfflineApp.h"

#include "app/boot/AppServices.h"
#include "app/ui/AppScenes.h"

namespace omb::app {

OfflineApp::OfflineApp(Log& log, std::uint32_t seed) : transport_(clock_), app_(clock_, log, seed), bridge_(app_) {
    InstallHeadlessServices(app_, transport_);
    app_.Provide(transport_);
    // Scripted exchanges advance with the loop's updates.
    pump_ = app_.loop().OnUpdate([this] { transport_.Pump(); });
    RegisterScenes(app_, bridge_);
}

std::string OfflineApp::Stage(std::string_view scene, std::string_view scenario) {
    return bridge_.views().Stage(app_, scene, scenario);
}

}  // namespace omb::app
