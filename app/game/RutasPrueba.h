#pragma once
// Which trial a step of the route leads to. The step is the same for every team; the route letter
// spreads the teams over different places at the same time.

#include <QString>

namespace omb::juego {

// The trial number (1-based index into the adventure's trials) of `paso` for route `ruta`. In the
// tutorial the trial is always the step; a step beyond the route's table keeps its own number.
int NumeroDePrueba(const QString& ruta, int paso, bool esTutorial);

}  // namespace omb::juego
