/*
 * Hands an address to the system only after IsOpenableUrl() accepts it and QUrl parses it in
 * strict mode.
 */
#include "engine/device/qt/QtUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace omb::device {

bool QtUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) return false;
    const QUrl address(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    return address.isValid() && QDesktopServices::openUrl(address);
}

}  // namespace omb::device
