#pragma once
// The shared visual style, QML module "Ombravela.Ui" (Theme and components; see theme/). Views
// import it; executables that show views call these once.

#include <QStringList>

class QQmlEngine;

namespace omb::app {

// Registers the fonts bundled with the app (Manrope, League Spartan) with Qt; returns the
// families loaded. Call once per process, before the first view.
QStringList LoadUiFonts();

// Makes sure the module is linked into the executable; call before loading views in an engine.
void UseUiModule(QQmlEngine& engine);

// Turns the Theme's animations on or off in that engine (off for screenshots and view tests, so
// each grab shows the settled screen).
void SetUiMotion(QQmlEngine& engine, bool on);

}  // namespace omb::app
