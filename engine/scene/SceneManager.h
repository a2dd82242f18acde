#pragma once
// SceneManager: the app's open scenes. Scenes are made by registered builders; they load singly
// (replacing every open scene) or additively (on top) and unload by name. Loads and unloads are
// never applied where they are asked: asked during a frame, at its end (after the task phase);
// asked between frames (a click, a reply, a task started there), when the next frame begins,
// before its update phase. So a step never replaces the scene it is running in under its own feet.
// Object and component destruction asked during a frame waits for its end too; between frames it
// is immediate.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/Observers.h"
#include "engine/scene/Scene.h"

namespace omb {

class App;

enum class LoadMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(App& app);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    std::vector<std::string> RegisteredNames() const;

    // Unknown names are logged and ignored (when the load is applied).
    void Load(std::string_view name, LoadMode mode = LoadMode::Single);
    // Unloading a scene that is not open does nothing.
    void Unload(std::string_view name);
    // Applies the loads and unloads asked so far now, instead of when the next frame begins. Only
    // for the code that drives the app from the top of its stack (a test, a tool, the shell before
    // its first frame); refused, with an error, during a frame or while a task runs.
    void ApplyPending();

    int Count() const { return static_cast<int>(open_.size()); }
    bool IsLoaded(std::string_view name) const { return Get(name) != nullptr; }
    Scene* Get(std::string_view name) const;
    std::vector<Scene*> Open() const;

    // Object lookup by name across every open scene, active or not, in load order.
    GameObject* Find(std::string_view objectName) const;
    template <class T>
    T* Find(std::string_view objectName) const {
        auto* object = Find(objectName);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Every object with that tag across open scenes, active or not, in tree order.
    std::vector<GameObject*> FindWithTag(std::string_view tag) const;
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        persistent_->GetComponents(out);
        for (const auto& s : open_) s->GetComponents(out);
        return out;
    }

    // Moves a root object out of its scene into the app-lifetime area: it survives single loads and
    // unloads, stays findable, and is not counted as an open scene.
    void DontDestroyOnLoad(GameObject& root);
    Scene& persistent() { return *persistent_; }

    // Called after a scene finished loading (its builder ran), with that scene.
    [[nodiscard]] Observers::Token OnSceneLoaded(std::function<void(Scene&)> fn);

    // Counts changes of the open trees' shape (scenes opened or closed; objects added, removed,
    // renamed or moved; components added or removed), so a view can tell cheaply whether what it
    // looked up may now be different.
    std::uint64_t treeVersion() const { return treeVersion_; }
    void TreeChanged() { ++treeVersion_; }

    // Deferred destruction of an object (used by GameObject::Destroy).
    void DestroyObject(GameObject& object);
    void DestroyComponent(Component& component);

private:
    struct Pending {
        enum class Kind { Load, Unload, Destroy, DestroyComponent } kind;
        std::string name;
        LoadMode mode = LoadMode::Single;
        GameObject* object = nullptr;
        Component* component = nullptr;
    };
    bool StillOpen(const GameObject* object) const;
    void Apply(const Pending& p);
    void DoLoad(const std::string& name, LoadMode mode);
    void DoUnload(const std::string& name);
    void DoDestroy(GameObject& object);
    void Flush();
    void UpdateAll(double dt);

    App& app_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> open_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Pending> pending_;
    Observers loadedObservers_;
    Scene* lastLoaded_ = nullptr;
    std::uint64_t treeVersion_ = 0;
    std::unique_ptr<FrameLoop::Registration> updateReg_;
    std::unique_ptr<FrameLoop::Registration> flushReg_;
};

}  // namespace omb
