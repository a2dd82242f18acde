/*
 * Puts text into an InputField under a character limit, a byte limit or both, and checks what
 * stays, and that an edit cut back to the present text is not announced as a change.
 */
#include <gtest/gtest.h>

#include "engine/ui/Node.h"

namespace omb::ui {
namespace {

// A limit of 0 means no limit.
struct Case {
    const char* name;
    QString typed;
    int chars, bytes;
    QString kept;
};

// What a field keeps of what is typed or set, for its character and byte limits.
TEST(InputFieldLimits, CutsAtTheLimitsBetweenWholeCharacters) {
    const QString accentedE = QString::fromUtf8("e\xCC\x81");  // "e" and a combining acute accent
    // In the accent case "ab" takes 2 bytes, the "e" 1 and its accent 2, so 5 against a limit of
    // 4. Dropping the accent alone would fit, but would leave a different letter, so both go.
    const Case table[] = {
        {"no limits", QStringLiteral("abcdef"), 0, 0, QStringLiteral("abcdef")},
        {"ascii over bytes", QStringLiteral("abcdef"), 0, 4, QStringLiteral("abcd")},
        {"ascii over characters", QStringLiteral("abcdef"), 3, 0, QStringLiteral("abc")},
        {"two-byte letters never halved", QString::fromUtf8("ñññ"), 0, 5, QString::fromUtf8("ññ")},
        {"three-byte letters never cut", QString::fromUtf8("€€"), 0, 5, QString::fromUtf8("€")},
        {"emoji counts as one character", QString::fromUtf8("😀😀😀"), 2, 0, QString::fromUtf8("😀😀")},
        {"emoji is four bytes", QString::fromUtf8("a😀"), 0, 4, QStringLiteral("a")},
        {"letter keeps its accent", QStringLiteral("ab") + accentedE, 0, 4, QStringLiteral("ab")},
        {"both limits, bytes first", QString::fromUtf8("ñññññ"), 4, 6, QString::fromUtf8("ñññ")},
        {"both limits, characters first", QString::fromUtf8("ñññññ"), 2, 8, QString::fromUtf8("ññ")},
        {"exactly at the limits", QString::fromUtf8("ññ"), 2, 4, QString::fromUtf8("ññ")},
    };
    for (const auto& c : table) {
        InputField field;
        field.SetCharacterLimit(c.chars);
        field.SetByteLimit(c.bytes);
        field.SetText(c.typed);
        EXPECT_EQ(field.text(), c.kept) << c.name;
        EXPECT_TRUE(c.bytes == 0 || field.text().toUtf8().size() <= c.bytes) << c.name;
        // Half of a surrogate pair can't be written as UTF-8 and would come back as another
        // character, so a cut emoji fails here.
        EXPECT_EQ(QString::fromUtf8(field.text().toUtf8()), field.text()) << c.name << ": valid UTF-8";
    }
}

TEST(InputFieldLimits, ALimitedEditThatChangesNothingIsNotAChange) {
    InputField field;
    field.SetByteLimit(3);
    int changes = 0;
    field.onValueChanged.AddListener([&](const QString&) { ++changes; });
    field.SetText(QStringLiteral("abc"));
    field.SetText(QStringLiteral("abcd"));  // typed past the limit: stays "abc"
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
    EXPECT_EQ(changes, 1);
    // The emoji takes two UTF-16 units, so the string's size() is 4 while it counts 3 characters.
    EXPECT_EQ(CharacterCount(QString::fromUtf8("añ😀")), 3);
}

}  // namespace
}  // namespace omb::ui
