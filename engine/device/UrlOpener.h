#pragma once
// Hands a web page, maps address, telephone number or chat link to the system.

#include <string_view>

namespace omb::device {

// Only schemes the system hands to a browser, dialler, mail, maps or chat app: addresses arrive
// with the remote configuration, and a file: or app-private scheme there must not open anything.
bool IsOpenableUrl(std::string_view url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address is refused or the system could not open it.
    virtual bool Open(std::string_view url) = 0;
};

}  // namespace omb::device
