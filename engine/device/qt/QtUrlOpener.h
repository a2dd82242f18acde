#pragma once
// Opens addresses with the system's handler (browser, dialler, maps, chat app).

#include "engine/device/UrlOpener.h"

namespace omb::device {

class QtUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view url) override;
};

}  // namespace omb::device
