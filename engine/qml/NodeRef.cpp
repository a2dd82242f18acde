/*
 * Ties a QML handle to one scene object and copies that object's state into plain fields that
 * bindings can read. A changed setting, a new lookup of the base or a call from the bridge leads
 * to Resolve, which finds the object, subscribes to it, its node components and its ancestors, and
 * refreshes. Each later notification only refreshes: a new State is built from scratch, compared
 * with the old one, and signals go out for the fields that differ. Input travels the other way,
 * posted through the bridge to the component and dropped if that is gone on delivery. No lookup
 * happens before QML has completed the handle.
 */
#include "engine/qml/NodeRef.h"

#include <QQmlEngine>
#include <QQmlInfo>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace omb {

// One node component of the bound object. The token is the subscription to its changes and also
// tells whether the component still exists (components can be removed from a live object).
template <class T>
struct Held {
    T* node = nullptr;
    Observers::Token token;
    T* get() const { return node && !token.Expired() ? node : nullptr; }
};

// What a handle is bound to. Nothing here is touched once its token says it is gone.
struct NodeRef::Target {
    GameObject* object = nullptr;
    Observers::Token alive;                    // the object's changes (and its liveness)
    std::vector<Observers::Token> ancestors;   // their activation decides whether it is shown
    Held<ui::Layout> layout;
    Held<ui::Panel> panel;
    Held<ui::Text> text;
    Held<ui::Image> image;
    Held<ui::Button> button;
    Held<ui::Toggle> toggle;
    Held<ui::InputField> input;
    Held<ui::Dropdown> dropdown;
    Held<ui::ScrollView> scroll;
    Held<ui::Slider> slider;
    std::vector<ui::Sprite> shown;  // pictures the view shows now stay servable

    bool Alive() const { return object && !alive.Expired(); }
};

namespace {

QPointF ToPoint(ui::Vec2 v) { return {v.x, v.y}; }

QString ContentTypeName(ui::InputField::ContentType type) {
    switch (type) {
        case ui::InputField::ContentType::Password: return QStringLiteral("password");
        case ui::InputField::ContentType::Email: return QStringLiteral("email");
        case ui::InputField::ContentType::Integer: return QStringLiteral("integer");
        // Leaves the switch for the shared return, which also covers a value outside the enum.
        case ui::InputField::ContentType::Standard: break;
    }
    return QStringLiteral("standard");
}

// Resource pictures may be given as ":/x.png", "qrc:/x.png" or any URL.
QUrl SourceUrl(const QString& source) {
    // QUrl does not read the ":/" form as a resource, so ":/x.png" becomes "qrc:/x.png"; other
    // text is parsed as it is.
    if (source.isEmpty()) return {};
    if (source.startsWith(QLatin1String(":/"))) return QUrl(QLatin1String("qrc") + source);
    return QUrl(source);
}

}  // namespace

NodeRef::NodeRef(QObject* parent) : QObject(parent) {}

// The target goes first, ending the handle's hold on its subscriptions and pictures. The bridge
// may have been destroyed earlier; its QPointer then reads null and there is nothing to detach
// from.
NodeRef::~NodeRef() {
    target_.reset();
    if (bridge_) bridge_->Detach(this);
}

// QML calls this once the initial properties are set. complete_ has to be true before Resolve,
// which otherwise returns at once. Without a bridge the handle stays unbound, and later lookups
// find nothing.
void NodeRef::componentComplete() {
    complete_ = true;
    bridge_ = QmlBridge::Of(qmlEngine(this));
    if (!bridge_) {
        qmlWarning(this) << "OmbNode: no app bridge is installed in this QML engine";
        return;
    }
    bridge_->Attach(this);
    Resolve();
}

// While QML is still creating the handle the setters only store their values, so path, base and
// childIndex given together cost one lookup instead of three.
void NodeRef::ConfigChanged() {
    if (complete_) Resolve();
}

void NodeRef::setPath(const QString& p) {
    if (p == path_) return;
    path_ = p;
    emit pathChanged();
    ConfigChanged();
}

void NodeRef::setScene(const QString& s) {
    if (s == scene_) return;
    scene_ = s;
    emit sceneChanged();
    ConfigChanged();
}

void NodeRef::setBase(NodeRef* b) {
    // base_ turns null by itself when the base is destroyed, while baseSet_ stays true. Comparing
    // both lets a later setBase(nullptr) through in that case, so the handle goes back to
    // searching the scenes.
    if (b == base_ && baseSet_ == (b != nullptr)) return;
    if (b == this) {
        qmlWarning(this) << "OmbNode: a handle cannot be its own base";
        return;
    }
    // Without this the former base would go on triggering lookups here.
    disconnect(baseConnection_);
    disconnect(baseGone_);
    base_ = b;
    baseSet_ = b != nullptr;
    if (b) {
        // Lookups run down a chain of handles: when the base has looked up its object, this one
        // follows. On destruction Qt clears QPointers before it emits destroyed, so the lookup
        // already sees no base and the handle becomes unbound.
        baseConnection_ = connect(b, &NodeRef::resolved, this, &NodeRef::Resolve);
        baseGone_ = connect(b, &QObject::destroyed, this, &NodeRef::Resolve);
    }
    emit baseChanged();
    ConfigChanged();
}

void NodeRef::setChildIndex(int i) {
    if (i == childIndex_) return;
    childIndex_ = i;
    emit childIndexChanged();
    ConfigChanged();
}

// The flag plays no part in finding the node, so no new lookup is made.
void NodeRef::setOptional(bool o) {
    if (o == optional_) return;
    optional_ = o;
    emit optionalChanged();
}

GameObject* NodeRef::object() const { return target_ && target_->Alive() ? target_->object : nullptr; }

// With a base, the scene name is ignored and an empty path means the base's own object; a base
// that is gone or unbound finds nothing rather than falling back to the scenes. The path is
// applied before childIndex: with childIndex 2, an empty path gives the base's third child, while
// path "Nombre" gives the third child of "Nombre".
GameObject* NodeRef::Lookup() const {
    if (!bridge_) return nullptr;
    const std::string path = path_.toStdString();
    GameObject* found = nullptr;
    if (baseSet_) {
        found = base_ ? base_->object() : nullptr;
        if (found && !path.empty()) found = found->Find(path);
    } else {
        if (path.empty()) return nullptr;
        const bool fromRoot = path.find('/') != std::string::npos;
        const std::string only = scene_.toStdString();
        auto& scenes = bridge_->app().scenes();
        // The first match wins, so an object in the persistent scene hides one with the same path
        // in an open scene.
        std::vector<Scene*> order{&scenes.persistent()};  // as the scene manager looks things up
        for (Scene* open : scenes.Open()) order.push_back(open);
        for (Scene* s : order) {
            if (!only.empty() && s->name() != only) continue;
            found = fromRoot ? s->FindPath(path) : s->Find(path);
            if (found) break;
        }
    }
    if (found && childIndex_ >= 0) {
        const auto& children = found->children();
        // An index past the end finds nothing. A child waiting to be destroyed also counts as
        // missing but still takes up its place, so its later siblings keep their indices until it
        // is really removed.
        found = static_cast<std::size_t>(childIndex_) < children.size() ? children[static_cast<std::size_t>(childIndex_)].get()
                                                                         : nullptr;
        if (found && found->destroyPending()) found = nullptr;
    }
    return found;
}

// Refresh also runs when nothing was found, which puts the mirrored state back to its defaults.
// The signal comes last so that handles based on this one see the new object.
void NodeRef::Resolve() {
    if (!complete_) return;
    Bind(Lookup());
    Refresh();
    emit resolved();
}

void NodeRef::Bind(GameObject* object) {
    if (!object) {
        target_.reset();
        return;
    }
    // Bound afresh every time: the object may have moved under other parents or gained or lost
    // components since the last lookup.
    auto next = std::make_unique<Target>();
    next->object = object;
    // The pictures on view move to the new target, so they stay held until Refresh has gathered
    // their replacements.
    if (target_) next->shown = std::move(target_->shown);
    // The callback may outlive the handle, so it goes through a QPointer rather than a bare this.
    const auto refresh = [self = QPointer<NodeRef>(this)] {
        if (self) self->Refresh();
    };
    // Takes the wanted component type from the field it fills. The first match in component order
    // is kept; later ones of the same type are neither mirrored nor subscribed to.
    const auto hold = [&](auto& held, Component* c) {
        using T = std::remove_pointer_t<decltype(held.node)>;
        if (held.node) return;
        if (auto* node = dynamic_cast<T*>(c)) {
            held.node = node;
            held.token = node->changed().Subscribe(refresh);
        }
    };
    for (const auto& c : object->components()) {
        Component* comp = c.get();
        hold(next->layout, comp);
        hold(next->panel, comp);
        hold(next->text, comp);
        hold(next->image, comp);
        hold(next->button, comp);
        hold(next->toggle, comp);
        hold(next->input, comp);
        hold(next->dropdown, comp);
        hold(next->scroll, comp);
        hold(next->slider, comp);
    }
    next->alive = object->changed().Subscribe(refresh);
    // Whether the object is shown depends on its whole parent chain, so a change in any ancestor
    // has to refresh this handle too.
    for (GameObject* p = object->parent(); p; p = p->parent()) next->ancestors.push_back(p->changed().Subscribe(refresh));
    target_ = std::move(next);
}

// Starts from a default State, so nothing remains of a component that has gone: without a slider
// or dropdown, maxValue is 1.0 again. An object that no longer exists gives the same defaults,
// with found false.
void NodeRef::Refresh() {
    State next;
    std::vector<ui::Sprite> shown;
    if (target_ && target_->Alive()) {
        const Target& t = *target_;
        const GameObject& o = *t.object;
        ui::Layout* layout = t.layout.get();
        ui::Panel* panel = t.panel.get();
        ui::Text* text = t.text.get();
        ui::Image* image = t.image.get();
        ui::Button* button = t.button.get();
        ui::Toggle* toggle = t.toggle.get();
        ui::InputField* input = t.input.get();
        ui::Dropdown* dropdown = t.dropdown.get();
        ui::ScrollView* scroll = t.scroll.get();
        ui::Slider* slider = t.slider.get();
        next.found = true;
        next.name = QString::fromStdString(o.name());
        next.activeSelf = o.activeSelf();
        // An object waiting to be destroyed is reported as hidden at once, though it is still in
        // the tree.
        next.active = o.activeInHierarchy() && !o.destroyPending();
        next.childCount = static_cast<int>(o.children().size());
        // Records the component's kind and takes its style if none was found yet. The order of the
        // calls below is therefore also the order of precedence for style.
        const auto kind = [&](const ui::Node* n, const char* name) {
            if (!n) return;
            next.kinds.push_back(QLatin1String(name));
            if (next.style.isEmpty()) next.style = n->style();
        };
        kind(layout, "layout");
        kind(panel, "panel");
        kind(text, "text");
        kind(image, "image");
        kind(button, "button");
        kind(toggle, "toggle");
        kind(input, "input");
        kind(dropdown, "dropdown");
        kind(scroll, "scroll");
        kind(slider, "slider");

        if (layout) {
            next.anchorMin = ToPoint(layout->anchorMin());
            next.anchorMax = ToPoint(layout->anchorMax());
            next.offsetMin = ToPoint(layout->offsetMin());
            next.offsetMax = ToPoint(layout->offsetMax());
            next.rotation = layout->rotation();
            next.scale = layout->scale();
        }
        if (text) {
            next.text = text->text();
            next.textColor = text->color();
            next.fontSize = text->fontSize();
        }
        if (panel) next.color = panel->color();
        else if (image) next.color = image->color();
        else if (text) next.color = text->color();
        if (image) {
            next.fillAmount = image->fillAmount();
            next.preserveAspect = image->preserveAspect();
            // A sprite takes precedence over a source path. It is also added to shown, because its
            // URL is only useful while the picture is held.
            if (const auto& sprite = image->sprite()) {
                next.sprite = bridge_ ? bridge_->SpriteUrl(sprite) : QUrl();
                shown.push_back(sprite);
            } else {
                next.sprite = SourceUrl(image->source());
            }
        }
        // One flag stands for all controls on the object: an enabled toggle beside a disabled
        // button gives false. With no control at all it stays true.
        bool interactable = true;
        if (button) interactable = interactable && button->interactable();
        if (toggle) {
            interactable = interactable && toggle->interactable();
            next.isOn = toggle->isOn();
        }
        if (input) {
            interactable = interactable && input->interactable();
            // Runs after the Text block on purpose: with both components on one object, the
            // field's content replaces the label, while color and size still come from the Text.
            next.text = input->text();
            next.placeholder = input->placeholder();
            next.contentType = ContentTypeName(input->contentType());
            next.characterLimit = input->characterLimit();
        }
        if (dropdown) {
            interactable = interactable && dropdown->interactable();
            next.value = dropdown->value();
            next.minValue = 0;
            // The highest valid index: three options give 2. An empty list gives -1 before max
            // raises it to 0; the cast to int comes before the subtraction, which would wrap
            // around in an unsigned type.
            next.maxValue = std::max(0, static_cast<int>(dropdown->options().size()) - 1);
            for (const auto& option : dropdown->options()) {
                QVariantMap entry;
                entry.insert(QStringLiteral("text"), option.text);
                QUrl picture;
                if (option.image && bridge_) {
                    picture = bridge_->SpriteUrl(option.image);
                    shown.push_back(option.image);
                }
                entry.insert(QStringLiteral("image"), picture);
                next.options.push_back(entry);
            }
        }
        // Coming after the dropdown, a slider on the same object overrides its value and range.
        // setValue makes the same choice, so reading and writing agree.
        if (slider) {
            interactable = interactable && slider->interactable();
            next.value = slider->value();
            next.minValue = slider->minValue();
            next.maxValue = slider->maxValue();
        }
        if (scroll) {
            next.normalizedPosition = scroll->normalizedPosition();
            next.vertical = scroll->vertical();
        }
        next.interactable = interactable;
    }
    // The new pictures are held before the old ones are let go, so a view never asks for a
    // picture that has just been freed.
    std::vector<ui::Sprite> previous;
    if (target_) {
        previous.swap(target_->shown);
        target_->shown = std::move(shown);
    }
    // previous is let go only when this function returns, after the views have been told about the
    // new URLs.
    Apply(std::move(next));
}

// Every mirrored field with its change signal, in declaration order.
#define OMB_NODE_REF_FIELDS(X)                                                                            \
    X(found) X(name) X(active) X(activeSelf) X(childCount) X(kinds) X(style) X(text) X(color) X(textColor) \
    X(fontSize) X(sprite) X(fillAmount) X(preserveAspect) X(interactable) X(isOn) X(placeholder)           \
    X(contentType) X(characterLimit) X(options) X(value) X(minValue) X(maxValue) X(normalizedPosition)     \
    X(vertical) X(anchorMin) X(anchorMax) X(offsetMin) X(offsetMax) X(rotation) X(scale)

// Gives each field one bit, in list order, and sets it where old and new differ. With active (bit
// 2) and text (bit 7) changed the mask is 4 + 128 = 132, and just those two signals are emitted. A
// new field needs a State member and a matching Changed signal besides its place in the list.
void NodeRef::Apply(State next) {
    // Every field is updated before any signal goes out, so bindings never see half a change.
    enum : int {
#define OMB_ENUM(f) f##Bit,
        OMB_NODE_REF_FIELDS(OMB_ENUM)
#undef OMB_ENUM
            fieldCount
    };
    // One bit per field has to fit the 64-bit mask; the list now has 31.
    static_assert(fieldCount <= 64);
    std::uint64_t changed = 0;
#define OMB_DIFF(f) \
    if (!(next.f == state_.f)) changed |= std::uint64_t{1} << f##Bit;
    OMB_NODE_REF_FIELDS(OMB_DIFF)
#undef OMB_DIFF
    if (!changed) return;
    state_ = std::move(next);
    // A handler in QML may destroy this handle, so self is tested again before each signal. The
    // mask is a local variable, so a refresh started by a handler does not disturb this round.
    QPointer<NodeRef> self(this);
#define OMB_EMIT(f)                                                      \
    if (self && (changed & (std::uint64_t{1} << f##Bit))) emit f##Changed();
    OMB_NODE_REF_FIELDS(OMB_EMIT)
#undef OMB_EMIT
}

// Shared path for all input. An unbound handle drops it silently; a bound object without the
// wanted component gives a warning. The component is looked up again here instead of through Held,
// which lets types that are not mirrored, such as TouchSurface, receive input.
template <class T, class Fn>
void NodeRef::PostTo(const char* what, Fn fn) {
    if (!bridge_ || !target_ || !target_->Alive()) return;
    T* node = target_->object->GetComponent<T>();
    if (!node) {
        qmlWarning(this) << "OmbNode: '" << path_ << "' has no " << what;
        return;
    }
    // The input reaches this very node next frame, or nothing if the node is gone by then.
    auto alive = std::make_shared<Observers::Token>(node->changed().Subscribe([] {}));
    // The empty subscription serves only to tell whether the node still exists. Everything is
    // captured by value because the caller's arguments are gone by the time this runs.
    bridge_->Post([alive, node, fn] {
        if (!alive->Expired()) fn(*node);
    });
}

void NodeRef::click() {
    PostTo<ui::Button>("button", [](ui::Button& button) { button.Click(); });
}

void NodeRef::edit(const QString& text) {
    // Suppose the field holds "abcde" and refuses a sixth letter: its text is unchanged, so Apply
    // would see no difference and the view would keep the extra letter without the signal sent
    // here.
    PostTo<ui::InputField>("input field", [text, self = QPointer<NodeRef>(this)](ui::InputField& field) {
        field.PlayerEdit(text);
        // The field kept less than was typed (its limits) but its text may not have changed: the
        // view's binding reads it again, so the view shows what the field holds.
        if (field.text() != text && self) emit self->textChanged();
    });
}

void NodeRef::endEdit() {
    PostTo<ui::InputField>("input field", [](ui::InputField& field) { field.PlayerEndEdit(); });
}

void NodeRef::select(int index) {
    PostTo<ui::Dropdown>("dropdown", [index](ui::Dropdown& dropdown) { dropdown.PlayerSelect(index); });
}

void NodeRef::toggle() {
    PostTo<ui::Toggle>("toggle", [](ui::Toggle& toggle) { toggle.PlayerToggle(); });
}

// A dropdown gets the value only when the object has no slider. The cast cuts off the fraction, so
// 2.9 selects index 2.
void NodeRef::setValue(double value) {
    if (target_ && target_->Alive() && !target_->slider.get() && target_->dropdown.get()) {
        select(static_cast<int>(value));
        return;
    }
    PostTo<ui::Slider>("slider", [value](ui::Slider& slider) { slider.PlayerSetValue(value); });
}

void NodeRef::scrollTo(double normalized) {
    PostTo<ui::ScrollView>("scroll view", [normalized](ui::ScrollView& view) {
        // Whether the view is active is tested on delivery, not when the input was made. Positions
        // are limited to the range: 1.7 becomes 1.0.
        if (view.IsActiveAndEnabled()) view.SetNormalizedPosition(std::clamp(normalized, 0.0, 1.0));
    });
}

// Turns QML maps into typed fingers. A missing number reads as 0, and a missing or unknown phase
// counts as stationary.
void NodeRef::touches(const QVariantList& fingers) {
    std::vector<ui::TouchSurface::Finger> list;
    for (const QVariant& v : fingers) {
        const QVariantMap m = v.toMap();
        const QString phase = m.value(QStringLiteral("phase")).toString();
        ui::TouchSurface::Finger f;
        f.id = m.value(QStringLiteral("id")).toInt();
        f.x = m.value(QStringLiteral("x")).toDouble();
        f.y = m.value(QStringLiteral("y")).toDouble();
        f.dx = m.value(QStringLiteral("dx")).toDouble();
        f.dy = m.value(QStringLiteral("dy")).toDouble();
        f.phase = phase == QLatin1String("began")   ? ui::TouchSurface::Phase::Began
                  : phase == QLatin1String("moved") ? ui::TouchSurface::Phase::Moved
                  : phase == QLatin1String("ended") ? ui::TouchSurface::Phase::Ended
                                                    : ui::TouchSurface::Phase::Stationary;
        // One NaN or infinite coordinate drops that finger only. The list is posted even if it
        // ends up empty.
        if (std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.dx) && std::isfinite(f.dy)) list.push_back(f);
    }
    PostTo<ui::TouchSurface>("touch surface", [list](ui::TouchSurface& surface) { surface.PlayerTouches(list); });
}

}  // namespace omb
