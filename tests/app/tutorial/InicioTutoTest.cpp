// The tutorial's start screen on the real scene "InicioTutorial": the meeting-point rule, its
// vibration per arrival, the stored start, and the texts by the device's language.

#include "app/tutorial/ControladorInicioTuto.h"

#include <gtest/gtest.h>

#include "app/game/ServiciosJuego.h"
#include "app/map/imagen/PlanoImagen.h"
#include "engine/device/sim/SimLocationService.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/device/sim/SimUrlOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestApp.h"

namespace omb {
namespace {

// The meeting point from which the tests measure. The distance check below ties it to the
// controller's own destination, so the two have to change together.
constexpr double kLat0 = 43.257332, kLon0 = -2.924147;

// Loads the start screen with simulated devices in place of the real ones. The preferences and
// services are set before the scene loads, so the controller finds them when it starts. `t` and
// `permisos` must stay declared above `ubicacion`, whose initializer uses both.
struct Pantalla {
    testing::TestApp t;
    device::SimPermissions permisos;
    device::SimLocationService ubicacion{t.clock(), permisos};
    juego::VibracionSimulada vibracion;
    device::SimSystemLanguage idioma{"English"};

    // `inDevMode` < 0: never stored.
    explicit Pantalla(int inDevMode, int tutoEmpezado = 0) {
        if (inDevMode >= 0) t.prefs().SetInt("InDevMode", inDevMode);
        t.prefs().SetInt("TutoEmpezado", tutoEmpezado);
        permisos.SetStatus(device::Permission::Location, device::PermissionStatus::Granted);
        t.app().Provide<device::LocationService>(ubicacion);
        t.app().Provide<juego::Vibracion>(vibracion);
        t.app().Provide<device::SystemLanguage>(idioma);
        // With no start delay and an update distance of 0, even a short move such as 39 m to 30 m
        // gives a new fix.
        ubicacion.SetStartDelay(0);
        ubicacion.Start(1, 0);
        // About 310 m from the meeting point, so each screen opens with the player away from it.
        ubicacion.MoveTo({43.2600, -2.9230});
        t.scenes().Register(kEscenaInicioTutorial, ConstruirInicioTutorial);
        t.scenes().Load(kEscenaInicioTutorial);
        t.scenes().ApplyPending();
        t.loop().RunFrames(2);
    }
    ControladorInicioTuto& c() { return *t.scenes().Find<ControladorInicioTuto>("CanvasTutorial"); }
    // The player this many metres north of the meeting point.
    void Norte(double metros) {
        // A minute of latitude is one nautical mile, 1852 m, so a degree is 111120 m and 39 m is
        // about 0.00035 degrees. The longitude stays the same, which makes the whole offset
        // northward.
        ubicacion.MoveTo({kLat0 + metros / (60.0 * 1852.0), kLon0});
        t.loop().RunFrames(2);
    }
};

// A stored InDevMode of 0 keeps the distance rule on. The button and the map panel are opposites:
// one is available exactly when the other is not.
TEST(InicioTutorial, StartsOnlyAtTheMeetingPointAndVibratesOncePerArrival) {
    Pantalla p(0);
    auto& c = p.c();
    EXPECT_FALSE(c.botStart->interactable());
    EXPECT_TRUE(c.panelMapa->activeSelf());
    struct Paso {
        double metros;
        bool habilitado;
        int vibraciones;
    };
    // The limit lies between 39 m and 41 m. The vibration count is cumulative: the first 39
    // arrives (1), 30 is still inside (1), 41 leaves without vibrating (1), the second 39 arrives
    // again (2), and 0.5 and 300 add nothing.
    const Paso pasos[] = {{39, true, 1}, {30, true, 1}, {41, false, 1}, {39, true, 2}, {0.5, true, 2}, {300, false, 2}};
    for (const auto& paso : pasos) {
        p.Norte(paso.metros);
        EXPECT_NEAR(c.distanciaADestino, paso.metros, 0.5) << paso.metros;  // degrees in 32-bit floats: ~0.4 m
        EXPECT_EQ(c.botStart->interactable(), paso.habilitado) << paso.metros;
        EXPECT_EQ(c.panelMapa->activeSelf(), !paso.habilitado) << paso.metros;
        EXPECT_EQ(p.vibracion.veces, paso.vibraciones) << paso.metros;
    }
    // Exactly on the point counts as away (a distance of 0 is no measurement).
    p.ubicacion.MoveTo({kLat0, kLon0});
    p.t.loop().RunFrames(2);
    EXPECT_FALSE(c.botStart->interactable());
}

// A missing key and a stored 1 both open the start, here 2 km from the meeting point. Only the
// button is checked, so the vibration preference shows that switching it off does not close the
// start.
TEST(InicioTutorial, WithoutTheDeveloperKeyTheStartIsOpenEverywhere) {
    Pantalla p(-1);
    p.Norte(2000);
    EXPECT_TRUE(p.c().botStart->interactable());
    Pantalla conVibracionApagada(1);
    conVibracionApagada.t.prefs().SetInt("Vibracion", 0);
    conVibracionApagada.Norte(2000);
    EXPECT_TRUE(conVibracionApagada.c().botStart->interactable());
}

// A stored TutoEmpezado of 1 means a tutorial was already begun, which opens the notice panel. The
// test then opens the map, arrives, restarts and starts, and the later steps depend on the earlier
// ones.
TEST(InicioTutorial, ArrivingClosesTheOpenMapAndTheButtonsStoreTheStart) {
    Pantalla p(0, 1);
    auto& c = p.c();
    EXPECT_TRUE(c.panelAvisoTutoEmpezado->activeSelf());
    c.PulsaBotMapa();
    EXPECT_TRUE(c.MapaVisible());
    EXPECT_FALSE(c.panelPrincipal->activeSelf());
    p.t.loop().RunFor(0.3);
    EXPECT_TRUE(c.camScript->camScript.rotacionACero);  // centred 0.2 s later
    p.Norte(20);
    EXPECT_FALSE(c.MapaVisible());
    EXPECT_TRUE(c.panelPrincipal->activeSelf());

    // A value other than 0 is stored first so that the reset can be seen. Reading with a default
    // of -1 tells a stored 0 from a missing key.
    p.t.prefs().SetInt("tiempoDePartida", 500);
    c.PulsaBotReiniciar();
    EXPECT_FALSE(c.panelAvisoTutoEmpezado->activeSelf());
    EXPECT_EQ(p.t.prefs().GetInt("TutoEmpezado", -1), 0);
    EXPECT_EQ(p.t.prefs().GetInt("tutorial", -1), 0);
    EXPECT_EQ(p.t.prefs().GetInt("tiempoDePartida", -1), 0);
    // The click is accepted only because the player was left 20 m from the point; from far away
    // the button would be disabled.
    ASSERT_TRUE(c.botStart->Click());
    EXPECT_EQ(p.t.prefs().GetString("pruebaActual", ""), "Tutorial 1");
    EXPECT_EQ(p.t.prefs().GetInt("tutorial", -1), 1);
    EXPECT_EQ(p.t.prefs().GetInt("TutoEmpezado", -1), 1);
    EXPECT_EQ(p.t.prefs().GetInt("penalizaciones", -1), 0);
    EXPECT_EQ(p.t.prefs().GetString("horaInicioPartida", "").size(), 8u);  // HH:mm:ss
    EXPECT_FALSE(c.canvases->activeSelf());
}

// Languages are identified by their English names. German has no texts of its own here and falls
// back to English.
TEST(InicioTutorial, TheTextsFollowTheDevicesLanguageWithEnglishForAnyOther) {
    using inicioTuto::Texto;
    struct Caso {
        const char* idioma;
        Texto texto;
        QString esperado;
    };
    const Caso casos[] = {{"Spanish", Texto::Direccion, QStringLiteral("Ve a la Plazuela de Santiago")},
                          {"Basque", Texto::Titulo, QStringLiteral("TUTORIALA")},
                          {"French", Texto::Empezar, QStringLiteral("COMMENCER")},
                          {"German", Texto::FueraDeLimites, QString::fromUtf8("You’re off the game map")},
                          {"German", Texto::Reiniciar, QStringLiteral("START")}};
    for (const auto& c : casos) EXPECT_EQ(inicioTuto::TextoInicio(c.texto, c.idioma), c.esperado) << c.idioma;
    Pantalla p(0);
    p.idioma.Set("German");
    // The scene is loaded again after the language changes, so the texts checked are those the new
    // screen sets up for German.
    p.t.scenes().Load(kEscenaInicioTutorial);
    p.t.scenes().ApplyPending();
    p.t.loop().RunFrames(2);
    EXPECT_EQ(p.c().txtTituloAviso->text(), QStringLiteral("WARNING"));
    EXPECT_EQ(p.c().txtContinuar->text(), QStringLiteral("CONTINUE"));
}

}  // namespace
}  // namespace omb
