#pragma once
// App: everything one running app owns. What the game treats as "class-wide" (the menu gateway's
// Instance, the shared dictionary) lives here, never in a process-wide global, so tests and the
// bot simulator can run many independent apps in one process.

#include <any>
#include <cstdint>
#include <memory>
#include <random>
#include <typeindex>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/SceneManager.h"

namespace omb {

class App {
public:
    App(Clock& clock, Log& log, std::uint32_t seed = std::random_device{}());
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    Clock& clock() { return clock_; }
    Log& log() { return log_; }
    FrameLoop& loop() { return loop_; }
    SceneManager& scenes() { return *scenes_; }
    std::mt19937& random() { return random_; }
    // App time in seconds since start (fixed during a frame).
    double Now() const { return loop_.Now(); }

    // Services of this app (stored preferences, transport, devices, packages ...), one per type.
    // Own() keeps it alive for the app's lifetime; Provide() lends one the caller keeps alive.
    template <class T>
    T& Own(std::unique_ptr<T> service) {
        T& ref = *service;
        services_[typeid(T)] = std::shared_ptr<T>(std::move(service));
        return ref;
    }
    template <class T>
    T& Provide(T& service) {
        services_[typeid(T)] = std::shared_ptr<T>(&service, [](T*) {});
        return service;
    }
    template <class T>
    T* TryGet() const {
        const auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    T& Get() const {
        T* service = TryGet<T>();
        if (!service) MissingService(typeid(T).name());
        return *service;
    }

    // Class-wide instance slots.
    template <class T>
    T* Instance() const {
        const auto it = instances_.find(typeid(T));
        return it == instances_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    void SetInstance(T* instance) {
        instances_[typeid(T)] = instance;
    }
    // Clears the slot only when it still holds `instance`.
    template <class T>
    void ClearInstance(T* instance) {
        const auto it = instances_.find(typeid(T));
        if (it != instances_.end() && it->second == instance) instances_.erase(it);
    }

private:
    [[noreturn]] void MissingService(const char* type) const;

    Clock& clock_;
    Log& log_;
    std::mt19937 random_;
    FrameLoop loop_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::unordered_map<std::type_index, void*> instances_;
    std::unique_ptr<SceneManager> scenes_;  // last member: scenes go before the services they use
};

}  // namespace omb
