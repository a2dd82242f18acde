#pragma once
// A headless app with one level package loaded, and the player's finger on a board surface.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/package/Package.h"
#include "engine/package/PackageSet.h"
#include "engine/package/PackageWriter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Node.h"
#include "tests/support/TestApp.h"

namespace omb::boards::testing {

inline constexpr double kFrame = 1.0 / 30;

// Loads a package holding `records` ([{type, key, ...}]) into the app's package set.
inline void LoadLevels(App& app, nlohmann::json records) {
    PackageWriter writer;
    writer.SetRecords({{"name", "minijuegos"}, {"records", std::move(records)}});
    auto bytes = writer.Build();
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto package = Package::OpenBytes(bytes.value(), "minijuegos");
    ASSERT_TRUE(package.ok()) << package.error();
    auto* set = app.TryGet<PackageSet>();
    if (!set) set = &app.Own(std::make_unique<PackageSet>());
    set->Add(package.value());
}

// The finger on a board surface, in fractions of the surface.
class Finger {
public:
    explicit Finger(ui::TouchSurface& surface) : surface_(surface) {}
    void Down(double x, double y) { Send(x, y, ui::TouchSurface::Phase::Began); }
    void Move(double x, double y) { Send(x, y, ui::TouchSurface::Phase::Moved); }
    void Up(double x, double y) { Send(x, y, ui::TouchSurface::Phase::Ended); }

private:
    void Send(double x, double y, ui::TouchSurface::Phase phase) { surface_.PlayerTouches({{0, x, y, 0, 0, phase}}); }
    ui::TouchSurface& surface_;
};

template <class T>
T& Need(SceneManager& scenes, std::string_view object) {
    T* found = scenes.Find<T>(object);
    if (!found) throw std::runtime_error("missing " + std::string(object));
    return *found;
}

}  // namespace omb::boards::testing
