// The picture map: its projection and presets, the out-of-area rule on the real scene "Map", the
// cameras' clamps, labels that never turn upside down, and the zoom viewers.

#include <gtest/gtest.h>

#include "app/backend/ClavesPrefs.h"
#include "app/map/EscenaMapa.h"
#include "app/map/imagen/MapaImagen.h"
#include "app/map/imagen/PlanoImagen.h"
#include "engine/device/sim/SimLocationService.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/device/sim/SimUrlOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestApp.h"

namespace omb {
namespace {

using map::DondeEstoy;
using map::Touch;
using map::TouchPhase;

TEST(MapaImagenReglas, PresetsAndTheLinearProjection) {
    const auto bilbao = map::PresetMapa(DondeEstoy::Bilbao);
    EXPECT_TRUE(bilbao.mapaCargado);
    const auto u = map::UnidadesDe(bilbao);
    // Degrees per map unit: the corners lie 1920 units apart from north to south and 1080 from
    // east to west. The longitude step is west minus east, about -0.0000077, hence negative.
    EXPECT_NEAR(u.lat, (43.265046 - 43.253888) / 1920, 1e-15);
    EXPECT_NEAR(u.lon, (-2.927585 + 2.919281) / 1080, 1e-15);
    EXPECT_LT(u.lon, 0);
    struct Caso {
        double lat, lon, x, z;
    };
    // The longitude is subtracted from the reference, and dividing by the negative step makes east
    // positive. The north-east corner gives x = -0.004139 / -0.00000769, about 538, and z =
    // 0.005692 / 0.00000581, about 979.
    const Caso casos[] = {
        {43.259354, -2.92342, 0, 0},                                                             // the reference point
        {43.265046, -2.919281, (-2.92342 + 2.919281) / u.lon, (43.265046 - 43.259354) / u.lat},  // north-east corner
        {43.253888, -2.927585, (-2.92342 + 2.927585) / u.lon, (43.253888 - 43.259354) / u.lat},
    };
    for (const auto& c : casos) {
        const auto p = map::Proyectar(bilbao, u, c.lat, c.lon);
        EXPECT_NEAR(p.x, c.x, 1e-9);
        EXPECT_NEAR(p.z, c.z, 1e-9);
    }
    // East is positive x, north positive z.
    EXPECT_GT(map::Proyectar(bilbao, u, 43.259354, -2.92).x, 0);
    EXPECT_GT(map::Proyectar(bilbao, u, 43.26, -2.92342).z, 0);

    const auto zaragoza = map::PresetMapa(DondeEstoy::zaragoza);
    EXPECT_FALSE(zaragoza.mapaCargado);
    EXPECT_FALSE(map::FueraDeLimites(zaragoza, 0, 0));  // no bounds

    struct Limite {
        double lat, lon;
        bool fuera;
    };
    // Each side is crossed once: north of 43.265046, south of 43.253888, west of -2.927585 and
    // east of -2.919281. The last row lies exactly on the corner, and the edge itself still counts
    // as inside.
    const Limite limites[] = {{43.2700, -2.9234, true}, {43.2590, -2.9234, false}, {43.2538, -2.9234, true},
                              {43.2590, -2.9280, true}, {43.2590, -2.9190, true},  {43.265046, -2.919281, false}};
    for (const auto& l : limites)
        EXPECT_EQ(map::FueraDeLimites(bilbao, l.lat, l.lon), l.fuera) << l.lat << "," << l.lon;
}

TEST(MapaImagenReglas, LabelsTurnBackWhenTheCameraLooksTheOtherWay) {
    struct Caso {
        double rotIni, heading, esperado;
    };
    // A label turns by 180 when the heading is 90 degrees or more from its own angle, the shorter
    // way round: 270 is 90 away from 0 and flips, 271 is 89 away and does not. For 200 and 20 the
    // result is 380 - 360 = 20, while 300 and 0 are only 60 apart.
    const Caso casos[] = {
        {0, 0, 0},   {0, 89, 0},    {0, 90, 180},    {0, 180, 180},   {0, 270, 180},
        {0, 271, 0}, {200, 20, 20}, {200, 200, 200}, {300, 120, 120}, {300, 0, 300},  // measured across 360
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(map::GiroEtiqueta(c.rotIni, c.heading), c.esperado) << c.rotIni << " " << c.heading;
}

// Builds a touch from where the finger is now and how far it came in this frame, so it was at (x -
// dx, y - dy) before. A Began touch has to be written out by hand.
Touch Dedo(double x, double y, double dx, double dy) {
    return {x, y, dx, dy, (dx != 0 || dy != 0) ? TouchPhase::Moved : TouchPhase::Stationary};
}

TEST(MapaImagenReglas, TheCameraPinchClampsTo50And600AndDragsStayInTheBounds) {
    map::CameraHandler c;
    c.bounds = {-500, 500, -900, 900};
    map::CamaraPlano cam;
    cam.viewSize = 300;
    struct Paso {
        double separacion;  // how much the fingers spread this frame
        double tamano;
    };
    // One pixel of spread takes one unit off the size: 300 - 100 = 200, then 200 - 200 = 0 is held
    // at 50. The next step starts from the clamped size, hence 50 + 300 = 350, and 350 + 400 = 750
    // is held at 600.
    const Paso pasos[] = {{100, 200}, {200, 50}, {30, 50}, {-300, 350}, {-400, 600}, {-50, 600}};
    double dist = 600;  // the fingers start apart
    for (const auto& p : pasos) {
        const double antes = dist;
        dist += p.separacion;
        const std::vector<Touch> dos = {Dedo(0, 0, 0, 0), Dedo(dist, 0, dist - antes, 0)};
        const double escala = c.Step(dos, cam, {}, 0);
        EXPECT_DOUBLE_EQ(cam.viewSize, p.tamano);
        EXPECT_DOUBLE_EQ(escala, p.tamano / 6);
    }
    // A drag far past the picture stops at its edge; it ends any centring.
    c.Centra();
    c.Step({Dedo(10, 10, -100000, 0)}, cam, {}, 0);
    EXPECT_DOUBLE_EQ(cam.x, 500);
    EXPECT_FALSE(c.rotacionACero);
    // A turn of the fingers turns the view.
    const std::vector<Touch> giro = {Dedo(0, 0, 0, 0), Dedo(0, 100, -100, 100)};  // a quarter turn anticlockwise
    c.Step(giro, cam, {}, 0);
    // The view does not follow the fingers one to one: 90 degrees are multiplied by 1.5707964,
    // about 141.4.
    EXPECT_NEAR(cam.heading, 90 * 1.5707964, 1e-6);
}

TEST(MapaImagenReglas, CentringEasesToThePlayerAndStopsCloseEnough) {
    map::CameraHandler c;
    c.bounds = {-500, 500, -900, 900};
    map::CamaraPlano cam{400, -800, 120, 100};
    c.Centra();
    int frames = 0;
    // The frame cap ends the loop even if the easing never settles, so the check below fails
    // instead of the test hanging.
    while (c.rotacionACero && frames < 500) {
        c.Step({}, cam, {50, 500}, 30);
        ++frames;
    }
    EXPECT_FALSE(c.rotacionACero);
    EXPECT_GT(frames, 10);
    EXPECT_NEAR(cam.x, 50, 1);
    // The camera settles about 10 units beyond the player's z, near 510 here, while x, size and
    // heading end within 1 of 50, 600 and the player's 30.
    EXPECT_GE(cam.z - 500, 9);
    EXPECT_LE(cam.z - 500, 11);
    EXPECT_NEAR(cam.viewSize, 600, 1);
    EXPECT_NEAR(map::DiferenciaAngulo(cam.heading, 30), 0, 1);

    // This camera is centring from the start, without a call to Centra; otherwise the loop below
    // would not run. It settles near size 140, and the 50 px drag passed in each step does not
    // interrupt it as it would the other camera.
    auto mini = map::CamaraMiniMapa();
    mini.bounds = c.bounds;
    map::CamaraPlano m{0, 0, 0, 600};
    for (int i = 0; i < 500 && mini.rotacionACero; ++i) mini.Step({Dedo(0, 0, 50, 50)}, m, {0, 0}, 0);
    EXPECT_FALSE(mini.rotacionACero);
    EXPECT_GE(m.viewSize, 139);
    EXPECT_LE(m.viewSize, 141);
    EXPECT_NEAR(m.x, 0, 1);  // no gestures moved it
}

TEST(MapaImagenReglas, ZoomViewersClampAndCloseFullyZoomedOut) {
    map::ZoomImage2D z;
    z.inicialX = 3;
    map::ZoomImage2D::Estado cam;
    cam.viewSize = 4;
    cam.x = 40;
    struct Paso {
        double incremento, tamano;
        bool abierto;
    };
    // The increment is taken off the size, which starts at 4: 4 - 2 = 2, then 2 - 5 = -3 is held
    // at 1, 1 + 3 = 4 and 4 + 3.9 = 7.9. Reaching 8 closes the viewer and puts x back from 40 to
    // 3.
    const Paso pasos[] = {{2, 2, true}, {5, 1, true}, {-3, 4, true}, {-3.9, 7.9, true}, {-0.1, 8, false}};
    for (const auto& p : pasos) {
        z.zoom(cam, p.incremento);
        EXPECT_NEAR(cam.viewSize, p.tamano, 1e-12);
        EXPECT_EQ(cam.abierto, p.abierto);
    }
    EXPECT_EQ(cam.x, 3);  // back to where it started

    // Pinching the fingers together by 100 px zooms out by 1.
    map::ZoomImage2D::Estado pellizco;
    pellizco.viewSize = 7.5;
    z.Step({Dedo(0, 0, 0, 0), Dedo(100, 0, -100, 0)}, pellizco);
    EXPECT_FALSE(pellizco.abierto);
    // A drag keeps the pressed point under the finger.
    map::ZoomImage2D::Estado arrastre;
    arrastre.viewSize = 3.5;  // drawn twice its size
    z.Step({{100, 100, 0, 0, TouchPhase::Began}}, arrastre);
    z.Step({Dedo(160, 80, 60, -20)}, arrastre);
    // At twice the size, 60 px on screen are 30 in the picture's own units: 160 / 2 - 30 = 50 =
    // 100 / 2.
    EXPECT_DOUBLE_EQ((160 / z.Escala(arrastre)) - arrastre.x, 100 / z.Escala(arrastre));
    EXPECT_DOUBLE_EQ(arrastre.x * z.Escala(arrastre), 60);
    EXPECT_DOUBLE_EQ(arrastre.y * z.Escala(arrastre), -20);

    map::CameraZoom cz;
    cz.boundsXNeg = -10;
    cz.boundsXPos = 10;
    cz.boundsYNeg = -10;
    cz.boundsYPos = 10;
    cz.inicialX = 1;
    map::CameraZoom::Estado e{5, 5, 100};
    cz.Step({Dedo(0, 0, 0, 0), Dedo(100, 0, 100, 0)}, e);  // spread 100 px → size 0 → clamped
    EXPECT_DOUBLE_EQ(e.viewSize, 50);
    // The fingers close by 700 px, and 50 + 700 = 750 is held at 600. At that largest size x goes
    // back from 5 to inicialX.
    cz.Step({Dedo(0, 0, 0, 0), Dedo(100, 0, -700, 0)}, e);
    EXPECT_DOUBLE_EQ(e.viewSize, 600);
    EXPECT_DOUBLE_EQ(e.x, 1);
}

// ---- the scene "Map" ----------------------------------------------------------------------------

struct EscenaPlano {
    testing::TestApp t;
    device::SimPermissions permisos;
    device::SimLocationService ubicacion{t.clock(), permisos};
    device::SimUrlOpener abridor;
    // The order matters: the preference is stored and both services are provided before the scene
    // loads, so they are in place when its objects look for them. The picture map's object is then
    // switched on, and one frame lets it run before a test looks.
    explicit EscenaPlano(int mostrarFueraLimites = 1) {
        t.prefs().SetInt("MostrarFueraLimites", mostrarFueraLimites);
        ubicacion.MoveTo({43.2590, -2.9234});  // inside the old town
        permisos.SetStatus(device::Permission::Location, device::PermissionStatus::Granted);
        t.app().Provide<device::LocationService>(ubicacion);
        t.app().Provide<device::UrlOpener>(abridor);
        ubicacion.SetStartDelay(0);
        ubicacion.Start(1, 0);
        t.scenes().Register(kEscenaMapa, ConstruirEscenaMapa);
        t.scenes().Load(kEscenaMapa);
        t.scenes().ApplyPending();
        t.scenes().Find(kObjetoPlano)->SetActive(true);
        t.loop().RunFrames(1);
    }
    Usuario& usuario() { return *t.scenes().Find<Usuario>("Usuario"); }
    PlanoImagen& plano() { return *t.scenes().Find<PlanoImagen>("PlanoImagen"); }
    bool PanelVisible() { return usuario().panelOutOfLimits->activeSelf(); }
};

TEST(PlanoImagenEscena, OutOfTheAreaThePanelFollowsTheStoredSwitch) {
    struct Caso {
        int mostrar;
        bool panel;
    };
    for (const Caso c : {Caso{1, true}, Caso{0, false}}) {
        EscenaPlano e(c.mostrar);
        e.ubicacion.MoveTo({43.2700, -2.9234});
        e.t.loop().RunFrames(2);
        EXPECT_EQ(e.PanelVisible(), c.panel) << c.mostrar;
        // The switch governs only the panel; being outside is noticed either way.
        EXPECT_FALSE(e.usuario().dentroDeLimites);
        // Back inside: the panel goes.
        e.ubicacion.MoveTo({43.2590, -2.9234});
        e.t.loop().RunFrames(2);
        EXPECT_FALSE(e.PanelVisible());
        EXPECT_TRUE(e.usuario().dentroDeLimites);
    }
    // The editor never shows it.
    EscenaPlano e;
    e.usuario().editor = true;
    e.ubicacion.MoveTo({43.2700, -2.9234});
    e.t.loop().RunFrames(2);
    EXPECT_FALSE(e.PanelVisible());
    EXPECT_TRUE(e.usuario().dentroDeLimites);
}

TEST(PlanoImagenEscena, ThePlayerIsProjectedAndAStoppedServiceCountsAsInside) {
    EscenaPlano e;
    e.ubicacion.MoveTo({43.257332, -2.924147});
    e.t.loop().RunFrames(2);
    auto& u = e.usuario();
    // The expected place comes from the same Proyectar, so this checks that the position reaches
    // the player's marker; the formula has its own test above.
    const auto esperado = u.Proyectar(43.257332, -2.924147);
    EXPECT_DOUBLE_EQ(u.posicion.x, esperado.x);
    EXPECT_DOUBLE_EQ(u.posicion.z, esperado.z);
    ASSERT_NE(e.plano().vista->sprite(), nullptr);  // painted
    e.ubicacion.MoveTo({43.2700, -2.9234});
    // No frame runs between the move and the stop, so the outside position is never taken up while
    // the service runs.
    e.ubicacion.Stop();
    e.t.loop().RunFrames(2);
    EXPECT_TRUE(u.dentroDeLimites);
    EXPECT_FALSE(e.PanelVisible());
    EXPECT_DOUBLE_EQ(u.posicion.z, esperado.z);  // not moved
}

TEST(PlanoImagenEscena, TheExternalMapLinkOpensTheNamedPlaceOnlyAsAWebPage) {
    EscenaPlano e;
    auto* enlace = e.t.scenes().Find<VeAGoogleMaps>(kObjetoPlano);
    ASSERT_NE(enlace, nullptr);
    e.t.scenes().Find(kObjetoPlano)->Find("BotonGoogleMaps")->GetComponent<ui::Button>()->Click();
    ASSERT_EQ(e.abridor.Opened().size(), 1u);
    EXPECT_EQ(e.abridor.Opened().back(), "https://www.google.com/maps/search/?api=1&query=43.257332,-2.924147");
    EXPECT_EQ(enlace->Direccion("arriaga"), "https://www.google.com/maps/search/?api=1&query=43.259664,-2.924329");
    // An unknown name, or a template that is not a web address, makes Abrir return false without
    // reaching the opener, as the unchanged count at the end confirms.
    EXPECT_FALSE(enlace->Abrir("bilbo"));
    enlace->url = "javascript:alert({lat})";
    EXPECT_FALSE(enlace->Abrir("santiago"));
    EXPECT_EQ(e.abridor.Opened().size(), 1u);
}

TEST(PlanoImagenEscena, TheZoomViewerOpensAndClosesWhenFullyZoomedOut) {
    EscenaPlano e;
    auto* zoom = e.t.scenes().Find<ControlZoomImagen>("ZoomImagen");
    ASSERT_NE(zoom, nullptr);
    e.t.scenes().Find(kObjetoPlano)->Find("BotonAmpliar")->GetComponent<ui::Button>()->Click();
    EXPECT_TRUE(zoom->gameObject().activeSelf());
    zoom->Rueda(3);  // wheel in
    EXPECT_DOUBLE_EQ(zoom->camera.viewSize, 4);
    // Three wheel steps bring the size from 7 to 4, so the picture is drawn 7 / 4 = 1.75 times its
    // size. Four steps out then give 4 + 4 = 8, where the viewer closes.
    EXPECT_DOUBLE_EQ(zoom->imagen->scale(), 7.0 / 4);
    zoom->Rueda(-4);
    EXPECT_FALSE(zoom->gameObject().activeSelf());
}

}  // namespace
}  // namespace omb
