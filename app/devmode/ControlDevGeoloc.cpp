/*
 * Shows how far the device is from a fixed test point. Update keeps the last known position in
 * posicion and, while the panel is on, writes the line that Texto makes from Distancia's result.
 */
#include "app/devmode/ControlDevGeoloc.h"

#include <cmath>

#include "app/menu/common/Construir.h"
#include "engine/device/LocationService.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

void ControlDevGeoloc::OnOffDevPanel() {
    devActivado = !devActivado;
    menu::Mostrar(panelDev, devActivado);
}

float ControlDevGeoloc::Distancia(float latitud, float longitud) {
    constexpr float kMetrosPorMinuto = 1852.0f;
    constexpr float kPi = 3.14159265f;
    // Sixty minutes to a degree, 1852 m to a minute: 0.01 degrees north is about 1111 m.
    const float norte = (static_cast<float>(kLatitudPrueba) - latitud) * 60.0f * kMetrosPorMinuto;
    // Meridians close in with latitude, so east is scaled by the cosine: near 41.69 degrees, 0.01
    // degrees is about 830 m.
    const float este =
        std::cos(latitud * kPi / 180.0f) * (static_cast<float>(kLongitudPrueba) - longitud) * 60.0f * kMetrosPorMinuto;
    return std::sqrt(norte * norte + este * este);
}

QString ControlDevGeoloc::Texto(float latitud, float longitud) {
    const QString lat = QString::number(latitud);
    const QString lon = QString::number(longitud);
    const float distancia = Distancia(latitud, longitud);
    if (distancia < kLlegada) return "Has llegado        latitud:" + lat + " longitud:" + lon;
    return "latitud:" + lat + " longitud:" + lon + " distancia " + QString::number(distancia);
}

void ControlDevGeoloc::Update(double) {
    const auto* location = app().TryGet<device::LocationService>();
    const auto fix = location ? location->LastFix() : std::nullopt;
    // Without a fix the earlier position stays; before the first one it is (0, 0).
    if (fix) posicion = {static_cast<float>(fix->latitude), static_cast<float>(fix->longitude)};
    if (devActivado)
        if (auto* t = txtDataGeoloc.get()) t->SetText(Texto(posicion.first, posicion.second));
}

}  // namespace omb
