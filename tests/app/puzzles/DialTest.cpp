/*
 * Tests the safe dial and the telephone, from the angle arithmetic they rest on to whole games
 * played by touch. A small harness loads an origin scene and then the puzzle, turns dials with a
 * simulated finger and presses buttons by name, so a test can follow a puzzle until it is solved
 * and the app is back at the origin. Time passes only when a test runs the loop, which lets the
 * tests look just before and just after a delay. Controllers are owned by their scene, so their
 * pointers must not be used once that scene has gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/content/dictionary/DictionaryManager.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "app/puzzles/common/ToquesTablero.h"
#include "app/puzzles/dial/DialMath.h"
#include "app/puzzles/dial/EscenasDial.h"
#include "app/puzzles/dial/NivelesDial.h"
#include "app/puzzles/dial/PhoneController.h"
#include "app/puzzles/dial/SafeDialController.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestApp.h"

namespace omb {
namespace {

using P = ui::TouchSurface::Phase;
constexpr double kPi = 3.14159265358979323846;

TEST(DialMathTest, NumbersUnderTheMarkCombinationTextAndDialledNumbers) {
    // Each number covers 3.6 degrees from its own mark, rounded down and wrapped into 0 to 99. 3.7
    // / 3.6 gives 1; -3.7 / 3.6 is about -1.03, which goes down to -2 and wraps to 98, where
    // cutting towards zero would give 99.
    struct {
        double z;
        int numero;
    } numeros[] = {{359.9, 99}, {3.7, 1}, {3.5, 0}, {0, 0}, {360, 0}, {-0.1, 99}, {43.2, 12}, {-3.7, 98}};
    for (const auto& c : numeros) EXPECT_EQ(dial::NumeroSeleccionado(c.z), c.numero) << c.z;
    // Number 40 starts at 40 * 3.6 = 144 degrees and anything just below reads as 39, so the angle
    // must not only be close to 144 but also read back as 40.
    EXPECT_NEAR(dial::AnguloDeNumero(40, 0.1 / 60), 144.0, 0.01);
    EXPECT_EQ(dial::NumeroSeleccionado(dial::AnguloDeNumero(40, 0.1 / 60)), 40);
    EXPECT_EQ(dial::TextoCombinacion({12, 40, 7}, 3), "12-40-7");
    // The dash at the end shows that more numbers are due; a full combination has none.
    EXPECT_EQ(dial::TextoCombinacion({12}, 3), "12-");
    EXPECT_EQ(dial::NumeroMarcado("0943"), 943);
    EXPECT_EQ(dial::NumeroMarcado(""), -1);
    // Ten digits are refused for their length, as this value would still fit in a 32-bit int.
    // Digits alone cannot give -1, so it is free to mean no number.
    EXPECT_EQ(dial::NumeroMarcado("1234567890"), -1);
    // The dial springs back to rest within about 5.7 degrees of upright, on either side.
    EXPECT_TRUE(dial::DialEnReposo(-5.0));
    EXPECT_FALSE(dial::DialEnReposo(-6.0));
    EXPECT_TRUE(dial::DialEnReposo(360.0));
    // Hole 1 is nearest the stop; hole 0 farthest.
    EXPECT_FALSE(dial::HuecoEnTope(1, 0));
    EXPECT_TRUE(dial::HuecoEnTope(1, -40));
    EXPECT_FALSE(dial::HuecoEnTope(0, -40));
    EXPECT_TRUE(dial::HuecoEnTope(0, -310));
}

// Starts one dial scene after an origin scene, so that a solved puzzle has somewhere to return to,
// and plays it with a finger and the buttons.
struct DialGame {
    testing::TestApp t;
    DialGame(const char* escena, void (*builder)(Scene&), const char* tipo = nullptr, const char* nivel = nullptr) {
        t.scenes().Register("origen", [](Scene& s) { s.AddRoot("Origen"); });
        t.scenes().Register(escena, builder);
        auto& niveles = NivelesMinijuegos::De(t.app());
        niveles.MarcarEscena(escena);
        // The level is chosen before the scene is loaded, so the choice is already there when the
        // scene starts.
        if (tipo) niveles.Elegir(tipo, nivel);
        t.scenes().Load("origen");
        // The origin is applied before the puzzle is asked for, so that it has really been the
        // current scene.
        t.scenes().ApplyPending();
        t.scenes().Load(escena);
        t.scenes().ApplyPending();
        t.loop().RunFrames(1);
    }
    // Runs one frame per event, so the game sees every position of the finger on its own.
    void Dedo(ui::TouchSurface& board, double x, double y, P phase) {
        board.PlayerTouches({DedoEn(x, y, 1, 1, phase)});
        t.loop().RunFrames(1);
    }
    // A finger round the centre at radius r from one angle to another (degrees), in small steps.
    void Girar(ui::TouchSurface& board, double r, double desde, double hasta, bool soltar = true) {
        const auto at = [&](double a) { return std::pair{r * std::cos(a * kPi / 180), r * std::sin(a * kPi / 180)}; };
        auto [x0, y0] = at(desde);
        Dedo(board, x0, y0, P::Began);
        // One step for each 5 degrees, but at least two: 45 degrees make 9 steps. With a single
        // jump of more than half a turn, the finger could seem to have gone the shorter way round.
        const int pasos = std::max(2, static_cast<int>(std::fabs(hasta - desde) / 5));
        for (int i = 1; i <= pasos; ++i) {
            auto [x, y] = at(desde + (hasta - desde) * i / pasos);
            Dedo(board, x, y, P::Moved);
        }
        // Without soltar the finger stays down at the last angle, and the caller has to send the
        // Ended event.
        if (soltar) {
            auto [x1, y1] = at(hasta);
            Dedo(board, x1, y1, P::Ended);
        }
    }
    void Pulsar(const char* name) {
        auto* button = t.scenes().Find<ui::Button>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->Click()) << name;
    }
    QString Texto(const char* name) {
        auto* text = t.scenes().Find<ui::Text>(name);
        // ASSERT_NE cannot be used in a function that returns a value, so a missing text is
        // reported as a failure and read as empty.
        EXPECT_NE(text, nullptr) << name;
        return text ? text->text() : QString();
    }
};

TEST(SafeDialTest, ACombinationTurnedByTouchAndEnteredOpensTheSafe) {
    DialGame g(kEscenaCajaFuerte, ConstruirCajaFuerte);
    auto* caja = g.t.scenes().Find<SafeDialController>(kEscenaCajaFuerte);
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->desiredCombination.size(), 3u) << "the level's combination from the package";
    caja->load({12, 40, 7});
    auto& dial = *g.t.scenes().Find<ui::TouchSurface>("Tablero");
    // The finger takes the dial where it grips it: turning it from 0 to 45 degrees brings 12 under the mark.
    double z = 0;
    for (int numero : {12, 40, 7}) {
        // Aims at the middle of the number's 3.6 degrees, 12 * 3.6 + 1.8 = 45 for the first, so a
        // small error in the angle cannot change the number.
        const double objetivo = numero * 3.6 + 1.8;
        // Only the difference turns the dial, so each drag can start at 200. With the dial at 45,
        // number 40 needs 145.8 and the finger travels 100.8 degrees; for 7 it goes back.
        g.Girar(dial, 0.8, 200, 200 + (objetivo - z));
        z = caja->angulo();
        EXPECT_EQ(caja->selectedNum, numero);
        EXPECT_EQ(g.Texto("Numero"), QString::number(numero));
        g.Pulsar("BotonMarcar");
    }
    EXPECT_EQ(g.Texto("Combinacion"), "12-40-7");
    EXPECT_TRUE(caja->Abierta());
    EXPECT_TRUE(g.t.log().Contains(LogLevel::Info, "NAH ID WIN"));
    g.Pulsar("BotonMarcar");
    EXPECT_EQ(g.Texto("Combinacion"), "12-40-7") << "no entry beyond the combination";
    // The way back takes about 2 s: the safe is still loaded after 1.9 s and the origin is there
    // after 2.1 s.
    g.t.loop().RunFor(1.9);
    EXPECT_TRUE(g.t.scenes().IsLoaded(kEscenaCajaFuerte));
    g.t.loop().RunFor(0.2);
    EXPECT_TRUE(g.t.scenes().IsLoaded("origen"));
}

TEST(SafeDialTest, WrongCombinationClearsHintShowsTheNextNumberAndSolveEntersThemAll) {
    DialGame g(kEscenaCajaFuerte, ConstruirCajaFuerte);
    auto* caja = g.t.scenes().Find<SafeDialController>(kEscenaCajaFuerte);
    ASSERT_NE(caja, nullptr);
    caja->load({12, 40, 7});
    // The untouched dial stands at 0, so three presses enter a combination that is complete but
    // wrong.
    for (int i = 0; i < 3; ++i) g.Pulsar("BotonMarcar");
    EXPECT_EQ(g.Texto("Combinacion"), "0-0-0");
    EXPECT_FALSE(caja->Abierta());
    g.t.loop().RunFor(1.1);
    EXPECT_EQ(g.Texto("Combinacion"), "") << "a full wrong combination is cleared for another try";
    g.Pulsar("BotonPista");
    g.t.loop().RunFrames(1);
    EXPECT_EQ(caja->selectedNum, 12);
    EXPECT_EQ(g.Texto("PistaNumero"), "12");
    EXPECT_EQ(g.Texto("Combinacion"), "") << "the hint enters nothing";
    // At 0.1 degrees a frame a full turn takes 3600 frames, so the limit of 12000 below leaves
    // room for a full turn to each of the three numbers. If the safe stays shut the loop still
    // ends and the checks after it fail.
    g.Pulsar("BotonResolver");
    // The dial turns itself 0.1 degree a frame to each number in turn.
    for (int frame = 0; frame < 60 * 200 && !caja->Abierta(); ++frame) g.t.loop().RunFrames(1);
    EXPECT_EQ(g.Texto("Combinacion"), "12-40-7");
    EXPECT_TRUE(g.t.log().Contains(LogLevel::Info, "NAH ID WIN"));
}

TEST(PhoneTest, KeypadTakesNineDigitsAndTheLevelsNumberAnswersAndSolves) {
    DialGame g(kEscenaTelefono, ConstruirTelefono, kTipoNivelTelefono, "telefono_teclado");
    auto* phone = g.t.scenes().Find<PhoneController>(kEscenaTelefono);
    ASSERT_NE(phone, nullptr);
    ASSERT_FALSE(phone->isRotary);
    auto tecla = [&](int d) { g.t.scenes().Find<ui::Button>("Tecla" + std::to_string(d))->Click(); };
    for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9}) tecla(d);
    tecla(0);
    EXPECT_EQ(g.Texto("Marcado"), "123456789") << "a tenth key is ignored";
    g.Pulsar("BotonBorrar");
    EXPECT_EQ(g.Texto("Marcado"), "12345678");
    // Calling empties the dialled number even when nobody answers, so the next press is a call
    // with nothing dialled.
    g.Pulsar("BotonLlamar");
    EXPECT_EQ(g.Texto("Marcado"), "");
    EXPECT_EQ(g.Texto("Escucha"), "") << "a number without an answer plays nothing";
    g.Pulsar("BotonLlamar");
    EXPECT_EQ(g.Texto("Escucha"), "") << "nor does an empty call";
    for (int d : {1, 8, 1, 3}) tecla(d);
    g.Pulsar("BotonLlamar");
    const auto* diccionario = DictionaryManager::dictionaryInstance(g.t.app());
    ASSERT_NE(diccionario, nullptr);
    EXPECT_EQ(g.Texto("Escucha"), diccionario->GetTextValue(QStringLiteral("TelefonoIncendio")))
        << "the level's transcript key, in the player's language";
    // The key has no space in it, so this fails if the lookup merely hands the key back.
    EXPECT_TRUE(g.Texto("Escucha").contains(QLatin1Char(' ')));
    EXPECT_TRUE(phone->Resuelto());
    g.t.loop().RunFor(4.1);
    EXPECT_TRUE(g.t.scenes().IsLoaded("origen"));
}

TEST(PhoneTest, RotaryDialledByTouchToItsOwnNumberAnswersAndLeavesBack) {
    DialGame g(kEscenaTelefono, ConstruirTelefono, kTipoNivelTelefono, "telefono_faro");
    auto* phone = g.t.scenes().Find<PhoneController>(kEscenaTelefono);
    ASSERT_TRUE(phone && phone->isRotary);
    auto& dial = *g.t.scenes().Find<ui::TouchSurface>("Rotatorio");
    const std::string numero = phone->desiredNumber;
    ASSERT_EQ(numero.size(), 9u);
    for (char c : numero) {
        const int d = c - '0';
        // Clockwise lowers the angle, so 5 degrees less than the stop carries the hole a little
        // past it.
        g.Girar(dial, kRadioAgujeros, dial::AnguloHueco(d), dial::kAnguloTope - 5);
        EXPECT_TRUE(phone->resetting) << d;
        // The spring back takes longer the farther the hole went round (0 the farthest).
        for (int i = 0; i < 6 * 60 && phone->resetting; ++i) g.t.loop().RunFrames(1);
        // The dial has to be exactly upright before the next digit, because AnguloHueco gives the
        // place of a hole on a dial at rest.
        ASSERT_EQ(phone->angulo(), 0.0) << d;
    }
    EXPECT_EQ(g.Texto("Marcado").toStdString(), numero);
    EXPECT_GT(phone->timer, 0) << "dialled by the finger, before the phone dials by itself";
    EXPECT_FALSE(phone->isover);
    g.Pulsar("BotonLlamar");
    EXPECT_TRUE(phone->Resuelto());
    EXPECT_NE(g.Texto("Escucha"), "");
    g.t.loop().RunFor(kTelefonoSalidaSegundos + 0.1);
    EXPECT_TRUE(g.t.scenes().IsLoaded("origen"));
    EXPECT_FALSE(g.t.scenes().IsLoaded(kEscenaTelefono));
}

TEST(PhoneTest, RotaryDialledByTouchSpringsBackAndTheTimeOutTakesOverAHeldHole) {
    DialGame g(kEscenaTelefono, ConstruirTelefono, kTipoNivelTelefono, "telefono_faro");
    auto* phone = g.t.scenes().Find<PhoneController>(kEscenaTelefono);
    ASSERT_TRUE(phone && phone->isRotary);
    auto& dial = *g.t.scenes().Find<ui::TouchSurface>("Rotatorio");
    // Each digit: the finger in its hole, round clockwise to the stop, let go.
    for (int d : {1, 8, 1, 3}) {
        const double a = dial::AnguloHueco(d);
        // The finger is kept down, yet the dial springs back: reaching the stop ends the turn, not
        // letting go. The Ended event comes only when the dial is upright again.
        g.Girar(dial, kRadioAgujeros, a, dial::kAnguloTope - 5, false);
        EXPECT_TRUE(phone->resetting) << d;
        g.t.loop().RunFor(3);
        EXPECT_EQ(phone->angulo(), 0.0) << "back upright";
        g.Dedo(dial, 0, 0, P::Ended);
    }
    EXPECT_EQ(g.Texto("Marcado"), "1813");
    g.Pulsar("BotonLlamar");
    EXPECT_NE(g.Texto("Escucha"), "");
    EXPECT_FALSE(phone->Resuelto()) << "1813 answers, but it is not the phone's own number";
    // A hole held when the time runs out: the phone dials by itself, the finger turns nothing.
    const double a5 = dial::AnguloHueco(5);
    // Takes hole 5 clockwise by 20 degrees, short of the stop, and keeps holding it, so the dial
    // stays at -20.
    g.Girar(dial, kRadioAgujeros, a5, a5 - 20, false);
    EXPECT_NEAR(phone->angulo(), -20, 1e-6);
    // The wait is read from the phone's own timer, so it fits however much time the digits above
    // have used.
    g.t.loop().RunFor(phone->timer + 0.1);
    EXPECT_TRUE(phone->isover);
    const double antes = phone->angulo();
    // The finger jumps 80 degrees, from a5 - 20 to a5 + 60. A dial still in its grip would follow,
    // while the automatic dialling takes off just 0.5 degrees in this one frame.
    g.Dedo(dial, kRadioAgujeros * std::cos((a5 + 60) * kPi / 180), kRadioAgujeros * std::sin((a5 + 60) * kPi / 180),
           P::Moved);
    EXPECT_NEAR(phone->angulo(), antes - 0.5, 1e-6) << "only the automatic dialling turns it";
    g.Dedo(dial, 0, 0, P::Ended);
    // Solving schedules the next scene, which takes this one (and the phone) away: stop looking at
    // the phone the frame it is solved.
    bool resuelto = false;
    for (int i = 0; i < 200 * 60 && !resuelto; ++i) {
        g.t.loop().RunFrames(1);
        resuelto = phone->Resuelto();
    }
    EXPECT_TRUE(resuelto) << "the automatic call reaches the phone's own number";
    g.t.loop().RunFor(5);
    EXPECT_TRUE(g.t.scenes().IsLoaded("origen"));
}

}  // namespace
}  // namespace omb
