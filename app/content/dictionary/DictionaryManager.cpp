/*
 * Holds one table of texts per language and answers lookups in the language stored in the
 * preferences. On start the component replaces an older shared instance, merges its built-in file
 * and then chooses a language if none is stored yet. Later files go through ReadFile into the same
 * tables, so an entry they carry replaces the earlier one and other entries stay. Lookups that
 * find nothing return a marker text that shows on screen instead of failing.
 */
#include "app/content/dictionary/DictionaryManager.h"

#include <algorithm>

#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/LanguageFile.h"
#include "app/content/dictionary/TextManager.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"

namespace omb {

namespace {
const QString kDefaultLanguage = QStringLiteral("English");
}  // namespace

// next_ only grows, so putting a key again moves it to the end: Put a, b, a hands out orders 0, 1,
// 2, a keeps 2, and Diccionarios lists b, a.
void DiccionarioIdiomas::Put(const QString& key, const QString& value) { entries_.insert(key, Slot{value, next_++}); }

// The pointer leads into the hash, so use it before the next Put, which may move the entries.
const QString* DiccionarioIdiomas::Find(const QString& key) const {
    const auto it = entries_.constFind(key);
    return it == entries_.cend() ? nullptr : &it->value;
}

std::vector<Diccionario> DiccionarioIdiomas::Diccionarios() const {
    std::vector<std::pair<quint64, Diccionario>> ordered;
    ordered.reserve(static_cast<std::size_t>(entries_.size()));
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) ordered.push_back({it->order, {it.key(), it->value}});
    // A QHash iterates in no useful order, so the insertion numbers restore it; they never repeat,
    // so there are no ties.
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Diccionario> out;
    out.reserve(ordered.size());
    for (auto& [order, entry] : ordered) out.push_back(std::move(entry));
    return out;
}

DictionaryManager::DictionaryManager(QString textsFile, std::function<QString()> systemLanguage)
    : textsFile_(std::move(textsFile)), systemLanguage_(std::move(systemLanguage)) {}

DictionaryManager::~DictionaryManager() = default;

DictionaryManager* DictionaryManager::dictionaryInstance(const App& app) { return app.Instance<DictionaryManager>(); }

void DictionaryManager::Awake() {
    // The newest dictionary wins: an older shared one goes, with its object.
    if (auto* older = app().Instance<DictionaryManager>(); older && older != this) {
        app().ClearInstance(older);
        older->gameObject().Destroy();
    }
    app().SetInstance(this);
    // Merging comes before choosing: GetSystemLanguageName accepts the device's language only when
    // a table for it exists already.
    ReadFile(textsFile_);
    SetSelectedLanguage();
}

void DictionaryManager::OnDestroy() { app().ClearInstance(this); }

Prefs& DictionaryManager::prefs() const { return app().Get<Prefs>(); }

QString DictionaryManager::SelectedLanguage() const {
    return QString::fromStdString(Leer(prefs(), claves::kIdioma));
}

// The match is exact, including case. The pointer leads into languages_, so adding a language can
// invalidate it.
const DiccionarioIdiomas* DictionaryManager::Language(const QString& idioma) const {
    for (const auto& l : languages_)
        if (l.Idioma == idioma) return &l;
    return nullptr;
}

// May grow languages_ and so invalidate references from earlier calls; ReadFile asks for a fresh
// one per language.
DiccionarioIdiomas& DictionaryManager::LanguageForWrite(const QString& idioma) {
    for (auto& l : languages_)
        if (l.Idioma == idioma) return l;
    return languages_.emplace_back(idioma);
}

void DictionaryManager::ReadFile(const QString& languageFile) { ReadFile(ParseLanguageFile(languageFile)); }

void DictionaryManager::ReadFile(const LanguageFile& parsed) {
    // rows_ holds the lines of the last file read only, while languages_ gathers entries from
    // every file.
    rows_ = parsed.lines;
    for (qsizetype i = 0; i < parsed.languages.size(); ++i) {
        auto& language = LanguageForWrite(parsed.languages[i]);
        for (const auto& row : parsed.rows) {
            const auto& cell = row.texts[static_cast<std::size_t>(i)];
            // No cell leaves the entry of an earlier file alone. An empty cell does replace it,
            // and GetTextValue then answers "WRONG PLACE".
            if (cell) language.Put(row.key, *cell);
        }
    }
}

void DictionaryManager::SetTextFile(const QString& languageFile) {
    ReadFile(languageFile);
    RefreshAllTexts();
}

void DictionaryManager::RefreshAllTexts() const {
    for (auto* text : app().scenes().FindAll<TextManager>()) text->SetText();
}

// Acts only while no language is stored; once one has been saved, later calls return at once and
// keep it.
void DictionaryManager::SetSelectedLanguage() {
    if (!SelectedLanguage().isEmpty()) return;
    Guardar(prefs(), claves::kIdioma, GetSystemLanguageName().toStdString());
    prefs().Save();
    RefreshAllTexts();
}

QString DictionaryManager::GetSystemLanguageName() const {
    // Without a callback the name is empty, which leads to the default language and the warning.
    const QString name = systemLanguage_ ? systemLanguage_() : QString();
    if (!name.isEmpty() && Language(name)) return name;
    app().log().Warning(("System language " + name + " not found in dictionary. Using default language.").toStdString());
    return kDefaultLanguage;
}

// The markers tell the cases apart: "ERROR" when the stored language has no table, "WRONG KEY"
// when the table has no such key, "WRONG PLACE" when the entry is empty. No other language is
// tried.
QString DictionaryManager::GetTextValue(const QString& key) const {
    const QString idioma = SelectedLanguage();
    const auto* language = Language(idioma);
    if (!language) {
        app().log().Error(("Language name " + idioma + " not found in dictionary.").toStdString());
        return QStringLiteral("ERROR");
    }
    const QString* text = language->Find(key);
    if (!text) return QStringLiteral("WRONG KEY");
    if (text->isEmpty()) return QStringLiteral("WRONG PLACE");
    return *text;
}

// Lets a caller ask first whether a real text exists, since GetTextValue returns its markers as
// ordinary strings.
bool DictionaryManager::ExisteTextoIdioma(const QString& key) const {
    const QString idioma = SelectedLanguage();
    const auto* language = Language(idioma);
    if (!language) {
        app().log().Error(("Language name " + idioma + " not found in dictionary.").toStdString());
        return false;
    }
    const QString* text = language->Find(key);
    return text && !text->isEmpty();
}

}  // namespace omb

#include <QFile>

namespace omb {
QString BuiltInTextsFile() {
    QFile file(QStringLiteral(":/texts/TextsFile.csv"));
    // An empty result parses to a file without languages, so merging it adds no entries.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}
}  // namespace omb
