#pragma once
// The device language from the system locale.

#include "engine/device/SystemLanguage.h"

#include <QLocale>

namespace omb::device {

class QtSystemLanguage final : public SystemLanguage {
public:
    std::string EnglishName() const override;
};

// "Spanish" for QLocale::Spanish; "Unknown" for the C locale or no language.
std::string EnglishLanguageName(QLocale::Language language);

}  // namespace omb::device
