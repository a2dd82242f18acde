#include "app/menu/launch/LaunchViews.h"

#include <QUrl>

#include "app/menu/launch/EscenaJuego.h"
#include "app/menu/launch/InicioAventura.h"
#include "engine/qml/QmlBridge.h"

namespace omb {

void RegisterLaunchScenes(App&, QmlBridge& bridge) {
    bridge.AddScene(kEscenaJuego, ConstruirEscenaJuego, QUrl(QStringLiteral("qrc:/views/menu/launch/BaseJuego.qml")));
}

}  // namespace omb
