/*
 * Runs the game's map: it keeps a camera in flat world units around an origin, follows the player
 * and shows the result of PaintMap as a sprite. Awake creates the tile source and the route, so it
 * must run before the other steps, and InicializarMapa sets the origin and lets Update work. Each
 * Update goes from touches to camera, distance, route and picture. The first finished tile sets
 * mapaCargado_, before which no target is placed and no distance measured. ComprobarPosicion
 * judges arrival by the distance the last Update left.
 */
#include "app/map/MapsOmbravela.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "app/backend/ClavesPrefs.h"
#include "app/backend/FuncionesGenerales.h"
#include "app/content/cache/PackageCache.h"
#include "app/map/MapPicture.h"
#include "engine/device/LocationService.h"
#include "engine/net/Transport.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"

namespace omb {

// Numbers other than 1 to 3 give yellow, which Pintar also gets through 0 when there is no marker
// object.
QColor ColorDeEquipo(int rutaMiEquipo) {
    switch (rutaMiEquipo) {
        case 1:
            return QColor(0x1F, 0x6F, 0xD1);
        case 2:
            return QColor(0xD1, 0x2E, 0x25);
        case 3:
            return QColor(0x2E, 0x9E, 0x4A);
        default:
            return QColor(0xF2, 0xC2, 0x1B);
    }
}

// World units from origin_, x east and y north, unlike ToWorld's pixels, where y grows south.
// DelMundo undoes it with the same origin_ and ruler_, so a position stored in world units holds
// only until either changes.
map::WorldPixel MapsOmbravela::AlMundo(const GeoPoint& p) const {
    return {(p.longitud - origen_.longitud) * ruler_.MetresPerDegreeLongitude() / kMetrosPorUnidadMapa,
            (p.latitud - origen_.latitud) * ruler_.MetresPerDegreeLatitude() / kMetrosPorUnidadMapa};
}

GeoPoint MapsOmbravela::DelMundo(map::WorldPixel w) const {
    return {origen_.latitud + w.y * kMetrosPorUnidadMapa / ruler_.MetresPerDegreeLatitude(),
            origen_.longitud + w.x * kMetrosPorUnidadMapa / ruler_.MetresPerDegreeLongitude()};
}

void MapsOmbravela::Awake() {
    App& a = app();
    tiles_ = std::make_unique<map::TileSource>(
        a.Get<net::Transport>(), a.log(),
        map::TileSettings{.urlTemplate = ajustes_.urlTeselas,
                          .cacheFolder = ajustes_.carpetaCache,
                          .wallMillis = [&clock = a.clock()] { return clock.WallMillis(); }});
    route_ = std::make_unique<map::DrawRoute>(a.Get<net::Transport>(), a.log(),
                                              map::DrawRoute::Settings{.urlTemplate = ajustes_.urlRutas});
    tileFinished_ = tiles_->OnTileFinished([this] { OnLoaded(); });
}

void MapsOmbravela::OnDestroy() {
    // The callback given to OnTileFinished holds this, so the subscription is dropped before the
    // component is gone.
    tileFinished_ = {};
}

void MapsOmbravela::InicializarMapa(const AventuraSO& aventura) {
    if (aventura.LatitudLongitud.punto) {
        origen_ = *aventura.LatitudLongitud.punto;
    } else {
        app().log().Error("map: the adventure's LatitudLongitud \"" + aventura.LatitudLongitud.texto.toStdString() +
                          "\" is not \"latitude, longitude\"; the map starts at its default place");
        origen_ = map::ParseLatLng(LatLng).value_or(GeoPoint{});
    }
    // Needs the final origin_, because the length of a degree of longitude depends on the
    // latitude. Camera position 0, 0 is then the origin itself.
    ruler_ = map::Ruler(origen_.latitud);
    camera_.x = camera_.z = 0.0;
    inicializado_ = true;
    repintar_ = true;
    if (usuario) usuario->SetColor(ColorDeEquipo(claves::Leer(app().Get<Prefs>(), claves::kRutaMiEquipo)));
}

void MapsOmbravela::OnLoaded() {
    mapaCargado_ = true;
    // Pintar's comparison does not see tiles, so a finished one has to ask for a repaint.
    repintar_ = true;
    // A target given before the map had loaded has no world position yet; it is placed now,
    // hidden.
    if (!dondeIrColocado_) ColocarDondeIr(dondeIrCoordenadas_, false);
}

void MapsOmbravela::ColocarDondeIr(const QString& coordenadas, bool mostrar) {
    // Pintar reads dondeIrMundo_ only when this is true, so it must not be set without a position.
    dondeIrColocado_ = false;
    dondeIrCoordenadas_ = coordenadas;
    destino_ = map::ParseLatLng(coordenadas);
    if (mapaCargado_) {
        if (destino_) {
            dondeIrMundo_ = AlMundo(*destino_);
            dondeIrColocado_ = true;
        } else {
            app().log().Error("map: the target \"" + coordenadas.toStdString() + "\" is not \"latitude, longitude\"");
            dondeIrMundo_.reset();
        }
    }
    MostrarDondeIr(mostrar);
}

void MapsOmbravela::MostrarDondeIr(bool mostrar) {
    centrar_ = true;
    // Jumps to the player at once when there is a fix; otherwise centrar_ lets Update do it at the
    // first one.
    if (const auto jugador = Jugador()) {
        const auto w = AlMundo(*jugador);
        camera_.x = w.x;
        camera_.z = w.y;
    }
    if (!mostrar) {
        if (DondeIr) DondeIr->gameObject().SetActive(false);
        route_->bCalcularRuta = false;
        route_->OcultarPath();
        return;
    }
    // When PuedoVerMarcas says no, the marker and the route keep the state they had, though the
    // view is already centred.
    if (!PuedoVerMarcas()) return;
    if (DondeIr) DondeIr->gameObject().SetActive(true);
    if (TargetShown()) {
        route_->bCalcularRuta = true;
        const auto jugador = Jugador();
        if (jugador && destino_) route_->CheckPath(*jugador, *destino_);
    }
}

bool MapsOmbravela::TargetShown() const {
    return DondeIr && DondeIr->gameObject().activeSelf();
}

bool MapsOmbravela::ComprobarPosicion(const QString& /*coordenadas*/) {
    // Without a placed target there is no distance to judge, so neither the text nor the panel is
    // touched.
    if (!mapaCargado_ || !dondeIrColocado_) return false;
    if (DistanciaObjetivo) {
        DistanciaObjetivo->SetText(QString::number(static_cast<int>(distanciaAnterior_)));
        if (GameObject* panel = DistanciaObjetivo->gameObject().parent()) panel->SetActive(TargetShown());
    }
    return map::HaLlegado(route_->bCalcularRuta, distanciaAnterior_,
                          claves::Leer(app().Get<Prefs>(), claves::kDistanciaSaltaGPS));
}

std::vector<map::Touch> map::ToquesDe(ui::TouchSurface& superficie) {
    std::vector<Touch> toques;
    for (const auto& f : superficie.TakeTouches()) {
        using P = ui::TouchSurface::Phase;
        const TouchPhase phase = f.phase == P::Began   ? TouchPhase::Began
                                 : f.phase == P::Moved ? TouchPhase::Moved
                                 : f.phase == P::Ended ? TouchPhase::Ended
                                                       : TouchPhase::Stationary;
        toques.push_back({f.x, f.y, f.dx, f.dy, phase});
    }
    return toques;
}

// Empty without a location service or before its first fix; callers then skip what needs the
// player.
std::optional<GeoPoint> MapsOmbravela::Jugador() const {
    const auto* location = app().TryGet<device::LocationService>();
    if (!location) return std::nullopt;
    const auto fix = location->LastFix();  // no new fix: the last known one as it is
    if (!fix) return std::nullopt;
    return GeoPoint{fix->latitude, fix->longitude};
}

void MapsOmbravela::Update(double /*dt*/) {
    if (!inicializado_) return;
    tiles_->Pump(app().Now());

    // Touches already waiting in touches_ go first; the surface is read only when there are none.
    if (touches_.empty() && superficieTactil) {
        touches_ = map::ToquesDe(*superficieTactil.get());
    }
    bool arrastrado = false;
    const double escala = camara_.Step(touches_, camera_, arrastrado);
    touches_.clear();
    // Comes before the centring below, or the drag would be undone in the same frame.
    if (arrastrado) centrar_ = false;
    if (usuarioEscala) usuarioEscala->SetScale(escala);
    if (CameraRigGiro) CameraRigGiro->SetRotation(camera_.yaw);

    const auto jugador = Jugador();
    if (centrar_ && jugador) {
        // Re-centred: the view follows the player until a drag takes it elsewhere.
        const auto w = AlMundo(*jugador);
        camera_.x = w.x;
        camera_.z = w.y;
    }
    if (mapaCargado_ && jugador && destino_)
        distanciaAnterior_ = static_cast<float>(map::RoundHalfEven(ruler_.Distance(*jugador, *destino_)));
    if (route_->bCalcularRuta && jugador && destino_) route_->CheckPath(*jugador, *destino_);
    Pintar();
}

void MapsOmbravela::Pintar() {
    if (!mapaPergamino) return;
    map::MapFrame frame;
    frame.pixels = ajustes_.tamanoImagen;
    frame.centre = DelMundo({camera_.x, camera_.z});
    // orthographicSize is half the view's height: at 20 the view is 40 units high, which over 1440
    // pixels is about 0.028 units each, then turned into metres.
    frame.metresPerPixel = 2.0 * camera_.orthographicSize * kMetrosPorUnidadMapa / frame.pixels.height();
    frame.yaw = camera_.yaw;
    frame.player = Jugador();
    frame.playerColour = usuario ? usuario->color() : ColorDeEquipo(0);
    if (TargetShown() && dondeIrColocado_) frame.target = DelMundo(*dondeIrMundo_);
    if (route_->Visible()) {
        frame.route = route_->Points();
        frame.routeStraight = route_->Straight();
    }

    // Paint only when what the picture shows changed, or a tile arrived.
    QString what = QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(frame.centre.latitud, 0, 'f', 7)
                       .arg(frame.centre.longitud, 0, 'f', 7)
                       .arg(frame.metresPerPixel, 0, 'g', 6)
                       .arg(frame.yaw, 0, 'f', 2)
                       .arg(frame.playerColour.name());
    if (frame.player)
        what += QStringLiteral(" p%1,%2").arg(frame.player->latitud, 0, 'f', 7).arg(frame.player->longitud, 0, 'f', 7);
    if (frame.target)
        what += QStringLiteral(" t%1,%2").arg(frame.target->latitud, 0, 'f', 7).arg(frame.target->longitud, 0, 'f', 7);
    // The route is represented by its length, kind and middle latitude instead of every point; in
    // a straight line of two points the middle one is the target.
    what += QStringLiteral(" r%1%2").arg(frame.route.size()).arg(frame.routeStraight ? 's' : 'w');
    if (!frame.route.empty()) what += QStringLiteral(",%1").arg(frame.route[frame.route.size() / 2].latitud, 0, 'f', 7);
    // A changed picture is painted fast at once; once it has held still a moment, smooth.
    const double now = app().Now();
    // A change paints fast and starts the wait. Unchanged frames then return until kPulirTras has
    // passed, one smooth painting follows, and sinPulir_ being false stops further work until the
    // next change.
    const bool cambiado = repintar_ || what != pintado_;
    if (cambiado) {
        cambiadoEn_ = now;
    } else if (!sinPulir_ || now - cambiadoEn_ < kPulirTras) {
        return;
    }
    frame.moving = cambiado;
    // Cleared before painting, so a request made by OnLoaded meanwhile is kept for the next frame.
    repintar_ = false;
    sinPulir_ = cambiado;
    const map::PaintedMap painted = map::PaintMap(frame, *tiles_, now);
    pintado_ = what;
    const ui::Sprite sprite = ui::MakeSprite(painted.image);
    mapaPergamino->SetSprite(sprite);
    if (miniMap) miniMap->SetSprite(sprite);
}

// A service that is not there leaves its settings at their defaults. With packages in
// data/Packages the tiles go to data/MapTiles.
MapsOmbravela::Ajustes AjustesDelMapa(App& app) {
    MapsOmbravela::Ajustes ajustes;
    if (const auto* prefs = app.TryGet<Prefs>()) {
        ajustes.urlTeselas = QString::fromStdString(claves::Leer(*prefs, claves::kUrlMapaTeselas));
        ajustes.urlRutas = QString::fromStdString(claves::Leer(*prefs, claves::kUrlMapaRutas));
    }
    // An empty size is refused, since Pintar divides by the picture's height.
    if (const auto* tamano = app.TryGet<TamanoMapa>(); tamano && !tamano->pixels.isEmpty())
        ajustes.tamanoImagen = tamano->pixels;
    // Beside the adventure packages, in the app's own file area.
    if (const auto* packages = app.TryGet<PackageCache>())
        ajustes.carpetaCache = QFileInfo(packages->Folder()).dir().filePath(QStringLiteral("MapTiles"));
    return ajustes;
}

// The target marker and the distance panel start inactive; MostrarDondeIr and ComprobarPosicion
// turn them on. Touches are taken on the same object that shows the map.
MapsOmbravela& ConstruirMapa(GameObject& parent, MapsOmbravela::Ajustes ajustes) {
    GameObject& root = parent.AddChild("MapsOmbravela");
    GameObject& pergaminoObj = root.AddChild("mapaPergamino");
    auto& pergamino = pergaminoObj.AddComponent<ui::Image>();
    auto& tactil = pergaminoObj.AddComponent<ui::TouchSurface>();
    pergamino.SetPreserveAspect(false);
    auto& mini = root.AddChild("miniMap").AddComponent<ui::Image>();
    GameObject& usuarioObj = root.AddChild("usuario");
    auto& usuario = usuarioObj.AddComponent<ui::Image>();
    auto& escala = usuarioObj.AddComponent<ui::Layout>();
    auto& dondeIr = root.AddChild("DondeIr", false).AddComponent<ui::Image>();
    GameObject& rig = root.AddChild("CameraRig");
    auto& giro = rig.AddComponent<ui::Layout>();
    rig.AddChild("Camera");
    GameObject& panel = root.AddChild("PanelDistancia", false);
    auto& distancia = panel.AddChild("DistanciaObjetivo").AddComponent<ui::Text>();

    auto& mapa = root.AddComponent<MapsOmbravela>(std::move(ajustes));
    // These references are filled in after AddComponent, so Awake must not count on them.
    mapa.mapaPergamino = RefTo(pergamino);
    mapa.miniMap = RefTo(mini);
    mapa.superficieTactil = RefTo(tactil);
    mapa.usuario = RefTo(usuario);
    mapa.usuarioEscala = RefTo(escala);
    mapa.DondeIr = RefTo(dondeIr);
    mapa.CameraRigGiro = RefTo(giro);
    mapa.DistanciaObjetivo = RefTo(distancia);
    return mapa;
}

}  // namespace omb
