#pragma once
// The menu scene with its QML view, and the states the tools show it in.

#include <QByteArray>

#include "engine/qml/SceneViews.h"

namespace omb {

class App;
class QmlBridge;

// Registers "menuPrincipal" (builder + view). Its settings are the app's AjustesEscenaMenu
// service when one is provided (the shell fills it from its flags), else the defaults.
void RegisterMenuScenes(App& app, QmlBridge& bridge);

// Offline stand-ins for the tools: replies of a small scripted backend (languages, a booking with
// teams, a city with adventures) so every screen can be reached without a network.
void MenuOffline(App& app);
// The configuration package the offline backend serves: the built-in language file as "TextsFile".
QByteArray PaqueteConfiguracionOffline();

// The states of the start-up side (loading window, language list, notices, booking code, team
// choice, carousel with cards, city list, tutorial request) and of the account side (main menu
// tabs, login, profile, team screen, popups).
void AddStartScenarios(SceneView& view);
void AddAccountScenarios(SceneView& view);

}  // namespace omb
