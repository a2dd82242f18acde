#include "app/game/VistasJuego.h"

#include <QUrl>

#include "app/game/PantallaJuego.h"
#include "app/game/controlBaseJuego.h"
#include "engine/qml/QmlBridge.h"

namespace omb {

void RegistrarVistasJuego(App&, QmlBridge& bridge) {
    bridge.AddScene(
        kEscenaBaseJuego, [](Scene& scene) { ConstruirBaseJuego(scene); },
        QUrl(QStringLiteral("qrc:/views/game/BaseJuego.qml")));
    bridge.AddScene(kEscenaFin, ConstruirEscenaFin, QUrl(QStringLiteral("qrc:/views/game/Fin.qml")));
}

}  // namespace omb
