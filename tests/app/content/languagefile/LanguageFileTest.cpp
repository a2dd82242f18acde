/*
 * Checks the parser that turns a semicolon-separated text file into a table: the header names the
 * languages, and each later line gives a key and its texts by column. Much depends on the
 * difference between no entry and an entry with empty text, since a missing entry lets an earlier
 * file's text stay. The last tests bound the table's size and feed random bytes to confirm that
 * its shape holds for whatever input arrives.
 */
#include "app/content/dictionary/LanguageFile.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace omb {
namespace {

// Shortens the lookups below. An empty optional means that the key has no entry in that language,
// which is not the same as an empty text.
std::optional<QString> T(const LanguageFile& f, const char* key, const char* language) {
    return f.Text(QString::fromUtf8(key), QString::fromUtf8(language));
}

TEST(LanguageFile, LineEndingsAndBlankLinesDoNotMatter) {
    const QString lf = "Key;Spanish;English\nPLAY;Jugar;Play\nEXIT;Salir;Exit\n";
    QString crlf = lf;
    crlf.replace("\n", "\r\n");
    // Mixes both line endings, puts blank lines before, between and after the records, and leaves
    // the last line without an end.
    const QString blanks = "\n\r\n\nKey;Spanish;English\n\n\r\nPLAY;Jugar;Play\r\n\n\nEXIT;Salir;Exit";
    for (const QString& text : {lf, crlf, blanks}) {
        const LanguageFile f = ParseLanguageFile(text);
        EXPECT_EQ(f.languages, QStringList({"Spanish", "English"}));
        ASSERT_EQ(f.rows.size(), 2u);
        EXPECT_EQ(f.rows[0].key, "PLAY");
        EXPECT_EQ(T(f, "PLAY", "Spanish"), "Jugar");
        EXPECT_EQ(T(f, "EXIT", "English"), "Exit");
        // The kept lines leave out blank ones and carry no line ending, so all three inputs give
        // the same list.
        EXPECT_EQ(f.lines, QStringList({"Key;Spanish;English", "PLAY;Jugar;Play", "EXIT;Salir;Exit"}));
    }
}

TEST(LanguageFile, EmptyHeaderColumnsDefineNoLanguage) {
    // An unnamed column is skipped but still counts as a position, so "one" lands in English and
    // not "ignored". The last field falls under the empty title after the final semicolon and is
    // dropped.
    const LanguageFile f = ParseLanguageFile(QString("Key;Spanish;;English;\nK;uno;ignored;one;also ignored\n"));
    EXPECT_EQ(f.languages, QStringList({"Spanish", "English"}));
    EXPECT_EQ(T(f, "K", "Spanish"), "uno");
    EXPECT_EQ(T(f, "K", "English"), "one");
}

TEST(LanguageFile, ShortLinesAndEmptyFields) {
    const LanguageFile f = ParseLanguageFile(QString("Key;Spanish;English\nA;solo\nB;;hello\nC\n;orphan;text\n"));
    EXPECT_EQ(T(f, "A", "Spanish"), "solo");
    EXPECT_EQ(T(f, "A", "English"), std::nullopt);  // no entry: an earlier file's text stays
    ASSERT_TRUE(T(f, "B", "Spanish").has_value());
    EXPECT_TRUE(T(f, "B", "Spanish")->isEmpty());  // an entry with an empty text
    EXPECT_EQ(T(f, "B", "English"), "hello");
    // A line with a key alone still makes a row, with no entry in either language.
    ASSERT_NE(f.Find("C"), nullptr);
    EXPECT_EQ(T(f, "C", "Spanish"), std::nullopt);
    EXPECT_EQ(f.Find(""), nullptr);  // empty keys are ignored
    EXPECT_EQ(f.rows.size(), 3u);
}

TEST(LanguageFile, FieldsAreTakenExactly) {
    // Nothing is trimmed: the space belongs to the language name " English" and to the key " K ",
    // so both must be looked up with it.
    const LanguageFile f = ParseLanguageFile(QString(" Key ;Spanish; English\n K ; hola []mundo ;a\rb\n"));
    EXPECT_EQ(f.languages, QStringList({"Spanish", " English"}));
    EXPECT_EQ(T(f, " K ", "Spanish"), " hola []mundo ");
    EXPECT_EQ(T(f, " K ", " English"), "a\rb");  // a lone CR is not a line end
    EXPECT_EQ(f.Find("K"), nullptr);
}

TEST(LanguageFile, LaterLineOfAKeyWinsLanguageByLanguage) {
    // The second K line is short, so it replaces the Spanish text and leaves the English "old" in
    // place. Both lines share one row, which makes two rows with X.
    const LanguageFile f = ParseLanguageFile(QString("Key;Spanish;English\nK;viejo;old\nX;x;x\nK;nuevo\n"));
    ASSERT_EQ(f.rows.size(), 2u);
    EXPECT_EQ(T(f, "K", "Spanish"), "nuevo");
    EXPECT_EQ(T(f, "K", "English"), "old");
}

TEST(LanguageFile, LanguageNamedTwiceTakesTheRightmostColumn) {
    // Line A fills both Spanish columns and the right one wins. Line B stops before the last
    // column, so the text of the first one remains.
    const LanguageFile f = ParseLanguageFile(QString("Key;Spanish;English;Spanish\nA;izq;l;der\nB;solo;b\n"));
    EXPECT_EQ(f.languages, QStringList({"Spanish", "English"}));
    EXPECT_EQ(T(f, "A", "Spanish"), "der");
    EXPECT_EQ(T(f, "B", "Spanish"), "solo");
}

TEST(LanguageFile, BytesAreUtf8WithoutByteOrderMark) {
    // The three leading bytes are the UTF-8 byte order mark; if it were kept, it would become part
    // of the first header field.
    const LanguageFile f = ParseLanguageFile(QByteArray("\xEF\xBB\xBFKey;Basque\nK;Kaixo, \xC3\xB1\n"));
    EXPECT_EQ(f.lines.front(), "Key;Basque");
    EXPECT_EQ(T(f, "K", "Basque"), QString::fromUtf8("Kaixo, ñ"));
    EXPECT_TRUE(ParseLanguageFile(QString()).languages.isEmpty());
    // A header with just the key column defines no language, so the text on the next line has
    // nowhere to go.
    EXPECT_TRUE(ParseLanguageFile(QString("Key\nA;b\n")).languages.isEmpty());
}

TEST(LanguageFile, ManyLanguagesAreBoundedAndManyKeysStayFindable) {
    // A 20 KB file with thousands of header titles and thousands of keys would make a table of
    // millions of cells; only the first kMaxLanguages titles name languages.
    QString text = "Key";
    for (int i = 0; i < 2000; ++i) text += QString(";L%1").arg(i);
    text += "\n";
    // Each line fills the first language alone, so L0 has an entry and L1 has none.
    for (int i = 0; i < 2000; ++i) text += QString("K%1;t%1\n").arg(i);
    const LanguageFile f = ParseLanguageFile(text);
    ASSERT_EQ(f.languages.size(), kMaxLanguages);
    EXPECT_EQ(f.languages.back(), QString("L%1").arg(kMaxLanguages - 1));
    // Titles count from L0, so the one numbered kMaxLanguages is the first beyond the limit and is
    // not found.
    EXPECT_EQ(f.LanguageIndex(QString("L%1").arg(kMaxLanguages)), -1);
    ASSERT_EQ(f.rows.size(), 2000u);
    EXPECT_EQ(T(f, "K1999", "L0"), "t1999");
    EXPECT_EQ(T(f, "K1999", "L1"), std::nullopt);
    ASSERT_NE(f.Find("K1500"), nullptr);
    EXPECT_EQ(f.Find("K1500")->key, "K1500");
    EXPECT_EQ(f.Find("K2000"), nullptr);
}

TEST(LanguageFile, GarbageNeverBreaksTheTableInvariants) {
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 rng(2024);
    // Separators and newlines are listed twice to make them frequent, which yields many rows and
    // fields. Broken UTF-8 bytes and a zero byte are mixed in.
    const char alphabet[] = {';', ';', '\r', '\n', '\n', 'a', 'b', ' ', '\xC3', '\xA9', '\xFF', '\0'};
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        const int length = static_cast<int>(rng() % 300);
        // About one byte in four is fully random, and the others come from the list above.
        for (int i = 0; i < length; ++i)
            bytes.append(rng() % 4 == 0 ? static_cast<char>(rng()) : alphabet[rng() % sizeof alphabet]);
        const LanguageFile f = ParseLanguageFile(bytes);
        std::set<QString> languages(f.languages.begin(), f.languages.end());
        // A set drops duplicates, so equal sizes prove that no language is listed twice.
        ASSERT_EQ(languages.size(), static_cast<std::size_t>(f.languages.size()));
        ASSERT_FALSE(languages.count(QString()));
        std::set<QString> keys;
        for (const auto& row : f.rows) {
            ASSERT_FALSE(row.key.isEmpty());
            ASSERT_TRUE(keys.insert(row.key).second);
            // Each row needs one cell per language, filled or not, so that a language index is
            // valid in whichever row it is used.
            ASSERT_EQ(row.texts.size(), static_cast<std::size_t>(f.languages.size()));
            for (const auto& text : row.texts)
                if (text) {
                    // A separator inside a text would mean that a line or field was split in the
                    // wrong place.
                    ASSERT_FALSE(text->contains(QLatin1Char(';')) || text->contains(QLatin1Char('\n')));
                }
        }
        for (const QString& line : f.lines) ASSERT_FALSE(line.isEmpty() || line.contains('\n'));
    }
}

}  // namespace
}  // namespace omb
