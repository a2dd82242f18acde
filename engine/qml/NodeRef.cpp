#include "engine/qml/NodeRef.h"

#include <QQmlEngine>
#include <QQmlInfo>
#include <algorithm>

#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace omb {

// What a handle is bound to. The tokens keep the subscriptions; `alive` also tells whether the
// object still exists, so nothing here is touched once it is gone.
struct NodeRef::Target {
    GameObject* object = nullptr;
    Observers::Token alive;
    std::vector<Observers::Token> watches;  // ancestors and node components
    ui::Layout* layout = nullptr;
    ui::Panel* panel = nullptr;
    ui::Text* text = nullptr;
    ui::Image* image = nullptr;
    ui::Button* button = nullptr;
    ui::Toggle* toggle = nullptr;
    ui::InputField* input = nullptr;
    ui::Dropdown* dropdown = nullptr;
    ui::ScrollView* scroll = nullptr;
    ui::Slider* slider = nullptr;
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
        case ui::InputField::ContentType::Standard: break;
    }
    return QStringLiteral("standard");
}

// Resource pictures may be given as ":/x.png", "qrc:/x.png" or any URL.
QUrl SourceUrl(const QString& source) {
    if (source.isEmpty()) return {};
    if (source.startsWith(QLatin1String(":/"))) return QUrl(QLatin1String("qrc") + source);
    return QUrl(source);
}

}  // namespace

NodeRef::NodeRef(QObject* parent) : QObject(parent) {}

NodeRef::~NodeRef() {
    target_.reset();
    if (bridge_) bridge_->Detach(this);
}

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
    if (b == base_ && baseSet_ == (b != nullptr)) return;
    if (b == this) {
        qmlWarning(this) << "OmbNode: a handle cannot be its own base";
        return;
    }
    disconnect(baseConnection_);
    disconnect(baseGone_);
    base_ = b;
    baseSet_ = b != nullptr;
    if (b) {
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

void NodeRef::setOptional(bool o) {
    if (o == optional_) return;
    optional_ = o;
    emit optionalChanged();
}

GameObject* NodeRef::object() const { return target_ && target_->Alive() ? target_->object : nullptr; }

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
        for (Scene* s : bridge_->app().scenes().Open()) {
            if (!only.empty() && s->name() != only) continue;
            found = fromRoot ? s->FindPath(path) : s->Find(path);
            if (found) break;
        }
    }
    if (found && childIndex_ >= 0) {
        const auto& children = found->children();
        found = static_cast<std::size_t>(childIndex_) < children.size() ? children[static_cast<std::size_t>(childIndex_)].get()
                                                                         : nullptr;
        if (found && found->destroyPending()) found = nullptr;
    }
    return found;
}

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
    if (!target_ || !target_->Alive() || target_->object != object) {
        target_ = std::make_unique<Target>();
        target_->object = object;
        auto& t = *target_;
        for (const auto& c : object->components()) {
            Component* comp = c.get();
            if (!t.layout) t.layout = dynamic_cast<ui::Layout*>(comp);
            if (!t.panel) t.panel = dynamic_cast<ui::Panel*>(comp);
            if (!t.text) t.text = dynamic_cast<ui::Text*>(comp);
            if (!t.image) t.image = dynamic_cast<ui::Image*>(comp);
            if (!t.button) t.button = dynamic_cast<ui::Button*>(comp);
            if (!t.toggle) t.toggle = dynamic_cast<ui::Toggle*>(comp);
            if (!t.input) t.input = dynamic_cast<ui::InputField*>(comp);
            if (!t.dropdown) t.dropdown = dynamic_cast<ui::Dropdown*>(comp);
            if (!t.scroll) t.scroll = dynamic_cast<ui::ScrollView*>(comp);
            if (!t.slider) t.slider = dynamic_cast<ui::Slider*>(comp);
        }
    }
    // Subscriptions are made afresh: the object may have moved under other parents.
    auto& t = *target_;
    const auto refresh = [self = QPointer<NodeRef>(this)] {
        if (self) self->Refresh();
    };
    t.alive = object->changed().Subscribe(refresh);
    t.watches.clear();
    for (GameObject* p = object->parent(); p; p = p->parent()) t.watches.push_back(p->changed().Subscribe(refresh));
    for (const auto& c : object->components())
        if (auto* node = dynamic_cast<ui::Node*>(c.get())) t.watches.push_back(node->changed().Subscribe(refresh));
}

void NodeRef::Refresh() {
    State next;
    std::vector<ui::Sprite> shown;
    if (target_ && target_->Alive()) {
        const Target& t = *target_;
        const GameObject& o = *t.object;
        next.found = true;
        next.name = QString::fromStdString(o.name());
        next.activeSelf = o.activeSelf();
        next.active = o.activeInHierarchy() && !o.destroyPending();
        next.childCount = static_cast<int>(o.children().size());
        const auto kind = [&](const ui::Node* n, const char* name) {
            if (!n) return;
            next.kinds.push_back(QLatin1String(name));
            if (next.style.isEmpty()) next.style = n->style();
        };
        kind(t.layout, "layout");
        kind(t.panel, "panel");
        kind(t.text, "text");
        kind(t.image, "image");
        kind(t.button, "button");
        kind(t.toggle, "toggle");
        kind(t.input, "input");
        kind(t.dropdown, "dropdown");
        kind(t.scroll, "scroll");
        kind(t.slider, "slider");

        if (t.layout) {
            next.anchorMin = ToPoint(t.layout->anchorMin());
            next.anchorMax = ToPoint(t.layout->anchorMax());
            next.offsetMin = ToPoint(t.layout->offsetMin());
            next.offsetMax = ToPoint(t.layout->offsetMax());
            next.rotation = t.layout->rotation();
            next.scale = t.layout->scale();
        }
        if (t.text) {
            next.text = t.text->text();
            next.textColor = t.text->color();
            next.fontSize = t.text->fontSize();
        }
        if (t.panel) next.color = t.panel->color();
        else if (t.image) next.color = t.image->color();
        else if (t.text) next.color = t.text->color();
        if (t.image) {
            next.fillAmount = t.image->fillAmount();
            next.preserveAspect = t.image->preserveAspect();
            if (const auto& sprite = t.image->sprite()) {
                next.sprite = bridge_ ? bridge_->SpriteUrl(sprite) : QUrl();
                shown.push_back(sprite);
            } else {
                next.sprite = SourceUrl(t.image->source());
            }
        }
        bool interactable = true;
        if (t.button) interactable = interactable && t.button->interactable();
        if (t.toggle) {
            interactable = interactable && t.toggle->interactable();
            next.isOn = t.toggle->isOn();
        }
        if (t.input) {
            interactable = interactable && t.input->interactable();
            next.text = t.input->text();
            next.placeholder = t.input->placeholder();
            next.contentType = ContentTypeName(t.input->contentType());
            next.characterLimit = t.input->characterLimit();
        }
        if (t.dropdown) {
            interactable = interactable && t.dropdown->interactable();
            next.value = t.dropdown->value();
            next.minValue = 0;
            next.maxValue = std::max(0, static_cast<int>(t.dropdown->options().size()) - 1);
            for (const auto& option : t.dropdown->options()) {
                QVariantMap entry;
                entry.insert(QStringLiteral("text"), option.text);
                QUrl image;
                if (option.image && bridge_) {
                    image = bridge_->SpriteUrl(option.image);
                    shown.push_back(option.image);
                }
                entry.insert(QStringLiteral("image"), image);
                next.options.push_back(entry);
            }
        }
        if (t.slider) {
            interactable = interactable && t.slider->interactable();
            next.value = t.slider->value();
            next.minValue = t.slider->minValue();
            next.maxValue = t.slider->maxValue();
        }
        if (t.scroll) {
            next.normalizedPosition = t.scroll->normalizedPosition();
            next.vertical = t.scroll->vertical();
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
    Apply(std::move(next));
}

// Every mirrored field with its change signal, in declaration order.
#define OMB_NODE_REF_FIELDS(X)                                                                            \
    X(found) X(name) X(active) X(activeSelf) X(childCount) X(kinds) X(style) X(text) X(color) X(textColor) \
    X(fontSize) X(sprite) X(fillAmount) X(preserveAspect) X(interactable) X(isOn) X(placeholder)           \
    X(contentType) X(characterLimit) X(options) X(value) X(minValue) X(maxValue) X(normalizedPosition)     \
    X(vertical) X(anchorMin) X(anchorMax) X(offsetMin) X(offsetMax) X(rotation) X(scale)

void NodeRef::Apply(State next) {
    // Every field is updated before any signal goes out, so bindings never see half a change.
    enum : int {
#define OMB_ENUM(f) f##Bit,
        OMB_NODE_REF_FIELDS(OMB_ENUM)
#undef OMB_ENUM
            fieldCount
    };
    static_assert(fieldCount <= 64);
    std::uint64_t changed = 0;
#define OMB_DIFF(f) \
    if (!(next.f == state_.f)) changed |= std::uint64_t{1} << f##Bit;
    OMB_NODE_REF_FIELDS(OMB_DIFF)
#undef OMB_DIFF
    if (!changed) return;
    state_ = std::move(next);
    QPointer<NodeRef> self(this);
#define OMB_EMIT(f)                                                      \
    if (self && (changed & (std::uint64_t{1} << f##Bit))) emit f##Changed();
    OMB_NODE_REF_FIELDS(OMB_EMIT)
#undef OMB_EMIT
}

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
    bridge_->Post([alive, node, fn] {
        if (!alive->Expired()) fn(*node);
    });
}

void NodeRef::click() {
    PostTo<ui::Button>("button", [](ui::Button& button) { button.Click(); });
}

void NodeRef::edit(const QString& text) {
    PostTo<ui::InputField>("input field", [text](ui::InputField& field) { field.PlayerEdit(text); });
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

void NodeRef::setValue(double value) {
    if (target_ && target_->Alive() && !target_->slider && target_->dropdown) {
        select(static_cast<int>(value));
        return;
    }
    PostTo<ui::Slider>("slider", [value](ui::Slider& slider) { slider.PlayerSetValue(value); });
}

void NodeRef::scrollTo(double normalized) {
    PostTo<ui::ScrollView>("scroll view", [normalized](ui::ScrollView& view) {
        if (view.IsActiveAndEnabled()) view.SetNormalizedPosition(std::clamp(normalized, 0.0, 1.0));
    });
}

}  // namespace omb
