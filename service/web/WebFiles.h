#pragma once
// The organiser's page (HTML, CSS, JavaScript), built into the service from service/web.

#include <span>
#include <string_view>

namespace omb::service {

struct WebFile {
    std::string_view name;  // below the page's prefix, e.g. "organiser.js"
    std::string_view bytes;
};

std::span<const WebFile> WebFiles();

}  // namespace omb::service
