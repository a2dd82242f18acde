// The bonus quiz on the real game scene: opened by the team record, answered once on any device,
// the time bonus sent and shown, the step finished by the first answer.
#include "tests/app/game/JuegoFixture.h"

namespace omb::juegotest {
namespace {

using Opciones = Dispositivo::Opciones;

// Colours of the answer marks: white for an answer not singled out, green for the correct one, red
// for a wrong choice.
const QColor kNeutro{255, 255, 255};
const QColor kVerde{0, 180, 0};
const QColor kRojo{180, 0, 0};

// All statistics go through one call and differ in their "tipo" field. The comparison is for the
// whole value, so asking for "BONUS" does not bring in "BONUS CARGADO".
std::vector<net::Form> Stats(Dispositivo& d, const char* tipo) {
    std::vector<net::Form> out;
    for (const auto& f : d.Posted("GuardarEstadistica"))
        if (Valor(f, "tipo") == tipo) out.push_back(f);
    return out;
}

// Gives back a device with the quiz of step 3 open, or with the video before it running. It is on
// the heap because Dispositivo can be neither copied nor moved.
std::unique_ptr<Dispositivo> ConQuiz(std::string jugador = kJugador, OpcionesPaquete paquete = {}) {
    Opciones o;
    // Step 3 is trial p3, which carries the bonus record b1.
    o.paso = 3;
    o.jugador = std::move(jugador);
    o.paquete = paquete;
    auto d = std::make_unique<Dispositivo>(o);
    d->t.prefs().SetInt("SegundosActualizarBBDD", 1);
    // The fixture has no default reply for this call, and the tests that answer the quiz send it.
    d->t.transport().SetDefault("AddPenalizacionBonus", net::FakeTransport::Answer("Actualizado"));
    // The same record again and again: the quiz opens once.
    d->Estado({Equipo(3, 4, true, true, "otro")});
    d->SiguienteRespuesta();
    d->Frames(4);
    return d;
}

TEST(Quiz, OpensWithItsQuestionAndAnswersSizedAlikeBeforeTheyCanBePressed) {
    auto d = ConQuiz();
    auto& n = d->base().n;
    ASSERT_TRUE(n.panelQuiz->activeSelf());
    EXPECT_EQ(n.tituloQuiz->text(), "BONUS");
    EXPECT_EQ(n.preguntaQuiz->text(), "How many arches has the bridge?");
    EXPECT_FALSE(n.layoutImagenQuiz->activeSelf());  // no picture
    const char* textos[] = {"One", "Two", "Three", "Four"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(n.textosRespuestas[i]->text(), textos[i]);
        EXPECT_EQ(n.marcasRespuestas[i]->color(), kNeutro);
        EXPECT_TRUE(n.respuestasQuiz[i]->interactable());
        EXPECT_EQ(n.textosRespuestas[i]->fontSize(), n.textosRespuestas[0]->fontSize());
    }
    const auto cargado = Stats(*d, "BONUS CARGADO");
    ASSERT_EQ(cargado.size(), 1u);
    // The statistic for loading carries the text of the correct answer, here that of C, before
    // anyone has chosen.
    EXPECT_EQ(Valor(cargado[0], "respuesta"), "Three");
    // Later polls bring the same record with quizMostrado set, so a second post here would mean
    // that the quiz had opened again.
    EXPECT_EQ(d->Posted("EstadoQuiz").size(), 1u);
}

TEST(Quiz, TheFirstAnswerColoursTheAnswersAndSendsTheBonus) {
    // One row for a wrong answer and one for the right one. B turns red while C still turns green,
    // with no time won. C alone turns green and sends -60, the record's 60 seconds with the sign
    // turned round, since a bonus is a negative penalty.
    struct Caso {
        const char* respuesta;
        std::array<QColor, 4> colores;
        const char* ok;
        const char* penalizacion;
    } casos[] = {
        {"B", {kNeutro, kRojo, kVerde, kNeutro}, "0", "0"},
        {"C", {kNeutro, kNeutro, kVerde, kNeutro}, "1", "-60"},
    };
    for (const auto& c : casos) {
        auto d = ConQuiz();
        auto& n = d->base().n;
        // Turns the letter into an index: 'B' - 'A' is 1, the second button.
        const auto i = static_cast<std::size_t>(c.respuesta[0] - 'A');
        ASSERT_TRUE(n.respuestasQuiz[i]->Click());
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(n.marcasRespuestas[k]->color(), c.colores[k]) << c.respuesta << k;
            // The animation runs on exactly the answers that took a colour, so on two after a
            // wrong choice and on one after the right one.
            EXPECT_EQ(n.animacionesRespuestas[k]->activeSelf(), c.colores[k] != kNeutro) << c.respuesta << k;
            EXPECT_FALSE(n.respuestasQuiz[k]->interactable());
        }
        // A second press, even made possible, is ignored.
        n.respuestasQuiz[3]->SetInteractable(true);
        n.respuestasQuiz[3]->Click();
        d->Frames(3);
        const auto bonus = Stats(*d, "BONUS");
        ASSERT_EQ(bonus.size(), 1u) << c.respuesta;
        EXPECT_EQ(Valor(bonus[0], "respuesta_ok"), c.ok);
        EXPECT_EQ(Valor(bonus[0], "penalizacion"), c.penalizacion);
        EXPECT_EQ(Valor(bonus[0], "respuesta"), c.respuesta[0] == 'B' ? "Two" : "Three");
        const auto sent = d->Posted("AddPenalizacionBonus");
        ASSERT_EQ(sent.size(), 1u) << c.respuesta;
        EXPECT_EQ(Valor(sent[0], "penalizacion"), c.penalizacion);
        EXPECT_EQ(Valor(sent[0], "bonusActivo"), "b1");
        // The bonus goes out at once, but the step is finished about two seconds later, which
        // leaves time to see the colours. The wait below passes that point.
        EXPECT_TRUE(d->Posted("ActualizaPrueba").empty());
        d->For(2.1);
        const auto paso = d->Posted("ActualizaPrueba");
        ASSERT_EQ(paso.size(), 1u) << c.respuesta;
        // The number sent is the step being finished, not the one that comes next.
        EXPECT_EQ(Valor(paso[0], "prueba"), "3");
        EXPECT_EQ(Valor(paso[0], "idUsuario"), kJugador);
    }
}

TEST(Quiz, TheBonusComesBackAsAGreenPlusOnTheClock) {
    auto d = ConQuiz();
    d->base().n.respuestasQuiz[2]->Click();
    // Lets the delayed end of the step go out first, so the record that follows is the reply to a
    // finished quiz.
    d->For(2.2);
    d->Estado({Equipo(3, 4, true, true, kJugador, -60)});
    d->SiguienteRespuesta();
    const auto& pen = d->base().n.penalizacion;
    EXPECT_EQ(pen[6]->text(), "+");
    EXPECT_EQ(pen[6]->color(), d->base().verdeReloj);
    // Digits are stored from the right as on the main clock, with the sign at index 6. A penalty
    // of -60 gives 00 seconds and 01 minute, and being negative it shows a plus.
    EXPECT_EQ(pen[1]->text() + pen[0]->text(), "00");
    EXPECT_EQ(pen[3]->text() + pen[2]->text(), "01");  // one minute
    EXPECT_EQ(d->base().penalizaciones, -60);
}

TEST(Quiz, TheFirstAnswerOnAnyDeviceEndsTheQuizForTheTeam) {
    struct Caso {
        const char* nombre;
        double antesDeMover;  // s between the answer and the team record moving on
        std::size_t pasosEnviados;
    } casos[] = {{"moved on after the answer finished the step", 2.2, 1},
                 {"moved on by another device before this one finished", 0.5, 0}};
    for (const auto& c : casos) {
        // Two separate devices, each with its own clock and transport. Nothing links them but the
        // test, which plays the shared server by giving both the same record.
        auto a = ConQuiz(kJugador);
        auto b = ConQuiz("u8");
        ASSERT_TRUE(b->base().n.panelQuiz->activeSelf());
        ASSERT_TRUE(a->base().n.respuestasQuiz[2]->Click());
        a->For(c.antesDeMover);
        b->For(c.antesDeMover);
        // The next record: the team on step 4, the bonus counted.
        for (auto* d : {a.get(), b.get()}) d->Estado({Equipo(4, 0, false, false, "u9", -60)});
        // Steps both devices a frame at a time, so their clocks stay together, until both are on
        // step 4 or 5 s have passed.
        double segundos = 0;
        while (segundos < 5 && (a->Pref("PosMiEquipo") != 4 || b->Pref("PosMiEquipo") != 4)) {
            a->Frames(1);
            b->Frames(1);
            segundos += 1.0 / 60;
        }
        // For the second case the move must have arrived before the two-second delay ran out,
        // hence 1.9. Otherwise the step would have been sent anyway, and expecting no post would
        // test nothing.
        ASSERT_LT(c.antesDeMover + segundos, c.pasosEnviados ? 5.0 : 1.9) << c.nombre;
        // Runs well past the remaining delays, so a late timer from the closed quiz would show up
        // in the counts below.
        a->For(8);
        b->For(8);
        EXPECT_EQ(a->Posted("ActualizaPrueba").size(), c.pasosEnviados) << c.nombre;
        EXPECT_TRUE(b->Posted("ActualizaPrueba").empty()) << c.nombre;
        EXPECT_TRUE(b->Posted("AddPenalizacionBonus").empty()) << c.nombre;
        EXPECT_EQ(a->Posted("AddPenalizacionBonus").size(), 1u) << c.nombre;
        for (auto* d : {a.get(), b.get()}) {
            EXPECT_FALSE(d->base().n.panelQuiz->activeSelf()) << c.nombre;
            EXPECT_EQ(d->base().pruebaEscritableActual->IdPrueba, 104) << c.nombre;
            EXPECT_EQ(d->Pref("penalizaciones"), -60) << c.nombre;
        }
        // The second device never answered. Its buttons no longer react, and it records no answer.
        EXPECT_FALSE(b->base().n.respuestasQuiz[0]->Click());
        EXPECT_TRUE(Stats(*b, "BONUS").empty());
    }
}

TEST(Quiz, AVideoBeforeTheQuizPlaysFirst) {
    OpcionesPaquete p;
    p.videoExtra3 = true;
    auto d = ConQuiz(kJugador, p);
    EXPECT_FALSE(d->base().n.panelQuiz->activeSelf());
    EXPECT_TRUE(d->base().n.camaraVideo->activeSelf());
    EXPECT_EQ(d->Posted("EstadoQuiz").size(), 1u);
    // Outlasts the simulated video. The state is then posted a second time, as the quiz itself
    // opens.
    d->For(6.2);
    EXPECT_TRUE(d->base().n.panelQuiz->activeSelf());
    EXPECT_EQ(d->Posted("EstadoQuiz").size(), 2u);
}

// Another member answers during the video before the quiz: the team is on the next step when the
// video ends, and this device opens no quiz there (the step has none, and the team would wait).
TEST(Quiz, TheTeamMovingOnDuringTheVideoLeavesTheQuizClosed) {
    OpcionesPaquete p;
    p.videoExtra3 = true;
    auto d = ConQuiz(kJugador, p);
    ASSERT_TRUE(d->base().n.camaraVideo->activeSelf());
    d->Estado({Equipo(4, 0, false, false, "otro")});
    // Long enough for both the poll that brings step 4 and the end of the video, whichever comes
    // first.
    d->For(12);
    EXPECT_EQ(d->Pref("PosMiEquipo"), 4);
    for (const auto& form : d->Posted("EstadoQuiz")) EXPECT_EQ(Valor(form, "prueba"), "3");
    EXPECT_FALSE(d->base().n.panelQuiz->activeSelf());
    // The panel check sees only the final state; this one also rules out a quiz that opened for a
    // moment and closed again.
    EXPECT_TRUE(Stats(*d, "BONUS CARGADO").empty());
}

}  // namespace
}  // namespace omb::juegotest
