#include "engine/scene/Component.h"

#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

Component::~Component() = default;

App& Component::app() const { return object_->app(); }

void Component::Attach(GameObject& object) {
    object_ = &object;
    object.app().scenes().TreeChanged();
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
    auto& loop = object_->app().loop();
    tasks_->Cancel();
    retired_.push_back(std::move(tasks_));
    tasks_ = std::make_unique<TaskScope>(loop.scheduler());
    // No task runs in the end-of-frame phase. Inactive objects get no Update, so it cannot wait for one.
    if (!freeRetired_)
        freeRetired_ = loop.OnEndOfFrame([this] {
            retired_.clear();
            freeRetired_.reset();
        });
}

}  // namespace omb
