// libFuzzer target: the language file (CSV of keys and one column per language), as a package
// or the remote configuration delivers it. Any bytes give a file whose lookups keep their
// promises; nothing crashes.
#include <QByteArray>
#include <cstdint>

#include "app/content/dictionary/LanguageFile.h"

namespace {
void Require(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const omb::LanguageFile file = omb::ParseLanguageFile(bytes);
    for (const QString& language : file.languages) {
        const qsizetype index = file.LanguageIndex(language);
        Require(index >= 0 && index < file.languages.size());
    }
    Require(file.languages.size() <= omb::kMaxLanguages);
    // Every key of a text line has its row; cells are checked row by row (the table the parser
    // made), not line by line, so a long file costs in proportion to its table.
    for (qsizetype i = 1; i < file.lines.size(); ++i) {
        const QString key = file.lines[i].section(QLatin1Char(';'), 0, 0);
        const auto* row = file.Find(key);
        Require(key.isEmpty() ? row == nullptr : row != nullptr && row->key == key);
    }
    // Each row's text is looked up in one language, a different one row after row: a lookup by
    // language name costs one pass over the languages, so every language of every row would
    // make a long file cost the square of its languages per row.
    const auto languages = static_cast<std::size_t>(file.languages.size());
    for (std::size_t r = 0; r < file.rows.size(); ++r) {
        const auto& row = file.rows[r];
        Require(file.Find(row.key) == &row);
        Require(row.texts.size() == languages);
        if (languages > 0)
            Require(file.Text(row.key, file.languages[static_cast<qsizetype>(r % languages)]) ==
                    row.texts[r % languages]);
    }
    return 0;
}
