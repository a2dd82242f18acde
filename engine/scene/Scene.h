#pragma once
// Scene: a named screen tree (roots with their components), built by a scene builder.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace omb {

class App;

class Scene {
public:
    Scene(App& app, std::string name) : app_(app), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    App& app() const { return app_; }

    GameObject& AddRoot(std::string name, bool active = true);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // First object of that name anywhere in the scene (depth first over the roots), or nullptr.
    GameObject* Find(std::string_view name) const;
    // A path from a root: "Canvas/Login/Usuario".
    GameObject* FindPath(std::string_view path) const;

    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& r : roots_) r->GetComponentsInChildren(out, true);
    }

private:
    friend class GameObject;
    friend class SceneManager;
    void TearDown();
    std::unique_ptr<GameObject> DetachRoot(GameObject& root);

    App& app_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace omb
