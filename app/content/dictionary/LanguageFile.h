#pragma once
// Parser of the semicolon-separated language file (the app's built-in one, the configuration
// package's "TextsFile" and each adventure's). It only reads; merging into the dictionary is the
// dictionary's job and works from the table this gives.
//
// The format:
//   - lines end in CR LF or LF (CR LF is recognised first); empty lines are skipped everywhere,
//     also before the header;
//   - each line splits at every ";" (no quoting, no escapes); fields are kept exactly, untrimmed;
//   - the first non-empty line is the header: field 0 is ignored, fields 1..n name languages; an
//     empty field names no language and its column is ignored;
//   - every later line is one text: field 0 the key, field i the text for header column i. A line
//     with an empty key is ignored. A line with no field i gives no entry for that language; an
//     empty field gives an entry with an empty text.
//   - within one file, a key given twice keeps the later line's text (language by language: a later
//     line too short for a column leaves the earlier line's text of that column in place). A
//     language named by two header columns takes, for each key, the text of the rightmost of its
//     columns that has one.
//   - at most kMaxLanguages languages: header titles beyond that many different ones name no
//     language (a real file has a handful; the bound keeps the table a hostile file can make, one
//     cell per key and language, in proportion to the file's size).

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace omb {

struct LanguageFileRow {
    QString key;
    // One cell per language of LanguageFile::languages, same order. nullopt = this file has no entry
    // for that language (an entry from an earlier file stays); a value (possibly empty) = an entry.
    std::vector<std::optional<QString>> texts;
};

inline constexpr qsizetype kMaxLanguages = 64;

struct LanguageFile {
    // Language identifiers in order of first appearance in the header, each once, empty titles left out.
    QStringList languages;
    // One row per key, in order of the key's first appearance; keys are never empty and never repeat.
    std::vector<LanguageFileRow> rows;
    // Every non-empty line of the file as it stands (header first).
    QStringList lines;
    // Index into `rows` by key.
    QHash<QString, std::size_t> rowOfKey;

    // Index into `languages`, or -1.
    qsizetype LanguageIndex(const QString& language) const;
    // The row of a key, or nullptr.
    const LanguageFileRow* Find(const QString& key) const;
    // The text of a key in a language: nullopt when the file has no entry for that pair.
    std::optional<QString> Text(const QString& key, const QString& language) const;
};

LanguageFile ParseLanguageFile(const QString& text);
// The bytes as UTF-8; a leading byte-order mark (spreadsheet exports write one) is dropped.
LanguageFile ParseLanguageFile(const QByteArray& utf8);

}  // namespace omb
