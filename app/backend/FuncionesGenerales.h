#pragma once
// Helpers shared by every screen.

#include <QColor>
#include <QString>

namespace omb {

// `SeleccionarColor`: a team's colour name to its opaque colour (exact, case-sensitive match);
// an unknown name gives the yellow of "AMARILLO".
QColor SeleccionarColor(const QString& color);

}  // namespace omb
