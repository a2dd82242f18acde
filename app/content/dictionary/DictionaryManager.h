#pragma once
// `DictionaryManager`: the localisation dictionary. Maps a text key to a text per language, filled
// by merging language files (built-in, then the configuration package's, then each adventure's);
// later files override earlier ones key by key. One shared instance per app (the newest started
// wins); every screen text is looked up through it in the language stored in "Idioma".

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace omb {

class Prefs;
struct LanguageFile;

struct Diccionario {
    QString Key;
    QString Value;
};

// One language's entries. Entries keep their order of (last) insertion, as a list would when an
// entry is removed and appended again; lookups go through a hash.
class DiccionarioIdiomas {
public:
    explicit DiccionarioIdiomas(QString idioma) : Idioma(std::move(idioma)) {}
    QString Idioma;

    // Replaces any entry of the key and makes it the last one.
    void Put(const QString& key, const QString& value);
    const QString* Find(const QString& key) const;
    std::vector<Diccionario> Diccionarios() const;  // in order
    qsizetype Size() const { return entries_.size(); }

private:
    struct Slot {
        QString value;
        quint64 order;
    };
    QHash<QString, Slot> entries_;
    quint64 next_ = 0;
};

class DictionaryManager : public Component {
public:
    // `textsFile`: the built-in language file. `systemLanguage`: the device's system-language
    // name in English ("Spanish", "Basque" ...).
    DictionaryManager(QString textsFile, std::function<QString()> systemLanguage);
    ~DictionaryManager() override;

    static DictionaryManager* dictionaryInstance(const App& app);

    void ReadFile(const QString& languageFile);
    void ReadFile(const LanguageFile& parsed);
    // ReadFile, then every TextManager of every loaded screen (hidden ones too) shows its text again.
    void SetTextFile(const QString& languageFile);
    void SetSelectedLanguage();
    QString GetSystemLanguageName() const;
    QString GetTextValue(const QString& key) const;
    bool ExisteTextoIdioma(const QString& key) const;
    // Asks every TextManager of every open scene to show its text again.
    void RefreshAllTexts() const;

    const std::vector<DiccionarioIdiomas>& DiccionariosIdiomas() const { return languages_; }
    const QStringList& rows() const { return rows_; }
    QStringList columns;  // kept for the record format; nothing reads it
    const QString& textsFile() const { return textsFile_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const DiccionarioIdiomas* Language(const QString& idioma) const;
    DiccionarioIdiomas& LanguageForWrite(const QString& idioma);
    QString SelectedLanguage() const;
    Prefs& prefs() const;

    QString textsFile_;
    std::function<QString()> systemLanguage_;
    std::vector<DiccionarioIdiomas> languages_;
    QStringList rows_;
};

}  // namespace omb

namespace omb {
// The app's built-in language file (every key in Spanish, Basque, French and English).
QString BuiltInTextsFile();
}  // namespace omb
