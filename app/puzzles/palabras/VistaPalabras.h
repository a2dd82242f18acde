#pragma once
// Where the word board's view is: the trial screen's view loads it for its letter screen.

#include <QUrl>

namespace omb::palabras {

QUrl VistaTableroPalabras();

}  // namespace omb::palabras
