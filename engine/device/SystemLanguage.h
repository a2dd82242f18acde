#pragma once
// The device's language as an English language name ("Spanish", "Basque", "English"), the
// identifier the game uses for languages; "Unknown" when the system does not say.

#include <string>

namespace omb::device {

class SystemLanguage {
public:
    virtual ~SystemLanguage() = default;
    virtual std::string EnglishName() const = 0;
};

}  // namespace omb::device
