// The cryptex riddle in the real game scene: opened by the riddle stage, turned by the finger,
// checked against its gauge, charged per wrong check, given up by its timer.
#include "app/puzzles/cryptex/ControladorAcertijoCryptex.h"
#include "tests/app/puzzles/AnillosFixture.h"

namespace omb::juegotest {
namespace {

using puzzles::ControladorAcertijoCryptex;

// The cryptex open on step `paso`.
struct ConCryptex : ConAnillos<ControladorAcertijoCryptex> {
    explicit ConCryptex(int paso = 1, int tiempoSuperarAuto = 0)
        : ConAnillos(Opcion(paso, tiempoSuperarAuto), puzzles::RegistrarEscenaCryptex) {}
    static Dispositivo::Opciones Opcion(int paso, int tiempoSuperarAuto) {
        Dispositivo::Opciones o;
        o.paso = paso;
        o.cargar = false;
        o.paquete.tiempoSuperarAuto = tiempoSuperarAuto;
        return o;
    }
};

TEST(Cryptex, RingsFromTheRecordWithTheGivenRingLocked) {
    ConCryptex x;
    auto* c = x.c();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->arosCryptex.size(), 3u);
    EXPECT_EQ(x.aro(0).letras.size(), 27u);  // the alphabet group holds "O"
    EXPECT_EQ(x.aro(1).letras.size(), 3u);   // its own list
    EXPECT_EQ(x.aro(2).letras.size(), 10u);  // the digits group holds "3"
    EXPECT_EQ(c->RespuestaActual(), "AA0");  // first tiles, the given ring on its letter
    EXPECT_FALSE(x.aro(0).Bloqueado());
    ASSERT_TRUE(x.aro(1).Bloqueado());
    EXPECT_EQ(x.aro(1).letras[0]->GetComponent<ui::Panel>()->color(), QColor(128, 128, 128));
    EXPECT_FALSE(x.aro(1).superficie->gameObject().activeSelf());
    // A tile is the cryptex height over 5.5; the three rings share the width.
    EXPECT_NEAR(x.aro(0).AltoCara(), 60, 1e-9);
    EXPECT_EQ(c->txtAcertijo->text(), "Turn the rings to the harbour's year");
    EXPECT_EQ(x.Stats("ACERTIJO CARGADO CRYPTEX").size(), 1u);
    ASSERT_NE(c->canvasAcertijo, nullptr);
    EXPECT_EQ(x.d.base().canvasAcertijos, c->canvasAcertijo);
}

TEST(Cryptex, TheFingerTurnsARingAndItSnapsToTheNearestLetter) {
    struct Caso {
        int aro;
        double dy;
        const char* mostrada;
    } casos[] = {
        {0, 15 * 60 + 20, "OA0"},     // up, past the end of the band
        {0, -(12 * 60) + 25, "OA0"},  // down, the other way round
        {0, 29, "AA0"},
        {0, 31, "BA0"},
        {2, 3 * 60, "AA3"},
        {1, 60, "AA0"},  // the given ring does not turn
    };
    for (const auto& c : casos) {
        ConCryptex x;
        x.Girar(c.aro, c.dy);
        EXPECT_EQ(x.c()->RespuestaActual(), c.mostrada) << c.dy;
        // The letter on the band is drawn highlighted.
        auto* tile = x.aro(c.aro).letras[static_cast<std::size_t>(x.aro(c.aro).closestLetter)];
        EXPECT_EQ(tile->Find("Texto")->GetComponent<ui::Text>()->color(), QColor(Qt::black));
    }
}

TEST(Cryptex, AWrongCheckIsChargedAndTheGaugeHoldsTheNextOne) {
    ConCryptex x;
    auto& base = x.d.base();
    const int antes = base.penalizaciones;
    x.d.For(2.1);  // the gauge fills 3 s after the scene opened
    ASSERT_TRUE(x.c()->medidor.Lleno());
    ASSERT_TRUE(x.c()->botonComprobar->Click());
    // Added to the game's total and shown at once (the next state reply brings the team's total).
    EXPECT_EQ(base.penalizaciones, antes + 30);
    EXPECT_EQ(base.n.penalizacion[6]->text(), "-");
    EXPECT_DOUBLE_EQ(x.c()->validarSlider->fillAmount(), 0.16);
    x.d.Frames(2);
    auto pen = x.d.Posted("AddPenalizacion");
    ASSERT_EQ(pen.size(), 1u);
    EXPECT_EQ(Valor(pen[0], "penalizacion"), "30");
    auto stats = x.Stats("CRYPTEX");
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(Valor(stats[0], "respuesta"), "AA0");
    EXPECT_EQ(Valor(stats[0], "respuesta_ok"), "0");
    EXPECT_EQ(Valor(stats[0], "penalizacion"), "30");
    EXPECT_EQ(Valor(stats[0], "pistasMostradas"), "0");
    EXPECT_EQ(x.c()->marcoCentral->color(), QColor(255, 0, 0));
    EXPECT_TRUE(x.d.Popups().isEmpty());  // no message for a wrong answer

    // Within the refill the check is ignored; after it, it counts again.
    x.d.For(2.75);
    x.c()->ComprobarCryptex();
    x.d.Frames(2);
    EXPECT_EQ(x.d.Posted("AddPenalizacion").size(), 1u);
    x.d.For(0.1);
    x.c()->ComprobarCryptex();
    x.d.Frames(2);
    EXPECT_EQ(x.d.Posted("AddPenalizacion").size(), 2u);
    EXPECT_TRUE(x.d.Posted("ActualizaPrueba").empty());
}

TEST(Cryptex, ARightCheckShowsCorrectAndReportsTheRiddleOnce) {
    struct Caso {
        int paso;
        QStringList popups;
    } casos[] = {{1, {"Right!"}}, {4, {"Right!"}}};
    for (const auto& caso : casos) {
        ConCryptex x(caso.paso);
        x.Girar(0, 15 * 60);
        x.Girar(2, 3 * 60);
        x.d.For(2);
        ASSERT_EQ(x.c()->RespuestaActual(), "OA3");
        x.c()->ComprobarCryptex();
        x.d.Frames(2);
        EXPECT_EQ(x.d.Popups(), caso.popups);
        // The second line only before the last trial.
        for (auto* popup : x.d.t.scenes().FindAll<CartelAviso>()) {
            if (!popup->Closed() && popup->texto) {
                EXPECT_EQ(popup->texto->text().isEmpty(), caso.paso == 4) << caso.paso;
            }
        }
        EXPECT_EQ(x.c()->marcoCentral->color(), QColor(0, 255, 0));
        auto stats = x.Stats("CRYPTEX");
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(Valor(stats[0], "respuesta_ok"), "1");
        EXPECT_EQ(Valor(stats[0], "respuesta"), "OA3");
        EXPECT_TRUE(x.d.Posted("AddPenalizacion").empty());
        x.d.For(1.9);
        EXPECT_TRUE(x.d.Posted("ActualizaPrueba").empty());
        x.d.For(3.5);
        if (auto* c = x.c()) c->ComprobarCryptex();  // a second success only plays its sound
        x.d.For(1);
        const auto sent = x.d.Posted("ActualizaPrueba");
        ASSERT_EQ(sent.size(), 1u) << caso.paso;
        EXPECT_EQ(Valor(sent[0], "idUsuario"), kJugador);
        EXPECT_EQ(Valor(sent[0], "partidaTerminada"), caso.paso == 4 ? "1" : "0");
        EXPECT_EQ(x.Stats("CRYPTEX").size(), 1u);
    }
}

TEST(Cryptex, GiveUpButtonFillsAndOpensAfterTheGiveUpTime) {
    struct Caso {
        int propio;
        int segundos;
    } casos[] = {{0, 300}, {120, 120}};
    for (const auto& caso : casos) {
        ConCryptex x(1, caso.propio);
        auto* c = x.c();
        ASSERT_NE(c, nullptr);
        EXPECT_DOUBLE_EQ(c->botonResolverMaxTime, caso.segundos);
        // The scene opened about 1.1 s before the fixture's last wait ended.
        x.d.For(caso.segundos / 2.0 - 1.0);
        const double fill = c->botonResolverFill->fillAmount();
        EXPECT_NEAR(fill, 0.5, 1.5 / caso.segundos);
        EXPECT_DOUBLE_EQ(fill * caso.segundos, std::round(fill * caso.segundos));  // whole seconds
        EXPECT_FALSE(c->botonResolver->interactable());
        x.d.For(caso.segundos / 2.0 - 1.5);
        EXPECT_FALSE(c->botonResolver->interactable());
        EXPECT_FALSE(c->botonResolver->Click());
        x.d.For(1.6);
        EXPECT_TRUE(c->botonResolver->interactable());
        EXPECT_DOUBLE_EQ(c->botonResolverFill->fillAmount(), 1.0);
        EXPECT_TRUE(c->botonResolver->Click());
        x.d.Frames(2);
        auto stats = x.Stats("CRYPTEX");
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(Valor(stats[0], "respuesta"), "SUPERADA POR TIEMPO");
        EXPECT_EQ(Valor(stats[0], "respuesta_ok"), "1");
        EXPECT_EQ(Valor(stats[0], "respuesta_auto"), "1");
    }
}

TEST(Cryptex, APressOnGiveUpBeforeTheRiddleHasStartedIsIgnored) {
    Dispositivo d(ConCryptex::Opcion(1, 0));
    puzzles::RegistrarEscenaCryptex(d.t.app());
    d.Cargar();
    // The scene is there, its first frame not run yet: the button is still as the design made it.
    d.t.scenes().Load(puzzles::kEscenaCryptex);
    d.t.scenes().ApplyPending();
    auto* c = d.t.scenes().Find<ControladorAcertijoCryptex>(kObjetoControladorJuego);
    ASSERT_NE(c, nullptr);
    c->pulsarBotonResolver();
    d.Frames(3);
    EXPECT_FALSE(c->Rendido());
    EXPECT_FALSE(c->botonResolver->interactable()) << "started: closed until its time is up";
    for (const auto& f : d.Posted("GuardarEstadistica")) EXPECT_NE(Valor(f, "respuesta"), "SUPERADA POR TIEMPO");
}

TEST(Cryptex, GivenUpTheSolutionAndExplanationShowThenTheStageEnds) {
    struct Caso {
        int paso;
        bool quiz;  // step 3 has a bonus; step 4 has one too but is the last
    } casos[] = {{3, true}, {4, false}};
    for (const auto& caso : casos) {
        ConCryptex x(caso.paso, 20);
        x.d.For(20);
        ASSERT_TRUE(x.c()->botonResolver->Click());
        x.d.For(2.05);
        EXPECT_EQ(x.d.Popups(), QStringList{"Time is up"});
        EXPECT_EQ(x.c()->RespuestaActual(), "AA0");
        x.d.For(4);
        // The rings turn to the solution one per frame, then 3 s pass.
        x.d.For(0.7);
        EXPECT_EQ(x.c()->RespuestaActual(), "OA3");
        EXPECT_TRUE(x.c()->MostrandoSolucion());
        x.d.For(2.5);
        CartelExplicacion* explicacion = nullptr;
        for (auto* p : x.d.t.scenes().FindAll<CartelExplicacion>())
            if (!p->Closed()) explicacion = p;
        ASSERT_NE(explicacion, nullptr) << caso.paso;
        EXPECT_EQ(explicacion->texto->text(), "It is carved over the door");
        // A check while the solution shows reports nothing.
        x.c()->ComprobarCryptex();
        x.d.For(10);  // the explanation waits for the player
        EXPECT_TRUE(x.d.Posted("ActualizaPrueba").empty());
        EXPECT_TRUE(x.d.Posted("EstadoQuiz").empty());
        explicacion->DestruirAviso();
        x.d.Frames(3);
        EXPECT_FALSE(x.d.t.scenes().IsLoaded("AcertijoCryptex"));
        EXPECT_FALSE(x.d.base().n.camaraMapa->activeSelf());
        EXPECT_EQ(x.d.Posted("EstadoQuiz").size(), caso.quiz ? 1u : 0u) << caso.paso;
        const auto sent = x.d.Posted("ActualizaPrueba");
        ASSERT_EQ(sent.size(), caso.quiz ? 0u : 1u) << caso.paso;
        if (!caso.quiz) {
            EXPECT_EQ(Valor(sent[0], "partidaTerminada"), "1");
            EXPECT_EQ(Valor(sent[0], "idUsuario"), "TIEMPO");
        }
        EXPECT_EQ(x.d.base().quizActual != nullptr, caso.quiz);
    }
}

TEST(Cryptex, ClosedWhileItShowsItsSolution) {
    // Given up here while a teammate's solve moves the team on: the game closes the puzzle in the
    // middle of its solution; the solution's step ends with the scene and the game goes on.
    ConCryptex x(1, 20);
    x.d.For(20);
    ASSERT_TRUE(x.c()->botonResolver->Click());
    x.d.For(2.05 + 4 + 0.05);
    ASSERT_TRUE(x.c()->MostrandoSolucion());
    x.d.base().AcertijoResueltoThird();
    x.d.Frames(2);
    EXPECT_FALSE(x.d.t.scenes().IsLoaded("AcertijoCryptex"));
    x.d.For(5);
    EXPECT_EQ(x.d.Posted("ActualizaPrueba").size(), 1u);
}

TEST(Cryptex, SolvedWhileTheMapIsOpenClosesTheMap) {
    ConCryptex x(1);
    auto& base = x.d.base();
    x.d.For(10);  // the map clue unlocks
    ASSERT_TRUE(base.n.botonMapa->Click());
    x.d.Frames(1);
    ASSERT_TRUE(base.MapaAbierto());
    x.Girar(0, 15 * 60);
    x.Girar(2, 3 * 60);
    x.c()->ComprobarCryptex();
    x.d.For(2.2);
    EXPECT_FALSE(base.MapaAbierto());
    EXPECT_FALSE(x.d.t.scenes().IsLoaded("AcertijoCryptex"));
    EXPECT_EQ(base.canvasAcertijos, nullptr);
}

}  // namespace
}  // namespace omb::juegotest
