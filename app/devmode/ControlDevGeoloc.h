#pragma once
// `ControlDevGeoloc`: a small developer panel with the distance from the device to a fixed test
// point, refreshed every frame while it is shown.

#include <QString>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class ControlDevGeoloc : public Component {
public:
    static constexpr double kLatitudPrueba = 41.68702;
    static constexpr double kLongitudPrueba = -0.879784;
    static constexpr float kLlegada = 15.0f;  // metres

    std::pair<float, float> posicion{0.0f, 0.0f};
    Ref<ui::Text> txtDataGeoloc;
    GameObject* panelDev = nullptr;
    bool devActivado = false;

    void OnOffDevPanel();
    // Metres from (lat, lon) to the test point on a flat local grid, in 32-bit floats.
    static float Distancia(float latitud, float longitud);
    static QString Texto(float latitud, float longitud);

protected:
    void Update(double dt) override;
};

}  // namespace omb
