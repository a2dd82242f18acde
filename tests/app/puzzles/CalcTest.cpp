/*
 * Tests the sum puzzle from its rules up to the running scene: a grid checked against its sums, a
 * board whose pieces move by finger or by hint, a level validated and read from JSON, and the
 * whole game played by touch. One known solution feeds them all: the table of piece kinds becomes
 * a level, a full grid or a record, and the failing cases start from fresh copies of these. The
 * board tests pass time by hand in seconds, while the scene test lets the app loop run a frame
 * after each touch.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/puzzles/calc/Calc.h"
#include "app/puzzles/calc/CalcScene.h"
#include "tests/app/puzzles/BoardsTestSupport.h"

namespace omb::calc {
namespace {

using nlohmann::json;
using T = TYPE;

// Rows (y lines) (CIRCLE, SQUARE, CROSS), (TRIANGLE, TRIANGLE, CIRCLE), (CROSS, CIRCLE, SQUARE).
const T kFilas[3][3] = {
    {T::CIRCLE, T::SQUARE, T::CROSS}, {T::TRIANGLE, T::TRIANGLE, T::CIRCLE}, {T::CROSS, T::CIRCLE, T::SQUARE}};
const std::vector<int> kSumas{8, 7, 8, 9, 6, 8};

// Pieces are added line by line, so the piece for hole (x, y) has index 3 * y + x. The tests below
// count on that order when they name a piece by its index.
NivelCalculo Level() {
    NivelCalculo level;
    level.requiredResults = kSumas;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) level.pieces.push_back({kFilas[y][x], {x, y}});
    return level;
}

Rejilla Llena() {
    Rejilla grid;
    // kFilas is indexed [y][x] but the grid [x][y]. Without the swap the line sums and the column
    // sums would trade places.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = kFilas[y][x];
    return grid;
}

TEST(CalcRules, SolvedOnlyWhenFullAndEverySumMatches) {
    EXPECT_TRUE(Resuelta(Llena(), kSumas));
    struct Case {
        const char* what;
        std::vector<int> sums;
        int emptyX, emptyY;  // -1: none
    } cases[] = {
        {"row sums 8, 7, 8 but a column asks 10", {8, 7, 8, 10, 6, 8}, -1, -1},
        {"a row asks 9", {8, 9, 8, 9, 6, 8}, -1, -1},
        {"one empty cell with the right sums", kSumas, 1, 1},
        {"one empty cell with the sums of the cells left", {8, 4, 8, 9, 3, 8}, 1, 1},
        {"empty corner", {3, 7, 8, 8, 6, 8}, 0, 0},
    };
    for (const auto& c : cases) {
        Rejilla grid = Llena();
        // The sign is tested before the cast, because -1 as std::size_t would index far outside
        // the grid.
        if (c.emptyX >= 0) grid[static_cast<std::size_t>(c.emptyX)][static_cast<std::size_t>(c.emptyY)].reset();
        EXPECT_FALSE(Resuelta(grid, c.sums)) << c.what;
    }
}

TEST(CalcRules, HintPlacesOneLoosePieceOverAQuarterSecondAndLeavesWrongOnesAlone) {
    TableroCalculo board(Level());
    // Drag piece 0 (belongs at (0, 0)) into hole (1, 0), which piece 1 belongs in.
    const Punto start = board.pieces()[0].posicion;
    ASSERT_TRUE(board.Press(start));
    const Punto to = TableroCalculo::CentroHueco({1, 0});
    board.Hold({(start.x + to.x) / 2, (start.y + to.y) / 2});
    board.Hold(to);
    board.Release();
    // The grid stores piece indices and uses -1 for an empty hole, so this 0 means piece 0.
    EXPECT_EQ(board.calculatorGrid()[1][0], 0);
    board.hint();  // piece 0 is in a hole already; piece 1's hole is taken: piece 2 goes
    // After 0.2 s the piece is still on its way and its hole reads -1; the next 0.06 s make 0.26
    // s, past the quarter second, and only then does the grid hold it.
    board.Avanzar(0.2);
    EXPECT_EQ(board.calculatorGrid()[2][0], -1);
    board.Avanzar(0.06);
    EXPECT_EQ(board.calculatorGrid()[2][0], 2);
    EXPECT_DOUBLE_EQ(board.pieces()[2].posicion.x, TableroCalculo::CentroHueco({2, 0}).x);
    EXPECT_EQ(board.calculatorGrid()[1][0], 0);  // the wrong piece stays
    EXPECT_EQ(board.calculatorGrid()[0][0], -1);

    // Unlike the hint, resolve has to move piece 0 out of hole (1, 0), since piece 1 must end
    // there.
    board.resolve();
    board.Avanzar(0.3);
    EXPECT_TRUE(board.solved());
    // Rows (CIRCLE, SQUARE, CROSS), (TRIANGLE, TRIANGLE, CIRCLE), (CROSS, CIRCLE, SQUARE): 8, 7, 8.
    EXPECT_EQ(board.Suma(0), 8);
    EXPECT_EQ(board.Suma(1), 7);
    EXPECT_EQ(board.Suma(2), 8);
    EXPECT_EQ(board.Suma(3), 9);
    EXPECT_EQ(board.calculatorGrid()[0][0], 0);
    EXPECT_EQ(board.calculatorGrid()[1][0], 1);
}

TEST(CalcRules, ReleasedAwayFromEmptyHolesThePieceStaysWhereDropped) {
    TableroCalculo board(Level());
    const Punto start = board.pieces()[4].posicion;
    ASSERT_TRUE(board.Press(start));
    board.Hold({4.6, 6.8});
    board.Release();
    EXPECT_DOUBLE_EQ(board.pieces()[4].posicion.x, 4.6);
    EXPECT_FALSE(board.pieces()[4].currenthole);
    // The piece's own currenthole and the grid must agree that it is in no hole.
    for (const auto& column : board.calculatorGrid())
        for (int cell : column) EXPECT_EQ(cell, -1);
}

TEST(CalcCheck, TheSolutionMustFillTheGridAndMeetEverySum) {
    EXPECT_TRUE(ComprobarNivelCalculo(Level()).ok());
    struct Case {
        const char* what;
        std::function<void(NivelCalculo&)> change;
        std::string message;
    } cases[] = {
        {"sum", [](NivelCalculo& l) { l.requiredResults[1] = 9; },
         "line y = 1 of the solution sums to 7, requiredResults asks 9"},
        {"column", [](NivelCalculo& l) { l.requiredResults[5] = 1; }, "line x = 2 of the solution sums to 8"},
        {"same hole",
         [](NivelCalculo& l) {
             l.pieces[8].desiredHole = {0, 0};
         },
         "both belong in hole (0, 0)"},
        {"missing", [](NivelCalculo& l) { l.pieces.pop_back(); }, "no piece belongs in hole (2, 2)"},
    };
    for (const auto& c : cases) {
        NivelCalculo level = Level();
        c.change(level);
        const auto check = ComprobarNivelCalculo(level);
        ASSERT_FALSE(check.errors.empty()) << c.what;
        EXPECT_NE(check.errors[0].find(c.message), std::string::npos) << c.what << ": " << check.errors[0];
    }
}

json Record() {
    json pieces = json::array();
    // Indexed by a piece's value, hence the blanks at 0 and 4, which no piece of the level is
    // worth.
    const char* names[] = {"", "CIRCLE", "SQUARE", "TRIANGLE", "", "CROSS"};
    for (const auto& p : Level().pieces)
        pieces.push_back(
            {{"type", names[Valor(p.type)]}, {"desiredHole", {{"x", p.desiredHole.x}, {"y", p.desiredHole.y}}}});
    return {{"type", "CalcMinigame"}, {"key", "sumas_test"}, {"requiredResults", kSumas}, {"pieces", pieces}};
}

TEST(CalcRecord, ReadsTheRecordAndRefusesBadFields) {
    const auto read = LeerNivelCalculo(Record());
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.level.pieces.at(2).type, T::CROSS);
    struct Case {
        std::function<void(json&)> change;
        std::string message;
    } cases[] = {
        {[](json& r) {
             r["requiredResults"] = {1, 2, 3};
         },
         "requiredResults holds 3 sums"},
        {[](json& r) { r["pieces"][0]["type"] = "STAR"; }, "pieces[0].type \"STAR\" is not CIRCLE"},
        {[](json& r) { r["pieces"][3]["desiredHole"]["y"] = 3; }, "pieces[3].desiredHole.y is 3"},
    };
    for (const auto& c : cases) {
        json bad = Record();
        c.change(bad);
        EXPECT_NE(LeerNivelCalculo(bad).error.find(c.message), std::string::npos) << c.message;
    }
}

TEST(CalcScene, DraggedByTouchIntoTheirHolesTheWinIsLogged) {
    omb::testing::TestApp t;
    // The record is added before the scene is loaded, so the package set already holds the level
    // when the scene starts.
    boards::testing::LoadLevels(t.app(), json::array({Record()}));
    t.scenes().Register(kEscenaCalculo, ConstruirEscenaCalculo);
    t.scenes().Load(kEscenaCalculo);
    t.loop().RunFrames(2, boards::testing::kFrame);
    auto& juego = boards::testing::Need<CalcMinigame>(t.scenes(), "CalcMinigame");
    boards::testing::Finger finger(boards::testing::Need<ui::TouchSurface>(t.scenes(), "Tablero"));
    auto frame = [&] { t.loop().RunFrames(1, boards::testing::kFrame); };
    for (std::size_t i = 0; i < 9; ++i) {
        const Punto from = juego.board()->pieces()[i].posicion;
        const Punto to = TableroCalculo::CentroHueco(juego.board()->pieces()[i].desiredHole);
        // The board has its own units while the surface takes fractions, hence the divisions by
        // kAncho and kAlto.
        finger.Down(from.x / kAncho, from.y / kAlto);
        frame();
        for (int s = 1; s <= 6; ++s) {
            finger.Move((from.x + (to.x - from.x) * s / 6) / kAncho, (from.y + (to.y - from.y) * s / 6) / kAlto);
            frame();
        }
        finger.Up(to.x / kAncho, to.y / kAlto);
        frame();
    }
    EXPECT_TRUE(juego.board()->solved());
    int wins = 0;
    // Adds the bool of the comparison, so a win logged again on a later frame would give 2 and
    // fail the test.
    for (const auto& entry : t.log().Entries()) wins += entry.line == "You win!";
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(t.scenes().Find<ui::Text>("Suma1")->style(), QStringLiteral("ok"));
    EXPECT_TRUE(t.scenes().Find("Victoria")->activeSelf());
}

}  // namespace
}  // namespace omb::calc
