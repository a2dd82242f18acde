// The positions bar, the help overlays and the permission panels of the real game scene.

#include <gtest/gtest.h>

#include "app/game/posiciones/AvisosPermisos.h"
#include "app/game/posiciones/ControlAyudas.h"
#include "app/game/posiciones/Posiciones.h"
#include "app/game/posiciones/PosicionesEquipos.h"
#include "engine/device/sim/SimUrlOpener.h"
#include "tests/app/game/JuegoFixture.h"

namespace omb::juegotest {
namespace {

using ayudas::Ayuda;
using device::Permission;
using device::PermissionStatus;
using device::SimPermissions;

// ---- the bar's rules --------------------------------------------------------------------------

TEST(PosicionesReglas, CirclesSpreadEvenlyAndCentredOnTheTemplate) {
    // The centres lie 1/(n+1) apart and are spread around plantillaX. With n = 2 and 0.6 the gap
    // is 1/3, so they sit 1/6 to either side, at about 0.433 and 0.767. With n = 6 and 0.5 the
    // first is 0.5 - 2.5/7 = 1/7.
    struct Caso {
        int n;
        double plantillaX;
        std::vector<double> centros;
    };
    const Caso casos[] = {
        {6, 0.5, {1 / 7.0, 2 / 7.0, 3 / 7.0, 4 / 7.0, 5 / 7.0, 6 / 7.0}},
        {1, 0.5, {0.5}},
        {3, 0.5, {0.25, 0.5, 0.75}},
        {2, 0.6, {0.6 - 1 / 6.0, 0.6 + 1 / 6.0}},  // centred on the template wherever it is
        {0, 0.5, {}},
    };
    for (const auto& c : casos) {
        const auto centros = posiciones::CentrosCirculos(c.n, 1.0, 100.0, c.plantillaX);
        // Has to be an ASSERT: the loop below indexes the expected list by the size of the result
        // and would read past its end if the result were longer.
        ASSERT_EQ(centros.size(), c.centros.size()) << c.n;
        for (std::size_t i = 0; i < centros.size(); ++i)
            EXPECT_NEAR(centros[i], c.centros[i], 1e-12) << c.n << " " << i;
    }
    // The fill is step/(n+1), the same fraction as that step's circle centre, so the bar ends in
    // the middle of the circle: step 3 of 6 gives 3/7. Step 0 leaves it empty.
    EXPECT_DOUBLE_EQ(posiciones::Relleno(3, 6), 3 / 7.0);
    EXPECT_DOUBLE_EQ(posiciones::Relleno(0, 6), 0.0);
}

TEST(PosicionesReglas, MarkersOnOneStepShiftOncePerTeamDrawnBefore) {
    // Index 0 is the player's team and 1 to 3 are teams 2 to 4; a step of 0 means the team is
    // absent. veces counts the earlier teams on the same step. In {2, 4, 4, 2} team 3 finds team 2
    // on step 4 and team 4 finds the player on step 2, so both shift once.
    struct Caso {
        std::array<int, 4> pasos;
        std::array<int, 4> veces;
    };
    const Caso casos[] = {
        {{3, 3, 3, 0}, {0, 1, 2, 0}},                                // teams 2 and 3 with the player
        {{3, 3, 3, 3}, {0, 1, 2, 3}}, {{2, 4, 4, 2}, {0, 0, 1, 1}},  // team 3 meets team 2, team 4 the player
        {{1, 2, 0, 0}, {0, 0, 0, 0}},                                // a two-team game
        {{0, 0, 0, 0}, {0, 0, 0, 0}},                                // absent teams never count
        {{5, 1, 2, 3}, {0, 0, 0, 0}},
    };
    for (const auto& c : casos) EXPECT_EQ(posiciones::Desplazamientos(c.pasos), c.veces);
}

// ---- the bar in the game scene -----------------------------------------------------------------

PosicionesEquipos& Barra(Dispositivo& d) {
    auto* b = d.t.scenes().Find<PosicionesEquipos>("PosicionesEquipos");
    EXPECT_NE(b, nullptr);
    return *b;
}

// Markers are placed by their anchors, so the result is a fraction of the parent and compares
// directly with circle centres such as 2/5.
ui::Vec2 Punto(const ui::Layout* marcador) {
    return marcador->anchorMin();
}

TEST(PosicionesEnJuego, OneCirclePerTrialFilledToTheStepWithEveryTeamOnItsCircle) {
    // Loading is put off so that the other teams' steps and the colours are already in the
    // preferences when the bar is built.
    Dispositivo d(Dispositivo::Opciones{.paso = 2, .cargar = false});
    auto& p = d.t.prefs();
    p.SetInt("PosEquipo2", 4);
    p.SetInt("PosEquipo3", 2);
    p.SetInt("PosEquipo4", 2);
    p.SetString("ColorMiEquipo", "ROJO");
    p.SetString("ColorEquipo2", "VERDE");
    d.Cargar();
    auto& barra = Barra(d);
    ASSERT_TRUE(barra.Cargado());
    ASSERT_EQ(barra.imagenesCirculos.size(), 4u);
    // The template the circles are modelled on must be hidden, or it would show as a fifth circle.
    EXPECT_FALSE(barra.imageCirculo->gameObject().activeSelf());
    for (int i = 1; i <= 4; ++i) {
        auto* circulo = barra.panelCirculos->Find("Circulo" + std::to_string(i));
        ASSERT_NE(circulo, nullptr);
        EXPECT_EQ(circulo->Find("Numero")->GetComponent<ui::Text>()->text(), QString::number(i));
        // With four trials the centres are i/5: 0.2, 0.4, 0.6 and 0.8. CentroDe gives an optional,
        // which is why it is dereferenced.
        EXPECT_NEAR(*barra.CentroDe(i), i / 5.0, 1e-9);
    }
    EXPECT_DOUBLE_EQ(barra.barraPosicionEquipo->fillAmount(), 2 / 5.0);
    EXPECT_EQ(barra.barraPosicionEquipo->color(), QColor(216, 43, 24));
    EXPECT_EQ(barra.posicionEquipo2->gameObject().GetComponent<ui::Image>()->color(), QColor(34, 178, 65));
    // Team 2 alone on step 4; teams 3 and 4 on the player's step, shifted once and twice.
    EXPECT_NEAR(Punto(barra.posicionMiEquipo).x, 2 / 5.0, 1e-9);
    EXPECT_NEAR(Punto(barra.posicionEquipo2).x, 4 / 5.0, 1e-9);
    // One shift moves a marker 0.02 to the left and 0.1 up. Team 3 shifts once, from (0.4, 0.5) to
    // (0.38, 0.6); team 4 shifts twice, to (0.36, 0.7).
    EXPECT_NEAR(Punto(barra.posicionEquipo3).x, 2 / 5.0 - 0.02, 1e-9);
    EXPECT_NEAR(Punto(barra.posicionEquipo3).y, 0.5 + 0.1, 1e-9);
    EXPECT_NEAR(Punto(barra.posicionEquipo4).x, 2 / 5.0 - 0.04, 1e-9);
    EXPECT_NEAR(Punto(barra.posicionEquipo4).y, 0.5 + 0.2, 1e-9);

    // A state reply moves team 2 onto the player's step: it follows on the next frame.
    p.SetInt("PosEquipo2", 2);
    // The bar picks the new step up from the preference by itself, with no poll or reload in this
    // test.
    d.Frames(1);
    EXPECT_NEAR(Punto(barra.posicionEquipo2).x, 2 / 5.0 - 0.02, 1e-9);
    // All four teams are now on step 2. Team 2 counts before team 4, so team 4 goes from two
    // shifts to three: 0.4 - 0.06 = 0.34.
    EXPECT_NEAR(Punto(barra.posicionEquipo4).x, 2 / 5.0 - 0.06, 1e-9);
    // A step with no circle leaves the marker where it was.
    p.SetInt("PosEquipo2", 9);
    d.Frames(1);
    EXPECT_NEAR(Punto(barra.posicionEquipo2).x, 2 / 5.0 - 0.02, 1e-9);
}

TEST(PosicionesEnJuego, ATwoTeamGameHidesTheAbsentTeams) {
    Dispositivo d(Dispositivo::Opciones{.paso = 1, .cargar = false});
    // PosEquipo3 and PosEquipo4 are left unset on purpose: a missing preference reads as step 0,
    // which marks the team as absent and hides its marker.
    d.t.prefs().SetInt("PosEquipo2", 3);
    d.Cargar();
    d.Frames(3);
    auto& barra = Barra(d);
    EXPECT_TRUE(barra.posicionMiEquipo->gameObject().activeSelf());
    EXPECT_TRUE(barra.posicionEquipo2->gameObject().activeSelf());
    EXPECT_FALSE(barra.posicionEquipo3->gameObject().activeSelf());
    EXPECT_FALSE(barra.posicionEquipo4->gameObject().activeSelf());
    EXPECT_EQ(barra.posEquipo3, 0);
    EXPECT_EQ(barra.posEquipo4, 0);
}

// ---- help overlays -----------------------------------------------------------------------------

ControlAyudas& Ayudas(Dispositivo& d) {
    auto* a = d.t.scenes().Find<ControlAyudas>("Ayudas");
    EXPECT_NE(a, nullptr);
    return *a;
}

TEST(AyudasEnJuego, OutsideTheTutorialTheClockOverlayShowsOnTheFirstTwoOffersOnly) {
    Dispositivo d(Dispositivo::Opciones{.cargar = false});
    // Must be written before loading, since the start of the scene already offers the clock
    // overlay and counts it.
    d.t.prefs().SetInt("tutorial", 0);
    d.Cargar();
    auto& a = Ayudas(d);
    ASSERT_FALSE(a.tutoActivado);
    // The game's start offered it once already.
    EXPECT_EQ(d.Pref("ayudaReloj"), 1);
    EXPECT_TRUE(ControlAyudas::Visible(a.ayudaReloj));
    // Long enough for the overlay to go by itself, so the next check sees a fresh showing and not
    // the first one still on screen.
    d.For(6.1);
    EXPECT_FALSE(ControlAyudas::Visible(a.ayudaReloj));
    a.ShowAyudaReloj();
    EXPECT_TRUE(ControlAyudas::Visible(a.ayudaReloj));
    d.For(6.1);
    // Two showings are used up by now. Further offers neither show the overlay nor raise the
    // count, which stays at 2 below.
    for (int vez = 0; vez < 3; ++vez) {
        a.ShowAyudaReloj();
        EXPECT_FALSE(ControlAyudas::Visible(a.ayudaReloj)) << vez;
    }
    EXPECT_EQ(d.Pref("ayudaReloj"), 2);
}

TEST(AyudasEnJuego, TheTutorialShowsEveryOfferButTheCentreButtonStaysAtTwo) {
    Dispositivo d(Dispositivo::Opciones{.cargar = false});
    d.t.prefs().SetInt("tutorial", 1);
    // A count of 7 is far past the limit of two that holds outside the tutorial. The overlay still
    // shows, and the count goes on to 8.
    d.t.prefs().SetInt("ayudaReloj", 7);
    d.t.prefs().SetInt("ayudaBotonCentrar", 2);
    d.Cargar();
    auto& a = Ayudas(d);
    ASSERT_TRUE(a.tutoActivado);
    EXPECT_TRUE(ControlAyudas::Visible(a.ayudaReloj));
    EXPECT_EQ(d.Pref("ayudaReloj"), 8);
    // The centre-button overlay keeps its limit even in the tutorial: starting from 2, the offer
    // is turned down and the count does not move.
    a.ShowAyudaCentrarMapa();
    EXPECT_FALSE(ControlAyudas::Visible(a.ayudaBotonCentrar));
    EXPECT_EQ(d.Pref("ayudaBotonCentrar"), 2);
}

TEST(AyudasEnJuego, LaterOverlaysFollowTheirTimesAndTheValidateOneNeedsTheValidateButton) {
    Dispositivo d(Dispositivo::Opciones{.cargar = false});
    d.t.prefs().SetInt("tutorial", 0);
    d.Cargar();
    auto& a = Ayudas(d);
    d.For(7);  // the start's clock overlay is gone
    // Starts a chain of timed overlays. The waits below are counted from here: 15.1 s brings
    // ayudaBola8, 25.1 s the clock, and 35.1 s the moment for the validate-address one.
    a.ShowAyudaPistaPrincipal();
    EXPECT_TRUE(ControlAyudas::Visible(a.ayudaPistaPrincipal));
    EXPECT_FALSE(ControlAyudas::Visible(a.ayudaBola8));
    d.For(15.1);
    EXPECT_TRUE(ControlAyudas::Visible(a.ayudaBola8));
    EXPECT_FALSE(ControlAyudas::Visible(a.ayudaPistaPrincipal));
    d.For(10);
    // This is the clock's second showing, after the one at the start, so it still falls within the
    // limit of two outside the tutorial.
    EXPECT_TRUE(ControlAyudas::Visible(a.ayudaReloj));
    d.For(10);
    // 35 s in: no object "Validar" anywhere, so the validate-address overlay is not even counted.
    EXPECT_FALSE(ControlAyudas::Visible(a.ayudaValidarDireccion));
    EXPECT_EQ(d.Pref("ayudaValidarDireccion"), -1);
    // A direct call is turned down in the same way, so the condition lies in the method itself and
    // not in the timed chain.
    a.ShowAyudaValidarDireccion();
    EXPECT_FALSE(ControlAyudas::Visible(a.ayudaValidarDireccion));
    // An empty object with the right name is enough, as the overlay only asks whether "Validar"
    // exists.
    d.t.scenes().persistent().AddRoot("Validar");
    a.ShowAyudaValidarDireccion();
    EXPECT_TRUE(ControlAyudas::Visible(a.ayudaValidarDireccion));

    // The map-toggle overlay, shown, goes 1 s after the hide.
    a.ShowAyudaPistas();
    EXPECT_TRUE(ControlAyudas::Visible(a.ayudaPistas));
    // The map-toggle overlay is not shown directly; it follows the clues overlay by itself after
    // about 15 s. ASSERT, because the hide below would prove nothing if it had not appeared.
    d.For(15.1);
    ASSERT_TRUE(ControlAyudas::Visible(a.ayudaVisualizarMapa));
    a.HideAyudaVisualizarMapa();
    // The two waits bracket the delay: still visible at 0.9 s, gone at 1.1 s.
    d.For(0.9);
    EXPECT_TRUE(ControlAyudas::Visible(a.ayudaVisualizarMapa));
    d.For(0.2);
    EXPECT_FALSE(ControlAyudas::Visible(a.ayudaVisualizarMapa));
}

TEST(AyudasEnJuego, TheGeneralBubbleTakesItsKeyAndComesBackWithTheSecondStep) {
    Dispositivo d;
    auto& a = Ayudas(d);
    a.ShowAyuda(QStringLiteral("AyudaBola_Hola"));
    EXPECT_TRUE(ControlAyudas::Visible(a.ayuda));
    EXPECT_EQ(a.ayuda->text(), d.Texto("AyudaBola_Hola"));
    // Despite its name, this call leaves the bubble visible. It changes the text to the second
    // step at once, with no frame in between.
    a.OcultarAyuda();
    EXPECT_TRUE(ControlAyudas::Visible(a.ayuda));
    EXPECT_EQ(a.ayuda->text(), d.Texto("AyudaBola_Paso2"));
}

TEST(AyudasTextos, TheDevicesLanguagePicksTheTextsAndAnyOtherGetsEnglish) {
    // TextoAyuda is checked directly here, with no scene. German stands for a language without
    // texts of its own and must give the English one.
    struct Caso {
        const char* idioma;
        Ayuda ayuda;
        QString texto;
    };
    const Caso casos[] = {
        {"Spanish", Ayuda::BotonCentrar, QStringLiteral("Con este botón centras el mapa")},
        {"Basque", Ayuda::Reloj, QStringLiteral("Saiatu partida amaitzen, denbora agortu aurretik")},
        {"French", Ayuda::ValidarDireccion,
         QString::fromUtf8("Écrivez l'adresse du lieu où vous voulez vous rendre\u00A0; si elle est exacte, le lieu "
                           "s'affichera sur la carte")},
        {"German", Ayuda::Pistas,
         QStringLiteral("The clues will appear from time to time to help you solve where you have to go")},
        {"English", Ayuda::Bola8, QStringLiteral("Zedi 8 will help you all the way through so you know what to do")},
    };
    for (const auto& c : casos) EXPECT_EQ(ayudas::TextoAyuda(c.ayuda, c.idioma), c.texto) << c.idioma;

    // In the scene, from the device's system language.
    Dispositivo d(Dispositivo::Opciones{.cargar = false});
    // Provided before Cargar, because the overlays get their texts while the scene starts. The
    // fixture's Idioma preference stays "English", so French on screen shows that the system
    // language decides here and not the game's own setting.
    device::SimSystemLanguage sistema("French");
    d.t.app().Provide<device::SystemLanguage>(sistema);
    d.Cargar();
    EXPECT_EQ(Ayudas(d).ayudaBotonCentrar->text(), QStringLiteral("Ce bouton permet de centrer la carte"));
}

// ---- permission panels -------------------------------------------------------------------------

struct Panel {
    // A borrowed pointer to the scene's panel. The methods read its current state on each call, so
    // one Panel can be kept through a whole test, for the GPS and the camera panel alike.
    AvisoPermiso* c;
    bool Visible() const { return c->gameObject().activeSelf(); }
    // The explanation is a part inside the panel: the panel can be open without it, as before a
    // permission request has been answered.
    bool Explicando() const { return c->panelMensajeExplicacion->activeSelf(); }
    QString Texto() const { return c->textoMensaje->text(); }
};

ControladorAvisoGPS& AvisoGPS(Dispositivo& d) {
    return *d.t.scenes().Find<ControladorAvisoGPS>("AvisoGPS");
}

TEST(AvisoGPS, WaitsForTheServiceWithDotsThenSaysOkAndGoes) {
    Dispositivo d(Dispositivo::Opciones{.cargar = false});
    // Keeps the service starting for one virtual second, long enough for the dots to go round. Set
    // before loading, as the start-up begins with the scene.
    d.ubicacion.SetStartDelay(1.0);
    d.Cargar();
    auto& gps = AvisoGPS(d);
    Panel panel{&gps};
    ASSERT_TRUE(panel.Visible());
    ASSERT_TRUE(panel.Explicando());
    const QString base = d.Texto("SincronizandoGPS");
    QStringList vistos;
    // Looks 30 times at steps of 0.05 s, so for up to 1.5 s, which outlasts the one-second start
    // delay. Only changed texts are kept, so vistos holds the sequence and not the samples.
    for (int i = 0; i < 30 && panel.Visible(); ++i) {
        if (vistos.isEmpty() || vistos.back() != panel.Texto()) vistos << panel.Texto();
        d.t.loop().RunFor(0.05);
    }
    ASSERT_GE(vistos.size(), 4);
    // The dots count one, two, three and begin again at one, hence four entries.
    EXPECT_EQ(vistos.mid(0, 4), (QStringList{base + ".", base + "..", base + "...", base + "."}));
    EXPECT_FALSE(panel.Visible());
    EXPECT_EQ(panel.Texto(), QStringLiteral("GPS OKEY"));
    EXPECT_EQ(d.ubicacion.Status(), device::LocationStatus::Running);
}

TEST(AvisoGPS, RefusalsExplainAndTheButtonAsksAgain) {
    Dispositivo d(Dispositivo::Opciones{.cargar = false});
    // Undoes the grant made by the fixture's constructor; otherwise the panel would go straight on
    // to starting the service.
    d.permisos.SetStatus(Permission::Location, PermissionStatus::NotAsked);
    d.permisos.SetPolicy(Permission::Location, SimPermissions::Policy::Deny);
    d.Cargar();
    auto& gps = AvisoGPS(d);
    Panel panel{&gps};
    EXPECT_FALSE(panel.Explicando());  // nothing to wait for without the permission
    struct Paso {
        SimPermissions::Policy politica;
        const char* clave;
    };
    // Both steps refuse in the same way, yet the second refusal has its own message, so the order
    // of the rows matters.
    const Paso pasos[] = {{SimPermissions::Policy::Deny, "GPSSinPermisosAndroid"},
                          {SimPermissions::Policy::Deny, "GPSPermisoDenegadoAndroid"}};
    for (const auto& paso : pasos) {
        d.permisos.SetPolicy(Permission::Location, paso.politica);
        gps.AceptarAvisoGPSInicio();
        // The request stays open until Pump delivers the answer; without it the panel would still
        // show the state from before the refusal.
        d.permisos.Pump();
        d.Frames(2);
        EXPECT_TRUE(panel.Visible());
        EXPECT_TRUE(panel.Explicando());
        EXPECT_EQ(panel.Texto(), d.Texto(paso.clave));
    }
    // Granted from the explanation's button: the start-up runs and the panel goes.
    d.permisos.SetPolicy(Permission::Location, SimPermissions::Policy::Grant);
    gps.AceptarMensajeExplicacion();
    d.permisos.Pump();
    d.For(2);
    EXPECT_FALSE(panel.Visible());
    // Two refusals and the final grant. A higher count would mean that the panel had also asked on
    // its own.
    EXPECT_EQ(d.permisos.RequestCount(Permission::Location), 3);
}

TEST(AvisoGPS, ASwitchedOffLocationIsWaitedForAndAFailureSaysSo) {
    Dispositivo d(Dispositivo::Opciones{.cargar = false});
    d.ubicacion.SetEnabled(false);
    d.Cargar();
    auto& gps = AvisoGPS(d);
    Panel panel{&gps};
    gps.SolicitarPermisoGPS();
    EXPECT_EQ(panel.Texto(), d.Texto("GPSDesactivado"));
    // Switched on, the start-up begins: it fails on a device without positioning.
    d.ubicacion.SetUnavailable(true);
    d.ubicacion.SetEnabled(true);
    gps.SolicitarPermisoGPS();
    d.For(3);
    EXPECT_TRUE(panel.Visible());
    EXPECT_EQ(panel.Texto(), d.Texto("ErrorGPS"));
    // After the error no wait or dot animation may go on running, as it could overwrite the
    // message.
    EXPECT_EQ(gps.RunningTasks(), 0u);
}

TEST(AvisoCamara, GrantedHidesRefusedExplains) {
    Dispositivo d;
    auto* cam = d.t.scenes().Find<ControladorAvisoCamara>("AvisoCamara");
    ASSERT_NE(cam, nullptr);
    Panel panel{cam};
    d.permisos.SetPolicy(Permission::Camera, SimPermissions::Policy::Deny);
    cam->gameObject().SetActive(true);
    // Unlike in the GPS test, no frames are run between Pump and the checks: the message is set as
    // the answer is delivered.
    cam->AceptarAvisoCamaraInicio();
    d.permisos.Pump();
    EXPECT_EQ(panel.Texto(), d.Texto("CamaraSinPermisosAndroid"));
    cam->AceptarMensajeExplicacion();
    d.permisos.Pump();
    EXPECT_EQ(panel.Texto(), d.Texto("CamaraPermisoDenegadoAndroid"));
    d.permisos.SetPolicy(Permission::Camera, SimPermissions::Policy::Grant);
    cam->AceptarMensajeExplicacion();
    d.permisos.Pump();
    EXPECT_FALSE(panel.Visible());
    // Opened again with the permission granted, it goes at once.
    cam->gameObject().SetActive(true);
    EXPECT_FALSE(panel.Visible());
}

TEST(TextoPasajero, ShowsItsTextAndGoesWhenItsTimeIsUp) {
    Dispositivo d;
    auto* capa = d.base().n.capaCarteles;
    // The last argument is the lifetime in seconds. The text is still there after one frame and
    // 2.8 s, and gone 0.4 s later, past the 3 s.
    auto& texto = CrearPasadoPorCompis(*capa, QStringLiteral("PruebaSuperadaCompa"), 3);
    d.Frames(1);
    EXPECT_TRUE(texto.texto->gameObject().activeSelf());
    EXPECT_EQ(texto.texto->text(), d.Texto("PruebaSuperadaCompa"));
    d.For(2.8);
    // Looked up by name and not through texto, because that reference is no longer valid once the
    // object has been destroyed.
    EXPECT_NE(capa->Find("PasadoPorCompis"), nullptr);
    d.For(0.4);
    EXPECT_EQ(capa->Find("PasadoPorCompis"), nullptr);
}

}  // namespace
}  // namespace omb::juegotest
