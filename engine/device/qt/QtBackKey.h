#pragma once
// The back key from the app's key events: Qt::Key_Back (a phone's back button) and Qt::Key_Escape
// (a desktop's stand-in), watched by an event filter on the application, so every window of the
// app feeds it. Held from the press to the release; auto-repeated presses change nothing.

#include <QObject>

#include "engine/device/BackKey.h"

namespace omb::device {

class QtBackKey final : public QObject, public BackKey {
public:
    // Installs itself on `watched` (the application object, or a window).
    explicit QtBackKey(QObject* watched = nullptr);
    ~QtBackKey() override;
    bool Held() const override { return held_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* watched_;
    bool held_ = false;
};

}  // namespace omb::device
