/*
 * Keeps a tree of named nodes, each owning its children and components, and passes updates,
 * activation changes and teardown down it. Adding or detaching a child raises the scene manager's
 * tree version first and then notifies the parent's observers. Destruction requests go to the
 * scene manager, which calls back into TearDown and DetachChild, or into EraseComponent for a
 * single component. Teardown runs the handlers first and leaves freeing for later, so a handler
 * can still reach the rest of its subtree.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb {

GameObject::GameObject(Scene& scene, GameObject* parent, std::string name)
    : scene_(&scene), parent_(parent), name_(std::move(name)) {}

GameObject::~GameObject() {
    TearDown();
    children_.clear();
    components_.clear();
}

App& GameObject::app() const { return scene_->app(); }

void GameObject::SetName(std::string name) {
    if (name_ == name) return;
    name_ = std::move(name);
    app().scenes().TreeChanged();
    changed_.Notify();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // Runs before the notification, so observers see the object after its OnEnable or OnDisable
    // handlers have finished.
    RefreshActive();
    changed_.Notify();
}

void GameObject::RefreshActive() {
    for (auto& c : components_) c->RefreshActive();
    for (auto& child : children_) child->RefreshActive();
}

GameObject& GameObject::AddChild(std::string name, bool active) {
    auto child = std::make_unique<GameObject>(*scene_, this, std::move(name));
    child->active_ = active;
    GameObject& ref = *child;
    children_.push_back(std::move(child));
    app().scenes().TreeChanged();
    changed_.Notify();
    return ref;
}

// Hands ownership to the caller, and dropping the result frees the whole subtree. The child's
// parent_ still points here until SetParent replaces it.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    app().scenes().TreeChanged();
    changed_.Notify();
    return owned;
}

void GameObject::SetParent(GameObject& parent) {
    if (&parent == parent_ || &parent == this) return;
    for (const GameObject* p = &parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    std::unique_ptr<GameObject> self = parent_ ? parent_->DetachChild(*this) : scene_->DetachRoot(*this);
    if (!self) return;
    parent_ = &parent;
    scene_ = &parent.scene();
    parent.children_.push_back(std::move(self));
    app().scenes().TreeChanged();
    parent.changed_.Notify();
    // The new parent may be active where the old one was not, or the reverse. Components whose
    // effective state is unchanged get no call.
    RefreshActive();
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// For "a/b" the first pass matches child "a" and leaves "b", the second matches "b" and leaves
// nothing. Only the first live match at each level is followed, so a second "a" is not tried when
// the first lacks "b". An empty path gives nullptr, not this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : current->children_)
            if (c->name_ == part && !c->destroyPending_) {
                next = c.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

GameObject* GameObject::FindInTree(std::string_view name) {
    if (destroyPending_) return nullptr;
    if (name_ == name) return this;
    for (auto& c : children_)
        if (auto* found = c->FindInTree(name)) return found;
    return nullptr;
}

void GameObject::Destroy() { app().scenes().DestroyObject(*this); }

void GameObject::RunUpdate(double dt) {
    if (!active_ || destroyPending_) return;
    // Components or children added during this update are picked up next frame.
    const std::size_t nc = components_.size();
    for (std::size_t i = 0; i < nc && i < components_.size(); ++i) components_[i]->RunUpdate(dt);
    const std::size_t nk = children_.size();
    // SetParent takes a child out at once, even during an update, so the list can shrink and the
    // size is tested again on each step.
    for (std::size_t i = 0; i < nk && i < children_.size(); ++i) children_[i]->RunUpdate(dt);
}

void GameObject::TearDown() {
    if (tornDown_) return;
    // Set before the handlers run, so a nested call, or the later one from the destructor, does
    // nothing.
    tornDown_ = true;
    for (auto& child : children_) child->TearDown();
    for (auto& c : components_) TearDownComponent(*c);
}

void GameObject::TearDownComponent(Component& c) {
    if (c.destroyed_) return;
    if (c.effectiveActive_) {
        c.effectiveActive_ = false;
        c.OnDisable();
    }
    // Ref handles read null from here on, so OnDestroy runs with the component already hidden from
    // its peers, while OnDisable above could still be reached through them.
    c.destroyed_ = true;
    *c.self_ = nullptr;
    c.tasks_->Cancel();
    c.OnDestroy();
}

void GameObject::RemoveComponent(Component& component) { app().scenes().DestroyComponent(component); }

void GameObject::EraseComponent(Component& c) {
    const auto it = std::find_if(components_.begin(), components_.end(), [&](const auto& owned) { return owned.get() == &c; });
    if (it == components_.end()) return;  // already removed
    // Held here so the component outlives its own handlers. GetComponent no longer finds it while
    // they run, and it is freed on return.
    auto owned = std::move(*it);
    components_.erase(it);
    app().scenes().TreeChanged();
    TearDownComponent(*owned);
}

}  // namespace omb
