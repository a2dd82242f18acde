/*
 * Builds the map scene's objects and wires its buttons. The city map comes first, then an inactive
 * root with the picture map, its zoom viewer and external link, then a separate root whose button
 * turns the picture map on and off. The handlers look up their objects when pressed and do nothing
 * if one is gone.
 */
#include "app/map/EscenaMapa.h"

#include <QUrl>

#include "app/map/MapsOmbravela.h"
#include "app/map/imagen/PlanoImagen.h"
#include "app/menu/common/Construir.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/Scene.h"

namespace omb {

void ConstruirEscenaMapa(Scene& scene) {
    ConstruirMapa(scene.AddRoot("Mapa"), AjustesDelMapa(scene.app()));
    // The picture map of the old town, with its zoom viewer and the external map link, over the
    // city map when switched to.
    auto& raiz = scene.AddRoot(kObjetoPlano, false);
    auto& plano = ConstruirPlanoImagen(raiz);
    auto& enlace = raiz.AddComponent<VeAGoogleMaps>();
    // The viewer takes a sprite of the drawing, so the picture map must be built first.
    auto& zoom = ConstruirZoomImagen(raiz, ui::MakeSprite(plano.Dibujo()));
    menu::Boton(raiz, "BotonAmpliar", QStringLiteral("Ampliar"), QStringLiteral("secondary"),
                {{0.04, 0.03}, {0.36, 0.1}}, [ref = RefTo(zoom), planoRef = RefTo(plano)] {
                    auto* z = ref.get();
                    auto* p = planoRef.get();
                    if (!z || !p) return;
                    if (auto* img = z->gameObject().Find("Imagen")) {
                        // The drawing is taken afresh at each press, so the viewer does not keep
                        // the one from when the scene was built.
                        if (auto* i = img->GetComponent<ui::Image>()) i->SetSprite(ui::MakeSprite(p->Dibujo()));
                    }
                    z->Abrir();
                });
    menu::Boton(raiz, "BotonGoogleMaps", QStringLiteral("VerEnMapa"), QStringLiteral("secondary"),
                {{0.4, 0.03}, {0.76, 0.1}}, [ref = RefTo(enlace)] {
                    if (auto* e = ref.get()) e->Abrir("santiago");
                });
    // Switches between the city map and the picture map.
    menu::Boton(scene.AddRoot("Selector"), "BotonPlano", QStringLiteral("Plano"), QStringLiteral("secondary"),
                {{0.62, 0.9}, {0.96, 0.96}}, [&scene] {
                    // The button sits on a root of its own, so it stays usable while the picture
                    // map is inactive.
                    if (auto* r = scene.Find(kObjetoPlano)) r->SetActive(!r->activeSelf());
                });
}

void RegisterMapScenes(App&, QmlBridge& bridge) {
    bridge.AddScene(kEscenaMapa, ConstruirEscenaMapa, QUrl(QStringLiteral("qrc:/views/map/MapaCiudad.qml")));
}

}  // namespace omb
