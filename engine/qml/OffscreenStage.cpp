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
    // Views first: their handles unsubscribe from nodes that may still be alive.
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

QQuickItem* OffscreenStage::FindItem(const QString& objectName) const {
    if (!view_ || !view_->rootObject()) return nullptr;
    if (view_->rootObject()->objectName() == objectName) return view_->rootObject();
    return view_->rootObject()->findChild<QQuickItem*>(objectName);
}

}  // namespace omb
