#include "engine/device/qt/QtSystemLanguage.h"

#include <gtest/gtest.h>

namespace omb::device {
namespace {

TEST(QtSystemLanguage, EnglishNames) {
    const std::pair<QLocale::Language, const char*> cases[] = {
        {QLocale::Spanish, "Spanish"}, {QLocale::Basque, "Basque"},   {QLocale::French, "French"},
        {QLocale::English, "English"}, {QLocale::Catalan, "Catalan"}, {QLocale::German, "German"},
        {QLocale::C, "Unknown"},       {QLocale::AnyLanguage, "Unknown"},
    };
    for (const auto& [language, name] : cases) EXPECT_EQ(EnglishLanguageName(language), name);
    EXPECT_FALSE(QtSystemLanguage().EnglishName().empty());
}

}  // namespace
}  // namespace omb::device
