#pragma once
// One text of a language file of the source tree ("KEY;Español;...;English" rows), for the tests
// that check what a screen shows in a language.

#include <QFile>
#include <QString>
#include <QStringList>
#include <string>

#include "tests/fixtures/backend/DemoBackend.h"

namespace omb::test {

// The text of `key` in `language` in the file at `relative` (from the source tree), or "".
inline QString LanguageText(const std::string& relative, const QString& key, const QString& language) {
    QFile file(QString::fromStdString(SourcePath(relative)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    const auto column = lines.value(0).trimmed().split(';').indexOf(language);
    for (const auto& line : lines)
        if (line.section(';', 0, 0) == key) return line.trimmed().split(';').value(column);
    return {};
}

}  // namespace omb::test
