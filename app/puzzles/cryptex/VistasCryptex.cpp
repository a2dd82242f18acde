/*
 * Registers the cryptex scene with the bridge, pairing its builder with the QML view that draws
 * it.
 */
#include "app/puzzles/cryptex/VistasCryptex.h"

#include <QUrl>

#include "app/puzzles/cryptex/ControladorAcertijoCryptex.h"
#include "engine/qml/QmlBridge.h"

namespace omb::puzzles {

void RegistrarVistasCryptex(App&, QmlBridge& bridge) {
    bridge.AddScene(kEscenaCryptex, ConstruirEscenaCryptex,
                    QUrl(QStringLiteral("qrc:/views/puzzles/cryptex/AcertijoCryptex.qml")));
}

}  // namespace omb::puzzles
