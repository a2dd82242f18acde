/*
 * Hands the bridge the start scene's name, its builder ConstruirInicioTutorial and the address of
 * its QML view.
 */
#include "app/tutorial/EscenasTutorial.h"

#include <QUrl>

#include "app/tutorial/ControladorInicioTuto.h"
#include "engine/qml/QmlBridge.h"

namespace omb {

void RegistrarEscenasTutorial(App&, QmlBridge& bridge) {
    bridge.AddScene(kEscenaInicioTutorial, ConstruirInicioTutorial,
                    QUrl(QStringLiteral("qrc:/views/tutorial/InicioTutorial.qml")));
}

}  // namespace omb
