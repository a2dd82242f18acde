#include "engine/device/qt/QtSystemLanguage.h"

namespace omb::device {

std::string EnglishLanguageName(QLocale::Language language) {
    if (language == QLocale::AnyLanguage || language == QLocale::C) return "Unknown";
    // Qt names languages in English already ("Spanish", "Basque", "French").
    return QLocale::languageToString(language).toStdString();
}

std::string QtSystemLanguage::EnglishName() const { return EnglishLanguageName(QLocale::system().language()); }

}  // namespace omb::device
