#pragma once
// The e-mail syntax check of the tutorial request. The domain is first converted to its
// international ASCII form (a domain that cannot be converted fails); then, ignoring letter case,
// the whole text must be a local part that starts and ends with a letter or digit and otherwise
// holds letters, digits, the symbols of ordinary addresses and single dots (or a quoted local
// part), "@", and either a bracketed IPv4 address or dot-separated labels of letters, digits and
// hyphens whose last label has 2 to 24 characters.

#include <QString>

namespace omb {

bool EsEmailValido(const QString& email);

}  // namespace omb
