/*
 * Checks three turning riddles, the spinner, the rings that swap places and the letter lock, first
 * as plain arithmetic and then as running scenes. The arithmetic tests call functions in `anillos`
 * and the level reader directly, with tables of input and expected result. The scene tests build a
 * RingGame, which loads a plain scene first and the riddle on top of it, so that a solved riddle
 * has a scene to return to. From there a test sends touches or clicks a button, runs frames so the
 * scene can react, and reads the riddle's state. The loading delays are checked from both sides:
 * still open just before the time, gone just after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/puzzles/common/LectorNivel.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "app/puzzles/common/ToquesTablero.h"
#include "app/puzzles/rings/AnillosMath.h"
#include "app/puzzles/rings/CircularScroll.h"
#include "app/puzzles/rings/EscenasAnillos.h"
#include "app/puzzles/rings/MoverCirculo.h"
#include "app/puzzles/rings/NivelesAnillos.h"
#include "app/puzzles/rings/SpinnerPuzzle.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestApp.h"

namespace omb {
namespace {

using P = ui::TouchSurface::Phase;
// Turns the degrees used by the riddles into the radians that `std::cos` and `std::sin` expect
// when a finger is placed on a ring.
constexpr double kPi = 3.14159265358979323846;

// Two limits that treat their edge differently from what one might expect: a drag of exactly 5
// degrees is kept, and a ring exactly 1 degree off is not upright.
TEST(AnillosMathTest, SpinnerSnapsAndCountsUprightAtOneDegreeStrict) {
    // Any drag smaller than 5 degrees either way becomes 0, and from 5 on it passes through
    // unchanged: 4.99 gives 0, 5 gives 5, -6 gives -6.
    struct {
        double arrastre, giro;
    } snaps[] = {{3, 0}, {-3, 0}, {4.99, 0}, {5, 5}, {6, 6}, {-6, -6}, {179, 179}};
    for (const auto& c : snaps) EXPECT_EQ(anillos::GiroArrastre(c.arrastre, 5), c.giro) << c.arrastre;
    // The distance is measured to the nearest whole turn, so 359.5 and -0.5 are both half a degree
    // off, and 720.5 is half a degree past two turns.
    struct {
        double grados;
        bool derecho;
    } rectos[] = {{0, true},    {0.5, true},    {359.5, true}, {-0.5, true},  {0.999, true},
                  {1.0, false}, {359.0, false}, {-1.0, false}, {720.5, true}, {180, false}};
    for (const auto& c : rectos) EXPECT_EQ(anillos::AnilloDerecho(c.grados), c.derecho) << c.grados;
    // One ring at the limit is enough to leave the whole spinner unsolved, as the 1.0 in the next
    // check shows.
    EXPECT_TRUE(anillos::SpinnerResuelto({0.5, 359.5, 0.5, 359.5}));
    EXPECT_FALSE(anillos::SpinnerResuelto({0.5, 359.5, 1.0}));
    // Turns go the short way round, at most the step a frame, and end aligned.
    EXPECT_DOUBLE_EQ(anillos::GirarHacia(350, 0, 3), 353);
    EXPECT_DOUBLE_EQ(anillos::GirarHacia(10, 0, 3), 7);
    // With 1 degree left and a step of 3, a full step would overshoot to -2; the turn stops on the
    // target instead.
    EXPECT_DOUBLE_EQ(anillos::GirarHacia(1, 0, 3), 0);
    // Aligned ignores whole turns but is much stricter than upright: 0.2 degrees off passes as
    // upright and yet is not aligned, so a turn in progress goes on to its exact end.
    EXPECT_TRUE(anillos::Alineado(360, 0));
    EXPECT_FALSE(anillos::Alineado(0.2, 0));
}

TEST(AnillosMathTest, SegmentAnglesSectorsWheelAndCircle) {
    // The angle has no sign and lies between 0 and 180: 270 and -90 both read 90, and 359 reads 1.
    // A tiny angle such as 0.05 reads as 0.
    struct {
        double grados, angulo;
    } angulos[] = {{0, 0}, {0.05, 0}, {90, 90}, {-90, 90}, {270, 90}, {359, 1}, {180, 180}};
    for (const auto& c : angulos) EXPECT_NEAR(anillos::AnguloDesdeIdentidad(c.grados), c.angulo, 1e-6) << c.grados;
    EXPECT_TRUE(anillos::SegmentoDerecho(0.9));
    EXPECT_FALSE(anillos::SegmentoDerecho(1.1));
    // Segment 1 of 4 covers 90 to 180 degrees; turned by 90 it covers 180 to 270.
    const anillos::Sector s{0.2, 0.5, 1, 4};
    // (-0.2, 0.2) lies at 135 degrees and radius 0.28, inside both the 90 to 180 span and the band
    // from 0.2 to 0.5. (0.2, 0.2) has the same radius but lies at 45 degrees.
    EXPECT_TRUE(anillos::DentroDeSector(s, 0, -0.2, 0.2));
    EXPECT_FALSE(anillos::DentroDeSector(s, 0, 0.2, 0.2));
    EXPECT_TRUE(anillos::DentroDeSector(s, 90, -0.2, -0.2));
    // The direction, 135 degrees, is right, but the radius is 0.71 and the band ends at 0.5.
    EXPECT_FALSE(anillos::DentroDeSector(s, 0, -0.5, 0.5)) << "outside the band";
    // The letter wheel loops and snaps to whole letters, halves to even.
    EXPECT_DOUBLE_EQ(anillos::EnvolverScroll(40, 300, 90), -40);
    EXPECT_DOUBLE_EQ(anillos::EnvolverScroll(-100, 300, 90), -100);
    // The far end is at -(300 - 90) = -210. 40 beyond it gives -(210 + 40), so up to one loop past
    // the end the value stays as it was.
    EXPECT_DOUBLE_EQ(anillos::EnvolverScroll(-250, 300, 90), -(210 + 40));
    // -95 / 30 is about -3.17, which rounds to -3 and gives the target 90. The target is positive,
    // and only the wrap turns it into the resting place -90.
    EXPECT_DOUBLE_EQ(anillos::EnvolverScroll(anillos::ObjetivoSnap(-95, 30), 300, 90), -90);
    EXPECT_DOUBLE_EQ(anillos::ObjetivoSnap(-45, 30), 60) << "-1.5 rounds to -2";
    EXPECT_DOUBLE_EQ(anillos::ObjetivoSnap(-75, 30), 60) << "-2.5 rounds to -2";
    // The circle of copies with the defaults: 63 copies, 0 to 6.2 in steps of 0.1, radius 50.
    const auto circulo = anillos::GenerarPosiciones(0.0f, 0.1f, 50);
    ASSERT_EQ(circulo.posiciones.size(), 63u);
    EXPECT_EQ(circulo.posiciones[0], std::make_pair(50, 0));
    // Coordinates are cut toward zero, not rounded: cos(1.6) × 50 is about -1.46 and becomes -1,
    // sin(1.6) × 50 is about 49.98 and becomes 49.
    EXPECT_EQ(circulo.posiciones[16], std::make_pair(static_cast<int>(std::cos(1.6f) * 50.f), 49));
    // The angle runs on until it has reached a full turn, which is why the last copy sits at 6.2
    // and the final angle is beyond it.
    EXPECT_GE(circulo.anguloFinal, 6.2831855f);
}

// The letter wheel's scroll: ten letters of 30 in a view of 90 (content 300, the far end at -210).
TEST(AnillosMathTest, LetterWheelWrapsDragsAndSnapsToTheNearestLetter) {
    // Gives each case a fresh wheel, since a glide or a drag would carry over to the next one.
    // `Poner` already wraps the position it is given.
    auto rueda = [](double y) {
        anillos::ScrollCircular s;
        s.Configurar(10, 30, 0, 90);
        s.Poner(y);
        return s;
    };
    // Past the far end the excess is taken modulo the content: -515 is 305 beyond -210, 305 leaves
    // 5, and the result is -215. Above 0 likewise, 310 leaves 10 and gives -10.
    struct {
        double y, envuelto;
    } envolturas[] = {
        {0, 0}, {-100, -100}, {5, -5}, {310, -10}, {-210, -210}, {-250, -250}, {-515, -215}, {-520, -220},
    };
    for (const auto& c : envolturas) EXPECT_DOUBLE_EQ(rueda(c.y).y(), c.envuelto) << c.y;

    // Released anywhere, the glide ends 0.5 s later on the multiple of the item height nearest to
    // the release point (round the loop), halves to even.
    struct {
        // The letter number falls as y falls: resting at -90 is three letters back from letter 0,
        // so letter 7. From -295 the nearest multiple is a whole loop of 300, which is letter 0 at
        // 0 again.
        double suelta, final;
        int letra;
    } snaps[] = {
        {-95, -90, 7}, {-44, -30, 9},   {-45, -60, 8}, {-75, -60, 8},
        {-15, 0, 0},   {-250, -240, 2}, {-295, 0, 0},  {-1, 0, 0},
    };
    for (const auto& c : snaps) {
        auto s = rueda(c.suelta);
        s.EmpezarArrastre();
        s.Soltar();
        EXPECT_TRUE(s.Moviendo());
        // The two steps add up to 0.51 and so fall on either side of the 0.5 s glide.
        s.Avanzar(0.49);
        EXPECT_TRUE(s.Moviendo()) << c.suelta;
        s.Avanzar(0.02);
        EXPECT_FALSE(s.Moviendo()) << c.suelta;
        EXPECT_DOUBLE_EQ(s.y(), c.final) << c.suelta;
        EXPECT_EQ(s.ItemEnVentana(), c.letra) << c.suelta;
    }
    // The glide heads for -n × itemHeight and wraps every step: from -95 toward +90 it passes 0 and
    // is folded back below it.
    auto s = rueda(-95);
    // A release starts the glide even when no drag came before it.
    s.Soltar();
    s.Avanzar(0.3);
    // The glide is linear: 0.3 of 0.5 s is 0.6 of the way, -95 + 185 × 0.6 = 16, which is folded
    // to -16.
    EXPECT_DOUBLE_EQ(s.y(), -(-95 + 185 * 0.6));
    // A drag stops a glide where it is; the finger then moves the content and the wrap applies.
    s.EmpezarArrastre();
    EXPECT_FALSE(s.Moviendo());
    const double parada = s.y();
    // While the finger holds the wheel, passing time must not move it, or the stopped glide would
    // slip on under the finger.
    s.Avanzar(1);
    EXPECT_DOUBLE_EQ(s.y(), parada);
    s.Arrastrar(-40);
    EXPECT_DOUBLE_EQ(s.y(), parada - 40);
    // Every letter can be glided to, and sits in the window at the end.
    for (int i = 0; i < 10; ++i) {
        auto g = rueda(-130);
        // `IrA` reports whether the letter exists; its glide takes the same 0.5 s as a snap.
        ASSERT_TRUE(g.IrA(i));
        g.Avanzar(0.5);
        EXPECT_EQ(g.ItemEnVentana(), i);
        EXPECT_NEAR(g.PosicionItem(i), 0, 1e-9);
        // The modulo closes the loop: below letter 9 comes letter 0.
        EXPECT_NEAR(g.PosicionItem((i + 1) % 10), -30, 1e-9) << "the next letter sits below";
    }
    // With ten letters the last index is 9, so 10 is refused.
    EXPECT_FALSE(rueda(0).IrA(10));
}

// A faulty level still yields a playable lock: the reader repairs what it can and notes a problem,
// so each case checks both the repaired level and whether a problem was noted.
TEST(AnillosMathTest, LetterLockLevelsAreReadWithTheirProblems) {
    struct {
        const char* what;
        const char* json;
        std::vector<std::string> palabra, inicio;
        // The size of the first wheel shows what became of its list. X added to ABC makes 4, the
        // repeated AAB gives way to the ten default letters, and without a word the F of FARO
        // joins ABC to make 4.
        std::size_t letrasRueda0;
        bool problema;
    } cases[] = {
        {"defaults: A to J on every wheel, each on its first letter",
         R"({"palabra": "CAJA"})",
         {"C", "A", "J", "A"},
         {"A", "A", "A", "A"},
         10,
         false},
        {"a wheel each, UTF-8 letters",
         R"({"palabra": "AÑO", "letras": ["AB", "NÑO", "OPQ"], "inicio": "BNQ"})",
         {"A", "Ñ", "O"},
         {"B", "N", "Q"},
         2,
         false},
        {"a letter not on its wheel is added, with a problem",
         R"({"palabra": "XA", "letras": ["ABC"]})",
         {"X", "A"},
         {"A", "A"},
         4,
         true},
        {"two lists for three wheels",
         R"({"palabra": "ABC", "letras": ["ABC", "ABC"]})",
         {"A", "B", "C"},
         {"A", "A", "A"},
         3,
         true},
        {"a repeated letter on a wheel",
         R"({"palabra": "AB", "letras": ["AAB", "AB"]})",
         {"A", "B"},
         {"A", "A"},
         10,
         true},
        {"a start letter off its wheel", R"({"palabra": "AB", "inicio": "AZ"})", {"A", "B"}, {"A", "A"}, 10, true},
        {"no word", R"({"letras": ["ABC"]})", {"F", "A", "R", "O"}, {"A", "A", "A", "A"}, 4, true},
    };
    for (const auto& c : cases) {
        const auto body = nlohmann::json::parse(c.json);
        LectorNivel lector(body);
        const NivelCircularScroll n = LeerNivelCircularScroll(lector);
        EXPECT_EQ(n.palabra, c.palabra) << c.what;
        EXPECT_EQ(n.inicio, c.inicio) << c.what;
        // Each letter of the word needs its own wheel. This stops the test on a mismatch, because
        // the next line indexes the first wheel.
        ASSERT_EQ(n.letras.size(), n.palabra.size()) << c.what;
        EXPECT_EQ(n.letras[0].size(), c.letrasRueda0) << c.what;
        EXPECT_EQ(!lector.problemas().empty(), c.problema) << c.what;
        // Holds for the faulty levels too: a field with a bad value still counts as read.
        EXPECT_TRUE(lector.CamposSinLeer().empty()) << c.what;
    }
}

// A test app with the ring scenes and a scene they are opened from.
struct RingGame {
    testing::TestApp t;
    // The order matters: `origen` must be applied as the loaded scene before the riddle is loaded,
    // because the tests expect a solved riddle to go back to it.
    RingGame(const char* escena, void (*builder)(Scene&)) {
        t.scenes().Register("origen", [](Scene& s) { s.AddRoot("Origen"); });
        t.scenes().Register(escena, builder);
        NivelesMinijuegos::De(t.app()).MarcarEscena(escena);
        t.scenes().Load("origen");
        t.scenes().ApplyPending();
        t.scenes().Load(escena);
        t.scenes().ApplyPending();
    }
    // Looks the board up again on each call and does not check the result, so it may be used only
    // while a scene with a `Tablero` is open.
    ui::TouchSurface& Tablero() { return *t.scenes().Find<ui::TouchSurface>("Tablero"); }
    // A finger at (x, y) of the board, one frame.
    void Dedo(double x, double y, P phase) {
        // One frame runs after each touch, so the scene handles every phase before the next one is
        // sent.
        Tablero().PlayerTouches({DedoEn(x, y, 1, 1, phase)});
        t.loop().RunFrames(1);
    }
    // Moves in a straight line in five equal steps. The fifth already reaches the end point, so
    // lifting the finger there adds no movement.
    void Arrastrar(double x0, double y0, double x1, double y1) {
        Dedo(x0, y0, P::Began);
        for (int i = 1; i <= 5; ++i) Dedo(x0 + (x1 - x0) * i / 5, y0 + (y1 - y0) * i / 5, P::Moved);
        Dedo(x1, y1, P::Ended);
    }
    bool Abierta(const char* escena) { return t.scenes().IsLoaded(escena); }
};

// Plays the package's level ring by ring and then measures the wait before the scene is left.
TEST(SpinnerTest, DraggedUprightByTouchItLoadsBack1point6SecondsLater) {
    RingGame g(kEscenaSpinner, ConstruirSpinner);
    auto* spinner = g.t.scenes().Find<SpinnerPuzzle>(kEscenaSpinner);
    ASSERT_NE(spinner, nullptr);
    ASSERT_GE(spinner->piezas.size(), 2u);
    ASSERT_TRUE(spinner->imagenPuzzle2) << "the level's picture from the package";
    g.t.loop().RunFrames(1);
    auto* dibujo = spinner->piezas[0]->gameObject().GetComponent<ui::Image>();
    ASSERT_TRUE(dibujo && dibujo->sprite()) << "each ring shows its cut of the picture";
    // Each ring is grabbed inside its band and points where the finger is: 6 degrees off stays off,
    // 3 degrees off snaps upright. (A ring may start upright: every ring is turned off first.)
    auto arrastrarA = [&](circularPuzzles* p, double grados) {
        // The middle of the band keeps the first touch clear of the neighbouring rings.
        const double r = (p->radioMin + p->radioMax) / 2;
        // The finger starts straight below the centre and ends at `grados`. The straight path cuts
        // inside the circle, so the ring's final turn must come from the angle of the last point.
        g.Arrastrar(0, -r, r * std::cos(grados * kPi / 180), r * std::sin(grados * kPi / 180));
    };
    for (auto* p : spinner->piezas) {
        arrastrarA(p, 6);
        EXPECT_NEAR(p->giro(), 6, 1e-6) << "6 degrees does not snap";
    }
    for (std::size_t i = 0; i < spinner->piezas.size(); ++i) {
        // Holds on each pass, since the ring about to be turned is still 6 degrees off from the
        // loop above.
        EXPECT_FALSE(spinner->Resuelto());
        arrastrarA(spinner->piezas[i], 3);
        EXPECT_EQ(spinner->piezas[i]->giro(), 0.0) << "3 degrees snaps to exactly 0";
    }
    ASSERT_TRUE(spinner->Resuelto());
    g.t.loop().RunFrames(3);
    EXPECT_GE(spinner->CargasPendientes(), 3u) << "asked again every frame while solved";
    // The wait runs from the first request; if the repeated ones restarted it, the scene would
    // never be left while solved.
    g.t.loop().RunFor(1.5);
    EXPECT_TRUE(g.Abierta(kEscenaSpinner));
    g.t.loop().RunFor(0.1);
    EXPECT_FALSE(g.Abierta(kEscenaSpinner));
    EXPECT_TRUE(g.Abierta("origen")) << "no escena in the level: back where it was opened from";
}

TEST(SpinnerTest, HintTurnsOneRingAndSolveTurnsEveryRingUpright) {
    RingGame g(kEscenaSpinner, ConstruirSpinner);
    auto* spinner = g.t.scenes().Find<SpinnerPuzzle>(kEscenaSpinner);
    auto* pista = g.t.scenes().Find<PistaSpinner>(kEscenaSpinner);
    ASSERT_TRUE(spinner && pista);
    // Gives every ring the same known turn, so a ring that moved can be told from the others
    // whatever the level's start.
    for (auto* p : spinner->piezas) p->SetGiro(90);
    pista->PistaSpinnerPuzzle();
    g.t.loop().RunFor(0.5);
    int girados = 0;
    for (auto* p : spinner->piezas) girados += std::fabs(p->giro() - 90) > 1e-9;
    EXPECT_EQ(girados, 1);
    // At 100 degrees a second, half a second turns the hinted ring by 50 degrees, give or take a
    // frame; the others must still be at 90.
    for (auto* p : spinner->piezas) EXPECT_NEAR(std::fabs(p->giro() - 90), girados && p->giro() != 90 ? 50 : 0, 1.0);
    g.t.scenes().Find<ui::Button>("BotonResolver")->Click();
    // A ring at 90 needs 0.9 s, so 0.95 s is enough only if the rings turn at the same time and
    // not one after another.
    g.t.loop().RunFor(0.95);
    EXPECT_TRUE(spinner->Resuelto()) << "100 degrees a second: 90 degrees in under a second";
    EXPECT_FALSE(pista->Girando());
}

TEST(MoverCirculoTest, SwappingRingsByTappingSolvesItAndLoadsBack1point5SecondsLater) {
    RingGame g(kEscenaMoverCirculo, ConstruirMoverCirculo);
    auto* juego = g.t.scenes().Find<MoverCirculo>(kEscenaMoverCirculo);
    ASSERT_NE(juego, nullptr);
    ASSERT_FALSE(juego->aro1.empty());
    g.t.loop().RunFrames(1);
    ASSERT_FALSE(juego->Resuelto());
    auto tocar = [&](SegmentoCirculo* s) {
        // Aims at the middle of the segment as it now stands: segment 1 of 4 on an unturned ring
        // spans 90 to 180, so the tap lands at 135 degrees.
        const double a = (s->GiroMundo() + (s->sector.k + 0.5) * 360.0 / s->sector.n) * kPi / 180;
        const double r = (s->sector.radioMin + s->sector.radioMax) / 2;
        g.Dedo(r * std::cos(a), r * std::sin(a), P::Began);
        g.Dedo(r * std::cos(a), r * std::sin(a), P::Ended);
    };
    // Tapping a segment twice swaps its ring with itself: nothing changes, the selection is cleared.
    const double antes = juego->aro1[0]->Aro()->giro();
    tocar(juego->aro1[0]);
    EXPECT_EQ(juego->piezaSeleccionada, juego->aro1[0]);
    tocar(juego->aro1[0]);
    EXPECT_EQ(juego->piezaSeleccionada, nullptr);
    EXPECT_EQ(juego->aro1[0]->Aro()->giro(), antes);
    // A ring stands upright when it carries the turn its segments need: swap until each does.
    std::vector<std::vector<SegmentoCirculo*>*> aros{&juego->aro1, &juego->aro2, &juego->aro3};
    // Each swap puts at least one ring right, so three rings need two swaps at most; the limit
    // keeps a failing swap from looping forever.
    for (int paso = 0; paso < 3 && !juego->Resuelto(); ++paso) {
        for (std::size_t i = 0; i < 3; ++i) {
            // The first segment stands for its whole ring.
            auto* s = (*aros[i])[0];
            if (anillos::SegmentoDerecho(s->GiroMundo())) continue;
            // Looks for the ring whose turn, added to this segment's local turn, comes to upright:
            // a local turn of 270 needs a ring turned by 90.
            for (std::size_t j = 0; j < 3; ++j)
                if (j != i && anillos::SegmentoDerecho((*aros[j])[0]->Aro()->giro() + s->giroLocal())) {
                    tocar(s);
                    tocar((*aros[j])[0]);
                    break;
                }
            // One swap a pass: the turns have changed, so the search starts again from the first
            // ring.
            break;
        }
    }
    ASSERT_TRUE(juego->Resuelto());
    g.t.loop().RunFor(1.4);
    EXPECT_TRUE(g.Abierta(kEscenaMoverCirculo));
    g.t.loop().RunFor(0.2);
    EXPECT_TRUE(g.Abierta("origen"));
    EXPECT_FALSE(g.Abierta(kEscenaMoverCirculo));
}

TEST(MoverCirculoTest, HintStraightensTwoSegmentsAndOnASolvedPuzzleLoadsAgain) {
    RingGame g(kEscenaMoverCirculo, ConstruirMoverCirculo);
    auto* juego = g.t.scenes().Find<MoverCirculo>(kEscenaMoverCirculo);
    ASSERT_NE(juego, nullptr);
    g.t.loop().RunFrames(1);
    // The hint takes segments in this order, first ring to third, so the list must be built the
    // same way for the checks on the first two to hold.
    std::vector<SegmentoCirculo*> todos(juego->aro1.begin(), juego->aro1.end());
    todos.insert(todos.end(), juego->aro2.begin(), juego->aro2.end());
    todos.insert(todos.end(), juego->aro3.begin(), juego->aro3.end());
    std::vector<SegmentoCirculo*> torcidos;
    // Collected before the hint, because afterwards the straightened segments could no longer be
    // told apart.
    for (auto* s : todos)
        if (!anillos::SegmentoDerecho(s->GiroMundo())) torcidos.push_back(s);
    ASSERT_GE(torcidos.size(), 2u);
    juego->PistaReset();
    EXPECT_TRUE(anillos::SegmentoDerecho(torcidos[0]->GiroMundo()));
    EXPECT_TRUE(anillos::SegmentoDerecho(torcidos[1]->GiroMundo()));
    if (torcidos.size() > 2) {
        EXPECT_FALSE(anillos::SegmentoDerecho(torcidos[2]->GiroMundo()));
    }
    g.t.scenes().Find<ui::Button>("BotonResolver")->Click();
    g.t.loop().RunFrames(1);
    EXPECT_TRUE(juego->Resuelto());
    EXPECT_EQ(juego->CargasPendientes(), 1u);
    // No frame runs between the two counts, so the second pending load can come only from the
    // hint.
    juego->PistaReset();
    EXPECT_EQ(juego->CargasPendientes(), 2u) << "the hint on a solved puzzle asks for the next scene again";
}

// The letter lock of the package's level, played by the finger on each wheel: down, moved in small
// steps, lifted a little past the letter so the snap has to bring it back.
TEST(CircularScrollTest, TurnedByTouchToTheWordItOpensAndLoadsBack1point5SecondsLater) {
    RingGame g(kEscenaCircularScroll, ConstruirCircularScroll);
    auto* candado = g.t.scenes().Find<CandadoLetras>(kEscenaCircularScroll);
    ASSERT_NE(candado, nullptr);
    g.t.loop().RunFrames(1);
    ASSERT_GE(candado->ruedas.size(), 2u);
    ASSERT_EQ(candado->ruedas.size(), candado->palabra.size());
    for (auto* rueda : candado->ruedas) {
        ASSERT_GE(rueda->letters.size(), 2u);
        EXPECT_EQ(rueda->itemHeight, 60.0f) << "the letter template's height";
        EXPECT_EQ(rueda->content->children().size(), rueda->letters.size()) << "one copy per letter";
    }
    // Drags one wheel by `dy` in moves shorter than 12, then waits out the snap. A `dy` of -80
    // takes 1 + 6 = 7 moves of about -11.4; each touch carries both the position so far and that
    // step's own move.
    auto girar = [&](CircularScroll& rueda, double dy) {
        auto& dedo = *rueda.superficie;
        dedo.PlayerTouches({{0, 20, 0, 0, 0, P::Began}});
        g.t.loop().RunFrames(1);
        const int pasos = 1 + static_cast<int>(std::fabs(dy) / 12);
        for (int k = 1; k <= pasos; ++k) {
            dedo.PlayerTouches({{0, 20, dy * k / pasos, 0, dy / pasos, P::Moved}});
            g.t.loop().RunFrames(1);
        }
        dedo.PlayerTouches({{0, 20, dy, 0, 0, P::Ended}});
        g.t.loop().RunFrames(1);
        EXPECT_TRUE(rueda.scroll().Moviendo()) << "released, it snaps";
        // Together with the frame before it, this outlasts the 0.5 s glide, so the wheel is at
        // rest when the caller reads it.
        g.t.loop().RunFor(0.55);
    };
    for (std::size_t i = 0; i < candado->ruedas.size(); ++i) {
        auto& rueda = *candado->ruedas[i];
        const int n = static_cast<int>(rueda.letters.size());
        const int meta = static_cast<int>(std::find(rueda.letters.begin(), rueda.letters.end(), candado->palabra[i]) -
                                          rueda.letters.begin());
        ASSERT_LT(meta, n);
        EXPECT_FALSE(candado->Abierto());
        // Turned downward, each letter height brings the letter before into the window; 20 more
        // is less than half a letter and is snapped back.
        const int letras = ((rueda.Indice() - meta) % n + n) % n;
        // The double modulo keeps the count from 0 to n - 1, as `%` alone can be negative: from
        // letter 2 to letter 5 of 10 gives 7 letters, a drag of -440. A wheel already on its
        // letter is still dragged by 20 and must return.
        girar(rueda, -(letras * 60.0 + 20));
        EXPECT_EQ(rueda.Letra(), candado->palabra[i]) << "wheel " << i;
        EXPECT_EQ(std::fmod(rueda.scroll().y(), 60.0), 0.0) << "rests on a whole letter";
    }
    g.t.loop().RunFrames(1);
    ASSERT_TRUE(candado->Abierto());
    EXPECT_TRUE(candado->ruedas[0]->Bloqueada()) << "an open lock turns no more";
    // The 1.5 s count from the end of the last glide, a moment before this line, so 1.4 s more
    // falls just short and a further 0.2 s passes it.
    g.t.loop().RunFor(1.4);
    EXPECT_TRUE(g.Abierta(kEscenaCircularScroll));
    g.t.loop().RunFor(0.2);
    EXPECT_FALSE(g.Abierta(kEscenaCircularScroll));
    EXPECT_TRUE(g.Abierta("origen")) << "no escena in the level: back where it was opened from";
}

TEST(CircularScrollTest, TheTopOfTheListHoldsAFingerMovingUpAndHintAndSolveGlideToTheWord) {
    RingGame g(kEscenaCircularScroll, ConstruirCircularScroll);
    auto* candado = g.t.scenes().Find<CandadoLetras>(kEscenaCircularScroll);
    ASSERT_NE(candado, nullptr);
    g.t.loop().RunFrames(1);
    ASSERT_GE(candado->ruedas.size(), 2u);
    auto& primera = *candado->ruedas[0];
    // Put on its first letter (y = 0), a finger moving up folds back below 0 at every step.
    primera.IrALetra(primera.letters.front());
    g.t.loop().RunFor(0.6);
    ASSERT_EQ(primera.scroll().y(), 0.0);
    primera.superficie->PlayerTouches({{0, 20, 0, 0, 0, P::Began}});
    g.t.loop().RunFrames(1);
    primera.superficie->PlayerTouches({{0, 20, 10, 0, 10, P::Moved}});
    g.t.loop().RunFrames(1);
    // The move up by 10 would put y at 10; mirrored, it is -10.
    EXPECT_DOUBLE_EQ(primera.scroll().y(), -10);
    primera.superficie->PlayerTouches({{0, 20, 0, 0, 0, P::Ended}});
    g.t.loop().RunFor(0.6);
    // -10 is less than half of the 60 letter height, so the release brings the wheel back to 0 and
    // its first letter.
    EXPECT_EQ(primera.Letra(), primera.letters.front());

    std::vector<QString> antes;
    // Taken after the first wheel was moved, so only the hint's own change is counted.
    for (auto* r : candado->ruedas) antes.push_back(r->Letra());
    g.t.scenes().Find<ui::Button>("BotonPista")->Click();
    g.t.loop().RunFor(0.6);
    std::size_t cambiadas = 0;
    for (std::size_t i = 0; i < candado->ruedas.size(); ++i) cambiadas += candado->ruedas[i]->Letra() != antes[i];
    EXPECT_EQ(cambiadas, 1u) << "the hint turns one wheel";
    EXPECT_FALSE(candado->Abierto());
    g.t.scenes().Find<ui::Button>("BotonResolver")->Click();
    // One glide takes 0.5 s, so every wheel can be in place after 0.6 s only if they glide at the
    // same time.
    g.t.loop().RunFor(0.6);
    for (std::size_t i = 0; i < candado->ruedas.size(); ++i)
        EXPECT_EQ(candado->ruedas[i]->Letra(), candado->palabra[i]);
    EXPECT_TRUE(candado->Abierto());
}

}  // namespace
}  // namespace omb
