/*
 * Owns the root objects of one scene and finds objects by name or by path. Teardown reaches all
 * roots before the destructor frees one, and a repeated teardown does nothing because each object
 * remembers it.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/App.h"

namespace omb {

Scene::~Scene() { TearDown(); }

void Scene::TearDown() {
    for (auto& r : roots_) r->TearDown();
}

GameObject& Scene::AddRoot(std::string name, bool active) {
    auto root = std::make_unique<GameObject>(*this, nullptr, std::move(name));
    root->active_ = active;
    GameObject& ref = *root;
    roots_.push_back(std::move(root));
    app_.scenes().TreeChanged();
    return ref;
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    app_.scenes().TreeChanged();
    return owned;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& r : roots_)
        if (auto* found = r->FindInTree(name)) return found;
    return nullptr;
}

// "Canvas/Login" picks the first live root named "Canvas" and leaves "Login" to its Find. A later
// root of the same name is not tried if that fails.
GameObject* Scene::FindPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != first || r->destroyPending()) continue;
        if (slash == std::string_view::npos) return r.get();
        return r->Find(path.substr(slash + 1));
    }
    return nullptr;
}

}  // namespace omb
