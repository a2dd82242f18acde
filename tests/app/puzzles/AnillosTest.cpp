#include <gtest/gtest.h>

#include <cmath>

#include "app/puzzles/common/NivelesMinijuegos.h"
#include "app/puzzles/common/ToquesTablero.h"
#include "app/puzzles/rings/AnillosMath.h"
#include "app/puzzles/rings/EscenasAnillos.h"
#include "app/puzzles/rings/MoverCirculo.h"
#include "app/puzzles/rings/SpinnerPuzzle.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestApp.h"

namespace omb {
namespace {

using P = ui::TouchSurface::Phase;
constexpr double kPi = 3.14159265358979323846;

TEST(AnillosMathTest, SpinnerSnapsAndCountsUprightAtOneDegreeStrict) {
    struct {
        double arrastre, giro;
    } snaps[] = {{3, 0}, {-3, 0}, {4.99, 0}, {5, 5}, {6, 6}, {-6, -6}, {179, 179}};
    for (const auto& c : snaps) EXPECT_EQ(anillos::GiroArrastre(c.arrastre, 5), c.giro) << c.arrastre;
    struct {
        double grados;
        bool derecho;
    } rectos[] = {{0, true},    {0.5, true},    {359.5, true}, {-0.5, true},  {0.999, true},
                  {1.0, false}, {359.0, false}, {-1.0, false}, {720.5, true}, {180, false}};
    for (const auto& c : rectos) EXPECT_EQ(anillos::AnilloDerecho(c.grados), c.derecho) << c.grados;
    EXPECT_TRUE(anillos::SpinnerResuelto({0.5, 359.5, 0.5, 359.5}));
    EXPECT_FALSE(anillos::SpinnerResuelto({0.5, 359.5, 1.0}));
    // Turns go the short way round, at most the step a frame, and end aligned.
    EXPECT_DOUBLE_EQ(anillos::GirarHacia(350, 0, 3), 353);
    EXPECT_DOUBLE_EQ(anillos::GirarHacia(10, 0, 3), 7);
    EXPECT_DOUBLE_EQ(anillos::GirarHacia(1, 0, 3), 0);
    EXPECT_TRUE(anillos::Alineado(360, 0));
    EXPECT_FALSE(anillos::Alineado(0.2, 0));
}

TEST(AnillosMathTest, SegmentAnglesSectorsWheelAndCircle) {
    struct {
        double grados, angulo;
    } angulos[] = {{0, 0}, {0.05, 0}, {90, 90}, {-90, 90}, {270, 90}, {359, 1}, {180, 180}};
    for (const auto& c : angulos) EXPECT_NEAR(anillos::AnguloDesdeIdentidad(c.grados), c.angulo, 1e-6) << c.grados;
    EXPECT_TRUE(anillos::SegmentoDerecho(0.9));
    EXPECT_FALSE(anillos::SegmentoDerecho(1.1));
    // Segment 1 of 4 covers 90 to 180 degrees; turned by 90 it covers 180 to 270.
    const anillos::Sector s{0.2, 0.5, 1, 4};
    EXPECT_TRUE(anillos::DentroDeSector(s, 0, -0.2, 0.2));
    EXPECT_FALSE(anillos::DentroDeSector(s, 0, 0.2, 0.2));
    EXPECT_TRUE(anillos::DentroDeSector(s, 90, -0.2, -0.2));
    EXPECT_FALSE(anillos::DentroDeSector(s, 0, -0.5, 0.5)) << "outside the band";
    // The letter wheel loops and snaps to whole letters, halves to even.
    EXPECT_DOUBLE_EQ(anillos::EnvolverScroll(40, 300, 90), -40);
    EXPECT_DOUBLE_EQ(anillos::EnvolverScroll(-100, 300, 90), -100);
    EXPECT_DOUBLE_EQ(anillos::EnvolverScroll(-250, 300, 90), -(210 + 40));
    EXPECT_DOUBLE_EQ(anillos::EnvolverScroll(anillos::ObjetivoSnap(-95, 30), 300, 90), -90);
    EXPECT_DOUBLE_EQ(anillos::ObjetivoSnap(-45, 30), 60) << "-1.5 rounds to -2";
    EXPECT_DOUBLE_EQ(anillos::ObjetivoSnap(-75, 30), 60) << "-2.5 rounds to -2";
    // The circle of copies with the defaults: 63 copies, 0 to 6.2 in steps of 0.1, radius 50.
    const auto circulo = anillos::GenerarPosiciones(0.0f, 0.1f, 50);
    ASSERT_EQ(circulo.posiciones.size(), 63u);
    EXPECT_EQ(circulo.posiciones[0], std::make_pair(50, 0));
    EXPECT_EQ(circulo.posiciones[16], std::make_pair(static_cast<int>(std::cos(1.6f) * 50.f), 49));
    EXPECT_GE(circulo.anguloFinal, 6.2831855f);
}

// A test app with the ring scenes and a scene they are opened from.
struct RingGame {
    testing::TestApp t;
    RingGame(const char* escena, void (*builder)(Scene&)) {
        t.scenes().Register("origen", [](Scene& s) { s.AddRoot("Origen"); });
        t.scenes().Register(escena, builder);
        NivelesMinijuegos::De(t.app()).MarcarEscena(escena);
        t.scenes().Load("origen");
        t.scenes().ApplyPending();
        t.scenes().Load(escena);
        t.scenes().ApplyPending();
    }
    ui::TouchSurface& Tablero() { return *t.scenes().Find<ui::TouchSurface>("Tablero"); }
    // A finger at (x, y) of the board, one frame.
    void Dedo(double x, double y, P phase) {
        Tablero().PlayerTouches({DedoEn(x, y, 1, 1, phase)});
        t.loop().RunFrames(1);
    }
    void Arrastrar(double x0, double y0, double x1, double y1) {
        Dedo(x0, y0, P::Began);
        for (int i = 1; i <= 5; ++i) Dedo(x0 + (x1 - x0) * i / 5, y0 + (y1 - y0) * i / 5, P::Moved);
        Dedo(x1, y1, P::Ended);
    }
    bool Abierta(const char* escena) { return t.scenes().IsLoaded(escena); }
};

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
        const double r = (p->radioMin + p->radioMax) / 2;
        g.Arrastrar(0, -r, r * std::cos(grados * kPi / 180), r * std::sin(grados * kPi / 180));
    };
    for (auto* p : spinner->piezas) {
        arrastrarA(p, 6);
        EXPECT_NEAR(p->giro(), 6, 1e-6) << "6 degrees does not snap";
    }
    for (std::size_t i = 0; i < spinner->piezas.size(); ++i) {
        EXPECT_FALSE(spinner->Resuelto());
        arrastrarA(spinner->piezas[i], 3);
        EXPECT_EQ(spinner->piezas[i]->giro(), 0.0) << "3 degrees snaps to exactly 0";
    }
    ASSERT_TRUE(spinner->Resuelto());
    g.t.loop().RunFrames(3);
    EXPECT_GE(spinner->CargasPendientes(), 3u) << "asked again every frame while solved";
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
    for (auto* p : spinner->piezas) p->SetGiro(90);
    pista->PistaSpinnerPuzzle();
    g.t.loop().RunFor(0.5);
    int girados = 0;
    for (auto* p : spinner->piezas) girados += std::fabs(p->giro() - 90) > 1e-9;
    EXPECT_EQ(girados, 1);
    for (auto* p : spinner->piezas) EXPECT_NEAR(std::fabs(p->giro() - 90), girados && p->giro() != 90 ? 50 : 0, 1.0);
    g.t.scenes().Find<ui::Button>("BotonResolver")->Click();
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
    for (int paso = 0; paso < 3 && !juego->Resuelto(); ++paso) {
        for (std::size_t i = 0; i < 3; ++i) {
            auto* s = (*aros[i])[0];
            if (anillos::SegmentoDerecho(s->GiroMundo())) continue;
            for (std::size_t j = 0; j < 3; ++j)
                if (j != i && anillos::SegmentoDerecho((*aros[j])[0]->Aro()->giro() + s->giroLocal())) {
                    tocar(s);
                    tocar((*aros[j])[0]);
                    break;
                }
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
    std::vector<SegmentoCirculo*> todos(juego->aro1.begin(), juego->aro1.end());
    todos.insert(todos.end(), juego->aro2.begin(), juego->aro2.end());
    todos.insert(todos.end(), juego->aro3.begin(), juego->aro3.end());
    std::vector<SegmentoCirculo*> torcidos;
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
    juego->PistaReset();
    EXPECT_EQ(juego->CargasPendientes(), 2u) << "the hint on a solved puzzle asks for the next scene again";
}

}  // namespace
}  // namespace omb
