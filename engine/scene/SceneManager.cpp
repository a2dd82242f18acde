#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/scene/App.h"

namespace omb {

SceneManager::SceneManager(App& app) : app_(app) {
    updateReg_ = app.loop().OnUpdate([this] { UpdateAll(app_.loop().DeltaTime()); });
    flushReg_ = app.loop().OnEndOfFrame([this] { Flush(); });
}

SceneManager::~SceneManager() {
    // Tear every scene down before freeing any, so OnDestroy handlers can still find their peers.
    for (auto& s : open_) s->TearDown();
    while (!open_.empty()) open_.pop_back();
}

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_) names.push_back(name);
    return names;
}

void SceneManager::Load(std::string_view name, LoadMode mode) {
    Pending p{Pending::Kind::Load, std::string(name), mode, nullptr};
    if (app_.loop().InFrame()) pending_.push_back(std::move(p));
    else Apply(p);
}

void SceneManager::Unload(std::string_view name) {
    Pending p{Pending::Kind::Unload, std::string(name), LoadMode::Single, nullptr};
    if (app_.loop().InFrame()) pending_.push_back(std::move(p));
    else Apply(p);
}

void SceneManager::DestroyObject(GameObject& object) {
    if (object.destroyPending_) return;
    if (app_.loop().InFrame()) {
        object.destroyPending_ = true;
        pending_.push_back({Pending::Kind::Destroy, {}, LoadMode::Single, &object});
    } else {
        DoDestroy(object);
    }
}

void SceneManager::Apply(const Pending& p) {
    switch (p.kind) {
        case Pending::Kind::Load: DoLoad(p.name, p.mode); break;
        case Pending::Kind::Unload: DoUnload(p.name); break;
        case Pending::Kind::Destroy: DoDestroy(*p.object); break;
    }
}

void SceneManager::Flush() {
    // Handlers run by a change may request more changes; they are applied in the same flush.
    while (!pending_.empty()) {
        auto batch = std::move(pending_);
        pending_.clear();
        for (const auto& p : batch) {
            // An object whose scene was unloaded earlier in this batch is already gone.
            if (p.kind == Pending::Kind::Destroy) {
                bool stillThere = false;
                for (const auto& s : open_) {
                    std::vector<GameObject*> stack;
                    for (const auto& r : s->roots_) stack.push_back(r.get());
                    while (!stack.empty() && !stillThere) {
                        GameObject* o = stack.back();
                        stack.pop_back();
                        if (o == p.object) stillThere = true;
                        for (const auto& c : o->children_) stack.push_back(c.get());
                    }
                    if (stillThere) break;
                }
                if (!stillThere) continue;
            }
            Apply(p);
        }
    }
}

void SceneManager::DoLoad(const std::string& name, LoadMode mode) {
    const auto it = builders_.find(name);
    if (it == builders_.end()) {
        app_.log().Error("Scene '" + name + "' is not registered");
        return;
    }
    if (mode == LoadMode::Single) {
        for (auto& s : open_) s->TearDown();
        open_.clear();
        TreeChanged();
    }
    open_.push_back(std::make_unique<Scene>(app_, name));
    TreeChanged();
    Scene& scene = *open_.back();
    const Builder builder = it->second;  // a builder may register scenes
    builder(scene);
    lastLoaded_ = &scene;
    loadedObservers_.Notify();
    lastLoaded_ = nullptr;
}

void SceneManager::DoUnload(const std::string& name) {
    const auto it = std::find_if(open_.begin(), open_.end(), [&](const auto& s) { return s->name() == name; });
    if (it == open_.end()) return;
    auto scene = std::move(*it);
    open_.erase(it);
    TreeChanged();
    scene->TearDown();
}

void SceneManager::DoDestroy(GameObject& object) {
    object.TearDown();
    if (object.parent_) object.parent_->DetachChild(object);
    else object.scene_->DetachRoot(object);
}

Scene* SceneManager::Get(std::string_view name) const {
    for (const auto& s : open_)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::Open() const {
    std::vector<Scene*> out;
    for (const auto& s : open_) out.push_back(s.get());
    return out;
}

GameObject* SceneManager::Find(std::string_view objectName) const {
    for (const auto& s : open_)
        if (auto* found = s->Find(objectName)) return found;
    return nullptr;
}

Observers::Token SceneManager::OnSceneLoaded(std::function<void(Scene&)> fn) {
    return loadedObservers_.Subscribe([this, fn = std::move(fn)] {
        if (lastLoaded_) fn(*lastLoaded_);
    });
}

void SceneManager::UpdateAll(double dt) {
    // Scenes opened during this update start next frame.
    const std::size_t count = open_.size();
    for (std::size_t i = 0; i < count && i < open_.size(); ++i) {
        Scene& s = *open_[i];
        const std::size_t roots = s.roots_.size();
        for (std::size_t r = 0; r < roots && r < s.roots_.size(); ++r) s.roots_[r]->RunUpdate(dt);
    }
}

}  // namespace omb
