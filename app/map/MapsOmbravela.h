#pragma once
// MapsOmbravela: the city map of a game. It shows the player (in the team colour), the place the
// team must reach and the route there, measures the distance every frame once the map has loaded,
// and tells the game session whether the team has arrived.
//
// The map's world is flat and centred on the adventure's starting point: x east, z north, one unit
// = 10 m (so the camera's view size 0.1..30 spans 1 m..300 m from the centre to the top edge).

#include <QColor>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/content/model/ContentRecords.h"
#include "app/map/DrawRoute.h"
#include "app/map/Gestures.h"
#include "app/map/MapMath.h"
#include "app/map/TileSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Observers.h"
#include "engine/ui/Node.h"

namespace omb::map {
// This frame's fingers on a touch surface, as the map cameras read them.
std::vector<Touch> ToquesDe(ui::TouchSurface& superficie);
}  // namespace omb::map

namespace omb {

inline constexpr double kMetrosPorUnidadMapa = 10.0;

// The size of the map picture on this device, as an app service (a phone's screen, a small one for
// headless bots); without it the map paints at its default size.
struct TamanoMapa {
    QSize pixels;
};

// 1 blue, 2 red, 3 green, anything else yellow.
QColor ColorDeEquipo(int rutaMiEquipo);

class MapsOmbravela final : public Component {
public:
    // Where tiles and routes come from; read from the stored keys when the map is made.
    struct Ajustes {
        QString urlTeselas;    // {z}/{x}/{y} template; empty: the drawn plan
        QString urlRutas;      // {from};{to} template; empty: straight lines
        QString carpetaCache;  // tiles kept on disk here; empty: no disk cache
        QSize tamanoImagen{720, 1440};
    };

    // Fields of the screen design (unused by the logic, kept with their defaults).
    bool ActivarLocalizacionFalsa = false;
    QString LatLng = QStringLiteral("43.257294, -2.92413899999997");
    float speed = 0.1f;

    // --- what the game session uses ---
    // Centres the map on the adventure's LatitudLongitud, sets the ruler up for that latitude and
    // colours the player's marker with the team colour of "RutaMiEquipo".
    void InicializarMapa(const AventuraSO& aventura);
    // Keeps `coordenadas` as the target; once the map has loaded puts the marker there; then
    // MostrarDondeIr(mostrar).
    void ColocarDondeIr(const QString& coordenadas, bool mostrar);
    // Re-centres on the player. Hide: marker and route off. Show (only while map marks are allowed):
    // marker on, route asked for.
    void MostrarDondeIr(bool mostrar);
    // True when the team has arrived: the map has loaded, the target is placed and shown, and the
    // rounded distance is not 0 and below "DistanciaSaltaGPS". Also writes the distance text and shows
    // its panel exactly while the target is shown. Measures against DondeIrCoordenadas, not the
    // argument (the session passes the same text).
    bool ComprobarPosicion(const QString& coordenadas);
    // The last measured distance to the target, whole metres; 0 until measured.
    float distanciaAnterior() const { return distanciaAnterior_; }
    // At least one map tile has finished (from the tile server, the disk or the drawn plan).
    bool MapaCargado() const { return mapaCargado_; }

    // The session's say on showing marks (its puedoVerMarcasEnMapa); until set, marks are allowed.
    void SetPuedoVerMarcas(std::function<bool()> puedoVerMarcasEnMapa) {
        puedoVerMarcas_ = std::move(puedoVerMarcasEnMapa);
    }
    // The text that shows the distance (the session gives the one inside its distance button).
    void SetDistanciaObjetivo(ui::Text& texto) { DistanciaObjetivo = RefTo(texto); }
    // This frame's touches on the map (screen pixels, y up), instead of the touch surface's.
    void Touches(std::vector<map::Touch> touches) { touches_ = std::move(touches); }
    // The centre button of the map camera.
    void Centra() { camara_.Centra(); }

    // --- state, read by the view and tests ---
    const QString& DondeIrCoordenadas() const { return dondeIrCoordenadas_; }
    bool bDondeIrColocado() const { return dondeIrColocado_; }
    bool Centrar() const { return centrar_; }
    const map::MapCamera& Camera() const { return camera_; }
    const map::CameraMapMove& CameraRig() const { return camara_; }
    const map::DrawRoute* drawRoute() const { return route_.get(); }
    // Where the target marker stands in the map's world (x east, z north), once placed.
    std::optional<map::WorldPixel> PosicionDondeIr() const { return dondeIrMundo_; }
    // A map world position for a coordinate, and back.
    map::WorldPixel AlMundo(const GeoPoint& p) const;
    GeoPoint DelMundo(map::WorldPixel w) const;
    const map::Ruler& ruler() const { return ruler_; }
    const map::TileSource* Teselas() const { return tiles_.get(); }

    // Node references of the screen design.
    Ref<ui::Image> mapaPergamino;  // the painted map
    Ref<ui::Image> miniMap;        // the same picture, for the session's mini-map element
    Ref<ui::Image> usuario;        // the player's marker (its colour is the team colour)
    Ref<ui::Layout> usuarioEscala;
    Ref<ui::Image> DondeIr;  // the target marker
    Ref<ui::Text> DistanciaObjetivo;
    Ref<ui::TouchSurface> superficieTactil;  // the player's fingers on the map
    Ref<ui::Layout> CameraRigGiro;           // the camera's turn, for the view's compass

    explicit MapsOmbravela(Ajustes ajustes) : ajustes_(std::move(ajustes)) {}

protected:
    void Awake() override;
    void Update(double dt) override;
    void OnDestroy() override;

private:
    void OnLoaded();
    std::optional<GeoPoint> Jugador() const;
    bool PuedoVerMarcas() const { return !puedoVerMarcas_ || puedoVerMarcas_(); }
    bool TargetShown() const;
    void Pintar();

    Ajustes ajustes_;
    std::unique_ptr<map::TileSource> tiles_;
    std::unique_ptr<map::DrawRoute> route_;
    Observers::Token tileFinished_;
    std::function<bool()> puedoVerMarcas_;
    std::vector<map::Touch> touches_;

    bool inicializado_ = false;
    GeoPoint origen_;
    map::Ruler ruler_;
    map::MapCamera camera_;
    map::CameraMapMove camara_;
    QString dondeIrCoordenadas_ = QStringLiteral("43.2567294, -2.92413899999997");
    std::optional<GeoPoint> destino_ = map::ParseLatLng(dondeIrCoordenadas_);  // read once per change
    std::optional<map::WorldPixel> dondeIrMundo_;
    bool dondeIrColocado_ = false;
    bool centrar_ = false;
    bool mapaCargado_ = false;
    float distanciaAnterior_ = 0.0f;
    bool repintar_ = true;
    QString pintado_;                          // what the last picture showed, to paint only on change
    static constexpr double kPulirTras = 0.2;  // seconds held still before the smooth paint
    bool sinPulir_ = false;                    // the last picture was painted fast, while it moved
    double cambiadoEn_ = 0;                    // when what the picture shows last changed
};

// The map's node tree under `parent` ("MapsOmbravela" with the painted map, the markers, the
// camera rig and the distance panel) and its component.
MapsOmbravela& ConstruirMapa(GameObject& parent, MapsOmbravela::Ajustes ajustes);
// The map's settings from the stored keys and the app's file area.
MapsOmbravela::Ajustes AjustesDelMapa(App& app);

}  // namespace omb
