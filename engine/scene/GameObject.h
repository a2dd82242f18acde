#pragma once
// GameObject: a named node of a scene's tree, owning its children and components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Observers.h"

namespace omb {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, GameObject* parent, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    // A label set in the screen design ("FichaAventura" for every adventure card).
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& scene() const { return *scene_; }
    App& app() const;
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Adds a child at the end of the children list.
    GameObject& AddChild(std::string name, bool active = true);
    // Moves this object under another parent of the same scene (at the end of its children).
    void SetParent(GameObject& parent);
    int SiblingIndex() const;

    // A direct child by name, or a path "a/b/c" below this object; nullptr when missing.
    GameObject* Find(std::string_view path) const;
    // The first object of that name anywhere below (depth first), this one included.
    GameObject* FindInTree(std::string_view name);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        components_.push_back(std::move(owned));
        ref.Attach(*this);
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Removes the object at the end of the current frame (at once outside a frame).
    void Destroy();
    // Removes one component the same way.
    void RemoveComponent(Component& component);
    bool destroyPending() const { return destroyPending_; }

    // Notified when the object is activated, deactivated, renamed or its children change.
    Observers& changed() { return changed_; }

private:
    friend class Scene;
    friend class SceneManager;
    void RefreshActive();
    void RunUpdate(double dt);
    void TearDown();  // OnDisable/OnDestroy of the whole subtree, children first
    static void TearDownComponent(Component& c);
    void EraseComponent(Component& c);
    std::unique_ptr<GameObject> DetachChild(GameObject& child);

    Scene* scene_;
    GameObject* parent_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroyPending_ = false;
    bool tornDown_ = false;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Observers changed_;
};

}  // namespace omb
