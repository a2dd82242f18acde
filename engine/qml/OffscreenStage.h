#pragma once
// Draws an app's open scenes offscreen as a phone would show them, for screenshots and view tests:
// one QML engine and window holding the scene stack, stepped together with the app's frame loop.
// The app must run on a ManualClock. Call QQuickWindow::setGraphicsApi(Software) before the first
// window when there is no GPU (QT_QPA_PLATFORM=offscreen).

#include <QImage>
#include <QQmlEngine>
#include <QSize>
#include <QStringList>
#include <memory>

class QQuickView;
class QQuickItem;

namespace omb {

class QmlBridge;

class OffscreenStage {
public:
    OffscreenStage(QmlBridge& bridge, QSize size);
    ~OffscreenStage();
    OffscreenStage(const OffscreenStage&) = delete;
    OffscreenStage& operator=(const OffscreenStage&) = delete;

    // Creates the window with the views of the open scenes. False when the stack cannot load
    // (the reasons are in warnings()).
    bool Start();
    // Runs app frames on the manual clock; Qt delivers events and updates bindings after each.
    void RunFrames(int frames, double dt = 1.0 / 60.0);
    void ProcessEvents();
    QImage Grab();

    QQmlEngine& engine() { return engine_; }
    QQuickView& view() { return *view_; }
    // The first item of that object name in the visual tree (below `under`, else anywhere).
    QQuickItem* FindItem(const QString& objectName, QQuickItem* under = nullptr) const;
    // QML warnings and errors reported by this engine, in order.
    const QStringList& warnings() const { return warnings_; }

private:
    QmlBridge& bridge_;
    QSize size_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickView> view_;
    QStringList warnings_;
};

}  // namespace omb
