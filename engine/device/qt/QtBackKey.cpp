/*
 * Follows the back key by filtering the events of one watched object: the filter goes in at
 * construction, updates the held flag on each press or release, and comes out at destruction.
 */
#include "engine/device/qt/QtBackKey.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace omb::device {

QtBackKey::QtBackKey(QObject* watched) : watched_(watched ? watched : QCoreApplication::instance()) {
    if (watched_) watched_->installEventFilter(this);
}

QtBackKey::~QtBackKey() {
    if (watched_) watched_->removeEventFilter(this);
}

bool QtBackKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Back || key->key() == Qt::Key_Escape) {
            // A key held down can repeat as release and press pairs, which would make the flag
            // flicker.
            if (!key->isAutoRepeat()) held_ = event->type() == QEvent::KeyPress;
        }
    }
    return QObject::eventFilter(watched, event);  // the key still reaches the window
}

}  // namespace omb::device
