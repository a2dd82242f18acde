#pragma once
// Registers the tutorial's start screen "InicioTutorial" with its view.

namespace omb {

class App;
class QmlBridge;

void RegistrarEscenasTutorial(App& app, QmlBridge& bridge);

}  // namespace omb
