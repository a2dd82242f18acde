#pragma once
// Screen-tree nodes: plain components with observable state. Controllers set them exactly as a
// screen's behaviour says ("hide the sign-in form, show the profile"); tests assert on them; the
// QML bridge draws them and forwards the player's input back. No node knows about QML.

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Observers.h"

namespace omb::ui {

// A picture shown by image nodes and dropdown options. Shared and immutable once made.
using Sprite = std::shared_ptr<const QImage>;
inline Sprite MakeSprite(QImage image) {
    if (image.isNull()) return nullptr;
    return std::make_shared<const QImage>(std::move(image));
}

// Listeners of a player action (click, value change). Adding during a call takes effect next call.
template <class... Args>
class Event {
public:
    void AddListener(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(Args... args) const {
        const auto copy = listeners_;
        for (const auto& fn : copy) fn(args...);
    }
    std::size_t Count() const { return listeners_.size(); }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

class Node : public Component {
public:
    // Fired whenever any drawn state of this node changes.
    Observers& changed() { return changed_; }
    // Free-form look hint for the view ("card", "primary", "title" ...); logic never reads it.
    const QString& style() const { return style_; }
    void SetStyle(QString s) { Set(style_, std::move(s)); }

protected:
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        changed_.Notify();
    }
    void Changed() { changed_.Notify(); }

private:
    Observers changed_;
    QString style_;
};

#define OMB_NODE_PROP(Type, name, Setter, init) \
public:                                         \
    const Type& name() const {                  \
        return name##_;                         \
    }                                           \
    void Setter(Type v) {                       \
        Set(name##_, std::move(v));             \
    }                                           \
                                                \
private:                                        \
    Type name##_ = init;

struct Vec2 {
    double x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

// Placement inside the parent: anchors are fractions of the parent's rectangle, offsets are
// pixels added to the anchored corners (as a game engine's rect transform).
class Layout : public Node {
    OMB_NODE_PROP(Vec2, anchorMin, SetAnchorMin, (Vec2{0, 0}))
    OMB_NODE_PROP(Vec2, anchorMax, SetAnchorMax, (Vec2{1, 1}))
    OMB_NODE_PROP(Vec2, offsetMin, SetOffsetMin, (Vec2{0, 0}))
    OMB_NODE_PROP(Vec2, offsetMax, SetOffsetMax, (Vec2{0, 0}))
    OMB_NODE_PROP(double, rotation, SetRotation, 0.0)
    OMB_NODE_PROP(double, scale, SetScale, 1.0)
public:
    void SetAnchors(Vec2 min, Vec2 max) {
        SetAnchorMin(min);
        SetAnchorMax(max);
    }
};

class Panel : public Node {
    OMB_NODE_PROP(QColor, color, SetColor, QColor(Qt::transparent))
};

class Text : public Node {
    OMB_NODE_PROP(QString, text, SetText, QString())
    OMB_NODE_PROP(QColor, color, SetColor, QColor(Qt::black))
    OMB_NODE_PROP(double, fontSize, SetFontSize, 16.0)
};

class Image : public Node {
    OMB_NODE_PROP(Sprite, sprite, SetSprite, nullptr)
    OMB_NODE_PROP(QColor, color, SetColor, QColor(Qt::white))
    OMB_NODE_PROP(double, fillAmount, SetFillAmount, 1.0)
    OMB_NODE_PROP(bool, preserveAspect, SetPreserveAspect, true)
    OMB_NODE_PROP(QString, source, SetSource, QString())  // a resource picture when there is no sprite
};

class Button : public Node {
    OMB_NODE_PROP(bool, interactable, SetInteractable, true)
public:
    Event<> onClick;
    // The player's press: ignored when not interactable or not shown.
    bool Click() {
        if (!interactable_ || !IsActiveAndEnabled()) return false;
        onClick.Invoke();
        return true;
    }
};

class Toggle : public Node {
    OMB_NODE_PROP(bool, interactable, SetInteractable, true)
public:
    bool isOn() const { return isOn_; }
    // Set by code or by the player; listeners hear every change.
    void SetIsOn(bool on) {
        if (on == isOn_) return;
        isOn_ = on;
        Changed();
        onValueChanged.Invoke(on);
    }
    void SetIsOnWithoutNotify(bool on) { Set(isOn_, on); }
    bool PlayerToggle() {
        if (!interactable_ || !IsActiveAndEnabled()) return false;
        SetIsOn(!isOn_);
        return true;
    }
    Event<bool> onValueChanged;

private:
    bool isOn_ = false;
};

// Cuts `text` to at most `maxChars` Unicode characters (code points) and `maxBytes` bytes of
// UTF-8 (0: no limit), at a boundary between user-perceived characters: never inside a surrogate
// pair, a multi-byte sequence or a letter with its combining marks.
QString CutToLimits(const QString& text, int maxChars, int maxBytes);
// Unicode characters (code points) of a text.
int CharacterCount(QStringView text);

class InputField : public Node {
public:
    enum class ContentType { Standard, Password, Email, Integer };
    OMB_NODE_PROP(QString, placeholder, SetPlaceholder, QString())
    OMB_NODE_PROP(bool, interactable, SetInteractable, true)
    OMB_NODE_PROP(ContentType, contentType, SetContentType, ContentType::Standard)
    // Unicode characters the text may hold; 0: none.
    OMB_NODE_PROP(int, characterLimit, SetCharacterLimit, 0)
    // UTF-8 bytes the text may hold (what the receiving form field accepts); 0: none.
    OMB_NODE_PROP(int, byteLimit, SetByteLimit, 0)
public:
    const QString& text() const { return text_; }
    // Whatever sets the text (the player or code) gets it cut to the limits.
    void SetText(QString t) {
        if (characterLimit_ > 0 || byteLimit_ > 0) t = CutToLimits(t, characterLimit_, byteLimit_);
        if (t == text_) return;
        text_ = std::move(t);
        Changed();
        onValueChanged.Invoke(text_);
    }
    // The player typed: only while interactable.
    bool PlayerEdit(const QString& t) {
        if (!interactable_ || !IsActiveAndEnabled()) return false;
        SetText(t);
        return true;
    }
    void PlayerEndEdit() { onEndEdit.Invoke(text_); }
    Event<const QString&> onValueChanged;
    Event<const QString&> onEndEdit;

private:
    QString text_;
};

class Dropdown : public Node {
public:
    struct Option {
        QString text;
        Sprite image;
        bool operator==(const Option&) const = default;
    };
    OMB_NODE_PROP(bool, interactable, SetInteractable, true)
public:
    const std::vector<Option>& options() const { return options_; }
    void ClearOptions() {
        options_.clear();
        value_ = 0;
        Changed();
    }
    void AddOptions(const std::vector<Option>& more) {
        options_.insert(options_.end(), more.begin(), more.end());
        Changed();
    }
    int value() const { return value_; }
    // Selects an option; listeners hear it when the selection changed.
    void SetValue(int index) {
        if (index < 0 || index >= static_cast<int>(options_.size()) || index == value_) return;
        value_ = index;
        Changed();
        onValueChanged.Invoke(index);
    }
    void SetValueWithoutNotify(int index) {
        if (index >= 0 && index < static_cast<int>(options_.size())) Set(value_, index);
    }
    bool PlayerSelect(int index) {
        if (!interactable_ || !IsActiveAndEnabled()) return false;
        SetValue(index);
        return true;
    }
    const Option* Selected() const {
        return value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[static_cast<std::size_t>(value_)]
                                                                         : nullptr;
    }
    Event<int> onValueChanged;

private:
    std::vector<Option> options_;
    int value_ = 0;
};

// A scrolled area; its children are the content. Position 1 is the top (or the left end).
class ScrollView : public Node {
    OMB_NODE_PROP(bool, vertical, SetVertical, true)
    OMB_NODE_PROP(double, normalizedPosition, SetNormalizedPosition, 1.0)
};

class Slider : public Node {
    OMB_NODE_PROP(double, minValue, SetMinValue, 0.0)
    OMB_NODE_PROP(double, maxValue, SetMaxValue, 1.0)
    OMB_NODE_PROP(bool, interactable, SetInteractable, true)
public:
    double value() const { return value_; }
    void SetValue(double v) {
        v = std::clamp(v, minValue_, maxValue_);
        if (v == value_) return;
        value_ = v;
        Changed();
        onValueChanged.Invoke(v);
    }
    // The player dragged the handle: only while interactable and shown.
    bool PlayerSetValue(double v) {
        if (!interactable_ || !IsActiveAndEnabled()) return false;
        SetValue(v);
        return true;
    }
    Event<double> onValueChanged;

private:
    double value_ = 0.0;
};

// A surface the player touches with one or more fingers (a map, a picture to zoom). The view
// reports each finger as it moves; the controller takes one frame's fingers at a time, with the
// movements reported during that frame added up. Pixels of the surface, y growing upwards.
class TouchSurface : public Node {
public:
    enum class Phase { Began, Moved, Stationary, Ended };
    struct Finger {
        int id = 0;
        double x = 0.0, y = 0.0;    // where it is now
        double dx = 0.0, dy = 0.0;  // how far it moved since the last frame taken
        Phase phase = Phase::Stationary;
    };
    // The player's fingers on the surface now; ignored unless the surface is shown.
    void PlayerTouches(const std::vector<Finger>& fingers) {
        if (!IsActiveAndEnabled()) return;
        std::vector<Finger> next;
        for (Finger f : fingers) {
            for (const Finger& before : pending_)
                if (before.id == f.id) {
                    f.dx += before.dx;
                    f.dy += before.dy;
                    // Within one frame a finger that moved at all has moved.
                    if (f.phase != Phase::Ended && (f.dx != 0.0 || f.dy != 0.0)) f.phase = Phase::Moved;
                }
            next.push_back(f);
        }
        pending_ = std::move(next);
    }
    // This frame's fingers; fingers still down stay, standing still, for the next frame.
    std::vector<Finger> TakeTouches() {
        std::vector<Finger> frame = std::move(pending_);
        pending_.clear();
        for (const Finger& f : frame)
            if (f.phase != Phase::Ended) pending_.push_back({f.id, f.x, f.y, 0.0, 0.0, Phase::Stationary});
        return frame;
    }

private:
    std::vector<Finger> pending_;
};

}  // namespace omb::ui
