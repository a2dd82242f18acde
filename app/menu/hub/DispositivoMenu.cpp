#include "app/menu/hub/DispositivoMenu.h"

#include <QDesktopServices>
#include <QNetworkInformation>
#include <QUrl>

#include "engine/log/Log.h"

namespace omb {

DispositivoMenuQt::DispositivoMenuQt(Log& log) : log_(log) {
    if (!QNetworkInformation::loadDefaultBackend()) log_.Info("no network information backend");
}

bool DispositivoMenuQt::AbrirUrl(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty()) {
        log_.Warning("address not opened: " + url.toStdString());
        return false;
    }
    return QDesktopServices::openUrl(parsed);
}

bool DispositivoMenuQt::HayRed() const {
    const auto* info = QNetworkInformation::instance();
    // Without a backend the device cannot tell; the request itself will find out.
    if (!info) return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

}  // namespace omb
