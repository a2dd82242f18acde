#pragma once
// The menu scene with its QML view.

namespace omb {

class App;
class QmlBridge;

// Registers "menuPrincipal" (builder + view). Its settings are the app's AjustesEscenaMenu
// service when one is provided (the shell fills it from its flags), else the defaults.
void RegisterMenuScenes(App& app, QmlBridge& bridge);

}  // namespace omb
