/*
 * Lets the game session drive the city map through IMapaJuego: each call is forwarded unchanged to
 * the MapsOmbravela component, which holds the map's state.
 */
#include "app/game/MapaDelJuego.h"

#include "app/map/MapsOmbravela.h"
#include "engine/scene/GameObject.h"

namespace omb {

void MapaDelJuego::InicializarMapa(const AventuraSO& aventura) {
    mapa_.InicializarMapa(aventura);
}

void MapaDelJuego::ColocarDondeIr(const QString& coordenadas, bool mostrar) {
    mapa_.ColocarDondeIr(coordenadas, mostrar);
}

void MapaDelJuego::MostrarDondeIr(bool mostrar) {
    mapa_.MostrarDondeIr(mostrar);
}

bool MapaDelJuego::ComprobarPosicion(const QString& coordenadas) {
    return mapa_.ComprobarPosicion(coordenadas);
}

double MapaDelJuego::distanciaAnterior() const {
    return mapa_.distanciaAnterior();
}

bool MapaDelJuego::MapaCargado() const {
    return mapa_.MapaCargado();
}

MapaDelJuego& CrearMapaDelJuego(App& app, GameObject& parent) {
    MapsOmbravela& mapa = ConstruirMapa(parent, AjustesDelMapa(app));
    // The adapter goes on the map's own object because it keeps a plain reference to it, so
    // neither should be moved to an object with a different lifetime.
    return mapa.gameObject().AddComponent<MapaDelJuego>(mapa);
}

}  // namespace omb
