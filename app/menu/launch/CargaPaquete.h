#pragma once
// `CargaPaquete`: the package step of an adventure card, beside its `LoadAssetBundle`. A booked
// card uses the stored package when it is current, fetches it when it is missing (the bar follows
// the download), fetches it once more when its adventure record has another version, and then
// shows the start button ("PLAY", or "CONTINUAR" for a game already started). A package still of
// another version after that one new download, or one that cannot be read or fetched, shows
// "ERROR_DESCARGAR"; after the version mismatch the download button is disabled until the list is
// drawn again (which makes new cards).
//
// The app provides the package cache (PackageCache) and the loaded packages (PackageSet); the
// package loaded here stays loaded for the game scene.

#include <memory>

#include "app/content/cache/PackageCache.h"
#include "engine/net/Transport.h"
#include "engine/scene/Component.h"

namespace omb {

class LoadAssetBundle;

class CargaPaquete : public Component {
public:
    Ref<LoadAssetBundle> ficha;

    // The card's status check found a booked game.
    void CargarBundle(bool continuar);
    // The download button.
    void DescargarBundle();

    const BundleLoader* loader() const { return loader_.get(); }

protected:
    void Update(double dt) override;

private:
    bool Preparar();
    void Descargando();
    void Listo();
    void Fallo(BundleLoader::Failure failure, const QString& message);

    std::unique_ptr<BundleLoader> loader_;
    std::unique_ptr<net::Exchange> descarga_;
    bool continuar_ = false;
};

// Gives the card its package step: its status check hands booked games to it, its download button
// fetches.
CargaPaquete& EquiparPaquete(LoadAssetBundle& ficha);

}  // namespace omb
