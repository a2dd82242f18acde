#pragma once
// The game scene's map: the city map component, seen by the session through IMapaJuego.

#include "app/game/IMapaJuego.h"
#include "engine/scene/Component.h"

namespace omb {

class App;
class GameObject;
class MapsOmbravela;

class MapaDelJuego final : public Component, public IMapaJuego {
public:
    explicit MapaDelJuego(MapsOmbravela& mapa) : mapa_(mapa) {}

    void InicializarMapa(const AventuraSO& aventura) override;
    void ColocarDondeIr(const QString& coordenadas, bool mostrar) override;
    void MostrarDondeIr(bool mostrar) override;
    bool ComprobarPosicion(const QString& coordenadas) override;
    double distanciaAnterior() const override;
    bool MapaCargado() const override;

    MapsOmbravela& mapa() const { return mapa_; }

private:
    MapsOmbravela& mapa_;  // a sibling component of the same scene, destroyed with it
};

// Builds the city map under `parent` with the device's tile and route settings.
MapaDelJuego& CrearMapaDelJuego(App& app, GameObject& parent);

}  // namespace omb
