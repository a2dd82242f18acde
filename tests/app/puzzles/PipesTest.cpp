/*
 * Exercises the pipe puzzle at three levels: the bare board, the level checker and record reader,
 * and the running scene driven by a simulated finger. A board is built from codes in row order,
 * pieces are turned by taps, and a flow update then recomputes which cells hold water and whether
 * the game is won, so the board tests update the flow after a tap before they read either. The
 * scene tests load a one-level record first, because the scene is opened on that level.
 */
#include <gtest/gtest.h>
#include <set>

#include "app/puzzles/pipes/EscenaTuberias.h"
#include "app/puzzles/pipes/PipeGameManager.h"
#include "app/puzzles/pipes/Pipes.h"
#include "tests/app/puzzles/BoardsTestSupport.h"

namespace omb::pipes {
namespace {

using nlohmann::json;

// Codes are stored row by row, so the cell at (row, column) is data[row * cols + column]; in a 3 x
// 3 level, index 5 is row 1, column 2.
LevelData Level(int rows, int cols, std::vector<int> data, std::vector<PipeCoordinate> route = {}) {
    LevelData level;
    level.Row = rows;
    level.Column = cols;
    level.Data = std::move(data);
    level.Route = std::move(route);
    return level;
}

// A 3 x 3 courtyard: spring at (0, 0), along row 0, up column 2 to the fountain at (2, 2).
// Stored rotations are the solution; route coordinates are rounded cell centres (rows 0, 2 only).
LevelData Courtyard() {
    // A code is ten times the number of quarter turns plus the piece type: 14 is type 4 turned
    // once, and 32 is type 2 turned three times.
    return Level(3, 3, {1, 3, 14, 4, 0, 13, 5, 6, 32}, {{0, 0}, {0, 2}, {2, 2}});
}

TEST(PipesRules, CodesGiveTypeAndRotation) {
    // 23: a straight pipe whose stored half turn is ignored; 21: a source turned 180 degrees.
    std::set<int> seen;
    // Thirty seeds give the straight's random rotation ample chance to take all four values, while
    // the source must keep its stored half turn under every seed.
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        std::mt19937 random(seed);
        Tuberias board(Level(1, 2, {23, 21}), random);
        EXPECT_EQ(board.celdas()[0].PipeType, Recto);
        seen.insert(board.celdas()[0].rotation);
        EXPECT_EQ(board.celdas()[1].PipeType, Fuente);
        EXPECT_EQ(board.celdas()[1].rotation, 2);
        EXPECT_EQ(board.celdas()[1].Abiertas(), std::vector<int>{2});  // faces left
        EXPECT_TRUE(board.celdas()[1].IsFilled);
    }
    // All four rotations turn up although the code stores 2, which shows that the start rotation
    // of a straight comes from the generator.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(PipesRules, CameraOfAFiveBySevenLevel) {
    std::mt19937 random(1);
    Tuberias board(Level(5, 7, std::vector<int>(35, 0)), random);
    EXPECT_DOUBLE_EQ(board.OrthographicSize(), 9.0);
    // The camera looks at the middle of the grid: x is half the 7 columns and y is half the 5
    // rows.
    EXPECT_DOUBLE_EQ(board.CamaraX(), 3.5);
    EXPECT_DOUBLE_EQ(board.CamaraY(), 2.5);
}

TEST(PipesRules, TapsTurnOnlyTurnablePiecesInsideTheGrid) {
    std::mt19937 random(3);
    Tuberias board(Level(1, 4, {4, 1, 2, 0}), random);
    const int before = board.celdas()[0].rotation;
    struct Case {
        double x, y;
        bool inside;
    } taps[] = {{0.5, 0.5, true},   {0.2, 0.9, true},  {0.7, 0.1, true}, {0.5, 0.5, true},
                {-0.1, 0.5, false}, {0.5, 1.0, false}, {4.0, 0.5, false}};
    // Tap takes x as the column axis and y as the row axis, and the upper bounds are exclusive: on
    // this 1 x 4 board y = 1.0 and x = 4.0 are already outside. The four accepted taps all fall in
    // cell 0.
    for (const auto& t : taps) EXPECT_EQ(board.Tap(t.x, t.y), t.inside) << t.x << "," << t.y;
    EXPECT_EQ(board.celdas()[0].rotation, before);  // four quarter turns
    board.Tap(0.5, 0.5);
    EXPECT_EQ(board.celdas()[0].rotation, (before + 1) % 4);
    // These taps land on a source, an end piece and an empty cell, none of which may turn.
    for (double x : {1.5, 2.5, 3.5}) board.Tap(x, 0.5);
    EXPECT_EQ(board.celdas()[1].rotation, 0);
    EXPECT_EQ(board.celdas()[2].rotation, 0);
}

TEST(PipesRules, WaterFlowsOnlyThroughMatchingOpenings) {
    std::mt19937 unused(1);
    // A lone source whose opening faces empty cells fills only itself.
    Tuberias lone(Level(2, 2, {1, 0, 0, 0}), unused, true);
    // Fill marks and the win are results of this update, so it has to run before they are read.
    lone.ActualizarFlujo();
    EXPECT_TRUE(lone.celdas()[0].IsFilled);
    EXPECT_FALSE(lone.Ganado());

    Tuberias yard(Courtyard(), unused, true);
    yard.ActualizarFlujo();
    EXPECT_TRUE(yard.Ganado());
    EXPECT_FALSE(yard.celdas()[6].IsFilled);  // the tee at (2, 0) is not connected
    // One wrong turn breaks the run: the fountain runs dry.
    yard.Tap(1.5, 0.5);
    // The tap hit column 1 of row 0, which is cell 1, and moved its straight from rotation 0 to 1.
    // Cell 2 dries too, since water reached it only through cell 1.
    yard.ActualizarFlujo();
    EXPECT_FALSE(yard.Ganado());
    EXPECT_FALSE(yard.celdas()[1].IsFilled);  // the straight now stands upright
    EXPECT_FALSE(yard.celdas()[2].IsFilled);
    EXPECT_TRUE(yard.celdas()[0].IsFilled);
}

TEST(PipesRules, RouteMatchingRoundsHalvesToEven) {
    std::mt19937 unused(1);
    Tuberias board(Level(4, 1, {0, 0, 0, 0}), unused, true);
    // Centres y = 0.5, 1.5, 2.5, 3.5 round to 0, 2, 2, 4.
    EXPECT_EQ(board.CeldasEn({0, 0}), std::vector<int>{0});
    // No centre rounds to 1, so a route coordinate with a 1 in it can match no cell.
    EXPECT_EQ(board.CeldasEn({1, 0}), std::vector<int>{});
    // Both 1.5 and 2.5 go to the even number 2, so one route coordinate may stand for two
    // neighbouring rows.
    EXPECT_EQ(board.CeldasEn({2, 0}), (std::vector<int>{1, 2}));
    EXPECT_EQ(board.CeldasEn({4, 0}), std::vector<int>{3});
}

TEST(PipesRules, HintPaintsTheNextRouteCellAndTheFlowUndoesIt) {
    std::mt19937 random(5);
    LevelData level = Courtyard();
    level.Data[1] = 3;  // make sure the straight is wrong: turn it up
    Tuberias board(level, random);
    while (board.celdas()[1].rotation != 1) board.Tap(1.5, 0.5);
    // Start from a true flow with the straight upright, so that the fill seen later can come only
    // from the hint.
    board.ActualizarFlujo();
    EXPECT_FALSE(board.celdas()[1].IsFilled);
    EXPECT_TRUE(board.Pista());
    EXPECT_TRUE(board.celdas()[1].IsFilled);  // route step (0, 2): cells (0, 1) then (0, 2)
    // The hint marks the cell as filled without turning the piece to its solution, which is why
    // the next flow update takes the mark away again.
    EXPECT_FALSE(board.celdas()[1].rotation == 0);
    board.ActualizarFlujo();
    EXPECT_FALSE(board.celdas()[1].IsFilled);
    board.Resolver();
    EXPECT_TRUE(board.Ganado());
}

TEST(PipesCheck, AcceptsTheStoredSolutionAndNamesBrokenRoutes) {
    struct Case {
        const char* what;
        LevelData level;
        // Part of the first reported error, not the whole text; the cases therefore also fix which
        // problem is reported first.
        std::string message;  // empty: accepted
    } cases[] = {
        {"good", Courtyard(), ""},
        {"broken route", Level(3, 3, {1, 13, 14, 4, 0, 13, 5, 6, 32}, {{0, 0}, {0, 2}, {2, 2}}),
         "do not carry water from a source to the end piece: the solution route is broken"},
        {"no source", Level(1, 2, {3, 2}), "no source"},
        {"route on no cell", Level(3, 3, {1, 3, 14, 4, 0, 13, 5, 6, 32}, {{0, 0}, {1, 2}, {2, 2}}),
         "route step 1 (row 1, column 2) lies on no cell"},
        {"route off the water", Level(3, 3, {1, 3, 14, 4, 0, 13, 5, 6, 32}, {{0, 0}, {2, 0}, {2, 2}}),
         "route step 1 (row 2, column 0) is off the water's path"},
        {"end not on the route", Level(3, 3, {1, 3, 14, 4, 0, 13, 5, 6, 32}, {{0, 0}}), "not on the route"},
    };
    // The route cases follow from the rounding of centres: on a 3 x 3 board (1, 2) matches
    // nothing, while (2, 0) matches cells 3 and 6, which exist but stay dry.
    for (const auto& c : cases) {
        const auto check = ComprobarLevelData(c.level);
        if (c.message.empty()) {
            EXPECT_TRUE(check.ok()) << c.what << ": " << (check.errors.empty() ? "" : check.errors[0]);
        } else {
            // Stops the test here when nothing was reported, because the next line reads the first
            // error.
            ASSERT_FALSE(check.errors.empty()) << c.what;
            EXPECT_NE(check.errors[0].find(c.message), std::string::npos) << c.what << ": " << check.errors[0];
        }
    }
}

TEST(PipesRecord, ReadsTheRecordAndRefusesBadFields) {
    const json good = {
        {"Row", 3},
        {"Column", 3},
        {"Data", {1, 3, 14, 4, 0, 13, 5, 6, 32}},
        {"Route", {{{"row", 0}, {"column", 0}}, {{"row", 0}, {"column", 0}}, {{"row", 2}, {"column", 2}}}}};
    const auto read = LeerLevelData(good);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.level.Route.size(), 2u);  // the repeated coordinate is added once
    struct Case {
        const char* field;
        json value;
        std::string message;
    } cases[] = {
        {"Data", {1, 2}, "Data holds 2 codes, a 3 x 3 grid needs 9"},
        {"Data", {1, 3, 14, 4, 0, 13, 5, 6, 39}, "piece type 9 has no model"},
        {"Data", {1, 3, 14, 4, 0, 13, 5, 6, "x"}, "Data[8] is not a whole number"},
        {"Route", {{{"row", 0}}}, "Route[0].column is missing"},
        {"Column", 0, "Column is 0"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the good record, so exactly one field is wrong at
        // a time.
        json bad = good;
        bad[c.field] = c.value;
        EXPECT_NE(LeerLevelData(bad).error.find(c.message), std::string::npos) << c.message;
    }
}

class PipesScene : public ::testing::Test {
protected:
    void Open() {
        json record = {
            {"type", "LevelData"},
            {"key", "tuberias_test"},
            {"Row", 3},
            {"Column", 3},
            {"Data", Courtyard().Data},
            {"Route", {{{"row", 0}, {"column", 0}}, {{"row", 0}, {"column", 2}}, {{"row", 2}, {"column", 2}}}},
            {"escena", "Siguiente"}};
        // The level must be in place before the scene is loaded and built from it.
        boards::testing::LoadLevels(t_.app(), json::array({record}));
        t_.scenes().Register(kEscenaTuberias, ConstruirEscenaTuberias);
        // A stub under the name given in the record's "escena" field, so that leaving the solved
        // level can be observed.
        t_.scenes().Register("Siguiente", [](Scene& s) { s.AddRoot("Siguiente"); });
        t_.scenes().Load(kEscenaTuberias);
        t_.loop().RunFrames(2, boards::testing::kFrame);
    }
    PipeGameManager& Manager() { return boards::testing::Need<PipeGameManager>(t_.scenes(), "PipeGameManager"); }
    omb::testing::TestApp t_{11};
};

TEST_F(PipesScene, SolvedByTapsTheFlowFillsTheFountainAndTheNextSceneLoads) {
    Open();
    boards::testing::Finger finger(boards::testing::Need<ui::TouchSurface>(t_.scenes(), "Tablero"));
    // Tap every turnable piece on the water's way until it has its stored rotation.
    const LevelData level = Courtyard();
    // Cells 1, 2 and 5 lie between the source in cell 0 and the end piece in cell 8. The other
    // pieces do not matter for the win.
    for (int i : {1, 2, 5}) {
        const int row = i / 3, column = i % 3;
        // Dividing the code by ten gives the solved rotation. A piece that happens to start there
        // gets no tap at all.
        while (Manager().board()->celdas()[static_cast<std::size_t>(i)].rotation !=
               level.Data[static_cast<std::size_t>(i)] / 10) {
            // Touches are given as fractions of the board, aimed at the cell's centre: cell 5 is
            // touched at (2.5 / 3, 1.5 / 3).
            finger.Down((column + 0.5) / 3, (row + 0.5) / 3);
            t_.loop().RunFrames(1, boards::testing::kFrame);
            finger.Up((column + 0.5) / 3, (row + 0.5) / 3);
            t_.loop().RunFrames(1, boards::testing::kFrame);
        }
    }
    // The win is read a moment after the last tap, to give the running scene time to update the
    // flow by itself.
    t_.loop().RunFor(0.15, boards::testing::kFrame);
    ASSERT_TRUE(Manager().ganado());
    // The drawing: a filled cell runs blue and stands turned as its piece.
    const auto* drawn = t_.scenes().Find("Celda2");
    // Cell 2 has code 14, one quarter turn, hence 90 degrees.
    EXPECT_DOUBLE_EQ(drawn->GetComponent<ui::Layout>()->rotation(), 90.0);
    EXPECT_EQ(drawn->GetComponent<ui::Panel>()->color(), QColor(0x2E, 0x9C, 0xE8));
    // Brackets the pause before leaving: about 1.45 s after the last tap the next scene is still
    // absent, and about 1.75 s after it is loaded.
    t_.loop().RunFor(1.3, boards::testing::kFrame);
    EXPECT_FALSE(t_.scenes().IsLoaded("Siguiente"));
    t_.loop().RunFor(0.3, boards::testing::kFrame);
    EXPECT_TRUE(t_.scenes().IsLoaded("Siguiente"));
}

TEST_F(PipesScene, SolveButtonWinsThroughTheRoute) {
    Open();
    ASSERT_TRUE(boards::testing::Need<ui::Button>(t_.scenes(), "Resolver").Click());
    // No frame runs between the click and this check, so the button must solve the board and
    // settle the win at once.
    EXPECT_TRUE(Manager().ganado());
    t_.loop().RunFor(1.6, boards::testing::kFrame);
    EXPECT_TRUE(t_.scenes().IsLoaded("Siguiente"));
}

}  // namespace
}  // namespace omb::pipes
