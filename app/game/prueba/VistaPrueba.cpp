/*
 * Ties the trial scene's name to its builder function and its QML view in one registration call.
 */
#include <QUrl>

#include "app/game/ControlPrueba.h"
#include "app/game/PantallaJuego.h"
#include "app/game/prueba/PantallaPrueba.h"
#include "engine/qml/QmlBridge.h"

namespace omb {

void RegistrarVistaPrueba(App&, QmlBridge& bridge) {
    bridge.AddScene(kEscenaPrueba, ConstruirEscenaPrueba, QUrl(QStringLiteral("qrc:/views/game/prueba/Prueba.qml")));
}

}  // namespace omb
