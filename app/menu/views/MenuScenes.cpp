/*
 * Registers the main menu and login scenes with the QML bridge, each as a builder plus the view
 * that draws it.
 */
#include "app/menu/views/MenuScenes.h"

#include <QUrl>

#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"

namespace omb {

void RegisterMenuScenes(App& app, QmlBridge& bridge) {
    bridge.AddScene(
        kEscenaMenuPrincipal,
        [&app](Scene& scene) {
            // Looked up inside the builder, so settings provided after registration still count.
            // `app` is captured by reference and must outlive the builder.
            const auto* ajustes = app.TryGet<AjustesEscenaMenu>();
            ConstruirMenuPrincipal(scene, ajustes ? *ajustes : AjustesEscenaMenu{});
        },
        QUrl(QStringLiteral("qrc:/views/menu/MenuPrincipal.qml")));
    bridge.AddScene(
        kEscenaMenuLogin,
        [&app](Scene& scene) {
            const auto* ajustes = app.TryGet<AjustesEscenaMenu>();
            ConstruirMenuLogin(scene, ajustes ? *ajustes : AjustesEscenaMenu{});
        },
        QUrl(QStringLiteral("qrc:/views/menu/MenuLogin.qml")));
}

}  // namespace omb
