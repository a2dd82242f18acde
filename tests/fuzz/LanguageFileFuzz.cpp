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
    for (const auto& row : file.rows) {
        Require(file.Find(row.key) == &row);
        Require(row.texts.size() == static_cast<std::size_t>(file.languages.size()));
        for (qsizetype l = 0; l < file.languages.size(); ++l)
            Require(file.Text(row.key, file.languages[l]) == row.texts[static_cast<std::size_t>(l)]);
    }
    return 0;
}
