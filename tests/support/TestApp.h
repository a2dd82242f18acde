/*
 * Builds an App on a clock and a log it holds itself, hands the app its services, and returns
 * through the accessors the same objects the app uses, so a test can steer and inspect them.
 */
#pragma once
// One headless app for controller tests: virtual clock, in-memory log, stored preferences and
// credential store, and a scripted transport pumped once per frame.

#include <memory>

#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/net/FakeTransport.h"
#include "engine/scene/App.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"

namespace omb::testing {

class TestApp {
public:
    explicit TestApp(std::uint32_t seed = 1)
        : app_(clock_, log_, seed), transport_(app_.Own(std::make_unique<net::FakeTransport>(clock_))) {
        app_.Provide<net::Transport>(transport_);
        app_.Own(std::make_unique<Prefs>());
        app_.Own<CredentialStore>(std::make_unique<MemoryCredentialStore>());
        pump_ = app_.loop().OnUpdate([this] { transport_.Pump(); });
    }

    App& app() { return app_; }
    ManualClock& clock() { return clock_; }
    MemoryLog& log() { return log_; }
    Prefs& prefs() { return app_.Get<Prefs>(); }
    CredentialStore& credentials() { return app_.Get<CredentialStore>(); }
    net::FakeTransport& transport() { return transport_; }
    FrameLoop& loop() { return app_.loop(); }
    SceneManager& scenes() { return app_.scenes(); }

private:
    // Declaration order matters: app_ is built on clock_ and log_, transport_ refers to an object
    // app_ owns, and pump_, declared last, is destroyed first, while the loop and the transport it
    // uses still exist.
    ManualClock clock_;
    MemoryLog log_;
    App app_;
    net::FakeTransport& transport_;
    std::unique_ptr<FrameLoop::Registration> pump_;
};

}  // namespace omb::testing
