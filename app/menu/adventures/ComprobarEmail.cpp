/*
 * Checks the address in its UTF-8 form, untrimmed, against the protocol's rule.
 */
#include "app/menu/adventures/ComprobarEmail.h"

#include "protocol/Text.h"

namespace omb {

bool EsEmailValido(const QString& email) {
    const QByteArray utf8 = email.toUtf8();
    return protocol::IsEmailAddress(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace omb
