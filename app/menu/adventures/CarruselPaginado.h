#pragma once
// The paged carousel of the adventure list and its page indicator.
//
// `HorizontalScrollSnap`: pages side by side, one shown at a time. The view lets the player swipe;
// a swipe ends in GoToScreen. Pages are objects of the carousel's content.
// `PaginationManager`: one dot per page under its container, the dot of the current page on;
// pressing a dot goes to its page.

#include <vector>

#include "engine/ui/Node.h"

namespace omb {

class HorizontalScrollSnap : public ui::Node {
    OMB_NODE_PROP(bool, interactable, SetInteractable, true)
public:
    GameObject* content = nullptr;  // where pages live (this object when unset)

    const std::vector<GameObject*>& pages() const { return pages_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    int CurrentPage() const { return current_; }
    GameObject* Page(int index) const;

    // Adds an object as the last page (moved under the content).
    void AddChild(GameObject& page);
    // Takes every page out and hands them back; the caller destroys them.
    std::vector<GameObject*> RemoveAllChildren();
    // Shows that page (clamped to the pages there are); listeners hear a change of page.
    void GoToScreen(int page);
    void NextScreen() { GoToScreen(current_ + 1); }
    void PreviousScreen() { GoToScreen(current_ - 1); }

    ui::Event<int> OnSelectionPageChangedEvent;

private:
    std::vector<GameObject*> pages_;
    int current_ = 0;
};

class PaginationManager : public ui::Node {
public:
    Ref<HorizontalScrollSnap> scrollSnap;
    GameObject* contenedor = nullptr;  // the dots' container

    // Removes every dot.
    void ResetPaginationSystem();
    // Takes the container's dots as the indicator's and lights the current page's.
    void Init();
    int DotCount() const { return static_cast<int>(dots_.size()); }
    // The index of the lit dot, or -1.
    int Lit() const;

protected:
    void OnDestroy() override;

private:
    void Light(int page);
    std::vector<Ref<ui::Toggle>> dots_;
    bool listening_ = false;
};

}  // namespace omb
