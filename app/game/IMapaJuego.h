#pragma once
// What the game session asks of the game map. The map component of the game scene implements it;
// the session holds it by pointer and never reaches into the map otherwise.

#include <QString>

namespace omb {

struct AventuraSO;

class IMapaJuego {
public:
    virtual ~IMapaJuego() = default;
    // Once at scene start: the adventure's centre and its trials' places.
    virtual void InicializarMapa(const AventuraSO& aventura) = 0;
    // Places the target marker at "lat;lon"-style coordinates (as the trial carries them) and
    // shows or hides it with its route.
    virtual void ColocarDondeIr(const QString& coordenadas, bool mostrar) = 0;
    virtual void MostrarDondeIr(bool mostrar) = 0;
    // True only when the map is loaded, the target is placed, the route is shown, and the device's
    // distance to `coordenadas` in whole metres (halves to even) is not 0 and below the stored
    // "DistanciaSaltaGPS".
    virtual bool ComprobarPosicion(const QString& coordenadas) = 0;
    // The last distance to the target in metres (the distance label's value).
    virtual double distanciaAnterior() const = 0;
    virtual bool MapaCargado() const = 0;
};

}  // namespace omb
