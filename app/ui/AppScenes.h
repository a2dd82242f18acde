#pragma once
// Every scene of the app, registered into one app and its QML bridge.
//
// An area (app/menu, app/game ...) registers its scenes in one function of its own,
//     void RegisterMenuScenes(omb::App& app, omb::QmlBridge& bridge) {
//         bridge.AddScene("menuPrincipal", BuildMenuPrincipal, QUrl("qrc:/views/menu/MenuPrincipal.qml"));
//     }
// and declares it once in its CMakeLists.txt:
//     omb_scene_registrar(LIBRARY omb_app_menu HEADER app/menu/MenuScenes.h FUNCTION omb::menu::RegisterMenuScenes)
// RegisterScenes (generated at configure time) calls every declared function in declaration
// order, so the app, the render tool and the QML smoke test all see every scene; adding a scene
// means adding its builder and its view.

namespace omb {
class App;
class QmlBridge;
}  // namespace omb

namespace omb::app {

// The scene the app opens at start.
inline constexpr const char* kFirstScene = "menuPrincipal";

void RegisterScenes(App& app, QmlBridge& bridge);

}  // namespace omb::app
