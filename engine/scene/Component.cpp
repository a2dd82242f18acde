#include "engine/scene/Component.h"

#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

Component::~Component() = default;

App& Component::app() const { return object_->app(); }

void Component::Attach(GameObject& object) {
    object_ = &object;
    tasks_ = std::make_unique<TaskScope>(object.app().loop().scheduler());
    Awake();
    RefreshActive();
}

bool Component::IsActiveAndEnabled() const { return !destroyed_ && enabled_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    RefreshActive();
}

void Component::RefreshActive() {
    const bool now = IsActiveAndEnabled();
    if (now == effectiveActive_) return;
    effectiveActive_ = now;
    if (now) OnEnable();
    else OnDisable();
}

void Component::RunUpdate(double dt) {
    retired_.clear();  // no task of this component runs during the update phase
    if (!effectiveActive_) return;
    if (!started_) {
        started_ = true;
        Start();
        if (!effectiveActive_) return;
    }
    Update(dt);
}

void Component::StopAllTasks() {
    if (!tasks_) return;
    // Replace the scope: the old one's tasks are never resumed and are freed with it.
    tasks_->Cancel();
    retired_.push_back(std::move(tasks_));
    tasks_ = std::make_unique<TaskScope>(object_->app().loop().scheduler());
}

}  // namespace omb
