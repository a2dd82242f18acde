// The guided help bubble of the real game scene: steps announced by the game's moments, seen
// once per day on the virtual clock, remembered per step.

#include <gtest/gtest.h>

#include "app/tutorial/ControladorTutorial2.h"
#include "tests/app/game/JuegoFixture.h"

namespace omb::juegotest {
namespace {

using P = ePasosTutorial;

// The reference belongs to the loaded scene. After a reload the controller is a new one, so the
// tests fetch it again.
ControladorTutorial2& Globo(Dispositivo& d) {
    auto* c = d.t.scenes().Find<ControladorTutorial2>("AyudaTutorial");
    EXPECT_NE(c, nullptr);
    return *c;
}
// Searches the controller's own list and returns a reference into it, so Visto shows later
// changes. A step that is not in the list throws, which ends the test.
const PasoTutorial& Paso(ControladorTutorial2& c, P p) {
    for (const auto& r : c.pasosTutorial)
        if (r.Paso == p) return r;
    throw std::logic_error("no such step");
}
// Loads the base scene anew on the same device: the controllers are rebuilt, but preferences and
// clock carry on. The pending change is applied at once and two frames let the new objects start.
void Recargar(Dispositivo& d) {
    d.t.scenes().Load(kEscenaBaseJuego);
    d.t.scenes().ApplyPending();
    d.Frames(2);
}

TEST(AyudaTutorial, TheTrialScreenAnnouncesHelloOnceADay) {
    Dispositivo d;
    d.Estado({Equipo(1)});
    d.SiguienteRespuesta();
    // The limit of 1800 frames turns a screen that never opens into a failed check rather than an
    // endless loop.
    for (int i = 0; i < 60 * 30 && !d.prueba(); ++i) d.Frames(1);
    ASSERT_NE(d.prueba(), nullptr) << "the trial screen never opened";
    // Checked at 1.9 s and again at 2.1 s, which pins the greeting to two seconds after the trial
    // screen opens.
    d.For(1.9);
    auto& g = Globo(d);
    EXPECT_FALSE(g.Mostrar());
    d.For(0.2);
    EXPECT_TRUE(g.Mostrar());
    EXPECT_EQ(g.textoAyuda->text(), d.Texto("AyudaBola_Hola"));
    EXPECT_EQ(d.Pref("PasosTutorial.Hola"), 1);
    EXPECT_EQ(Paso(g, P::Hola).Visto, 1);

    // The same day's next game: seen already, not announced.
    Recargar(d);
    // The new controller has not shown anything yet, so this 1 was read back from the stored
    // preference.
    auto& otra = Globo(d);
    EXPECT_EQ(Paso(otra, P::Hola).Visto, 1);
    otra.TutorialPaso(P::Hola, 0, 0);
    d.Frames(2);
    EXPECT_FALSE(otra.Mostrar());

    // The next day every step shows again.
    d.t.clock().AdvanceWallOnly(24 * 3600);
    Recargar(d);
    auto& manana = Globo(d);
    EXPECT_EQ(Paso(manana, P::Hola).Visto, 0);
    EXPECT_EQ(d.Pref("PasosTutorial.Hola"), 0);
    EXPECT_EQ(QString::fromStdString(d.t.prefs().GetString("FechaInicioTutorial", "")),
              tutorial::Fecha(d.t.clock().WallMillis()));
    manana.TutorialPaso(P::Hola, 0, 0);
    d.Frames(2);
    EXPECT_TRUE(manana.Mostrar());
}

// This step first shows only an alert, with its text ready but the bubble closed. The alert
// running out does not count as seen; opening it does, and after that the same call has no effect.
TEST(AyudaTutorial, AnAnnouncedStepComesBackUntilItIsOpened) {
    Dispositivo d;
    auto& g = Globo(d);
    g.TutorialPaso(P::NoSeleccionarDestino, 0, 10);
    d.Frames(2);
    EXPECT_FALSE(g.Mostrar());
    EXPECT_TRUE(g.AlertaAyuda->activeSelf());
    EXPECT_EQ(g.textoAyuda->text(), d.Texto("AyudaBola_NoSeleccionarDestino"));
    EXPECT_EQ(Paso(g, P::NoSeleccionarDestino).Visto, 0);
    d.For(10.1);
    EXPECT_FALSE(g.AlertaAyuda->activeSelf());
    // Announced again at its next moment; the help button opens it and it is seen.
    g.TutorialPaso(P::NoSeleccionarDestino, 0, 0);
    d.Frames(2);
    EXPECT_TRUE(g.AlertaAyuda->activeSelf());
    ASSERT_TRUE(d.t.scenes().Find("BotonAyuda")->GetComponent<ui::Button>()->Click());
    EXPECT_TRUE(g.Mostrar());
    EXPECT_EQ(Paso(g, P::NoSeleccionarDestino).Visto, 1);
    EXPECT_EQ(d.Pref("PasosTutorial.NoSeleccionarDestino"), 1);
    d.For(10.1);
    EXPECT_FALSE(g.Mostrar());
    g.TutorialPaso(P::NoSeleccionarDestino, 0, 0);
    d.Frames(2);
    EXPECT_FALSE(g.AlertaAyuda->activeSelf());
}

// The old text must stay until the bubble has closed, about a second, so that it does not change
// while the player can still see it.
TEST(AyudaTutorial, AnAnnouncementOverAnOpenBubbleClosesItFirst) {
    Dispositivo d;
    auto& g = Globo(d);
    g.TutorialPaso(P::Mapa, 0, 0);
    d.Frames(2);
    ASSERT_TRUE(g.Mostrar());
    g.TutorialPaso(P::Equipos, 0, 10);
    d.Frames(2);
    EXPECT_FALSE(g.Mostrar());
    EXPECT_EQ(g.textoAyuda->text(), d.Texto("AyudaBola_Mapa"));
    d.For(1.05);
    EXPECT_TRUE(g.Mostrar());
    EXPECT_EQ(g.textoAyuda->text(), d.Texto("AyudaBola_Equipos"));
    // The bonus step is never the one the help button recalls.
    g.TutorialPaso(P::Bonus, 0, 0);
    EXPECT_EQ(g.pasoFijado->Paso, P::Equipos);
}

// Setting the flag is enough to bring up the map help; the teams help takes its turn afterwards
// and has replaced it 11.5 s later.
TEST(AyudaTutorial, TheStreetValidatedAnnouncesTheMapAndTheTeams) {
    Dispositivo d;
    auto& g = Globo(d);
    d.base().puedoVerMarcasEnMapa = true;
    d.Frames(2);
    EXPECT_TRUE(g.Mostrar());
    EXPECT_EQ(g.textoAyuda->text(), d.Texto("AyudaBola_Mapa"));
    d.For(11.5);
    EXPECT_EQ(g.textoAyuda->text(), d.Texto("AyudaBola_Equipos"));
}

}  // namespace
}  // namespace omb::juegotest
