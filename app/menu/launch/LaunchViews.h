#pragma once
// The game scene "baseJuego" with its view; the launch's own views are drawn by the menu scene's
// view (qrc:/views/menu/launch/LaunchLayer.qml).

namespace omb {

class App;
class QmlBridge;

void RegisterLaunchScenes(App& app, QmlBridge& bridge);

}  // namespace omb
