/*
 * Pairs each game scene's builder with its QML view on the bridge. Camera scenes that already have
 * a registration are skipped, so real ones must be registered before this runs.
 */
#include "app/game/VistasJuego.h"

#include <QUrl>

#include "app/game/PantallaJuego.h"
#include "app/game/acertijo/AcertijoCamaraProvisional.h"
#include "app/game/controlBaseJuego.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"

namespace omb {

void RegistrarVistasJuego(App& app, QmlBridge& bridge) {
    // The lambda leaves out the map factory, so the scene built here gets the default empty one.
    bridge.AddScene(
        kEscenaBaseJuego, [](Scene& scene) { ConstruirBaseJuego(scene); },
        QUrl(QStringLiteral("qrc:/views/game/BaseJuego.qml")));
    bridge.AddScene(kEscenaFin, ConstruirEscenaFin, QUrl(QStringLiteral("qrc:/views/game/Fin.qml")));
    // The camera riddles stand in until their own scenes are registered.
    for (const char* nombre : kEscenasCamara)
        if (!app.scenes().IsRegistered(nombre))
            bridge.AddScene(
                nombre, [n = std::string(nombre)](Scene& s) { ConstruirAcertijoCamaraProvisional(s, n); },
                QUrl(QStringLiteral("qrc:/views/game/CamaraProvisional.qml")));
}

}  // namespace omb
