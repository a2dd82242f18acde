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
    for (const QString& line : file.lines) {
        const QString key = line.section(QLatin1Char(';'), 0, 0);
        if (const auto* row = file.Find(key)) (void)row;
        for (const QString& language : file.languages) (void)file.Text(key, language);
    }
    return 0;
}
