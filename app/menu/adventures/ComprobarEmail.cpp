#include "app/menu/adventures/ComprobarEmail.h"

#include <QRegularExpression>
#include <QUrl>

namespace omb {

namespace {

const QRegularExpression& Patron() {
    // Built once per process and never changed: a compiled pattern, not state.
    static const QRegularExpression kPatron(
        QString::fromUtf8(
            R"re(^(?:"[^\r\n]+?(?<!\\)"@|[0-9a-z](?:\.(?!\.)|[-!#$%&'*+/=?^`{}|~\w])*(?<=[0-9a-z])@))re"
            R"re((?:\[(?:[0-9]{1,3}\.){3}[0-9]{1,3}\]|(?:[0-9a-z][-0-9a-z]*[0-9a-z]*\.)+[a-z0-9][-a-z0-9]{0,22}[a-z0-9])$)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return kPatron;
}

}  // namespace

bool EsEmailValido(const QString& email) {
    if (email.trimmed().isEmpty()) return false;
    // The domain is everything after the first "@".
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    QString texto = email;
    if (at >= 0 && at + 1 < email.size()) {
        const QString dominio = email.mid(at + 1);
        // A bracketed address literal is not a name: it is judged as written.
        if (!dominio.startsWith(QLatin1Char('['))) {
            const QByteArray ace = QUrl::toAce(dominio);
            if (ace.isEmpty()) return false;
            texto = email.left(at + 1) + QString::fromLatin1(ace);
        }
    }
    return Patron().match(texto).hasMatch();
}

}  // namespace omb
