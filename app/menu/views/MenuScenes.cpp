#include "app/menu/views/MenuScenes.h"

#include <QUrl>

#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "tests/fixtures/menu/launch/EscenariosLanzamiento.h"

namespace omb {

void RegisterMenuScenes(App& app, QmlBridge& bridge) {
    auto& view = bridge.AddScene(
        kEscenaMenuPrincipal,
        [&app](Scene& scene) {
            const auto* ajustes = app.TryGet<AjustesEscenaMenu>();
            ConstruirMenuPrincipal(scene, ajustes ? *ajustes : AjustesEscenaMenu{});
        },
        QUrl(QStringLiteral("qrc:/views/menu/MenuPrincipal.qml")));
    view.offline = MenuOffline;
    AddStartScenarios(view);
    AddAccountScenarios(view);
    AddLaunchScenarios(view);
}

}  // namespace omb
