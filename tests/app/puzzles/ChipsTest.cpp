/*
 * Tests two puzzles, coloured chips that move between holes and leaves that fill the slots of
 * rings, first on their boards alone and then in their scenes. The chip tests share one row of
 * four holes, written once as a level and once as a JSON record, in which moving the red chip home
 * is all that is left to do. Board tests pass seconds by hand, so they can look at a chip halfway
 * through a hop; scene tests load a record first, then the scene, and let the loop run between
 * clicks and touches.
 */
#include <gtest/gtest.h>

#include "app/puzzles/chips/Chips.h"
#include "app/puzzles/chips/ChipsScene.h"
#include "tests/app/puzzles/BoardsTestSupport.h"

namespace omb::chips {
namespace {

using nlohmann::json;
using C = COLOR;
using Leaf = LEAF_TYPE;
using Slots = std::vector<std::optional<LEAF_TYPE>>;

// A hole that starts free simply gets no chip. EMPTY is the colour of a parking place, which may
// well hold one, as the last hole of Fila does.
HuecoNivel At(C color, double x, double y, std::optional<C> chip = std::nullopt) {
    return {color, x, y, chip};
}

// Four holes in a row, 8 units apart (each only reaches its neighbours): RED free, BLUE with its
// chip, two parking places, the last holding the red chip.
NivelFichas Fila() {
    // Chips are numbered in the order of the holes that hold them, so the blue chip is 0 and the
    // red one is 1.
    return {{At(C::RED, 5, 20), At(C::BLUE, 13, 20, C::BLUE), At(C::EMPTY, 21, 20), At(C::EMPTY, 29, 20, C::RED)}};
}

TEST(ChipsRules, ABoardAlreadyInPlaceIsSolvedAtTheFirstCheck) {
    TableroFichas board({{At(C::RED, 5, 5, C::RED), At(C::YELLOW, 13, 5, C::YELLOW), At(C::BLUE, 21, 5, C::BLUE),
                          At(C::GREEN, 29, 5, C::GREEN), At(C::EMPTY, 17, 13)}});
    EXPECT_TRUE(board.nahIdWin());
    // Both coloured holes are filled here, but each with the other's chip, so being full is not
    // enough. The free parking place did not stand in the way of the win above.
    TableroFichas wrong({{At(C::RED, 5, 5, C::BLUE), At(C::BLUE, 13, 5, C::RED), At(C::EMPTY, 21, 5)}});
    EXPECT_FALSE(wrong.nahIdWin());
}

TEST(ChipsRules, HintToAFreeDestinationHopsOnlyTheSourceChipAQuarterSecondPerHole) {
    TableroFichas board(Fila());
    ASSERT_TRUE(board.hint(false));
    EXPECT_FALSE(board.botonesActivos());
    // The path leaves out its start and ends with the destination. It runs through hole 1 although
    // the blue chip sits there, so a filled hole does not block a hint.
    EXPECT_EQ(board.Camino(3, 0), (std::vector<int>{2, 1, 0}));
    struct Step {
        double dt;
        double x;  // the red chip's position after it
    } steps[] = {{0.125, 25}, {0.125, 21}, {0.25, 13}, {0.25, 5}};
    // A hop covers 8 units in 0.25 s, so after 0.125 s the chip is halfway, at 29 - 4 = 25. The
    // three hops end at 5 after 0.75 s.
    for (const auto& s : steps) {
        board.Avanzar(s.dt);
        EXPECT_NEAR(board.chips()[1].posicion.x, s.x, 1e-9);
        EXPECT_DOUBLE_EQ(board.chips()[0].posicion.x, 13);  // the blue chip never moves
    }
    EXPECT_EQ(board.holes()[0].chip, 1);
    EXPECT_EQ(board.holes()[3].chip, 1);  // the source hole is cleared only after 2.5 s
    // The chip is in its own hole by now, but the win waits until the source hole is cleared too.
    EXPECT_FALSE(board.nahIdWin());
    // 0.75 + 1.74 = 2.49 s, just short of the 2.5 s; the next 0.02 s go past it, and the buttons
    // return together with the cleared hole.
    board.Avanzar(1.74);
    EXPECT_FALSE(board.botonesActivos());
    board.Avanzar(0.02);
    EXPECT_TRUE(board.botonesActivos());
    EXPECT_EQ(board.holes()[3].chip, -1);
    EXPECT_TRUE(board.nahIdWin());
}

TEST(ChipsRules, NeighbourStepTakesTheNearestStrictlyNearerHoleElseTheFirstInReach) {
    // 0 and 2 are equally near 3; the earlier stays. From 4 nothing in reach is nearer to 5: the
    // first hole in reach (4 itself) is taken.
    TableroFichas board({{At(C::EMPTY, 10, 18), At(C::EMPTY, 10, 10), At(C::EMPTY, 10, 2), At(C::EMPTY, 16, 10),
                          At(C::EMPTY, 30, 30), At(C::EMPTY, 30, 5)}});
    EXPECT_EQ(board.PasoVecino(1, 3), 3);
    EXPECT_EQ(board.PasoVecino(3, 1), 1);
    EXPECT_EQ(board.PasoVecino(1, 0), 0);
    EXPECT_EQ(board.PasoVecino(4, 5), 4);
    // A step that gives back its own start makes no progress, so the path comes out empty instead
    // of repeating hole 4 for ever.
    EXPECT_TRUE(board.Camino(4, 5).empty());
}

TEST(ChipsRules, ADraggedChipLandsInTheLastFreeHoleTouchedOrGoesBack) {
    TableroFichas board(Fila());
    ASSERT_TRUE(board.Press({29, 20}));
    EXPECT_EQ(board.holes()[3].chip, -1);  // pressing frees its hole
    board.Hold({21, 20});
    // This point is about 10 units from the hole at (21, 20) touched just before. The board
    // remembers that hole, so letting go here still puts the chip in it.
    board.Hold({20, 30});
    board.Release();
    EXPECT_EQ(board.holes()[2].chip, 1);
    EXPECT_DOUBLE_EQ(board.chips()[1].posicion.x, 21);
    ASSERT_TRUE(board.Press({21, 20}));
    board.Hold({35, 35});  // touches nothing
    board.Release();
    // The chip goes back to hole 2, where this second drag picked it up, and not to hole 3, where
    // it stood at first.
    EXPECT_EQ(board.holes()[2].chip, 1);
    EXPECT_DOUBLE_EQ(board.chips()[1].posicion.y, 20);
}

TEST(ChipsCheck, TheSolveMustReachTheSolution) {
    EXPECT_TRUE(ComprobarNivelFichas(Fila()).ok());
    // In the second case each colour has as many chips as holes, so the colour count passes and
    // only the lack of a free hole is left to report.
    struct Case {
        const char* what;
        NivelFichas level;
        std::string message;
    } cases[] = {
        {"colours", {{At(C::RED, 5, 5, C::BLUE), At(C::EMPTY, 13, 5)}}, "RED: 1 holes but 0 chips"},
        {"no free hole", {{At(C::RED, 5, 5, C::BLUE), At(C::BLUE, 13, 5, C::RED)}}, "no free hole"},
        {"in place", {{At(C::RED, 5, 5, C::RED), At(C::EMPTY, 13, 5)}}, "solved before any move"},
    };
    for (const auto& c : cases) {
        const auto check = ComprobarNivelFichas(c.level);
        ASSERT_FALSE(check.errors.empty()) << c.what;
        EXPECT_NE(check.errors[0].find(c.message), std::string::npos) << c.what << ": " << check.errors[0];
    }
}

TEST(LeavesRules, ARingMatchesWhenFullWithItsFirstThreeSlotsAlike) {
    // Three equal leaves anywhere are not enough: the second ring has three clovers, but slot 1
    // breaks the run. The fourth slot may hold another kind, yet it must be filled.
    struct Case {
        Slots ranuras;
        bool match;
    } cases[] = {
        {{Leaf::CLOVER, Leaf::CLOVER, Leaf::CLOVER, Leaf::OLIVES}, true},
        {{Leaf::CLOVER, Leaf::OLIVES, Leaf::CLOVER, Leaf::CLOVER}, false},
        {{Leaf::CLOVER, Leaf::CLOVER, Leaf::CLOVER, std::nullopt}, false},
        {{Leaf::EUCHALYPTUS, Leaf::EUCHALYPTUS, Leaf::EUCHALYPTUS}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Coincide(c.ranuras), c.match);
}

TEST(LeavesRules, LeavesFillTheLastEmptySlotAndAFullRingRefuses) {
    // One ring of three slots and four leaves, one more than the ring can take.
    TableroHojas board({{3}, {LEAF_TYPE::CLOVER, LEAF_TYPE::CLOVER, LEAF_TYPE::CLOVER, LEAF_TYPE::OLIVES}});
    for (int leaf = 0; leaf < 3; ++leaf) {
        board.SeleccionarHoja(leaf);
        EXPECT_TRUE(board.PulsarAnillo(0));
        // Slots fill from the last to the first: leaf 0 takes slot 2, leaf 1 slot 1 and leaf 2
        // slot 0.
        EXPECT_EQ(board.leaves()[static_cast<std::size_t>(leaf)].circleIndex, 2 - leaf);
    }
    EXPECT_TRUE(board.Coincide(0));
    board.SeleccionarHoja(3);
    EXPECT_FALSE(board.PulsarAnillo(0));
    // A refused leaf stays off the rings, which its hole shows as -1.
    EXPECT_EQ(board.leaves()[3].hole, -1);
    board.Devolver(1);
    EXPECT_FALSE(board.Coincide(0));
    // The turn is measured from the angle where the finger took hold, so going from 90 to 120
    // turns the ring by 30 and not to 120.
    board.EmpezarGiro(0, 90);
    board.Girar(120);
    EXPECT_DOUBLE_EQ(board.holes()[0].rotation, 30);
    board.SoltarGiro();
}

// The same four holes as Fila. A hole that starts free has no chip field.
json FichasRecord() {
    return {{"type", "Minigame"},
            {"key", "fichas_test"},
            {"holes",
             {{{"color", "RED"}, {"x", 5}, {"y", 20}},
              {{"color", "BLUE"}, {"x", 13}, {"y", 20}, {"chip", "BLUE"}},
              {{"color", "EMPTY"}, {"x", 21}, {"y", 20}},
              {{"color", "EMPTY"}, {"x", 29}, {"y", 20}, {"chip", "RED"}}}}};
}

TEST(ChipsRecord, ReadsTheRecordAndRefusesBadFields) {
    ASSERT_TRUE(LeerNivelFichas(FichasRecord()).ok());
    json bad = FichasRecord();
    // EMPTY is a valid colour for a hole but not for a chip, so the reader has to tell the two
    // fields apart.
    bad["holes"][1]["chip"] = "EMPTY";
    EXPECT_NE(LeerNivelFichas(bad).error.find("holes[1].chip \"EMPTY\" is not RED"), std::string::npos);
    bad = FichasRecord();
    bad["holes"][0]["x"] = 99;
    EXPECT_NE(LeerNivelFichas(bad).error.find("holes[0].x is 99"), std::string::npos);
}

TEST(ChipsScene, SolvedThroughTheSolveButtonOnTheVirtualClock) {
    omb::testing::TestApp t;
    boards::testing::LoadLevels(t.app(), json::array({FichasRecord()}));
    t.scenes().Register(kEscenaFichas, ConstruirEscenaFichas);
    t.scenes().Load(kEscenaFichas);
    t.loop().RunFrames(2, boards::testing::kFrame);
    auto& juego = boards::testing::Need<Minigame>(t.scenes(), "Minigame");
    auto& resolver = boards::testing::Need<ui::Button>(t.scenes(), "Resolver");
    ASSERT_TRUE(resolver.Click());
    t.loop().RunFrames(1, boards::testing::kFrame);
    EXPECT_FALSE(resolver.interactable());
    // This board needs a single move, and 2.6 s cover the 2.5 s for which that move keeps the
    // buttons off.
    t.loop().RunFor(2.6, boards::testing::kFrame);
    EXPECT_TRUE(juego.nahIdWin());
    EXPECT_TRUE(resolver.interactable());
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "Minijuego de fichas resuelto"));
}

TEST(ChipsScene, DraggedByTouchTheChipFindsItsHole) {
    omb::testing::TestApp t;
    boards::testing::LoadLevels(t.app(), json::array({FichasRecord()}));
    t.scenes().Register(kEscenaFichas, ConstruirEscenaFichas);
    t.scenes().Load(kEscenaFichas);
    t.loop().RunFrames(2, boards::testing::kFrame);
    boards::testing::Finger finger(boards::testing::Need<ui::TouchSurface>(t.scenes(), "Tablero"));
    finger.Down(29 / kAncho, 20 / kAlto);
    t.loop().RunFrames(1, boards::testing::kFrame);
    // Twelve moves of 2 units take the chip over hole 2, which is free, and hole 1, which is not.
    // It must land in hole 0, the last free one it touches.
    for (double x = 27; x >= 5; x -= 2) {
        finger.Move(x / kAncho, 20 / kAlto);
        t.loop().RunFrames(1, boards::testing::kFrame);
    }
    finger.Up(5 / kAncho, 20 / kAlto);
    t.loop().RunFrames(1, boards::testing::kFrame);
    EXPECT_TRUE(boards::testing::Need<Minigame>(t.scenes(), "Minigame").nahIdWin());
}

TEST(LeavesScene, LeavesPlacedByTouchMatchTheRing) {
    omb::testing::TestApp t;
    boards::testing::LoadLevels(t.app(), json::array({json{{"type", "LeafMinigame"},
                                                           {"key", "hojas_test"},
                                                           {"anillos", {3}},
                                                           {"hojas", {"OLIVES", "OLIVES", "CLOVER", "OLIVES"}}}}));
    t.scenes().Register(kEscenaHojas, ConstruirEscenaHojas);
    t.scenes().Load(kEscenaHojas);
    t.loop().RunFrames(2, boards::testing::kFrame);
    auto& juego = boards::testing::Need<LeafMinigame>(t.scenes(), "LeafMinigame");
    boards::testing::Finger finger(boards::testing::Need<ui::TouchSurface>(t.scenes(), "Tablero"));
    // A frame runs after the press and another after the release, so the game handles them as
    // separate events.
    auto tap = [&](Punto p) {
        finger.Down(p.x / kAncho, p.y / kAlto);
        t.loop().RunFrames(1, boards::testing::kFrame);
        finger.Up(p.x / kAncho, p.y / kAlto);
        t.loop().RunFrames(1, boards::testing::kFrame);
    };
    // Leaf 2 is the clover and is left out; the three olive leaves fill the three slots exactly.
    // Each leaf is chosen in the panel before the ring is tapped.
    for (int leaf : {0, 1, 3}) {
        tap(LeafMinigame::PosicionPanel(leaf));
        tap(LeafMinigame::CentroAnillo(0, 1));
    }
    EXPECT_TRUE(juego.board()->Coincide(0));
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "Anillo 0 completo"));
}

}  // namespace
}  // namespace omb::chips
