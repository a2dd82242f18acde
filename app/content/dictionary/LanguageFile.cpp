/*
 * Turns the text of a language file into a table with one row per key and one cell per language.
 * The byte overload strips the byte-order mark, decodes and passes on to the text overload. That
 * one splits the lines, maps header columns to languages, creates the rows and only then fills the
 * cells. Malformed parts are skipped without a report.
 */
#include "app/content/dictionary/LanguageFile.h"

namespace omb {

namespace {

// Non-empty lines; CR LF ends a line before LF is looked at, so a lone CR stays part of its line.
QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != QLatin1Char('\n')) continue;
        qsizetype end = i;
        // The end > start test keeps the look back inside the current line. "a\r\n\r\nb" gives "a"
        // and "b": the middle line shrinks to nothing and is dropped.
        if (end > start && text[end - 1] == QLatin1Char('\r')) --end;
        if (end > start) lines.append(text.mid(start, end - start));
        start = i + 1;
    }
    // A last line without LF still counts; a CR at its end is kept.
    if (start < n) lines.append(text.mid(start));
    return lines;
}

}  // namespace

qsizetype LanguageFile::LanguageIndex(const QString& language) const {
    return languages.indexOf(language);
}

const LanguageFileRow* LanguageFile::Find(const QString& key) const {
    const auto found = rowOfKey.constFind(key);
    return found == rowOfKey.cend() ? nullptr : &rows[found.value()];
}

std::optional<QString> LanguageFile::Text(const QString& key, const QString& language) const {
    const qsizetype index = LanguageIndex(language);
    const LanguageFileRow* row = Find(key);
    // An unknown language, an unknown key and an empty cell slot all give nullopt; an entry with
    // an empty text gives an empty string.
    if (index < 0 || !row) return std::nullopt;
    return row->texts[static_cast<std::size_t>(index)];
}

LanguageFile ParseLanguageFile(const QString& text) {
    LanguageFile file;
    file.lines = SplitLines(text);
    if (file.lines.isEmpty()) return file;

    const QStringList header = file.lines.front().split(QLatin1Char(';'));
    // Maps each header column to an index in languages, -1 for none. "k;English;;French;English"
    // gives -1, 0, -1, 1, 0.
    std::vector<qsizetype> columnLanguage(static_cast<std::size_t>(header.size()), -1);
    for (qsizetype column = 1; column < header.size(); ++column) {
        const QString& title = header[column];
        if (title.isEmpty()) continue;
        qsizetype index = file.languages.indexOf(title);
        if (index < 0) {
            // Goes on instead of stopping, because a later column may repeat a language that
            // already has an index.
            if (file.languages.size() == kMaxLanguages) continue;
            index = file.languages.size();
            file.languages.append(title);
        }
        columnLanguage[static_cast<std::size_t>(column)] = index;
    }

    auto& rowOfKey = file.rowOfKey;
    const auto languageCount = static_cast<std::size_t>(file.languages.size());
    std::vector<QStringList> fields;
    fields.reserve(static_cast<std::size_t>(file.lines.size()));
    for (qsizetype i = 1; i < file.lines.size(); ++i) {
        QStringList split = file.lines[i].split(QLatin1Char(';'));
        if (split.front().isEmpty()) continue;
        // The first line of a key fixes the row's place; repeated lines add no row but stay in
        // fields, so their texts can still replace earlier ones.
        if (!rowOfKey.contains(split.front())) {
            rowOfKey.insert(split.front(), file.rows.size());
            file.rows.push_back({split.front(), std::vector<std::optional<QString>>(languageCount)});
        }
        fields.push_back(std::move(split));
    }
    // Column by column, then line by line: the order in which entries replace one another.
    for (qsizetype column = 1; column < header.size(); ++column) {
        const qsizetype language = columnLanguage[static_cast<std::size_t>(column)];
        if (language < 0) continue;
        for (const auto& line : fields) {
            if (line.size() <= column) continue;
            // With header "k;English;English" and lines "a;x;y" and "a;z", column 1 writes x then
            // z and column 2 writes y, so y stays.
            file.rows[rowOfKey.value(line.front())].texts[static_cast<std::size_t>(language)] = line[column];
        }
    }
    return file;
}

LanguageFile ParseLanguageFile(const QByteArray& utf8) {
    QByteArrayView view(utf8);
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    return ParseLanguageFile(QString::fromUtf8(view));
}

}  // namespace omb
