#pragma once
// Which QML view draws which scene, and how tools bring a fresh app into a scene without a device
// or a network (screenshots, the QML smoke test). The app itself only uses scene → view.

#include <QUrl>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace omb {

class App;

struct SceneView {
    using Step = std::function<void(App&)>;

    std::string scene;  // the scene's registered name
    QUrl view;          // its QML file, usually "qrc:/..."
    // Gives a fresh app offline stand-ins for what the scene's builder needs (in-memory prefs,
    // a scripted transport, simulated devices). Tools run it before staging; the app never does.
    Step offline;
    // Named states to look at, in order. Each opens what it shows (this scene and any it sits on)
    // and puts it in that state. Without a scenario the scene is loaded alone.
    std::vector<std::pair<std::string, Step>> scenarios;

    SceneView& Scenario(std::string name, Step step) {
        scenarios.emplace_back(std::move(name), std::move(step));
        return *this;
    }
};

class SceneViews {
public:
    // Adding a view for a scene that already has one replaces it (and keeps its place).
    SceneView& Add(SceneView view);
    SceneView& Add(std::string scene, QUrl view) { return Add(SceneView{std::move(scene), std::move(view), {}, {}}); }

    const SceneView* Find(std::string_view scene) const;
    QUrl ViewOf(std::string_view scene) const;
    // In registration order. Entries stay where they are as more are added.
    const std::deque<SceneView>& All() const { return views_; }

    // Brings the app into a scene's named state: offline stand-ins, then the scenario ("" loads the
    // scene alone). Returns an explanation when the scene or the scenario is unknown, else "".
    std::string Stage(App& app, std::string_view scene, std::string_view scenario = {}) const;

private:
    std::deque<SceneView> views_;
};

}  // namespace omb
