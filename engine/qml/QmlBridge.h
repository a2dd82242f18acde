#pragma once
// QmlBridge: how QML views see one app. A thin interface layer, one per App (never global):
// - OmbNode items (NodeRef.h) find ui nodes by path across the open scenes, mirror their state
//   from the nodes' change notifications and forward the player's input back;
// - the open scenes that have a registered view, in load order, for the scene stack;
// - node pictures through an image provider keyed per bridge and per picture;
// - the scene → view registry (SceneViews.h).
// Player input from QML never runs game code at once: it is queued and delivered in the next
// frame's update phase, so the frame loop stays the only place game code runs. At the end of every
// frame the bridge brings the views up to date with the shape of the trees (scenes opened or
// closed, objects added, removed or renamed).

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/qml/SceneViews.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Observers.h"
#include "engine/ui/Node.h"

class QQmlEngine;
class QJSEngine;

namespace omb {

class App;
class NodeRef;
class Scene;
class SpriteTable;

// The open scenes that have a view, bottom first. Roles: sceneName, view.
class OpenScenesModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    struct Entry {
        const Scene* scene;
        std::uint64_t serial;  // distinguishes a scene reopened at the same address
        QString name;
        QUrl view;
        bool operator==(const Entry& o) const { return scene == o.scene && serial == o.serial; }
    };
    enum Role { SceneNameRole = Qt::UserRole + 1, ViewRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Moves to `next` with row removals and insertions only, so views that stay keep their items.
    void Update(const std::vector<Entry>& next);
    const std::vector<Entry>& entries() const { return entries_; }

signals:
    void countChanged();

private:
    std::vector<Entry> entries_;
};

class QmlBridge final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(OmbApp)
    QML_SINGLETON
    Q_PROPERTY(QAbstractItemModel* openScenes READ openScenes CONSTANT)

public:
    explicit QmlBridge(App& app, QObject* parent = nullptr);
    ~QmlBridge() override;
    QmlBridge(const QmlBridge&) = delete;
    QmlBridge& operator=(const QmlBridge&) = delete;

    App& app() const { return app_; }
    SceneViews& views() { return views_; }
    const SceneViews& views() const { return views_; }
    // A scene with its view: the builder goes to the app's scenes, the view to the registry.
    // Returns the view entry so offline stand-ins and scenarios can be added to it.
    SceneView& AddScene(std::string name, SceneManager::Builder builder, QUrl view);

    // Ties an engine's views to this app: its import path, the picture provider, and OmbNode /
    // OmbApp in that engine. One bridge per engine; the engine may outlive the bridge.
    void Install(QQmlEngine& engine);
    static QmlBridge* Of(const QQmlEngine* engine);
    // QML singleton factory for OmbApp: the bridge installed in that engine (kept by C++).
    static QmlBridge* create(QQmlEngine* qml, QJSEngine* js);

    OpenScenesModel* openScenes() { return &openScenes_; }

    // Brings the views up to date with the trees now (done at the end of every frame; tools call
    // it after changing scenes outside a frame).
    void Sync();
    // Queues player input for the next frame's update phase.
    void Post(std::function<void()> input);
    std::size_t PendingInput() const { return input_.size(); }

    // "image://…" address of a node picture; empty for none.
    QUrl SpriteUrl(const ui::Sprite& sprite);
    QString providerId() const { return providerId_; }

    // Required OmbNode items whose node is not in the open scenes (typos, renamed nodes). Items
    // marked optional, and items whose base is missing, are left out.
    struct Missing {
        QString path;
        QString scene;
        QUrl file;
    };
    std::vector<Missing> MissingNodes() const;
    std::size_t NodeRefCount() const { return refs_.size(); }

signals:
    // The trees changed shape: every OmbNode looks its node up again.
    void treeChanged();
    void frameEnded();

private:
    friend class NodeRef;
    void Attach(NodeRef* ref);
    void Detach(NodeRef* ref);
    void RunInput();
    void EndOfFrame();

    App& app_;
    SceneViews views_;
    OpenScenesModel openScenes_;
    std::shared_ptr<SpriteTable> sprites_;
    QString providerId_;
    std::vector<std::function<void()>> input_;
    std::vector<NodeRef*> refs_;
    std::vector<QPointer<QQmlEngine>> engines_;
    std::vector<std::pair<const Scene*, std::uint64_t>> serials_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t seenVersion_ = ~std::uint64_t{0};
    Observers::Token sceneLoaded_;
    std::unique_ptr<FrameLoop::Registration> inputPump_;
    std::unique_ptr<FrameLoop::Registration> endOfFrame_;
};

}  // namespace omb
