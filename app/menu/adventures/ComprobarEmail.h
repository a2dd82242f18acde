#pragma once
// The e-mail syntax check of the tutorial request: the shared rule (protocol/Text.h), which the
// service applies again to the address it receives, so both accept exactly the same addresses.

#include <QString>

namespace omb {

bool EsEmailValido(const QString& email);

}  // namespace omb
