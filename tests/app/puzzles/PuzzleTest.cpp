// The jigsaw: its world maths, the riddle in the real game scene (opened by the riddle stage,
// played by the finger), and the stand-alone game.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/puzzles/common/NivelesMinijuegos.h"
#include "app/puzzles/common/ToquesTablero.h"
#include "app/puzzles/jigsaw/ControladorPuzzle.h"
#include "app/puzzles/jigsaw/EscenasPuzzle.h"
#include "app/puzzles/jigsaw/JonDragAndDrop.h"
#include "app/puzzles/jigsaw/PuzzleMath.h"
#include "tests/app/game/JuegoFixture.h"
#include "tests/fixtures/touch/Drags.h"

namespace omb::juegotest {
namespace {

using P = ui::TouchSurface::Phase;

// The limit of 5 is strict and measured in a straight line over all three axes: (3, 4, 0) is
// exactly 5 away and fails, (2.9, 3.9, 0) is about 4.86 away and passes, and (3, 0, 3.99) passes
// at about 4.99 with z counted in.
TEST(PuzzleMathTest, HomeDistanceScatterAreaStartOrderAndBoardScale) {
    struct {
        jigsaw::Vec3 p;
        bool cerca;
    } casos[] = {{{4.99, 0, 0}, true},  {{5, 0, 0}, false}, {{0, -4.99, 0}, true}, {{3, 4, 0}, false},
                 {{2.9, 3.9, 0}, true}, {{0, 0, 5}, false}, {{3, 0, 3.99}, true}};
    for (const auto& c : casos)
        EXPECT_EQ(jigsaw::CercaDeCasa(c.p, {}), c.cerca) << c.p.x << "," << c.p.y << "," << c.p.z;
    // Orthographic size 5 and aspect 2 (W = 20, H = 10): a piece of scale 1 starts in [-7.5, 7.5] x [-3, 3].
    std::mt19937 rng(3);
    const jigsaw::Camara camara{5, 2};
    // The width is twice the orthographic size times the aspect: 2 * 5 * 2 = 20.
    EXPECT_DOUBLE_EQ(camara.Ancho(), 20);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 4000; ++i) {
        const auto p = jigsaw::Dispersar(rng, camara, 1, 1, 2.5);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        EXPECT_EQ(p.z, 2.5);
    }
    // Exact equality on purpose: the draws have to land on the bounds themselves, not merely come
    // near them.
    EXPECT_EQ(minX, -7.5);
    EXPECT_EQ(maxX, 7.5);
    EXPECT_EQ(minY, -3);
    EXPECT_EQ(maxY, 3);
    // The start order is a shuffle of every piece.
    auto orden = jigsaw::OrdenInicial(12, rng);
    std::set<int> vistos(orden.begin(), orden.end());
    // Twelve different values with 0 as the lowest and 11 as the highest can only be a permutation
    // of the piece indexes.
    EXPECT_EQ(vistos.size(), 12u);
    EXPECT_EQ(*vistos.begin(), 0);
    EXPECT_EQ(*vistos.rbegin(), 11);
    const auto escala = jigsaw::EscalaTablero(camara, 6, 1.7777778);
    // The camera's width is shared among 6 units, about 3.33 each; the height follows from the
    // picture's aspect, 20 / 1.7777778 / 6, about 1.875.
    EXPECT_NEAR(escala.x, 20.0 / 6, 1e-9);
    EXPECT_NEAR(escala.y, 20.0 / 1.7777778 / 6, 1e-9);
    // The last two arguments are the time passed and the duration: 0.25 of 0.5 is halfway, x = 5.
    // In the second call 0.9 is past the end, and the glide stays on its target instead of
    // overshooting.
    const auto medio = jigsaw::Deslizar({0, 0, 0}, {10, -4, 0}, 0.25, 0.5);
    EXPECT_DOUBLE_EQ(medio.x, 5);
    EXPECT_DOUBLE_EQ(jigsaw::Deslizar({0, 0, 0}, {10, -4, 0}, 0.9, 0.5).y, -4);
}

// The pick and drop sounds' pitch: uniform over [0.6, 1] from the app's seeded source, so a game
// replays with the same seed and two sounds in a row seldom match.
TEST(PuzzleMathTest, SoundPitchIsDrawnFromPointSixToOneBySeed) {
    // Two generators with the same seed and one with another, to tell repeatability apart from a
    // constant result.
    std::mt19937 rng(7), mismo(7), otro(8);
    float menor = 2, mayor = 0;
    std::set<float> distintos;
    bool igualOtro = true;
    for (int i = 0; i < 4000; ++i) {
        const float tono = jigsaw::TonoSonido(rng);
        ASSERT_GE(tono, 0.6f);
        ASSERT_LE(tono, 1.0f);
        menor = std::min(menor, tono), mayor = std::max(mayor, tono);
        distintos.insert(tono);
        // Drawn exactly once per pass, so this generator stays in step with the first one.
        EXPECT_EQ(jigsaw::TonoSonido(mismo), tono) << "the same seed, the same pitches";
        // The short circuit stops drawing from the third generator after the first difference,
        // which is all the final check needs.
        igualOtro = igualOtro && jigsaw::TonoSonido(otro) == tono;
    }
    // Of 4000 uniform draws about 50 should fall within 0.005 of each end, so these bounds show
    // that the whole range is used.
    EXPECT_LT(menor, 0.605f);
    EXPECT_GT(mayor, 0.995f);
    EXPECT_GT(distintos.size(), 3000u);
    EXPECT_FALSE(igualOtro) << "another seed, other pitches";
}

// Pieces are real jigsaw shapes: straight on the picture's border, a tab or a blank on every inner
// edge, and each tab fills its neighbour's blank.
TEST(PuzzleMathTest, OutlinesHaveTabsAndBlanksThatFitTheirNeighbours) {
    constexpr int kCols = 4, kFilas = 3;
    auto dentro = [](int c, int r, double x, double y) {  // a board point, in cells from piece (0, 0)'s centre
        // Each outline is relative to its own piece's centre. Columns grow to the right and rows
        // downwards, so piece (c, r) is centred at (c, -r) and the point is shifted by -c and +r.
        return jigsaw::DentroDePoligono(jigsaw::Contorno(c, r, kCols, kFilas, 7), x - c, y + r);
    };
    int tabs = 0;
    for (int r = 0; r < kFilas; ++r)
        for (int c = 0; c < kCols; ++c) {
            EXPECT_TRUE(dentro(c, r, c, -r)) << "its centre";
            // Right edge, where a knob's head lies: exactly one of the two neighbours holds it.
            if (c + 1 < kCols) {
                // The points lie 0.22 on either side of the shared edge at c + 0.5. If the left
                // piece has the tab it holds both of them, and if it has the blank the right one
                // does; a gap or an overlap would make the two answers equal.
                for (double d : {-0.22, 0.22})
                    EXPECT_NE(dentro(c, r, c + 0.5 + d, -r), dentro(c + 1, r, c + 0.5 + d, -r));
                // The point c + 0.72 is inside the neighbour's cell, so this piece covers it only
                // when its tab sticks out to the right.
                tabs += dentro(c, r, c + 0.72, -r);
            } else {
                // Just past the border line is outside and just before it is inside, so the edge
                // has neither knob nor notch at this spot.
                EXPECT_FALSE(dentro(c, r, c + 0.55, -r)) << "straight on the border";
                EXPECT_TRUE(dentro(c, r, c + 0.45, -r));
            }
            // Bottom edge.
            if (r + 1 < kFilas) {
                // The same test turned by a quarter: the shared edge lies at y = -r - 0.5.
                for (double d : {-0.22, 0.22})
                    EXPECT_NE(dentro(c, r, c, -r - 0.5 + d), dentro(c, r + 1, c, -r - 0.5 + d));
            }
        }
    EXPECT_GT(tabs, 0);
    // A 4 x 3 picture has 3 * 3 = 9 inner right edges. Fewer than 9 tabs means that at least one
    // of them is a blank.
    EXPECT_LT(tabs, (kCols - 1) * kFilas) << "some edges are blanks";
}

// One device on step 2, whose riddle is the jigsaw of a 120 x 90 picture (4 x 3 pieces).
struct ConPuzzle {
    // The device is created without loading, so the sound player and the riddle's scene can be
    // registered before Cargar needs them. The constructor then runs the game until the riddle's
    // controller exists, and tests must still check c() for null in case it never came.
    explicit ConPuzzle(int piezas) : d(Opcion(piezas)) {
        d.t.app().Provide<juego::Sonidos>(sonidos);
        d.t.scenes().Register(kEscenaPuzzle, ConstruirPuzzle);
        d.Cargar();
        d.Estado({Equipo(2, 4, true)});
        d.SiguienteRespuesta();
        // At most 480 frames, which is 8 seconds at 60 frames per second; the loop ends as soon as
        // the controller is found.
        for (int i = 0; i < 60 * 8 && !c(); ++i) d.Frames(1);
        // From here on this request gets no reply by default, so no new game state arrives while a
        // test is playing.
        d.t.transport().SetDefault("GetInfoJuego", net::FakeTransport::NeverAnswers());
        d.Frames(1);  // its start
    }
    // Static, because it is used before any ConPuzzle exists: in the constructor's initializer,
    // and by the test that sets up its own device.
    static Dispositivo::Opciones Opcion(int piezas) {
        Dispositivo::Opciones o;
        o.paso = 2;
        o.cargar = false;
        o.paquete.piezas2 = piezas;
        return o;
    }
    // Looked up on each call, so it gives null once the scene with the controller is gone; a
    // pointer kept from earlier would not show that.
    ControladorPuzzle* c() { return d.t.scenes().Find<ControladorPuzzle>(kObjetoControladorJuego); }
    std::vector<net::Form> Stats(const char* tipo) {
        std::vector<net::Form> out;
        for (const auto& f : d.Posted("GuardarEstadistica"))
            if (Valor(f, "tipo") == tipo) out.push_back(f);
        return out;
    }
    // The finger on the piece, dragged to `hasta`, lifted.
    void Arrastrar(Piezas* p, jigsaw::Vec3 hasta) {
        const auto desde = p->posicion();
        // Builds the touches of one drag, from where the piece lies now to the target, using half
        // the camera's width and height as the board's extent.
        const auto dedo = fixtures::DragOnBoard({desde.x, desde.y}, {hasta.x, hasta.y}, 6, kCamaraPuzzle.Ancho() / 2,
                                                kCamaraPuzzle.Alto() / 2);
        for (std::size_t i = 0; i < dedo.size(); ++i) {
            // One touch per frame, so the game handles press, moves and release as separate steps.
            c()->tablero->PlayerTouches({dedo[i]});
            d.Frames(1);
            // Only the first touch picks. If another piece lay on top, the drag would move that
            // one and the test would blame the wrong piece.
            if (i == 0) {
                EXPECT_EQ(c()->arrastre.selectedPieza, p) << "the piece on top under the finger";
            }
        }
    }
    // Seconds until the game hears the riddle solved (it moves the team on), at most `limite`.
    double HastaInforme(double limite) {
        // Only reports posted after this point count, since earlier steps of the game may have
        // sent some.
        const std::size_t antes = d.Posted("ActualizaPrueba").size();
        double t = 0;
        while (t < limite && d.Posted("ActualizaPrueba").size() == antes) {
            d.Frames(1);
            t += 1.0 / 60;
        }
        // On a timeout the value is about the limit itself, so callers choose a limit well above
        // the time they expect.
        return t;
    }
    // The pitches the device's player was asked for `clip`, in order.
    std::vector<float> Tonos(const char* clip) const {
        std::vector<float> out;
        // Clip names and pitches are parallel lists: entry i of both belongs to the same sound.
        for (std::size_t i = 0; i < sonidos.ultimos.size(); ++i)
            if (sonidos.ultimos[i] == clip) out.push_back(sonidos.tonos[i]);
        return out;
    }
    juego::SonidosSimulados sonidos;  // outlives the device that plays on it
    Dispositivo d;
};

TEST(PuzzleRiddle, PlayedByTheFingerPiecesLockWithinFiveUnitsAndTheSolveIsReportedFiveSecondsLater) {
    ConPuzzle x(0);
    auto* c = x.c();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->piezasDelRompecabezas.size(), 12u);
    // Longer than the 0.8 s after which start pieces would be placed, so that none being locked
    // afterwards is conclusive.
    x.d.For(2);
    EXPECT_EQ(x.Stats("ACERTIJO CARGADO PUZZLE").size(), 1u);
    for (auto* p : c->piezasDelRompecabezas) EXPECT_FALSE(p->InRightPosition) << "no start pieces";
    auto& piezas = c->piezasDelRompecabezas;
    // Dropped 5 units from home it stays where it fell; 4.99 units away it locks, exactly home.
    x.Arrastrar(piezas[0], {piezas[0]->RightPosition.x, piezas[0]->RightPosition.y - 5, 0});
    EXPECT_FALSE(piezas[0]->InRightPosition);
    EXPECT_EQ(piezas[0]->orden(), 1);
    x.Arrastrar(piezas[1], {piezas[1]->RightPosition.x, piezas[1]->RightPosition.y - 2, 0});
    EXPECT_EQ(piezas[1]->orden(), 0) << "a locked piece draws beneath the loose ones";
    x.Arrastrar(piezas[0], {piezas[0]->RightPosition.x, piezas[0]->RightPosition.y - 4.99, 0});
    EXPECT_TRUE(piezas[0]->InRightPosition);
    EXPECT_EQ(piezas[0]->posicion(), piezas[0]->RightPosition);
    EXPECT_FALSE(piezas[0]->Contiene(piezas[0]->RightPosition.x, piezas[0]->RightPosition.y)) << "no longer picked";
    x.Arrastrar(piezas[2], {0, -40, 0});
    // This is the fourth pick: piece 0, piece 1, piece 0 again, then piece 2. The counter goes on
    // rising even though the locked pieces have dropped to 0.
    EXPECT_EQ(piezas[2]->orden(), 4) << "each pick draws one higher";
    // The last piece is left out, so that the other eleven can be checked before the final drop
    // completes the puzzle.
    for (std::size_t i = 2; i + 1 < piezas.size(); ++i) x.Arrastrar(piezas[i], piezas[i]->RightPosition);
    for (std::size_t i = 0; i + 1 < piezas.size(); ++i) EXPECT_TRUE(piezas[i]->InRightPosition) << i;
    x.Arrastrar(piezas.back(), piezas.back()->RightPosition);
    // Every pick and every drop sounded, each at its own pitch in [0.6, 1].
    for (const char* clip : {kSonidoCoger, kSonidoSoltar}) {
        const auto tonos = x.Tonos(clip);
        // Four single drags, nine in the loop (pieces 2 to 10) and the last piece make 14 picks
        // and 14 drops.
        EXPECT_EQ(tonos.size(), 14u) << clip;
        for (float tono : tonos) EXPECT_TRUE(tono >= 0.6f && tono <= 1.0f) << clip << " " << tono;
        EXPECT_GT(std::set<float>(tonos.begin(), tonos.end()).size(), 10u) << clip;
    }
    const double segundos = x.HastaInforme(8);
    EXPECT_NEAR(segundos, 5.0, 0.1) << "1 s, the statistic and popup, 2 s, white, 2 s and a frame";
    const auto resuelto = x.Stats("PUZZLE");
    ASSERT_EQ(resuelto.size(), 1u);
    EXPECT_EQ(Valor(resuelto[0], "respuesta"), "PUZZLE RESUELTO");
    EXPECT_EQ(Valor(resuelto[0], "respuesta_ok"), "1");
    EXPECT_EQ(Valor(resuelto[0], "penalizacion"), "0");
}

TEST(PuzzleRiddle, MoreStartPiecesThanPiecesLocksEveryOneAndCompletesAfterTheGlides) {
    ConPuzzle x(99);
    auto* c = x.c();
    ASSERT_NE(c, nullptr);
    x.d.For(0.7);
    // Sampled at about 0.7 s and 0.9 s, on either side of the moment when the start pieces are
    // placed.
    EXPECT_FALSE(c->piezasDelRompecabezas[0]->InRightPosition || c->moviendoPieza) << "0.8 s before the start pieces";
    x.d.For(0.2);
    for (auto* p : c->piezasDelRompecabezas) EXPECT_TRUE(p->InRightPosition);
    // Pieces count as placed as soon as their glide begins, so this flag is what tells that they
    // are still moving.
    EXPECT_TRUE(c->moviendoPieza);
    // The glides take 1 s; then the completion's 5 s.
    EXPECT_NEAR(x.HastaInforme(10), 6.0, 0.15);
}

TEST(PuzzleRiddle, GivingUpReportsAfterOneFrameAndResolverGlidesTheRestHome) {
    ConPuzzle x(1);
    auto* c = x.c();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->botonResolver, nullptr);
    EXPECT_FALSE(c->botonResolver->interactable());
    // The give-up button opens only after its waiting time, and the extra second keeps the check
    // off the exact limit.
    x.d.For(c->botonResolverMaxTime + 1);
    EXPECT_TRUE(c->botonResolver->interactable());
    EXPECT_EQ(c->botonResolverFill->fillAmount(), 1.0);
    // The hint glides one piece home.
    int antes = 0;
    for (auto* p : c->piezasDelRompecabezas) antes += p->InRightPosition;
    // The one start piece has long been placed by now, so the hint must raise the count to 2.
    EXPECT_EQ(antes, 1);
    ASSERT_TRUE(c->botonAyuda->interactable());
    c->botonAyuda->Click();
    EXPECT_FALSE(c->botonAyuda->interactable());
    // Just over the second a glide takes.
    x.d.For(1.1);
    int despues = 0;
    for (auto* p : c->piezasDelRompecabezas) despues += p->InRightPosition;
    EXPECT_EQ(despues, 2);
    c->botonResolver->Click();
    EXPECT_FALSE(c->Informado());
    x.d.Frames(1);
    // The frame may already have left the riddle and destroyed the controller, so it is looked up
    // again instead of using the old pointer.
    EXPECT_TRUE(x.c() == nullptr || x.c()->Informado()) << "reported after one frame";
    const auto rendido = x.Stats("PUZZLE");
    ASSERT_EQ(rendido.size(), 1u);
    EXPECT_EQ(Valor(rendido[0], "respuesta"), "SUPERADA POR TIEMPO");
    EXPECT_EQ(Valor(rendido[0], "respuesta_auto"), "1");
}

TEST(PuzzleRiddle, APressOnGiveUpBeforeTheRiddleHasStartedIsIgnored) {
    juego::SonidosSimulados sonidos;
    // ConPuzzle cannot be used here, because its constructor runs frames and would let the riddle
    // start.
    Dispositivo d(ConPuzzle::Opcion(1));
    d.t.app().Provide<juego::Sonidos>(sonidos);
    d.t.scenes().Register(kEscenaPuzzle, ConstruirPuzzle);
    d.Cargar();
    // The scene is there, its first frame not run yet.
    d.t.scenes().Load(kEscenaPuzzle);
    // Builds the requested scene at once without running a frame, which leaves the controller
    // present but not started.
    d.t.scenes().ApplyPending();
    auto* c = d.t.scenes().Find<ControladorPuzzle>(kObjetoControladorJuego);
    ASSERT_NE(c, nullptr);
    c->pulsarBotonResolver();
    // A give-up that counts is reported after one frame, so three frames are enough to show that
    // this one was dropped.
    d.Frames(3);
    EXPECT_FALSE(c->Informado());
    EXPECT_FALSE(c->Completando());
    for (const auto& f : d.Posted("GuardarEstadistica")) EXPECT_NE(Valor(f, "respuesta"), "SUPERADA POR TIEMPO");
}

TEST(PuzzleRiddle, ResolverWithOnlyLockedPiecesWhitensAndWaitsTwoSeconds) {
    ConPuzzle x(99);
    auto* c = x.c();
    ASSERT_NE(c, nullptr);
    // Start pieces are placed at 0.8 s and glide for 1 s, so all of them have come to rest by 1.9
    // s.
    x.d.For(1.9);
    bool terminado = false;
    // The controller and the flag are passed as arguments because a coroutine keeps its parameters
    // but not the lambda object. Captures would dangle after the first suspension, as this lambda
    // is a temporary.
    c->StartTask([](ControladorPuzzle* p, bool* fin) -> Task<> {
        co_await p->Resolver(0, false);
        *fin = true;
    }(c, &terminado));
    // Checks at 1.9 s and 2.1 s enclose the two-second wait.
    x.d.For(1.9);
    EXPECT_FALSE(terminado);
    x.d.For(0.2);
    EXPECT_TRUE(terminado);
    for (auto* p : c->piezasDelRompecabezas)
        EXPECT_EQ(p->gameObject().Find("Imagen")->GetComponent<ui::Image>()->color(), QColor(Qt::white));
}

TEST(PuzzleLibre, TheLevelsPictureInPiecesSolvedByTouchLeavesForTheLevelsSceneOrBack) {
    juego::SonidosSimulados sonidos;
    testing::TestApp t;
    t.app().Provide<juego::Sonidos>(sonidos);
    t.scenes().Register("origen", [](Scene& s) { s.AddRoot("Origen"); });
    t.scenes().Register(kEscenaPuzzleLibre, ConstruirPuzzleLibre);
    NivelesMinijuegos::De(t.app()).MarcarEscena(kEscenaPuzzleLibre);
    // A scene is loaded first so that the puzzle has somewhere to go back to when it is finished.
    t.scenes().Load("origen");
    t.scenes().ApplyPending();
    t.scenes().Load(kEscenaPuzzleLibre);
    t.scenes().ApplyPending();
    t.loop().RunFrames(1);
    auto* juego = t.scenes().Find<JonDragAndDrop>(kEscenaPuzzleLibre);
    ASSERT_NE(juego, nullptr);
    ASSERT_TRUE(juego->imagenPuzzle) << "the level's picture from the package";
    auto piezas = juego->Piezas_();
    ASSERT_GE(piezas.size(), 4u);
    // Time enough for the start piece to be placed before the loose ones are counted.
    t.loop().RunFor(2);
    int colocadas = 0;
    for (auto* p : piezas) colocadas += p->InRightPosition;
    EXPECT_EQ(colocadas, 1) << "the level's one start piece";
    auto dedo = [&](jigsaw::Vec3 p, P phase) {
        // One touch and one frame per phase, with board positions converted by half the camera's
        // width and height.
        juego->tablero->PlayerTouches({DedoEn(p.x, p.y, kCamaraPuzzle.Ancho() / 2, kCamaraPuzzle.Alto() / 2, phase)});
        t.loop().RunFrames(1);
    };
    for (auto* p : piezas) {
        // A piece already in place can no longer be picked, so a drag on it would fail the sound
        // checks.
        if (p->InRightPosition) continue;
        dedo(p->posicion(), P::Began);
        ASSERT_FALSE(sonidos.ultimos.empty());
        EXPECT_EQ(sonidos.ultimos.back(), kSonidoCoger);
        EXPECT_EQ(sonidos.tonos.back(), juego->audioSource.pitch) << "the pick on the first source";
        dedo(p->RightPosition, P::Moved);
        // Released exactly at home, well within the locking distance.
        dedo(p->RightPosition, P::Ended);
        EXPECT_EQ(sonidos.ultimos.back(), kSonidoSoltar);
        EXPECT_EQ(sonidos.tonos.back(), juego->audioSource2.pitch) << "the drop on the second";
        EXPECT_TRUE(sonidos.tonos.back() >= 0.6f && sonidos.tonos.back() <= 1.0f);
        EXPECT_TRUE(p->InRightPosition);
    }
    EXPECT_TRUE(juego->puzzleCompletado);
    // The way out opens 3 s after the last piece: at 2.9 s the puzzle is still loaded, and 0.2 s
    // later the first scene is back.
    t.loop().RunFor(2.9);
    EXPECT_TRUE(t.scenes().IsLoaded(kEscenaPuzzleLibre));
    t.loop().RunFor(0.2);
    EXPECT_TRUE(t.scenes().IsLoaded("origen"));
}

}  // namespace
}  // namespace omb::juegotest
