/*
 * Supplies the waits and acts that tours are made of, and the runner that plays them one step at a
 * time. Each factory returns a closure that owns its path and text and looks the node up afresh on
 * every call, so steps can be built before their screens exist. Start registers Frame with the
 * frame loop; Frame polls the current step's wait, lets the screen settle, tells the observer,
 * acts and moves on. Success and failure both end in Finish, which drops the registration and
 * reports the result.
 */
#include "app/tour/Tour.h"

#include <QStringList>
#include <cctype>
#include <cstdio>

#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Node.h"

namespace omb::tour {

namespace {

std::string Quoted(std::string_view path) {
    return "\"" + std::string(path) + "\"";
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// Null covers both a missing object and an object without a T, so callers that must tell them
// apart check NotShown first.
template <class T>
T* NodeAt(App& app, std::string_view path) {
    auto* object = FindObject(app, path);
    return object ? object->GetComponent<T>() : nullptr;
}

// Why the player cannot reach the object now, or "".
std::string NotShown(App& app, std::string_view path) {
    const auto* object = FindObject(app, path);
    if (!object) return Quoted(path) + " is missing";
    if (!object->activeInHierarchy()) return Quoted(path) + " is hidden";
    return {};
}

QStringList OptionTexts(const ui::Dropdown& dropdown) {
    QStringList texts;
    for (const auto& option : dropdown.options()) texts << option.text;
    return texts;
}

}  // namespace

// Only the first slash splits the path. "a/b/c" looks up "a" in the scenes and then "b/c" below
// it; a path without a slash is the scene object itself.
GameObject* FindObject(App& app, std::string_view path) {
    const auto slash = path.find('/');
    GameObject* base = app.scenes().Find(path.substr(0, slash));
    if (!base || slash == std::string_view::npos) return base;
    return base->Find(path.substr(slash + 1));
}

// ---- conditions ----------------------------------------------------------------------------

Wait Shown(std::string path) {
    return [path = std::move(path)](App& app) { return NotShown(app, path); };
}

// A missing object counts as hidden, so this wait also passes before the object has been created.
Wait Hidden(std::string path) {
    return [path = std::move(path)](App& app) -> std::string {
        const auto* object = FindObject(app, path);
        return object && object->activeInHierarchy() ? Quoted(path) + " is still shown" : std::string();
    };
}

Wait Pressable(std::string path) {
    return [path = std::move(path)](App& app) -> std::string {
        // Existence and visibility are checked first so that the message names the most basic
        // obstacle, before component, enabled and interactable.
        if (auto why = NotShown(app, path); !why.empty()) return why;
        const auto* button = NodeAt<ui::Button>(app, path);
        if (!button) return Quoted(path) + " is not a button";
        if (!button->enabled()) return Quoted(path) + " is switched off";
        if (!button->interactable()) return Quoted(path) + " cannot be pressed";
        return {};
    };
}

Wait TextIs(std::string path, QString text) {
    return [path = std::move(path), text = std::move(text)](App& app) -> std::string {
        if (auto why = NotShown(app, path); !why.empty()) return why;
        QString holds;
        // An input field is tried before a plain text, so on a node with both the field's content
        // is what counts.
        if (const auto* field = NodeAt<ui::InputField>(app, path))
            holds = field->text();
        else if (const auto* label = NodeAt<ui::Text>(app, path))
            holds = label->text();
        else
            return Quoted(path) + " shows no text";
        if (holds == text) return {};
        return Quoted(path) + " shows \"" + Utf8(holds) + "\", not \"" + Utf8(text) + "\"";
    };
}

Wait HasOption(std::string dropdown, QString option) {
    return [path = std::move(dropdown), option = std::move(option)](App& app) -> std::string {
        if (auto why = NotShown(app, path); !why.empty()) return why;
        const auto* list = NodeAt<ui::Dropdown>(app, path);
        if (!list) return Quoted(path) + " is not a list";
        const QStringList texts = OptionTexts(*list);
        // The whole option text must match, including case. On failure the message lists the
        // options on offer, which shows a misspelt choice at once.
        if (texts.contains(option)) return {};
        return Quoted(path) + " offers [" + Utf8(texts.join(QStringLiteral(", "))) + "], not \"" + Utf8(option) + "\"";
    };
}

Wait Selected(std::string dropdown, QString option) {
    return [path = std::move(dropdown), option = std::move(option)](App& app) -> std::string {
        if (auto why = NotShown(app, path); !why.empty()) return why;
        const auto* list = NodeAt<ui::Dropdown>(app, path);
        const auto* selected = list ? list->Selected() : nullptr;
        if (selected && selected->text == option) return {};
        // With nothing selected, or no dropdown on the node, the message shows an empty pair of
        // quotes as the selection.
        return Quoted(path) + " has \"" + (selected ? Utf8(selected->text) : std::string()) + "\" selected, not \"" +
               Utf8(option) + "\"";
    };
}

// Checks in the given order and reports only the first unmet condition, so put the most telling
// one first. An empty list is met at once.
Wait AllOf(std::vector<Wait> waits) {
    return [waits = std::move(waits)](App& app) -> std::string {
        for (const auto& wait : waits)
            if (auto why = wait(app); !why.empty()) return why;
        return {};
    };
}

// ---- actions -------------------------------------------------------------------------------

Act Press(std::string path) {
    return [path = std::move(path)](App& app) -> std::string {
        auto* button = NodeAt<ui::Button>(app, path);
        if (!button) return Quoted(path) + " is not a button";
        return button->Click() ? std::string() : Quoted(path) + " refused the press";
    };
}

Act Type(std::string path, QString text) {
    return [path = std::move(path), text = std::move(text)](App& app) -> std::string {
        auto* field = NodeAt<ui::InputField>(app, path);
        if (!field) return Quoted(path) + " is not a text field";
        // A refused edit returns before PlayerEndEdit, so the field is left only after the text
        // was accepted.
        if (!field->PlayerEdit(text)) return Quoted(path) + " refused the typing";
        field->PlayerEndEdit();
        return {};
    };
}

Act Choose(std::string dropdown, QString option) {
    return [path = std::move(dropdown), option = std::move(option)](App& app) -> std::string {
        auto* list = NodeAt<ui::Dropdown>(app, path);
        if (!list) return Quoted(path) + " is not a list";
        // The list is driven by index, so the text is translated here. indexOf gives -1 for an
        // absent option and the first match for duplicates.
        const int index = static_cast<int>(OptionTexts(*list).indexOf(option));
        if (index < 0) return Quoted(path) + " has no option \"" + Utf8(option) + "\"";
        // An option that is already selected counts as done, without a second selection event.
        if (list->value() == index) return {};
        return list->PlayerSelect(index) ? std::string() : Quoted(path) + " refused the choice";
    };
}

Act TickOn(std::string toggle) {
    return [path = std::move(toggle)](App& app) -> std::string {
        auto* box = NodeAt<ui::Toggle>(app, path);
        if (!box) return Quoted(path) + " is not a tick box";
        // The player's action is a toggle, so using it on a ticked box would clear it; a ticked
        // box is left alone.
        if (box->isOn()) return {};
        return box->PlayerToggle() ? std::string() : Quoted(path) + " refused the tick";
    };
}

// Runs all acts within one call, hence in one frame. Acts done before a refusal are not undone.
Act Sequence(std::vector<Act> acts) {
    return [acts = std::move(acts)](App& app) -> std::string {
        for (const auto& act : acts)
            if (auto why = act(app); !why.empty()) return why;
        return {};
    };
}

std::string Slug(std::string_view name) {
    std::string slug;
    for (const char c : name) {
        // std::isalnum is undefined for negative values other than EOF, which a plain char can
        // hold for non-ASCII bytes, hence the cast.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u))
            slug += static_cast<char>(std::tolower(u));
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    // A run of other characters becomes one '-', and none is left at either end: "GPS -- On!"
    // gives "gps-on". A name without letters or digits gives an empty string.
    return slug;
}

// ---- the runner ----------------------------------------------------------------------------

Tour::Tour(App& app, std::vector<Step> steps, Options options)
    : app_(app), steps_(std::move(steps)), options_(options) {}

// Resets the whole state before registering, so a tour can be started again from its first step.
// With no steps, the first frame finishes it as a success.
void Tour::Start() {
    current_ = 0;
    done_ = false;
    failure_.clear();
    readySince_ = -1.0;
    stepStart_ = app_.Now();
    tick_ = app_.loop().OnUpdate([this] { Frame(); });
    if (!steps_.empty()) app_.log().Info("tour: waiting for " + steps_.front().name);
}

void Tour::Frame() {
    if (current_ >= static_cast<int>(steps_.size())) {
        Finish(true);
        return;
    }
    const Step& step = steps_[static_cast<std::size_t>(current_)];
    const double now = app_.Now();
    // A step without a wait counts as ready at once.
    const std::string missing = step.ready ? step.ready(app_) : std::string();
    if (!missing.empty()) {
        // Losing readiness restarts the settling time but not the step's limit. With 0.2 s to
        // settle, a screen ready at 5.0, gone at 5.1 and back at 5.3 is acted on at the first
        // frame from about 5.5.
        readySince_ = -1.0;
        // The limit is tested only while something is missing, so a ready screen may finish
        // settling after the limit has passed.
        if (now - stepStart_ > step.timeLimit) {
            char limit[32];
            std::snprintf(limit, sizeof limit, "%g", step.timeLimit);
            Fail("not there within " + std::string(limit) + " s: " + missing);
        }
        return;
    }
    // A negative value means "not ready yet"; only the first ready frame sets the time.
    if (readySince_ < 0) readySince_ = now;
    if (now - readySince_ < options_.settleSeconds) return;

    app_.log().Info("tour: " + step.name);
    // The observer runs before the act and before the index moves, so it gets the screen untouched
    // and the index of this very step.
    if (onScreen_) onScreen_(step, current_);
    if (step.act)
        if (const std::string refused = step.act(app_); !refused.empty()) {
            Fail(refused);
            return;
        }
    // Reached only when the act succeeded. After a refusal the index stays put, so Fail names the
    // right step.
    ++current_;
    readySince_ = -1.0;
    stepStart_ = now;
    if (current_ >= static_cast<int>(steps_.size())) {
        Finish(true);
        return;
    }
    app_.log().Info("tour: waiting for " + steps_[static_cast<std::size_t>(current_)].name);
}

// Needs current_ to point at a real step, which Frame ensures by returning early at the end of the
// list. Messages count from 1, so index 2 is reported as "step 3".
void Tour::Fail(const std::string& why) {
    const Step& step = steps_[static_cast<std::size_t>(current_)];
    failure_ = "step " + std::to_string(current_ + 1) + " '" + step.name + "': " + why;
    app_.log().Error("tour: " + failure_);
    Finish(false);
}

// The registration and the result are settled before the callback, so a listener already sees
// Running() as false and Done() or Failed() as final.
void Tour::Finish(bool ok) {
    tick_.reset();
    done_ = ok;
    if (ok) app_.log().Info("tour: done");
    if (onFinished_) onFinished_(ok);
}

}  // namespace omb::tour
