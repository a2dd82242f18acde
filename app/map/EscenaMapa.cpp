#include "app/map/EscenaMapa.h"

#include <QUrl>

#include "app/map/MapsOmbravela.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/Scene.h"

namespace omb {

void ConstruirEscenaMapa(Scene& scene) {
    ConstruirMapa(scene.AddRoot("Mapa"), AjustesDelMapa(scene.app()));
}

void RegisterMapScenes(App&, QmlBridge& bridge) {
    bridge.AddScene(kEscenaMapa, ConstruirEscenaMapa, QUrl(QStringLiteral("qrc:/views/map/MapaCiudad.qml")));
}

}  // namespace omb
