/*
 * Exercises the dictionary inside a test application: DictionaryManager merges language files and
 * looks up a key in the language named by the "Idioma" preference, and TextManager puts the result
 * into text nodes. The preference is consulted at each lookup, so the tests switch language just
 * by writing it. They also fix the marker texts for failed lookups, the order in which merged
 * files override each other, and how a new dictionary replaces an older one.
 */
#include <gtest/gtest.h>

#include "app/content/dictionary/DictionaryManager.h"
#include "app/content/dictionary/TextManager.h"
#include "engine/ui/Node.h"
#include "tests/support/TestApp.h"

namespace omb {
namespace {

// SOLO has no English field and so no English entry, whereas VACIO has a Spanish entry whose text
// is empty. The lookups treat these two cases differently. The brackets in DOS stand for a line
// break.
const QString kBase = QStringLiteral(
    "KEY;Spanish;English\n"
    "PLAY;JUGAR;PLAY\n"
    "CERRAR;CERRAR;CLOSE\n"
    "SOLO;solo español\n"
    "VACIO;;empty in Spanish\n"
    "DOS;uno[]dos;one[]two\n");

struct DictionaryFixture : ::testing::Test {
    testing::TestApp t;
    QString systemLanguage = QStringLiteral("Spanish");

    DictionaryManager& AddDictionary(const QString& file = kBase) {
        // The object goes into the persistent scene, so it survives the loading of "menu".
        auto& object = t.scenes().persistent().AddRoot("Diccionario");
        // The language is read through a function, so a test must set systemLanguage before it
        // adds the dictionary, which picks its language at the start.
        return object.AddComponent<DictionaryManager>(file, [this] { return systemLanguage; });
    }
    void SetUp() override {
        // This only registers how the scene is built; the nodes come into being once a test loads
        // it and applies the pending change.
        t.scenes().Register("menu", [](Scene& s) {
            auto& canvas = s.AddRoot("Canvas");
            auto& play = canvas.AddChild("Play");
            play.AddComponent<ui::Text>();
            play.AddComponent<TextManager>("PLAY");
            // The panel is created inactive, so the components below it do not start, although the
            // scene search still finds them.
            auto& hidden = canvas.AddChild("Panel", false).AddChild("Close");
            hidden.AddComponent<ui::Text>();
            hidden.AddComponent<TextManager>("CERRAR");
        });
    }
    QString Shown(const char* object) {
        return t.scenes().Find(object)->GetComponent<ui::Text>()->text();
    }
};

TEST_F(DictionaryFixture, LookupMarkersForMissingKeysEmptyTextsAndUnknownLanguages) {
    auto& d = AddDictionary();
    EXPECT_EQ(t.prefs().GetString("Idioma", ""), "Spanish");  // taken from the device at start
    EXPECT_EQ(d.GetTextValue("PLAY"), "JUGAR");
    // A key without an entry and an entry with empty text give different markers, while
    // ExisteTextoIdioma is false for an empty text too.
    EXPECT_EQ(d.GetTextValue("NOPE"), "WRONG KEY");
    EXPECT_EQ(d.GetTextValue("VACIO"), "WRONG PLACE");
    EXPECT_FALSE(d.ExisteTextoIdioma("VACIO"));
    EXPECT_TRUE(d.ExisteTextoIdioma("SOLO"));
    t.prefs().SetString("Idioma", "English");
    EXPECT_EQ(d.GetTextValue("SOLO"), "WRONG KEY");  // the short line gave no English entry
    EXPECT_EQ(d.GetTextValue("VACIO"), "empty in Spanish");
    t.prefs().SetString("Idioma", "Klingon");
    // An unknown language gives a third marker and logs an error, whichever key is asked for.
    EXPECT_EQ(d.GetTextValue("PLAY"), "ERROR");
    EXPECT_FALSE(d.ExisteTextoIdioma("PLAY"));
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "Language name Klingon not found in dictionary."));
}

TEST_F(DictionaryFixture, SystemLanguageMissingFromTheFilesFallsBackToEnglishAndIsSavedAtOnce) {
    systemLanguage = "Basque";
    AddDictionary();
    EXPECT_EQ(t.prefs().GetString("Idioma", ""), "English");
    EXPECT_FALSE(t.prefs().Dirty());  // written to permanent storage at once
    EXPECT_TRUE(t.log().Contains(LogLevel::Warning,
                                 "System language Basque not found in dictionary. Using default language."));
}

TEST_F(DictionaryFixture, LaterFilesOverrideKeyByKeyAndLanguageByLanguage) {
    auto& d = AddDictionary();
    // Leading blank lines, CRLF endings and a trailing semicolon in the header must not disturb
    // the merge. The file has one language, so PLAY changes in English and keeps JUGAR in Spanish.
    d.ReadFile(QStringLiteral("\r\n\r\nKEY;English;\r\nPLAY;GO\r\nNEW;fresh\r\n"));
    t.prefs().SetString("Idioma", "English");
    EXPECT_EQ(d.GetTextValue("PLAY"), "GO");
    EXPECT_EQ(d.GetTextValue("CERRAR"), "CLOSE");
    t.prefs().SetString("Idioma", "Spanish");
    EXPECT_EQ(d.GetTextValue("PLAY"), "JUGAR");  // the adventure file only redefined English
    EXPECT_EQ(d.GetTextValue("NEW"), "WRONG KEY");
    ASSERT_EQ(d.DiccionariosIdiomas().size(), 2u);  // the empty header column named no language
    const auto english = d.DiccionariosIdiomas()[1].Diccionarios();
    EXPECT_EQ(english.back().Key, "NEW");
    // PLAY is removed and appended again, then NEW follows, so they are the last two entries.
    EXPECT_EQ(english[english.size() - 2].Key, "PLAY");  // replaced entries move to the end
}

TEST_F(DictionaryFixture, CrLfAndLfFilesGiveTheSameDictionary) {
    QString crlf = kBase;
    crlf.replace("\n", "\r\n");
    auto& a = AddDictionary(kBase);
    // The entries are copied out before the second dictionary is added, because adding it removes
    // the first one together with its object.
    const auto lf = a.DiccionariosIdiomas()[0].Diccionarios();
    // The leading blank line checks that the header is found even when it is not on the first
    // line.
    auto& b = AddDictionary("\r\n" + crlf);
    const auto cr = b.DiccionariosIdiomas()[0].Diccionarios();
    ASSERT_EQ(lf.size(), cr.size());
    for (std::size_t i = 0; i < lf.size(); ++i) {
        EXPECT_EQ(lf[i].Key, cr[i].Key);
        EXPECT_EQ(lf[i].Value, cr[i].Value);
    }
}

TEST_F(DictionaryFixture, TheNewestDictionaryWinsAndTheOlderGoesWithItsObject) {
    // This spelling comes from TextManager when no dictionary exists; "WRONG KEY" below comes from
    // a dictionary that lacks the key.
    EXPECT_EQ(TextManager::SetText(t.app(), "PLAY"), "WrongKey");  // no dictionary yet
    auto& first = AddDictionary();
    first.ReadFile(QStringLiteral("KEY;Spanish\nEXTRA;merged"));
    auto& second = AddDictionary();
    EXPECT_EQ(DictionaryManager::dictionaryInstance(t.app()), &second);
    // Texts merged into the first dictionary are not carried over to the second.
    EXPECT_EQ(TextManager::SetText(t.app(), "EXTRA"), "WRONG KEY");  // holds only the built-in file
    EXPECT_EQ(t.scenes().FindAll<DictionaryManager>().size(), 1u);
}

TEST_F(DictionaryFixture, TextsShowLineBreaksAndRefreshOnEveryScreenIncludingHiddenOnes) {
    auto& d = AddDictionary();
    // Brackets turn into line breaks when the text is prepared for display, and the dictionary
    // itself keeps them.
    EXPECT_EQ(TextManager::SetText(t.app(), "DOS"), "uno\ndos");
    EXPECT_EQ(d.GetTextValue("DOS"), "uno[]dos");
    t.scenes().Load("menu");
    // Loading only queues the scene. Applying it creates the nodes, and the frame after that
    // starts the active ones, which is when Play receives its text.
    t.scenes().ApplyPending();
    t.loop().RunFrames(1);
    EXPECT_EQ(Shown("Play"), "JUGAR");
    EXPECT_EQ(Shown("Close"), "");  // hidden: not started yet
    t.prefs().SetString("Idioma", "English");
    // Merging the file also refreshes the texts. Play turns English through the earlier entry
    // although this file does not mention it, and Close is filled although it has not started.
    d.SetTextFile(QStringLiteral("KEY;English\nCERRAR;SHUT"));
    EXPECT_EQ(Shown("Play"), "PLAY");
    EXPECT_EQ(Shown("Close"), "SHUT");
}

TEST_F(DictionaryFixture, BuiltInFileHasEveryKeyInTheFourLanguages) {
    auto& d = AddDictionary(BuiltInTextsFile());
    const QStringList languages{"Spanish", "Basque", "French", "English"};
    ASSERT_EQ(d.DiccionariosIdiomas().size(), 4u);
    // The keys of the fourth language serve as the reference list, and each must have a non-empty
    // text in all four languages.
    const auto keys = d.DiccionariosIdiomas()[3].Diccionarios();
    EXPECT_GT(keys.size(), 30u);
    for (const auto& language : languages) {
        t.prefs().SetString("Idioma", language.toStdString());
        for (const auto& entry : keys) EXPECT_TRUE(d.ExisteTextoIdioma(entry.Key)) << entry.Key.toStdString() << " in " << language.toStdString();
        // Keys of screens that have no adventure package to bring their texts (the end screen).
        for (const char* key : {"FinJuegoSuperado", "FinJuegoNoSuperado"})
            EXPECT_TRUE(d.ExisteTextoIdioma(QString::fromLatin1(key))) << key << " in " << language.toStdString();
    }
}

}  // namespace
}  // namespace omb
