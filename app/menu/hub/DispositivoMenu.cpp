#include "app/menu/hub/DispositivoMenu.h"

#include <QNetworkInformation>

#include "engine/log/Log.h"

namespace omb {

DispositivoMenuQt::DispositivoMenuQt(Log& log) {
    if (!QNetworkInformation::loadDefaultBackend()) log.Info("no network information backend");
}

bool DispositivoMenuQt::HayRed() const {
    const auto* info = QNetworkInformation::instance();
    // Without a backend the device cannot tell; the request itself will find out.
    if (!info) return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

}  // namespace omb
