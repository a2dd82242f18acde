#pragma once
// The trial screen scene "Prueba" with its view: registered into the app's scene list.

namespace omb {

class App;
class QmlBridge;

void RegistrarVistaPrueba(App& app, QmlBridge& bridge);

}  // namespace omb
