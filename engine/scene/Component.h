#pragma once
// Component: behaviour attached to a GameObject. Lifecycle, as a game engine's:
// Awake (when added), OnEnable / OnDisable (when it becomes active and enabled in the hierarchy or
// stops being so), Start (before its first Update), Update (every frame while active and enabled),
// OnDestroy (before it is freed). Its asynchronous steps are started with StartTask and die with it.

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/Task.h"

namespace omb {

class App;
class GameObject;
class Component;

// A non-owning reference to a component that reads as null once the component is destroyed
// (the object closed, its scene unloaded). Controllers hold their peers in other scenes this way.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(std::weak_ptr<Component*> self) : self_(std::move(self)) {}
    T* get() const {
        const auto s = self_.lock();
        return s && *s ? static_cast<T*>(*s) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<Component*> self_;
};

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *object_; }
    App& app() const;

    bool destroyed() const { return destroyed_; }
    template <class T>
    friend Ref<T> RefTo(T& component) {
        return Ref<T>(component.self_);
    }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Active in the hierarchy and enabled: receives Update.
    bool IsActiveAndEnabled() const;

    template <class T>
    void StartTask(Task<T> task) {
        tasks_->Start(std::move(task));
    }
    // Stops every running step of this component (none is resumed again).
    void StopAllTasks();
    std::size_t RunningTasks() const { return tasks_ ? tasks_->Running() : 0; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update(double /*dt*/) {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class SceneManager;
    void Attach(GameObject& object);
    void RefreshActive();  // fires OnEnable/OnDisable when the effective state changed
    void RunUpdate(double dt);

    GameObject* object_ = nullptr;
    std::shared_ptr<Component*> self_ = std::make_shared<Component*>(this);
    std::unique_ptr<TaskScope> tasks_;
    // Cancelled scopes: one of their tasks may be the one running now, so they are freed at the end
    // of the frame (or with the component, whichever comes first).
    std::vector<std::unique_ptr<TaskScope>> retired_;
    std::unique_ptr<FrameLoop::Registration> freeRetired_;
    bool enabled_ = true;
    bool effectiveActive_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace omb
