// The session controller's main loop on the virtual clock: the start sequence, the clock, the
// penalty reconciliation, arrival and the team-at-destination rule, and the riddle's map clue.
#include "engine/device/sim/SimBackKey.h"
#include "tests/app/game/JuegoFixture.h"

namespace omb::juegotest {
namespace {

using Opciones = Dispositivo::Opciones;

// The first state reply loads trial `paso`; afterwards the backend stays silent, so what the test
// stores is what the controller sees.
void EnCalle(Dispositivo& d, int paso = 1) {
    d.Estado({Equipo(paso)});
    d.SiguienteRespuesta();
    // Set only after the first reply has been taken in; a later poll would otherwise overwrite the
    // preferences a test stores by hand.
    d.t.transport().SetDefault("GetInfoJuego", net::FakeTransport::NeverAnswers());
    d.Frames(4);
    ASSERT_TRUE(d.base().buscandoDondeIr);
}

TEST(ControlBaseJuego, ClockCountsDownThenUpInRed) {
    Opciones o;
    // Loading is held back so that the elapsed time can be stored before the controller reads it.
    o.cargar = false;
    Dispositivo d(o);
    // Against an allotted 3600 s, 3590 leaves 10. Five seconds later the total is 3595 and the
    // clock shows 5 in green.
    d.t.prefs().SetInt("tiempoDePartida", 3590);
    d.Cargar();
    d.For(5);
    EXPECT_EQ(d.Reloj(), "00:00:05");
    EXPECT_EQ(d.base().n.reloj[0]->color(), d.base().verdeReloj);
    EXPECT_EQ(d.base().n.dosPuntos[1]->color(), d.base().verdeReloj);
    EXPECT_EQ(d.Pref("TiempoTotalDePartida"), 3595);
    // The total reaches 3610, ten seconds over, so the display counts upwards again, now in red.
    d.For(15);
    EXPECT_EQ(d.Reloj(), "00:00:10");
    for (auto* t : d.base().n.reloj) EXPECT_EQ(t->color(), d.base().rojoReloj);
    EXPECT_EQ(d.base().n.dosPuntos[0]->color(), d.base().rojoReloj);
    EXPECT_FALSE(d.base().RelojEnVerde());
}

TEST(ControlBaseJuego, LongRemainingTimesFillBothHourDigits) {
    struct Caso {
        int horaMaxima;
        const char* reloj;
    } casos[] = {{36000, "10:00:00"}, {35999, "09:59:59"}};
    // 36000 s is exactly ten hours and needs the tens digit; one second less falls back to a
    // leading zero. A single frame is too short for the clock to lose a second.
    for (const auto& c : casos) {
        Opciones o;
        o.horaMaxima = c.horaMaxima;
        Dispositivo d(o);
        d.Frames(1);
        EXPECT_EQ(d.Reloj(), QString::fromLatin1(c.reloj)) << c.horaMaxima;
    }
}

TEST(ControlBaseJuego, PenaltyReconciliation) {
    struct Caso {
        const char* nombre;
        // The preference holds the backend's figure and `mostradas` the controller's own. A stored
        // figure lower by 15 or higher by 240 is replaced with the controller's; one lower by 30
        // or higher by 60 is taken over and animated.
        int guardadas;
        int mostradas;
        int guardadasDespues;
        int mostradasDespues;
        const char* pantalla;  // the penalty display, or nullptr when it must not animate
    } casos[] = {
        {"a puzzle's own 15 s, not yet counted by the backend", 100, 115, 115, 115, nullptr},
        {"a rise of exactly 240 s is not taken over", 340, 100, 100, 100, nullptr},
        {"a bonus of 30 s", 70, 100, 70, 70, "+00:00:30"},
        {"a penalty of 60 s", 160, 100, 160, 160, "-00:01:00"},
    };
    for (const auto& c : casos) {
        Dispositivo d;
        auto& base = d.base();
        // Both sides are made to disagree before the single frame that reconciles them.
        base.penalizaciones = c.mostradas;
        d.t.prefs().SetInt("penalizaciones", c.guardadas);
        d.Frames(1);
        EXPECT_EQ(d.Pref("penalizaciones"), c.guardadasDespues) << c.nombre;
        EXPECT_EQ(base.penalizaciones, c.mostradasDespues) << c.nombre;
        if (!c.pantalla) {
            EXPECT_EQ(base.animacionesPenalizacion, 0) << c.nombre;
            continue;
        }
        const auto& p = base.n.penalizacion;
        // Digits are indexed from the right: p[0] is the last digit of the seconds and p[6] the
        // sign. For "-00:01:00", p[2] holds the 1.
        const QString shown = p[6]->text() + p[5]->text() + p[4]->text() + ":" + p[3]->text() + p[2]->text() + ":" +
                              p[1]->text() + p[0]->text();
        EXPECT_EQ(shown, QString::fromLatin1(c.pantalla)) << c.nombre;
        // The sign is from the team's point of view: a penalty total falling from 100 to 70 gives
        // time back, so it shows plus and green.
        EXPECT_EQ(p[0]->color(), c.pantalla[0] == '+' ? base.verdeReloj : base.rojoReloj) << c.nombre;
        EXPECT_EQ(base.animacionesPenalizacion, 1) << c.nombre;
        EXPECT_TRUE(base.n.panelPenalizacion->activeSelf()) << c.nombre;
        // Running past the animation's length shows that the panel hides itself and that the now
        // equal figures don't start it again.
        d.For(controlBaseJuego::kDuracionAnimacionPenalizacion + 0.1);
        EXPECT_EQ(base.animacionesPenalizacion, 1) << c.nombre << ": shown once";
        EXPECT_FALSE(base.n.panelPenalizacion->activeSelf()) << c.nombre;
    }
}

TEST(ControlBaseJuego, TeamAtDestinationRule) {
    struct Caso {
        // Stored below as `cuantosEnPruebaActual`, with `p` as `cuantosEnPos`. The cases fit a
        // rule of at least half: 2 of 4 opens the riddle, 2 of 5 does not, and one present is
        // enough when the count is 0.
        int m;
        int p;
        bool abre;
    } casos[] = {{3, 2, true}, {3, 1, false}, {1, 1, true}, {0, 1, true}, {2, 0, false}, {4, 2, true}, {5, 2, false}};
    for (const auto& c : casos) {
        Dispositivo d;
        EnCalle(d);
        d.t.prefs().SetInt("cuantosEnPruebaActual", c.m);
        d.t.prefs().SetInt("cuantosEnPos", c.p);
        d.t.prefs().SetInt("EnElSitio", 1);
        // The map has to agree with the stored flag, because the controller rewrites `EnElSitio`
        // when the map's answer changes, as ArrivalAndLeaving shows.
        d.mapa.enSitio = true;
        d.Frames(3);
        const auto sent = d.Posted("EstadoAcertijo");
        // Three frames ran with the condition met, so a count of one also proves that the opening
        // is sent once and not on every frame.
        EXPECT_EQ(sent.size(), c.abre ? 1u : 0u) << "m=" << c.m << " p=" << c.p;
        EXPECT_EQ(d.base().buscandoDondeIr, !c.abre) << "m=" << c.m << " p=" << c.p;
        // The size check above does not stop the test, so an empty list must be kept away from the
        // index below.
        if (c.abre && !sent.empty()) {
            EXPECT_EQ(Valor(sent[0], "prueba"), "1");
            EXPECT_EQ(Valor(sent[0], "IdPartida"), "42");
            EXPECT_EQ(Valor(sent[0], "idRemitente"), kJugador);
            EXPECT_EQ(d.Pref("EnElSitio"), 0);
        }
    }
}

TEST(ControlBaseJuego, ArrivalAndLeaving) {
    Dispositivo d;
    EnCalle(d);
    d.mapa.enSitio = true;
    d.Frames(2);
    EXPECT_EQ(d.Pref("EnElSitio"), 1);
    EXPECT_EQ(d.Popups(), QStringList{"You are there"});
    d.mapa.enSitio = false;
    d.Frames(4);
    EXPECT_EQ(d.Pref("EnElSitio"), 0);
    EXPECT_TRUE(d.Popups().isEmpty());
    d.mapa.enSitio = true;
    d.Frames(4);
    // One message per change of position, however many frames each position lasted: arrived, left,
    // arrived again.
    const auto sent = d.Posted("EstoyEnElSitio");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(Valor(sent[0], "inPlace"), "1");
    EXPECT_EQ(Valor(sent[1], "inPlace"), "0");
    EXPECT_EQ(Valor(sent[2], "inPlace"), "1");
    EXPECT_EQ(Valor(sent[2], "idUsuario"), kJugador);
    EXPECT_EQ(Valor(sent[2], "idRemitente"), kJugador);
}

TEST(ControlBaseJuego, TrialWithoutTargetArrivesOnceTheStreetIsValidated) {
    Opciones o;
    o.paso = 2;
    Dispositivo d(o);
    EnCalle(d, 2);
    d.Frames(3);
    EXPECT_TRUE(d.Posted("EstoyEnElSitio").empty());
    // This trial has no place to reach and the map never reports an arrival; the validated street
    // alone stands for it.
    d.base().puedoVerMarcasEnMapa = true;
    d.Frames(2);
    EXPECT_EQ(d.Posted("EstoyEnElSitio").size(), 1u);
    EXPECT_EQ(d.Popups(), QStringList{"Use the treasure map"});
}

TEST(ControlBaseJuego, IntroVideoAndStartCardOncePerAdventureAndDevice) {
    Opciones o;
    o.inicioMostrado = false;
    Dispositivo d(o);
    // The simulated video lasts 6 s, then the start card shows for 4 s before the first query.
    d.For(5);
    EXPECT_TRUE(d.base().n.camaraVideo->activeSelf());
    EXPECT_FALSE(d.base().aventuraIniciada);
    // At 8 s in total the 6 s video is over and the card, due until about 10 s, is showing. No
    // state query may go out before it ends.
    d.For(3);
    EXPECT_TRUE(d.base().n.cartelInicio->activeSelf());
    EXPECT_TRUE(d.Posted("GetInfoJuego").empty());
    d.For(3);
    EXPECT_TRUE(d.base().aventuraIniciada);
    // The adventure's number is stored, not a plain yes, so a different adventure on the same
    // device can still show its introduction.
    EXPECT_EQ(d.Pref("InicioAventuraMostrado"), kAventura);
    EXPECT_EQ(d.Posted("GetInfoJuego").size(), 1u);

    // With the default options the introduction counts as shown, so the first query goes out
    // without video or card.
    Dispositivo reanudado;  // the same adventure already started on this device
    EXPECT_TRUE(reanudado.base().aventuraIniciada);
    EXPECT_FALSE(reanudado.base().n.cartelInicio->activeSelf());
    EXPECT_EQ(reanudado.Posted("GetInfoJuego").size(), 1u);
}

TEST(ControlBaseJuego, RiddleMapClueUnlocksAfterItsTime) {
    Dispositivo d;
    d.Estado({Equipo(1, 4, true)});
    d.SiguienteRespuesta();
    d.For(2.2);
    d.t.transport().SetDefault("GetInfoJuego", net::FakeTransport::NeverAnswers());
    auto& base = d.base();
    ASSERT_TRUE(base.puedoVerMarcasEnMapa);
    // Only the combination is ruled out: the button may be usable or framed on its own before the
    // clue is ready, but not both.
    EXPECT_FALSE(base.n.botonMapa->interactable() && base.n.marcoBotonMapa->activeSelf());
    d.For(5);
    EXPECT_GT(base.n.gaugeBotonMapa->fillAmount(), 0.0);
    EXPECT_LT(base.n.gaugeBotonMapa->fillAmount(), 1.0);
    // Eleven seconds after the first check the clue's time has passed, while at five the gauge was
    // still part filled.
    d.For(6);
    EXPECT_TRUE(base.n.botonMapa->interactable());
    EXPECT_TRUE(base.n.marcoBotonMapa->activeSelf());
    const auto stats = d.Posted("GuardarEstadistica");
    int pistas = 0;
    // Statistics of several kinds share this endpoint, so they are filtered by type; exactly one
    // must report the map clue.
    for (const auto& f : stats)
        if (Valor(f, "tipo") == "ACERTIJO PISTA MAPA") ++pistas;
    EXPECT_EQ(pistas, 1);
}

TEST(ControlBaseJuego, MapToggleDuringTheStreetPhase) {
    Dispositivo d;
    EnCalle(d);
    auto& base = d.base();
    // With false the call toggles the map: the first opens it, the second closes it. The trial's
    // root object is hidden while the map is open and returns on closing.
    base.abirMapa(false);
    EXPECT_TRUE(base.MapaAbierto());
    EXPECT_TRUE(base.n.botonDistancia->activeSelf());
    EXPECT_FALSE(d.mapa.marcaVisible);  // the street is not validated yet
    EXPECT_EQ(base.n.fondoMapa->color(), base.camaraFondoColorCarne);
    EXPECT_FALSE(d.t.scenes().Find(kObjetoControladorPrueba)->activeSelf());
    base.abirMapa(false);
    EXPECT_FALSE(base.MapaAbierto());
    EXPECT_EQ(base.n.fondoMapa->color(), base.camaraFondoNegra);
    EXPECT_TRUE(d.t.scenes().Find(kObjetoControladorPrueba)->activeSelf());
    // Changed while the map is closed; the next opening must then show the mark that the first one
    // withheld.
    base.puedoVerMarcasEnMapa = true;
    base.abirMapa(false);
    EXPECT_TRUE(d.mapa.marcaVisible);
    base.abirMapa(true);  // forced: stays open
    EXPECT_TRUE(base.MapaAbierto());
    base.CentrarMapa();
    // The target reaches the map as text, latitude first, separated by a comma.
    EXPECT_EQ(d.mapa.destino, "43.3237,-1.9846");
}

TEST(ControlBaseJuego, TheBackKeyLeavesTheGameForTheFirstScene) {
    Dispositivo d;
    device::SimBackKey atras;
    d.t.app().Provide<device::BackKey>(atras);
    d.t.scenes().Register(kEscenaMenu, [](Scene& s) { s.AddRoot("Menu"); });
    d.Estado({Equipo(1)});
    d.SiguienteRespuesta();
    d.Frames(10);
    ASSERT_TRUE(d.t.scenes().IsLoaded(kEscenaBaseJuego));
    // Held over several frames, the key must replace both the base scene and the trial scene
    // loaded with it.
    atras.SetHeld(true);
    d.Frames(3);
    EXPECT_TRUE(d.t.scenes().IsLoaded(kEscenaMenu));
    EXPECT_FALSE(d.t.scenes().IsLoaded(kEscenaBaseJuego));
    EXPECT_FALSE(d.t.scenes().IsLoaded(kEscenaPrueba));
    // The game's state stays where the team left it, for the resume.
    EXPECT_EQ(d.Pref("PosMiEquipo"), 1);
    EXPECT_EQ(d.Pref("InicioAventuraMostrado"), kAventura);
}

}  // namespace
}  // namespace omb::juegotest
