/*
 * Queues scene loads, unloads and in-frame destructions in pending_, and Flush applies them in the
 * order they were asked, once before a frame's updates and once at its end. Between the two,
 * UpdateAll passes the frame time to the persistent scene and then to the open ones. Load and
 * Unload only queue, while destruction outside a frame skips the queue. Closing a scene runs its
 * teardown handlers before its memory is freed.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/scene/App.h"

namespace omb {

// Runs inside App's initializer list, so it can use the loop, which App declares earlier, but must
// not call app.scenes() yet.
SceneManager::SceneManager(App& app) : app_(app), persistent_(std::make_unique<Scene>(app, "DontDestroyOnLoad")) {
    updateReg_ = app.loop().OnUpdate([this] {
        Flush();  // what was asked between frames, before anything of this frame runs
        UpdateAll(app_.loop().DeltaTime());
    });
    flushReg_ = app.loop().OnEndOfFrame([this] { Flush(); });
}

SceneManager::~SceneManager() {
    // Tear every scene down before freeing any, so OnDestroy handlers can still find their peers.
    for (auto& s : open_) s->TearDown();
    // Comes after the open scenes, so their OnDestroy handlers still find persistent components
    // alive.
    persistent_->TearDown();
    while (!open_.empty()) open_.pop_back();
    persistent_.reset();
}

void SceneManager::DontDestroyOnLoad(GameObject& root) {
    if (root.parent_ || &root.scene() == persistent_.get()) return;
    auto owned = root.scene_->DetachRoot(root);
    if (!owned) return;
    std::vector<GameObject*> stack{owned.get()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Each object stores its own scene pointer. A descendant left with the old one would point
        // at a freed scene once that scene is unloaded.
        o->scene_ = persistent_.get();
        for (const auto& c : o->children_) stack.push_back(c.get());
    }
    persistent_->roots_.push_back(std::move(owned));
}

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_) names.push_back(name);
    return names;
}

void SceneManager::Load(std::string_view name, LoadMode mode) {
    pending_.push_back({Pending::Kind::Load, std::string(name), mode, nullptr});
}

void SceneManager::Unload(std::string_view name) {
    pending_.push_back({Pending::Kind::Unload, std::string(name), LoadMode::Single, nullptr});
}

void SceneManager::ApplyPending() {
    if (app_.loop().InFrame() || app_.loop().scheduler().InTask()) {
        app_.log().Error("ApplyPending asked from inside a frame or a task: left for the end of the frame");
        return;
    }
    Flush();
}

void SceneManager::DestroyObject(GameObject& object) {
    if (object.destroyPending_) return;
    if (app_.loop().InFrame()) {
        // The mark drops repeated requests, and it also hides the object from lookups by name or
        // tag and from updates until the flush frees it.
        object.destroyPending_ = true;
        pending_.push_back({Pending::Kind::Destroy, {}, LoadMode::Single, &object});
    } else {
        DoDestroy(object);
    }
}

void SceneManager::DestroyComponent(Component& component) {
    if (component.destroyed()) return;
    GameObject& object = component.gameObject();
    if (app_.loop().InFrame()) {
        // The owner is queued too, so Flush can check that it still exists before touching the
        // component. If the same component is queued twice, the second EraseComponent finds
        // nothing and returns.
        pending_.push_back({Pending::Kind::DestroyComponent, {}, LoadMode::Single, &object, &component});
    } else {
        object.EraseComponent(component);
    }
}

// Compares addresses only and never reads through the pointer, because the object may already be
// freed.
bool SceneManager::StillOpen(const GameObject* object) const {
    std::vector<const Scene*> scenes{persistent_.get()};
    for (const auto& s : open_) scenes.push_back(s.get());
    for (const Scene* s : scenes) {
        std::vector<const GameObject*> stack;
        for (const auto& r : s->roots_) stack.push_back(r.get());
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            if (o == object) return true;
            for (const auto& c : o->children_) stack.push_back(c.get());
        }
    }
    return false;
}

void SceneManager::Apply(const Pending& p) {
    switch (p.kind) {
        case Pending::Kind::Load: DoLoad(p.name, p.mode); break;
        case Pending::Kind::Unload: DoUnload(p.name); break;
        case Pending::Kind::Destroy: DoDestroy(*p.object); break;
        case Pending::Kind::DestroyComponent: p.object->EraseComponent(*p.component); break;
    }
}

void SceneManager::Flush() {
    // Handlers run by a change may request more changes; they are applied in the same flush.
    while (!pending_.empty()) {
        // Taking the batch out first lets handlers append to pending_ without disturbing the loop
        // below. If a builder asks for another load, that load lands in the next batch, and the
        // flush ends once a pass adds nothing.
        auto batch = std::move(pending_);
        pending_.clear();
        for (const auto& p : batch) {
            // An object whose scene was unloaded earlier in this batch is already gone.
            if ((p.kind == Pending::Kind::Destroy || p.kind == Pending::Kind::DestroyComponent) && !StillOpen(p.object))
                continue;
            Apply(p);
        }
    }
}

void SceneManager::DoLoad(const std::string& name, LoadMode mode) {
    const auto it = builders_.find(name);
    // Checked before anything is closed, so a Single load of an unknown name leaves the open
    // scenes as they were.
    if (it == builders_.end()) {
        app_.log().Error("Scene '" + name + "' is not registered");
        return;
    }
    if (mode == LoadMode::Single) {
        // All scenes are torn down before one is freed, so a handler may still use peers in
        // another scene.
        for (auto& s : open_) s->TearDown();
        open_.clear();
        TreeChanged();
    }
    // Listed before its builder runs, so the builder can already find the scene and its objects
    // through this manager. The same name may be open more than once.
    open_.push_back(std::make_unique<Scene>(app_, name));
    TreeChanged();
    Scene& scene = *open_.back();
    const Builder builder = it->second;  // a builder may register scenes
    builder(scene);
    // Observers carry no argument, so OnSceneLoaded callbacks pick the scene up from here. It is
    // set only for the notification.
    lastLoaded_ = &scene;
    loadedObservers_.Notify();
    lastLoaded_ = nullptr;
}

void SceneManager::DoUnload(const std::string& name) {
    const auto it = std::find_if(open_.begin(), open_.end(), [&](const auto& s) { return s->name() == name; });
    if (it == open_.end()) return;
    // Taken off the list first, so lookups made by its OnDestroy handlers no longer see this
    // scene. With duplicate names the one opened first goes.
    auto scene = std::move(*it);
    open_.erase(it);
    TreeChanged();
    scene->TearDown();
}

void SceneManager::DoDestroy(GameObject& object) {
    // Handlers run while the object is still linked to its parent. The detach below then returns
    // the owning pointer, and discarding it frees the subtree.
    object.TearDown();
    if (object.parent_) object.parent_->DetachChild(object);
    else object.scene_->DetachRoot(object);
}

// The persistent scene is not searched, so its name never counts as loaded.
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
    if (auto* found = persistent_->Find(objectName)) return found;
    for (const auto& s : open_)
        if (auto* found = s->Find(objectName)) return found;
    return nullptr;
}

std::vector<GameObject*> SceneManager::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::vector<const Scene*> scenes{persistent_.get()};
    for (const auto& s : open_) scenes.push_back(s.get());
    // The lambda receives itself as a parameter in order to recurse. A parent is listed before its
    // children, and an object awaiting destruction hides its whole subtree.
    const auto visit = [&](auto&& self, GameObject& o) -> void {
        if (o.destroyPending()) return;
        if (o.tag() == tag) out.push_back(&o);
        for (const auto& c : o.children()) self(self, *c);
    };
    for (const Scene* s : scenes)
        for (const auto& r : s->roots()) visit(visit, *r);
    return out;
}

Observers::Token SceneManager::OnSceneLoaded(std::function<void(Scene&)> fn) {
    return loadedObservers_.Subscribe([this, fn = std::move(fn)] {
        if (lastLoaded_) fn(*lastLoaded_);
    });
}

void SceneManager::UpdateAll(double dt) {
    // Scenes opened during this update start next frame.
    std::vector<Scene*> scenes{persistent_.get()};
    // These raw pointers stay valid during the loop because loads and unloads wait for a flush.
    for (const auto& s : open_) scenes.push_back(s.get());
    for (Scene* scene : scenes) {
        Scene& s = *scene;
        const std::size_t roots = s.roots_.size();
        // DontDestroyOnLoad can take a root out during the update, hence the second bound. Roots
        // added meanwhile lie past the saved count.
        for (std::size_t r = 0; r < roots && r < s.roots_.size(); ++r) s.roots_[r]->RunUpdate(dt);
    }
}

}  // namespace omb
