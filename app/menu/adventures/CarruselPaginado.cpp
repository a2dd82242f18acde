/*
 * Keeps a list of pages with a current index and a row of toggles that mirrors it. A pressed dot
 * calls GoToScreen, the carousel raises its page event, and the indicator answers by lighting the
 * matching dot silently. Init ties each dot to a page by position, so it has to run after pages
 * and dots are in place and again when they are rebuilt.
 */
#include "app/menu/adventures/CarruselPaginado.h"

#include <algorithm>
#include <string>

#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

GameObject* HorizontalScrollSnap::Page(int index) const {
    return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

void HorizontalScrollSnap::AddChild(GameObject& page) {
    page.SetParent(content ? *content : gameObject());
    pages_.push_back(&page);
    Changed();
}

// Goes back to page 0 without raising the page event, so the indicator catches up only at its next
// Init.
std::vector<GameObject*> HorizontalScrollSnap::RemoveAllChildren() {
    auto removed = std::move(pages_);
    pages_.clear();
    current_ = 0;
    Changed();
    return removed;
}

void HorizontalScrollSnap::GoToScreen(int page) {
    // Without pages the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (pages_.empty()) return;
    // With 3 pages, NextScreen on page 2 asks for 3, gets 2 and stops at the next line without an
    // event.
    page = std::clamp(page, 0, PageCount() - 1);
    if (page == current_) return;
    current_ = page;
    Changed();
    OnSelectionPageChangedEvent.Invoke(page);
}

void PaginationManager::ResetPaginationSystem() {
    for (const auto& dot : dots_)
        if (auto* toggle = dot.get()) toggle->gameObject().Destroy();
    dots_.clear();
    Changed();
}

void PaginationManager::Init() {
    dots_.clear();
    // Dots already marked for destruction can still hang under the container, so they are skipped
    // along with hidden ones.
    if (contenedor)
        for (const auto& child : contenedor->children())
            if (!child->destroyPending() && child->activeSelf())
                if (auto* toggle = child->GetComponent<ui::Toggle>()) dots_.push_back(RefTo(*toggle));
    auto* snap = scrollSnap.get();
    if (!snap) {
        app().log().Warning("el indicador de paginas no tiene carrusel");
        return;
    }
    if (DotCount() != snap->PageCount())
        app().log().Warning("el indicador tiene " + std::to_string(DotCount()) + " puntos para " +
                            std::to_string(snap->PageCount()) + " paginas");
    for (int i = 0; i < DotCount(); ++i)
        if (auto* toggle = dots_[static_cast<std::size_t>(i)].get()) {
            // Init may meet the same toggles again; without this a press would be handled once per
            // run.
            toggle->onValueChanged.RemoveAllListeners();
            toggle->onValueChanged.AddListener([self = RefTo(*this), snapRef = RefTo(*snap), i](bool on) {
                auto* s = snapRef.get();
                if (!s) return;
                if (on) s->GoToScreen(i);
                // Pressing the lit dot keeps it lit: the dots always show the current page.
                if (auto* manager = self.get()) manager->Light(s->CurrentPage());
            });
        }
    // Registered once however often Init runs, since the carousel's listeners are not cleared
    // here.
    if (!listening_) {
        listening_ = true;
        snap->OnSelectionPageChangedEvent.AddListener([self = RefTo(*this)](int page) {
            if (auto* manager = self.get()) manager->Light(page);
        });
    }
    Light(snap->CurrentPage());
    Changed();
}

void PaginationManager::OnDestroy() {
    dots_.clear();
}

int PaginationManager::Lit() const {
    for (int i = 0; i < DotCount(); ++i)
        if (const auto* toggle = dots_[static_cast<std::size_t>(i)].get(); toggle && toggle->isOn()) return i;
    return -1;
}

// Setting the toggles silently keeps the press listeners from calling back into the carousel. A
// page beyond the last dot turns them all off, and Lit then returns -1.
void PaginationManager::Light(int page) {
    for (int i = 0; i < DotCount(); ++i)
        if (auto* toggle = dots_[static_cast<std::size_t>(i)].get()) toggle->SetIsOnWithoutNotify(i == page);
}

}  // namespace omb
