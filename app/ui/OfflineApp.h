#pragma once
// A fresh app for drawing scenes without a device or a network (ombravela-render, view tests):
// a manual clock, headless services (in-memory stores, simulated devices) with a scripted
// transport pumped every frame, and every registered scene and view. A scene's offline step can
// script the replies it needs through app().Get<net::FakeTransport>().

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/net/FakeTransport.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"

namespace omb::app {

class OfflineApp {
public:
    explicit OfflineApp(Log& log, std::uint32_t seed = 1);
    OfflineApp(const OfflineApp&) = delete;
    OfflineApp& operator=(const OfflineApp&) = delete;

    App& app() { return app_; }
    QmlBridge& bridge() { return bridge_; }
    ManualClock& clock() { return clock_; }
    net::FakeTransport& transport() { return transport_; }

    // The scene's offline step, then its scenario ("" loads it alone); "" or what is unknown.
    std::string Stage(std::string_view scene, std::string_view scenario = {});

private:
    ManualClock clock_;
    net::FakeTransport transport_;  // outlives the app: its exchanges end with the scenes
    App app_;
    QmlBridge bridge_;
    std::unique_ptr<FrameLoop::Registration> pump_;
};

}  // namespace omb::app
