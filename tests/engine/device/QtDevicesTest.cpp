/*
 * Checks the naming of languages and the tracking of the back key against tables of cases. Key
 * events are built by hand and passed straight to the filter, so no real window or key press is
 * needed.
 */
#include "engine/device/qt/QtBackKey.h"
#include "engine/device/qt/QtSystemLanguage.h"

#include <QInputDevice>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace omb::device {
namespace {

TEST(QtSystemLanguage, EnglishNames) {
    const std::pair<QLocale::Language, const char*> cases[] = {
        {QLocale::Spanish, "Spanish"}, {QLocale::Basque, "Basque"},       {QLocale::French, "French"},
        {QLocale::English, "English"}, {QLocale::Catalan, "Catalan"},     {QLocale::German, "German"},
        {QLocale::C, "Unknown"},       {QLocale::AnyLanguage, "Unknown"},
    };
    for (const auto& [language, name] : cases) EXPECT_EQ(EnglishLanguageName(language), name);
    // The language depends on the machine running the test, so only a non-empty name can be
    // expected.
    EXPECT_FALSE(QtSystemLanguage().EnglishName().empty());
}

TEST(QtBackKey, HeldFromThePressOfBackOrEscapeToItsRelease) {
    QObject window;
    QtBackKey key(&window);
    // The rows share one tracker, so their order matters: each `held` follows from all the rows
    // before it. Other keys neither start nor end a hold, and an auto-repeated release does not
    // end it, since the key is still down.
    struct Step {
        QEvent::Type type;
        int code;
        bool autoRepeat;
        bool held;  // afterwards
    } steps[] = {
        {QEvent::KeyPress, Qt::Key_A, false, false},     {QEvent::KeyPress, Qt::Key_Back, false, true},
        {QEvent::KeyPress, Qt::Key_Back, true, true},    {QEvent::KeyRelease, Qt::Key_A, false, true},
        {QEvent::KeyRelease, Qt::Key_Back, true, true},  {QEvent::KeyRelease, Qt::Key_Back, false, false},
        {QEvent::KeyPress, Qt::Key_Escape, false, true}, {QEvent::KeyRelease, Qt::Key_Escape, false, false},
    };
    // A keyboard of the test's own: without one, each event makes Qt create a process-wide one
    // that nothing frees when there is no application object.
    const QInputDevice keyboard(QStringLiteral("test keyboard"), 1, QInputDevice::DeviceType::Keyboard);
    int i = 0;
    for (const auto& s : steps) {
        QKeyEvent event(s.type, s.code, Qt::NoModifier, 0, 0, 0, QString(), s.autoRepeat, 1, &keyboard);
        // Returning false from an event filter lets the event continue to its target, so tracking
        // the key does not consume it.
        EXPECT_FALSE(key.eventFilter(&window, &event)) << "the key still reaches the window";
        EXPECT_EQ(key.Held(), s.held) << "step " << i++;
    }
}

}  // namespace
}  // namespace omb::device
