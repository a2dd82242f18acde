/*
 * Keeps one view entry per scene name and brings an app into a chosen state for tools. Stage
 * checks the names first, so an unknown one returns a message with the app untouched. Only then
 * does it run the offline setup, which has to be in place before the scene is loaded.
 */
#include "engine/qml/SceneViews.h"

#include <algorithm>

#include "engine/scene/App.h"

namespace omb {

SceneView& SceneViews::Add(SceneView view) {
    auto it = std::find_if(views_.begin(), views_.end(), [&](const SceneView& v) { return v.scene == view.scene; });
    if (it != views_.end()) {
        *it = std::move(view);
        return *it;
    }
    views_.push_back(std::move(view));
    // A deque does not move its elements on push_back, so references returned earlier stay valid.
    return views_.back();
}

const SceneView* SceneViews::Find(std::string_view scene) const {
    auto it = std::find_if(views_.begin(), views_.end(), [&](const SceneView& v) { return v.scene == scene; });
    return it == views_.end() ? nullptr : &*it;
}

QUrl SceneViews::ViewOf(std::string_view scene) const {
    const SceneView* v = Find(scene);
    return v ? v->view : QUrl();
}

std::string SceneViews::Stage(App& app, std::string_view scene, std::string_view scenario) const {
    const SceneView* v = Find(scene);
    if (!v) return "no view registered for scene '" + std::string(scene) + "'";
    if (!app.scenes().IsRegistered(scene)) return "scene '" + std::string(scene) + "' has a view but no builder";
    const SceneView::Step* step = nullptr;
    if (!scenario.empty()) {
        // If two scenarios share a name, the later one is taken.
        for (const auto& [name, s] : v->scenarios)
            if (name == scenario) step = &s;
        if (!step) return "scene '" + std::string(scene) + "' has no scenario '" + std::string(scenario) + "'";
    }
    if (v->offline) v->offline(app);
    if (step) (*step)(app);
    else app.scenes().Load(scene);
    app.scenes().ApplyPending();  // the caller looks at the scene next
    return {};
}

}  // namespace omb
