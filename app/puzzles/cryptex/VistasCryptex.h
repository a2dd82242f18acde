#pragma once
// The cryptex scene with its view.

namespace omb {
class App;
class QmlBridge;
}  // namespace omb

namespace omb::puzzles {

void RegistrarVistasCryptex(App& app, QmlBridge& bridge);

}  // namespace omb::puzzles
