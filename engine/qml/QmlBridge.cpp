/*
 * Connects QML engines to one app. Install gives an engine an import path, a picture provider and
 * a property leading back to the bridge; until then Of and the OmbApp factory return null for that
 * engine. Input from the views waits in a queue that the loop's update phase empties. The end of a
 * frame runs Sync, which does nothing unless the tree version changed, and otherwise updates the
 * model of open scenes first and the node handles after it.
 */
#include "engine/qml/QmlBridge.h"

#include <QJSEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>
#include <random>

#include "engine/qml/NodeRef.h"
#include "engine/qml/SpriteProvider.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

// The module's types register when this file is linked (the module has no plugin to load).
extern void qml_register_types_Ombravela_Engine();

namespace omb {

namespace {
constexpr const char* kBridgeProperty = "_ombBridge";

QString RandomProviderId() {
    // Unique per bridge even when a later bridge gets the same address: Qt's picture cache is
    // shared by the whole process and keyed by address.
    std::random_device device;
    // Each draw gives 32 bits, so two fill the high and low halves. The first is widened before
    // the shift, because shifting a 32-bit value by 32 is undefined.
    const std::uint64_t id = (std::uint64_t{device()} << 32) ^ device();
    return QStringLiteral("omb") + QString::number(id, 16);
}
}  // namespace

// ---- OpenScenesModel --------------------------------------------------------------------------

int OpenScenesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant OpenScenesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Entry& e = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case SceneNameRole: return e.name;
        case ViewRole: return e.view;
        default: return {};
    }
}

QHash<int, QByteArray> OpenScenesModel::roleNames() const {
    return {{SceneNameRole, "sceneName"}, {ViewRole, "view"}};
}

// Going from A, B, C to A, C, D removes row 1 and then inserts D at row 2, so A and C keep their
// items. Removal runs from the back so that erasing a row does not shift the ones still to be
// checked.
void OpenScenesModel::Update(const std::vector<Entry>& next) {
    const auto before = entries_.size();
    for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i) {
        if (std::find(next.begin(), next.end(), entries_[static_cast<std::size_t>(i)]) != next.end()) continue;
        beginRemoveRows({}, i, i);
        entries_.erase(entries_.begin() + i);
        endRemoveRows();
    }
    // Scenes never change order, so what is left is a subsequence of `next`.
    for (std::size_t i = 0; i < next.size(); ++i) {
        if (i < entries_.size() && entries_[i] == next[i]) continue;
        beginInsertRows({}, static_cast<int>(i), static_cast<int>(i));
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), next[i]);
        endInsertRows();
    }
    // Swapping one scene for another leaves the count as it was, so only the row signals go out.
    if (entries_.size() != before) emit countChanged();
}

// ---- QmlBridge --------------------------------------------------------------------------------

QmlBridge::QmlBridge(App& app, QObject* parent)
    : QObject(parent), app_(app), sprites_(std::make_shared<SpriteTable>()), providerId_(RandomProviderId()) {
    // Refers to the registration function without calling it. The volatile store keeps the
    // compiler from dropping the reference, so the linker has to bring in the object file that
    // defines it.
    volatile auto linkTypes = &qml_register_types_Ombravela_Engine;
    (void)linkTypes;
    sceneLoaded_ = app_.scenes().OnSceneLoaded([this](Scene& scene) {
        // A new scene may get the address of one closed since the last Sync. Replacing its serial
        // makes the two entries unequal, so the model drops the old row and inserts a new one.
        std::erase_if(serials_, [&](const auto& e) { return e.first == &scene; });
        serials_.emplace_back(&scene, nextSerial_++);
    });
    inputPump_ = app_.loop().OnUpdate([this] { RunInput(); });
    // Registered after the scene manager's, so it runs after the frame's scene changes applied.
    endOfFrame_ = app_.loop().OnEndOfFrame([this] { EndOfFrame(); });
}

QmlBridge::~QmlBridge() {
    for (const auto& engine : engines_) {
        if (!engine) continue;
        engine->setProperty(kBridgeProperty, QVariant());
        engine->removeImageProvider(providerId_);
    }
    for (NodeRef* ref : refs_) ref->bridge_ = nullptr;
}

SceneView& QmlBridge::AddScene(std::string name, SceneManager::Builder builder, QUrl view) {
    app_.scenes().Register(name, std::move(builder));
    return views_.Add(std::move(name), std::move(view));
}

void QmlBridge::Install(QQmlEngine& engine) {
    if (Of(&engine) == this) return;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The engine takes ownership of the provider. The table is shared, so it lives as long as
    // either side holds it.
    engine.addImageProvider(providerId_, new SpriteProvider(sprites_));
    engine.setProperty(kBridgeProperty, QVariant::fromValue<QObject*>(this));
    engines_.emplace_back(&engine);
    std::erase_if(engines_, [](const auto& e) { return e.isNull(); });
}

QmlBridge* QmlBridge::Of(const QQmlEngine* engine) {
    if (!engine) return nullptr;
    return qobject_cast<QmlBridge*>(engine->property(kBridgeProperty).value<QObject*>());
}

QmlBridge* QmlBridge::create(QQmlEngine* qml, QJSEngine*) {
    QmlBridge* bridge = Of(qml);
    // Without this the engine would treat the bridge as its own and delete it on shutdown.
    if (bridge) QJSEngine::setObjectOwnership(bridge, QJSEngine::CppOwnership);
    return bridge;
}

void QmlBridge::Attach(NodeRef* ref) {
    if (std::find(refs_.begin(), refs_.end(), ref) == refs_.end()) refs_.push_back(ref);
}

void QmlBridge::Detach(NodeRef* ref) { std::erase(refs_, ref); }

void QmlBridge::Post(std::function<void()> input) { input_.push_back(std::move(input)); }

void QmlBridge::RunInput() {
    // Input posted by a running function lands in the emptied queue and waits for the next frame,
    // so the loop does not walk a vector that is growing.
    auto batch = std::move(input_);
    input_.clear();
    for (auto& fn : batch) fn();
}

void QmlBridge::EndOfFrame() {
    Sync();
    emit frameEnded();
}

void QmlBridge::Sync() {
    const std::uint64_t version = app_.scenes().treeVersion();
    if (version == seenVersion_) return;
    seenVersion_ = version;

    const auto open = app_.scenes().Open();
    std::erase_if(serials_, [&](const auto& e) { return std::find(open.begin(), open.end(), e.first) == open.end(); });
    std::vector<OpenScenesModel::Entry> next;
    for (Scene* scene : open) {
        auto it = std::find_if(serials_.begin(), serials_.end(), [&](const auto& e) { return e.first == scene; });
        // Scenes opened before the bridge subscribed have no serial yet and get one here.
        if (it == serials_.end()) it = serials_.emplace(serials_.end(), scene, nextSerial_++);
        const QUrl view = views_.ViewOf(scene->name());
        if (!view.isEmpty()) next.push_back({scene, it->second, QString::fromStdString(scene->name()), view});
    }
    // Changing rows can create or destroy handles, so this comes before the handles are collected.
    openScenes_.Update(next);

    // Handles with a base follow their base, so only the others are looked up here. Looking up
    // may create or destroy handles (a repeater reacting to a child count), hence the copy.
    std::vector<QPointer<NodeRef>> roots;
    for (NodeRef* ref : refs_)
        if (!ref->baseSet_) roots.emplace_back(ref);
    for (const auto& ref : roots)
        if (ref) ref->Resolve();
    emit treeChanged();
}

QUrl QmlBridge::SpriteUrl(const ui::Sprite& sprite) {
    if (!sprite) return {};
    return QUrl(QStringLiteral("image://%1/%2").arg(providerId_).arg(sprites_->KeyOf(sprite)));
}

std::vector<QmlBridge::Missing> QmlBridge::MissingNodes() const {
    std::vector<Missing> out;
    for (const NodeRef* ref : refs_) {
        if (ref->found() || ref->optional() || !ref->complete()) continue;
        if (ref->baseSet_ && !(ref->base() && ref->base()->found())) continue;  // the base is reported
        const QQmlContext* context = qmlContext(ref);
        out.push_back({ref->path(), ref->scene(), context ? context->baseUrl() : QUrl()});
    }
    return out;
}

}  // namespace omb
