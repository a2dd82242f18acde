#pragma once
// OmbNode: a QML handle on one ui node, by path.
//
//   OmbNode { id: user; path: "Canvas/Login/Usuario" }     // from a scene root
//   OmbNode { id: title; path: "Titulo" }                  // first object of that name
//   OmbNode { base: list; childIndex: index; path: "Nombre" }  // below another handle
//   TextField { text: user.text; onTextEdited: user.edit(text) }
//
// The node is looked up across the open scenes in load order (or in `scene` only) and again
// whenever the trees change shape. Its state is mirrored from the object and every node
// component on it (Layout, Panel, Text, Image, Button, Toggle, InputField, Dropdown, ScrollView,
// Slider), refreshed from their change notifications; QML only reads it. Input goes back through
// the invokables, which reach the node's player-input methods in the next frame. A handle whose
// node is missing reads as not found and inactive, and its input is dropped.

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

#include "engine/scene/Observers.h"
#include "engine/ui/Node.h"

namespace omb {

class GameObject;
class QmlBridge;

class NodeRef : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(OmbNode)

    // Which node.
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QString scene READ scene WRITE setScene NOTIFY sceneChanged)
    Q_PROPERTY(omb::NodeRef* base READ base WRITE setBase NOTIFY baseChanged)
    Q_PROPERTY(int childIndex READ childIndex WRITE setChildIndex NOTIFY childIndexChanged)
    Q_PROPERTY(bool optional READ optional WRITE setOptional NOTIFY optionalChanged)

    // Object state.
    Q_PROPERTY(bool found READ found NOTIFY foundChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)          // shown: active in the hierarchy
    Q_PROPERTY(bool activeSelf READ activeSelf NOTIFY activeSelfChanged)
    Q_PROPERTY(int childCount READ childCount NOTIFY childCountChanged)
    Q_PROPERTY(QStringList kinds READ kinds NOTIFY kindsChanged)
    Q_PROPERTY(QString style READ style NOTIFY styleChanged)

    // Node state (defaults when the object has no such component).
    Q_PROPERTY(QString text READ text NOTIFY textChanged)                // Text, or InputField
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)              // Panel, else Image, else Text
    Q_PROPERTY(QColor textColor READ textColor NOTIFY textColorChanged)  // Text
    Q_PROPERTY(double fontSize READ fontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QUrl sprite READ sprite NOTIFY spriteChanged)             // Image picture or resource
    Q_PROPERTY(double fillAmount READ fillAmount NOTIFY fillAmountChanged)
    Q_PROPERTY(bool preserveAspect READ preserveAspect NOTIFY preserveAspectChanged)
    Q_PROPERTY(bool interactable READ interactable NOTIFY interactableChanged)
    Q_PROPERTY(bool isOn READ isOn NOTIFY isOnChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY placeholderChanged)
    Q_PROPERTY(QString contentType READ contentType NOTIFY contentTypeChanged)  // standard, password, email, integer
    Q_PROPERTY(int characterLimit READ characterLimit NOTIFY characterLimitChanged)
    Q_PROPERTY(QVariantList options READ options NOTIFY optionsChanged)  // [{text, image}]
    Q_PROPERTY(double value READ value NOTIFY valueChanged)              // Dropdown index or Slider value
    Q_PROPERTY(double minValue READ minValue NOTIFY minValueChanged)
    Q_PROPERTY(double maxValue READ maxValue NOTIFY maxValueChanged)
    Q_PROPERTY(double normalizedPosition READ normalizedPosition NOTIFY normalizedPositionChanged)
    Q_PROPERTY(bool vertical READ vertical NOTIFY verticalChanged)
    Q_PROPERTY(QPointF anchorMin READ anchorMin NOTIFY anchorMinChanged)
    Q_PROPERTY(QPointF anchorMax READ anchorMax NOTIFY anchorMaxChanged)
    Q_PROPERTY(QPointF offsetMin READ offsetMin NOTIFY offsetMinChanged)
    Q_PROPERTY(QPointF offsetMax READ offsetMax NOTIFY offsetMaxChanged)
    Q_PROPERTY(double rotation READ rotation NOTIFY rotationChanged)
    Q_PROPERTY(double scale READ scale NOTIFY scaleChanged)

public:
    explicit NodeRef(QObject* parent = nullptr);
    ~NodeRef() override;

    const QString& path() const { return path_; }
    void setPath(const QString& p);
    const QString& scene() const { return scene_; }
    void setScene(const QString& s);
    NodeRef* base() const { return base_; }
    void setBase(NodeRef* b);
    int childIndex() const { return childIndex_; }
    void setChildIndex(int i);
    bool optional() const { return optional_; }
    void setOptional(bool o);

    // The mirrored state. Kept in one plain struct so a refresh can compare it field by field.
    struct State {
        bool found = false;
        QString name;
        bool active = false;
        bool activeSelf = false;
        int childCount = 0;
        QStringList kinds;
        QString style;
        QString text;
        QColor color = QColor(Qt::transparent);
        QColor textColor = QColor(Qt::black);
        double fontSize = 16.0;
        QUrl sprite;
        double fillAmount = 1.0;
        bool preserveAspect = true;
        bool interactable = true;
        bool isOn = false;
        QString placeholder;
        QString contentType = QStringLiteral("standard");
        int characterLimit = 0;
        QVariantList options;
        double value = 0.0;
        double minValue = 0.0;
        double maxValue = 1.0;
        double normalizedPosition = 1.0;
        bool vertical = true;
        QPointF anchorMin{0, 0};
        QPointF anchorMax{1, 1};
        QPointF offsetMin{0, 0};
        QPointF offsetMax{0, 0};
        double rotation = 0.0;
        double scale = 1.0;
    };
    const State& state() const { return state_; }

    bool found() const { return state_.found; }
    const QString& name() const { return state_.name; }
    bool active() const { return state_.active; }
    bool activeSelf() const { return state_.activeSelf; }
    int childCount() const { return state_.childCount; }
    const QStringList& kinds() const { return state_.kinds; }
    const QString& style() const { return state_.style; }
    const QString& text() const { return state_.text; }
    QColor color() const { return state_.color; }
    QColor textColor() const { return state_.textColor; }
    double fontSize() const { return state_.fontSize; }
    const QUrl& sprite() const { return state_.sprite; }
    double fillAmount() const { return state_.fillAmount; }
    bool preserveAspect() const { return state_.preserveAspect; }
    bool interactable() const { return state_.interactable; }
    bool isOn() const { return state_.isOn; }
    const QString& placeholder() const { return state_.placeholder; }
    const QString& contentType() const { return state_.contentType; }
    int characterLimit() const { return state_.characterLimit; }
    const QVariantList& options() const { return state_.options; }
    double value() const { return state_.value; }
    double minValue() const { return state_.minValue; }
    double maxValue() const { return state_.maxValue; }
    double normalizedPosition() const { return state_.normalizedPosition; }
    bool vertical() const { return state_.vertical; }
    QPointF anchorMin() const { return state_.anchorMin; }
    QPointF anchorMax() const { return state_.anchorMax; }
    QPointF offsetMin() const { return state_.offsetMin; }
    QPointF offsetMax() const { return state_.offsetMax; }
    double rotation() const { return state_.rotation; }
    double scale() const { return state_.scale; }

    // Player input, delivered in the next frame to the node shown now (dropped if it is gone).
    Q_INVOKABLE void click();                       // Button::Click
    Q_INVOKABLE void edit(const QString& text);     // InputField::PlayerEdit
    Q_INVOKABLE void endEdit();                     // InputField::PlayerEndEdit
    Q_INVOKABLE void select(int index);             // Dropdown::PlayerSelect
    Q_INVOKABLE void toggle();                      // Toggle::PlayerToggle
    Q_INVOKABLE void setValue(double value);        // Slider::PlayerSetValue, or Dropdown::PlayerSelect
    Q_INVOKABLE void scrollTo(double normalized);   // ScrollView position (while shown)
    // TouchSurface::PlayerTouches: [{id, x, y, dx, dy, phase}], phase "began", "moved", "stationary" or "ended".
    Q_INVOKABLE void touches(const QVariantList& fingers);

    // The object found, or nullptr (never a dangling one).
    GameObject* object() const;
    bool complete() const { return complete_; }
    QmlBridge* bridge() const { return bridge_; }
    // Looks the node up again (the bridge calls it when the trees change shape).
    void Resolve();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void pathChanged();
    void sceneChanged();
    void baseChanged();
    void childIndexChanged();
    void optionalChanged();
    void foundChanged();
    void nameChanged();
    void activeChanged();
    void activeSelfChanged();
    void childCountChanged();
    void kindsChanged();
    void styleChanged();
    void textChanged();
    void colorChanged();
    void textColorChanged();
    void fontSizeChanged();
    void spriteChanged();
    void fillAmountChanged();
    void preserveAspectChanged();
    void interactableChanged();
    void isOnChanged();
    void placeholderChanged();
    void contentTypeChanged();
    void characterLimitChanged();
    void optionsChanged();
    void valueChanged();
    void minValueChanged();
    void maxValueChanged();
    void normalizedPositionChanged();
    void verticalChanged();
    void anchorMinChanged();
    void anchorMaxChanged();
    void offsetMinChanged();
    void offsetMaxChanged();
    void rotationChanged();
    void scaleChanged();
    // After every lookup, changed or not: handles based on this one look theirs up.
    void resolved();

private:
    friend class QmlBridge;
    struct Target;
    GameObject* Lookup() const;
    void Bind(GameObject* object);
    void Refresh();
    void Apply(State next);
    template <class T, class Fn>
    void PostTo(const char* what, Fn fn);
    void ConfigChanged();

    QPointer<QmlBridge> bridge_;
    QPointer<NodeRef> base_;
    QMetaObject::Connection baseConnection_;
    QMetaObject::Connection baseGone_;
    bool baseSet_ = false;  // a base was given: without it the handle finds nothing
    QString path_;
    QString scene_;
    int childIndex_ = -1;
    bool optional_ = false;
    bool complete_ = false;

    std::unique_ptr<Target> target_;
    State state_;
};

}  // namespace omb
