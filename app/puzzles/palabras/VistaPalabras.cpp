/*
 * Gives the Qt resource URL of the word board's QML view.
 */
#include "app/puzzles/palabras/VistaPalabras.h"

namespace omb::palabras {

QUrl VistaTableroPalabras() {
    return QUrl(QStringLiteral("qrc:/views/puzzles/palabras/TableroPalabras.qml"));
}

}  // namespace omb::palabras
