#include "engine/qml/OffscreenStage.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickView>

#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"

namespace omb {

OffscreenStage::OffscreenStage(QmlBridge& bridge, QSize size) : bridge_(bridge), size_(size) {
    engine_.setOutputWarningsToStandardError(false);
    QObject::connect(&engine_, &QQmlEngine::warnings, &engine_, [this](const QList<QQmlError>& list) {
        for (const auto& e : list) warnings_.push_back(e.toString());
    });
    bridge_.Install(engine_);
}

OffscreenStage::~OffscreenStage() {
    if (!view_) return;
    // Views go first (their handles unsubscribe from nodes that may still be alive). The software
    // renderer frees the textures of pictures only in a frame drawn after their items are gone,
    // so one more frame is drawn before the window closes.
    view_->setSource(QUrl());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    view_->grabWindow();
    view_.reset();
}

bool OffscreenStage::Start() {
    bridge_.Sync();
    view_ = std::make_unique<QQuickView>(&engine_, nullptr);
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->resize(size_);
    view_->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Ombravela/Engine/OmbSceneStack.qml")));
    if (view_->status() != QQuickView::Ready) {
        for (const auto& e : view_->errors()) warnings_.push_back(e.toString());
        return false;
    }
    view_->show();
    ProcessEvents();
    return true;
}

void OffscreenStage::RunFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        bridge_.app().loop().RunFrames(1, dt);
        ProcessEvents();
    }
}

void OffscreenStage::ProcessEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QImage OffscreenStage::Grab() {
    if (!view_) return {};
    ProcessEvents();
    return view_->grabWindow();
}

namespace {
// Depth first over the visual tree (views loaded by the stack are not QObject children of it).
QQuickItem* FindIn(QQuickItem* item, const QString& objectName) {
    if (item->objectName() == objectName) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = FindIn(child, objectName)) return found;
    return nullptr;
}
}  // namespace

QQuickItem* OffscreenStage::FindItem(const QString& objectName, QQuickItem* under) const {
    if (!under) under = view_ ? view_->rootObject() : nullptr;
    return under ? FindIn(under, objectName) : nullptr;
}

}  // namespace omb
