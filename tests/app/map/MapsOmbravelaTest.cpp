/*
 * Runs the tile map in a small scene and checks when the target appears and counts as reached, who
 * may see it, the route line, the camera under the fingers and when the picture is repainted. A
 * shared fixture supplies a simulated position, stored preferences and scripted network answers.
 * Tests build the scene, call InicializarMapa so that tiles load, then change an input and run
 * frames before looking, because the map takes up positions and touches and paints in the frame
 * loop.
 */
#include "app/map/MapsOmbravela.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/backend/ClavesPrefs.h"
#include "engine/device/sim/SimLocationService.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestApp.h"

namespace omb {
namespace {

constexpr GeoPoint kInicio{43.2573, -2.9241};
const QString kDestino = QStringLiteral("43.2567294, -2.92413899999997");
constexpr GeoPoint kDestinoPunto{43.2567294, -2.92413899999997};

// The order of the members matters: location_ is built from the clock of t_ and from permissions_,
// so it comes after both. mapa_ is null until Mapa() has run and then points at an object held by
// the scene.
class MapaTest : public ::testing::Test {
protected:
    MapaTest() : location_(t_.clock(), permissions_) {
        permissions_.SetStatus(device::Permission::Location, device::PermissionStatus::Granted);
        t_.app().Provide<device::LocationService>(location_);
        location_.SetStartDelay(0);
        location_.Start(1, 0);
        aventura_.LatitudLongitud = {QStringLiteral("43.2573, -2.9241"), kInicio};
    }

    MapsOmbravela& Mapa(MapsOmbravela::Ajustes ajustes = {}) {
        ajustes.tamanoImagen = QSize(180, 320);
        t_.scenes().Register("Mapa",
                             [this, ajustes](Scene& scene) { mapa_ = &ConstruirMapa(scene.AddRoot("Mapa"), ajustes); });
        // Load only asks for the scene; ApplyPending builds it, which runs the lambda above and
        // sets mapa_ before it is dereferenced.
        t_.scenes().Load("Mapa");
        t_.scenes().ApplyPending();
        return *mapa_;
    }
    // The player this many metres north of the target.
    void PlayerNorthOfTarget(double metres) {
        // Only the latitude differs from the target's, so the distance is the offset itself: 5 m
        // is about 5 / 111000 = 0.000045 degrees.
        const map::Ruler ruler(kInicio.latitud);
        location_.MoveTo({kDestinoPunto.latitud + metres / ruler.MetresPerDegreeLatitude(), kDestinoPunto.longitud});
    }
    void Frames(int n = 3) { t_.loop().RunFrames(n, 1.0 / 30); }

    testing::TestApp t_;
    device::SimPermissions permissions_;
    device::SimLocationService location_;
    AventuraSO aventura_;
    MapsOmbravela* mapa_ = nullptr;
};

TEST_F(MapaTest, NothingCountsUntilTheFirstTileAndThePendingTargetIsPlacedThen) {
    auto& mapa = Mapa();
    PlayerNorthOfTarget(5);
    mapa.ColocarDondeIr(kDestino, true);  // before the map has loaded
    EXPECT_FALSE(mapa.bDondeIrColocado());
    EXPECT_FALSE(mapa.ComprobarPosicion(kDestino));
    Frames();
    EXPECT_FALSE(mapa.MapaCargado());  // not initialised: no tile asked for
    EXPECT_EQ(mapa.distanciaAnterior(), 0.0f);

    // The target given above was remembered and is placed once the first tile is in. It comes up
    // hidden, whereas the same call made after loading, as in the next test, shows it.
    mapa.InicializarMapa(aventura_);
    Frames();
    ASSERT_TRUE(mapa.MapaCargado());  // the drawn plan: no tile server configured
    EXPECT_TRUE(mapa.bDondeIrColocado());
    EXPECT_FALSE(mapa.DondeIr->gameObject().activeSelf());  // placed hidden
    EXPECT_EQ(mapa.distanciaAnterior(), 5.0f);
    EXPECT_FALSE(mapa.ComprobarPosicion(kDestino));  // hidden: never arrived, however close
    ASSERT_TRUE(mapa.PosicionDondeIr().has_value());
    // World units are 10 m each, measured from the adventure's start, so y is about -63.4 / 10 =
    // -6.3: the target lies south of it.
    EXPECT_NEAR(mapa.PosicionDondeIr()->y,
                (kDestinoPunto.latitud - kInicio.latitud) * mapa.ruler().MetresPerDegreeLatitude() / 10.0, 1e-9);
    ASSERT_NE(mapa.mapaPergamino->sprite(), nullptr);
    EXPECT_EQ(mapa.mapaPergamino->sprite()->size(), QSize(180, 320));
    EXPECT_EQ(mapa.miniMap->sprite(), mapa.mapaPergamino->sprite());
}

TEST_F(MapaTest, ArrivalUsesTheRoundedDistanceAndTheStoredRadius) {
    auto& mapa = Mapa();
    mapa.InicializarMapa(aventura_);
    Frames();
    mapa.ColocarDondeIr(kDestino, true);
    struct Case {
        double metres;
        int radius;  // 0: never stored, the default 25
        bool arrived;
        const char* text;
    };
    // The rounded distance must be strictly below the radius. 24.6 m becomes 25, and 25 < 25
    // fails; 24.4 m becomes 24 and passes. 12.5 m reads 12, not 13, and 0.2 m rounds to 0, which
    // does not count as arriving.
    const Case cases[] = {
        {24.6, 0, false, "25"}, {24.4, 0, true, "24"},   {12.5, 0, true, "12"},
        {39.0, 40, true, "39"}, {41.0, 40, false, "41"}, {0.2, 0, false, "0"},
    };
    for (const auto& c : cases) {
        // The key is erased rather than set to 0, so that the default applies and the 40 of an
        // earlier row does not carry over.
        if (c.radius)
            claves::Guardar(t_.prefs(), claves::kDistanciaSaltaGPS, c.radius);
        else
            claves::Borrar(t_.prefs(), claves::kDistanciaSaltaGPS);
        PlayerNorthOfTarget(c.metres);
        Frames(1);
        EXPECT_EQ(mapa.ComprobarPosicion(kDestino), c.arrived) << c.metres;
        EXPECT_EQ(mapa.DistanciaObjetivo->text(), QString::fromLatin1(c.text)) << c.metres;
        EXPECT_TRUE(mapa.DistanciaObjetivo->gameObject().parent()->activeSelf());
    }
    mapa.MostrarDondeIr(false);
    // 3 m is well inside the default radius left by the last row, so only the hidden target can
    // make this false.
    PlayerNorthOfTarget(3);
    Frames(1);
    EXPECT_FALSE(mapa.ComprobarPosicion(kDestino));
    EXPECT_FALSE(mapa.DistanciaObjetivo->gameObject().parent()->activeSelf());
    EXPECT_FALSE(mapa.drawRoute()->Visible());
}

TEST_F(MapaTest, MarksOnlyWhenTheSessionAllowsThem) {
    auto& mapa = Mapa();
    bool permitido = false;
    // The lambda holds permitido by reference, so the map sees the later change without being
    // given a new rule.
    mapa.SetPuedoVerMarcas([&] { return permitido; });
    mapa.InicializarMapa(aventura_);
    Frames();
    PlayerNorthOfTarget(10);
    // The session rule wins over the request to show the mark: no marker, no route and no arrival,
    // although 10 m is inside the default radius.
    mapa.ColocarDondeIr(kDestino, true);
    Frames(1);
    EXPECT_FALSE(mapa.DondeIr->gameObject().activeSelf());
    EXPECT_FALSE(mapa.drawRoute()->bCalcularRuta);
    EXPECT_FALSE(mapa.ComprobarPosicion(kDestino));
    permitido = true;
    mapa.MostrarDondeIr(true);
    Frames(1);
    EXPECT_TRUE(mapa.DondeIr->gameObject().activeSelf());
    EXPECT_TRUE(mapa.drawRoute()->Visible());
    EXPECT_TRUE(mapa.drawRoute()->Straight());  // no route service: the straight line
    EXPECT_TRUE(mapa.ComprobarPosicion(kDestino));
}

TEST_F(MapaTest, TeamColourOfThePlayerMarker) {
    auto& mapa = Mapa();
    const std::pair<int, QColor> cases[] = {{1, ColorDeEquipo(1)},
                                            {2, ColorDeEquipo(2)},
                                            {3, ColorDeEquipo(3)},
                                            {0, ColorDeEquipo(4)},
                                            {7, ColorDeEquipo(4)}};
    EXPECT_EQ(ColorDeEquipo(1).blue() > ColorDeEquipo(1).red(), true);
    EXPECT_GT(ColorDeEquipo(2).red(), ColorDeEquipo(2).green());
    EXPECT_GT(ColorDeEquipo(3).green(), ColorDeEquipo(3).red());
    EXPECT_GT(ColorDeEquipo(9).red(), ColorDeEquipo(9).blue());  // yellow
    for (const auto& [ruta, colour] : cases) {
        // InicializarMapa reads the stored team, so the preference goes in first and a repeated
        // call recolours the same marker.
        claves::Guardar(t_.prefs(), claves::kRutaMiEquipo, ruta);
        mapa.InicializarMapa(aventura_);
        EXPECT_EQ(mapa.usuario->color(), colour) << ruta;
    }
    // The painted player marker carries it: its centre pixel, the view centred on the player.
    claves::Guardar(t_.prefs(), claves::kRutaMiEquipo, 2);
    mapa.InicializarMapa(aventura_);
    location_.MoveTo({kInicio.latitud, kInicio.longitud});
    mapa.MostrarDondeIr(false);
    Frames();
    const QImage& picture = *mapa.mapaPergamino->sprite();
    EXPECT_EQ(picture.pixelColor(90, 160).rgb(), ColorDeEquipo(2).rgb());
}

TEST_F(MapaTest, WalkingRouteFromTheServiceAndTheStraightLineWhenItFails) {
    const QString plantilla = QStringLiteral("https://router.test/route/v1/foot/{from};{to}?geometries=geojson");
    MapsOmbravela::Ajustes ajustes;
    ajustes.urlRutas = plantilla;
    auto& mapa = Mapa(ajustes);
    mapa.InicializarMapa(aventura_);
    location_.MoveTo({kInicio.latitud, kInicio.longitud});
    Frames();
    // Longitude comes before latitude, both with seven decimals: -2.92413899999997 turns into
    // -2.9241390. The scripted answer is tied to the whole address, so another format would leave
    // the request unanswered.
    const std::string url =
        "https://router.test/route/v1/foot/-2.9241000,43.2573000;-2.9241390,43.2567294?geometries=geojson";
    t_.transport().QueueGet(url, net::FakeTransport::Answer(R"({"routes":[{"geometry":{"type":"LineString",
        "coordinates":[[-2.92410,43.25730],[-2.92450,43.25700],[-2.92414,43.25673]]}}]})"));
    mapa.ColocarDondeIr(kDestino, true);
    Frames();
    ASSERT_EQ(t_.transport().Fetched().size(), 1u);
    EXPECT_EQ(t_.transport().Fetched()[0].url, url);
    ASSERT_FALSE(mapa.drawRoute()->Straight());
    EXPECT_EQ(mapa.drawRoute()->Points().size(), 5u);  // the route joined to the player and the target

    // A new target the service cannot route to: the straight line.
    const QString otro = QStringLiteral("43.2580, -2.9230");
    // A new target means a second request with the new end. Its failure must replace the old
    // route, not leave it drawn.
    t_.transport().QueueGet(
        "https://router.test/route/v1/foot/-2.9241000,43.2573000;-2.9230000,43.2580000?geometries=geojson",
        net::FakeTransport::Fail(net::Outcome::ConnectionError));
    mapa.ColocarDondeIr(otro, true);
    Frames();
    EXPECT_TRUE(mapa.drawRoute()->Straight());
    ASSERT_EQ(mapa.drawRoute()->Points().size(), 2u);
    EXPECT_DOUBLE_EQ(mapa.drawRoute()->Points()[1].latitud, 43.2580);
    EXPECT_TRUE(t_.transport().Unscripted().empty());
}

TEST_F(MapaTest, GesturesMoveTheCameraAndKeepTheMarkerSize) {
    auto& mapa = Mapa();
    mapa.InicializarMapa(aventura_);
    Frames();
    mapa.MostrarDondeIr(false);
    EXPECT_TRUE(mapa.Centrar());
    const double x = mapa.Camera().x;
    mapa.Touches({{10, 10, 30, 0, map::TouchPhase::Moved}});
    Frames(1);
    EXPECT_FALSE(mapa.Centrar());
    // The map follows the finger, so the camera goes the other way at 0.1 units a pixel: 30 px to
    // the right move it by -3.0. The drag also ends the centring that was on before.
    EXPECT_NEAR(mapa.Camera().x, x - 3.0, 1e-9);
    // Pinch in hard: the view size stops at 0.1 and the marker scales with it.
    mapa.Touches({{-500, 0, -500, 0, map::TouchPhase::Moved}, {500, 0, 500, 0, map::TouchPhase::Moved}});
    // Both fingers came from 0 and are now 1000 px apart. The marker's scale is the view size /
    // 200, here 0.1 / 200 = 0.0005, which keeps it equally large on screen.
    Frames(1);
    EXPECT_DOUBLE_EQ(mapa.Camera().orthographicSize, 0.1);
    EXPECT_DOUBLE_EQ(mapa.usuarioEscala->scale(), 0.1 / 200);
}

TEST_F(MapaTest, FingersOnTheSurfaceReachTheCameraOncePerFrame) {
    auto& mapa = Mapa();
    mapa.InicializarMapa(aventura_);
    Frames();
    const double x = mapa.Camera().x, z = mapa.Camera().z;
    using P = ui::TouchSurface::Phase;
    // Three moves reported within one frame add up: 10 + 20 + 30 px to the right.
    mapa.superficieTactil->PlayerTouches({{0, 5, 5, 0, 0, P::Began}});
    mapa.superficieTactil->PlayerTouches({{0, 15, 5, 10, 0, P::Moved}});
    mapa.superficieTactil->PlayerTouches({{0, 35, 5, 20, 0, P::Moved}});
    mapa.superficieTactil->PlayerTouches({{0, 65, 5, 30, 0, P::Moved}});
    Frames(1);
    // 60 px at 0.1 are 6.0; if only the last report counted, the camera would have moved by 3.0.
    EXPECT_NEAR(mapa.Camera().x, x - 6.0, 1e-9);
    EXPECT_NEAR(mapa.Camera().z, z, 1e-9);
    // The finger stays down without moving: nothing more.
    Frames(2);
    EXPECT_NEAR(mapa.Camera().x, x - 6.0, 1e-9);
    // Two fingers closing: a pinch out to a larger view.
    const double size = mapa.Camera().orthographicSize;
    mapa.superficieTactil->PlayerTouches({{0, 20, 0, 20, 0, P::Moved}, {1, 80, 0, -20, 0, P::Moved}});
    Frames(1);
    // The gap shrinks from 100 to 60 px and the view grows by half a unit a pixel, 20 in all, with
    // 30 as the upper limit.
    EXPECT_DOUBLE_EQ(mapa.Camera().orthographicSize, std::min(30.0, size + 20.0));
    // A hidden map takes no fingers.
    mapa.mapaPergamino->gameObject().SetActive(false);
    mapa.superficieTactil->PlayerTouches({{0, 5, 5, 100, 0, P::Moved}});
    // Shown again before the frame runs: had the touch been stored while hidden, its 100 px would
    // now move the camera by 10 units.
    mapa.mapaPergamino->gameObject().SetActive(true);
    const double before = mapa.Camera().x;
    Frames(1);
    EXPECT_NEAR(mapa.Camera().x, before, 1e-9);
}

TEST_F(MapaTest, AMovingPictureIsPaintedFastThenSmoothOnceItHoldsStill) {
    auto& mapa = Mapa();
    mapa.InicializarMapa(aventura_);
    Frames(30);
    // Comparing the pointers shows whether a new picture was painted; only the later check of
    // *smooth against *moving looks at pixels.
    const auto settled = mapa.mapaPergamino->sprite();
    ASSERT_NE(settled, nullptr);
    Frames(5);
    EXPECT_EQ(mapa.mapaPergamino->sprite(), settled) << "nothing changed: nothing painted";

    // A two-finger turn: painted at once, fast.
    mapa.Touches({{0, 0, 0, 0, map::TouchPhase::Stationary},
                  {100 * std::cos(0.3), 100 * std::sin(0.3), 100 * std::cos(0.3) - 100, 100 * std::sin(0.3),
                   map::TouchPhase::Moved}});
    // The second finger goes from (100, 0) to 0.3 rad around the first, about 17 degrees. The gap
    // stays 100 px, so the view turns without zooming.
    Frames(1);
    const auto moving = mapa.mapaPergamino->sprite();
    ASSERT_NE(moving, settled);
    Frames(3);  // 0.1 s still: not yet
    EXPECT_EQ(mapa.mapaPergamino->sprite(), moving);
    // With the 3 frames before, 8 frames at 1/30 s make about 0.27 s without movement.
    Frames(5);  // past 0.2 s: once more, smooth
    const auto smooth = mapa.mapaPergamino->sprite();
    ASSERT_NE(smooth, moving);
    EXPECT_NE(*smooth, *moving) << "the settled picture is drawn with smoothing";
    EXPECT_EQ(mapa.miniMap->sprite(), smooth);
    Frames(10);
    EXPECT_EQ(mapa.mapaPergamino->sprite(), smooth);
}

}  // namespace
}  // namespace omb
