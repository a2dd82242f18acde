/*
 * Checks the sliding-block game at three levels: its rules on a bare Tablero, the solver, level
 * check and record reader that work on level data, and the full scene driven by touch. Small
 * builders make levels in code, and Drag feeds a board one pointer position per frame. The rule
 * tests call Press, Hold and Release in that order, because cells change while the block is held
 * but a win is reported only on release. The scene tests put the level into the app before loading
 * the scene, then run the virtual clock frame by frame, so delays are measured without real
 * waiting.
 */
#include <gtest/gtest.h>

#include "app/puzzles/escape/Escape.h"
#include "app/puzzles/escape/EscenaEscape.h"
#include "app/puzzles/escape/GameManager.h"
#include "tests/app/puzzles/BoardsTestSupport.h"

namespace omb::escape {
namespace {

using nlohmann::json;

// Start.X is the row and Start.Y the column, the reverse of the pointer's x and y. A vertical
// piece of size 2 at (1, 2) covers rows 1 and 2 of column 2.
json PieceJson(int id, bool vertical, int size, int x, int y) {
    return {{"ID", id}, {"IsVertical", vertical}, {"Size", size}, {"Start", {{"X", x}, {"Y", y}}}};
}

// The win piece is kept apart from the list, but on the board it becomes bloques()[0] and the
// listed pieces follow from index 1. The tests index the blocks on that basis.
Escape Level(int rows, int cols, Piece win, std::vector<Piece> pieces = {}) {
    Escape level;
    level.Rows = rows;
    level.Columns = cols;
    level.WinPiece = win;
    level.pieces = std::move(pieces);
    return level;
}

Piece H(int id, int size, int x, int y) {
    return {id, false, size, {x, y}};
}
Piece V(int id, int size, int x, int y) {
    return {id, true, size, {x, y}};
}

// Presses the block whose first cell is at `at`, then moves the pointer by `steps`, one per frame.
void Drag(Tablero& board, GridPos at, std::vector<double> steps, bool vertical = false) {
    // Grid positions are (row, column) while points are (x, y), so the two are swapped here. The
    // half puts the pointer at the centre of the cell: (2, 0) becomes x 0.5, y 2.5.
    Punto p{at.Y + 0.5, at.X + 0.5};
    // In a helper a failed ASSERT leaves only the helper. The calling test goes on with its own
    // checks after the failure is recorded.
    ASSERT_TRUE(board.Press(p));
    for (double d : steps) {
        (vertical ? p.y : p.x) += d;
        board.Hold(p);
    }
}

TEST(EscapeRules, CameraFramesTheBoard) {
    // The expected sizes fit 1.2 times the longer side plus 2: 7 columns give 8.4 + 2 = 10.4, and
    // 6 give 9.2. The centre is half the columns across and half the rows up.
    struct Case {
        int rows, cols;
        double size, x, y;
    } cases[] = {{6, 6, 9.2, 3, 3}, {5, 7, 10.4, 3.5, 2.5}, {1, 1, 3.2, 0.5, 0.5}};
    for (const auto& c : cases) {
        Tablero board(Level(c.rows, c.cols, H(0, 1, 0, 0)));
        EXPECT_DOUBLE_EQ(board.OrthographicSize(), c.size) << c.rows << "x" << c.cols;
        EXPECT_DOUBLE_EQ(board.CentroCamara().x, c.x);
        EXPECT_DOUBLE_EQ(board.CentroCamara().y, c.y);
    }
}

TEST(EscapeRules, WonOnlyWhenReleasedWithTheLastCellInTheRightmostColumn) {
    // Win block of size 2 in row 2 from column 0: released at column 3 is not a win, at 4 it is.
    for (int column : {3, 4}) {
        Tablero board(Level(6, 6, H(0, 2, 2, 0)));
        // Steps of one whole cell move the block one column per frame, so the number of steps is
        // also the column reached.
        std::vector<double> steps(static_cast<std::size_t>(column), 1.0);
        Drag(board, {2, 0}, steps);
        // Read before Release on purpose: the cell is already updated while the finger is down,
        // and only the return value of Release tells a win. At column 4 the block covers columns 4
        // and 5, the last of six; at column 3 it ends at column 4.
        EXPECT_EQ(board.bloques()[0].currentGridPosition.Y, column);
        EXPECT_EQ(board.Release(), column == 4) << column;
        // Released, the block stands at the centre of its cell; the continuous position keeps its value.
        EXPECT_DOUBLE_EQ(board.bloques()[0].posicionObjeto.x, column + 0.5);
    }
}

TEST(EscapeRules, CandidateCellFollowsTheDragDirection) {
    // A horizontal block at x 2.5 (column 2): right tests floor(3.0) = column 3; left tests column 2
    // until x falls below 2.5.
    struct Case {
        const char* what;
        std::vector<double> steps;
        int column;
    } cases[] = {
        {"right by 0.3", {0.3}, 3},
        {"left by 0.3: stays while x >= 2.0", {-0.3}, 2},
        {"left by 0.3 twice: from x 2.2 it tests floor(1.7)", {-0.3, -0.3}, 1},
        {"right by 0.15: within 0.2 counts as backward", {0.15}, 2},
    };
    for (const auto& c : cases) {
        // The win block is parked in row 0 so that row 3 is free and only the direction rule
        // decides the column.
        Tablero board(Level(6, 6, H(0, 2, 0, 0), {H(1, 2, 3, 2)}));
        Drag(board, {3, 2}, c.steps);
        EXPECT_EQ(board.bloques()[1].currentGridPosition.Y, c.column) << c.what;
    }
}

TEST(EscapeRules, DirectionTestSumsTheLastTwentyFrames) {
    // One frame right by 0.3 (column 3, x 2.8), then frames standing still: while the first frame
    // is among the last 20 the drag counts forward (floor(3.3) = 3); after 20 still frames it counts
    // backward (floor(2.3) = 2).
    for (int still : {19, 20}) {
        Tablero board(Level(6, 6, H(0, 2, 0, 0), {H(1, 2, 3, 2)}));
        std::vector<double> steps{0.3};
        // A step of zero still calls Hold, so it takes one of the twenty places in the sum. With
        // 19 of them the 0.3 is still counted and is above 0.2; with 20 it has dropped out and the
        // sum is 0.
        steps.insert(steps.end(), static_cast<std::size_t>(still), 0.0);
        Drag(board, {3, 2}, steps);
        EXPECT_EQ(board.bloques()[1].currentGridPosition.Y, still == 19 ? 3 : 2) << still;
    }
}

TEST(EscapeRules, BlockedCellsAndEdgesRefuseTheDrag) {
    Tablero board(Level(6, 6, H(0, 2, 2, 0), {V(1, 2, 1, 2)}));  // the vertical block covers (1..2, 2)
    // Column 1 is refused too, since a block of size 2 standing there would need column 2 as well.
    // That is why the block stays at column 0 rather than stopping next to the obstacle.
    Drag(board, {2, 0}, {0.6, 0.6, 0.6});
    EXPECT_EQ(board.bloques()[0].currentGridPosition.Y, 0);  // column 2 is taken
    board.Release();
    // The block goes from rows 1..2 to rows 0..1 and the rest of the drag is refused, because row
    // -1 does not exist.
    Drag(board, {1, 2}, {-0.6, -0.6, -0.6}, true);  // down to row 0, then the edge
    EXPECT_EQ(board.bloques()[1].currentGridPosition.X, 0);
}

TEST(EscapeRules, HintRemovesOneBlockAndNothingWithOnlyTheWinBlock) {
    // A fixed seed makes the picks repeatable, yet the checks below hold for whichever block is
    // drawn first.
    std::mt19937 random(7);
    Tablero alone(Level(6, 6, H(0, 2, 2, 0)));
    // -1 means there was nothing to remove. The win block is never a candidate, so a board holding
    // only that block gives -1 at once.
    EXPECT_EQ(alone.QuitarUno(random), -1);
    EXPECT_FALSE(alone.bloques()[0].quitado);

    // Both vertical blocks cross row 2, at columns 3 and 4, so the win block gets out only if both
    // are really gone. Their ids equal their positions in the list, and a result above 0 therefore
    // rules out the win block.
    Tablero board(Level(6, 6, H(0, 2, 2, 0), {V(1, 2, 2, 3), V(2, 2, 2, 4)}));
    const int first = board.QuitarUno(random);
    const int second = board.QuitarUno(random);
    EXPECT_NE(first, second);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_EQ(board.QuitarUno(random), -1);
    // Freed cells count from the next press on: the win block now slides out.
    Drag(board, {2, 0}, {1, 1, 1, 1});
    EXPECT_TRUE(board.Release());
}

TEST(EscapeRules, SolveRemovesAllAndStepsTheWinBlockOnce) {
    // The obstacle at column 2 stands where the win block's second cell must go. The step to
    // column 1 can succeed only if the removal comes first.
    Tablero board(Level(6, 6, H(0, 2, 2, 0), {V(1, 2, 2, 2)}));
    EXPECT_TRUE(board.QuitarTodosYAvanzar());
    EXPECT_TRUE(board.bloques()[1].quitado);
    EXPECT_EQ(board.bloques()[0].currentGridPosition, (GridPos{2, 1}));
    EXPECT_DOUBLE_EQ(board.bloques()[0].posicionObjeto.x, 2.5);
    // A one-cell block in column 5 is already at the right edge, so there is no cell to step into
    // and the call returns false.
    Tablero atEdge(Level(6, 6, H(0, 1, 2, 5)));
    EXPECT_FALSE(atEdge.QuitarTodosYAvanzar());
}

// A move is one slide of any length: on the open row the win block goes from column 0 to column 4
// and that counts as 1. A horizontal bar in the win row can never leave that row, so no order of
// moves helps.
TEST(EscapeSolver, ReportsTheMinimumNumberOfMovesOrRefuses) {
    struct Case {
        const char* what;
        Escape level;
        bool solvable;
        int moves;
    } cases[] = {
        {"open row", Level(6, 6, H(0, 2, 2, 0)), true, 1},
        {"one block to lift", Level(6, 6, H(0, 2, 2, 0), {V(1, 2, 2, 3)}), true, 2},
        // The tall block needs rows 3..5 free, so the bar above it moves first.
        {"bar, then the tall block", Level(6, 6, H(0, 2, 2, 0), {V(1, 3, 0, 3), H(2, 2, 4, 3)}), true, 3},
        {"a bar in the win row", Level(6, 6, H(0, 2, 2, 0), {H(1, 2, 2, 4)}), false, 0},
    };
    for (const auto& c : cases) {
        const Solucion s = Resolver(c.level);
        EXPECT_EQ(s.resuelve, c.solvable) << c.what;
        // The number of moves is compared only for solvable levels; a refused level leaves it
        // unchecked.
        if (c.solvable) {
            EXPECT_EQ(s.movimientos, c.moves) << c.what;
        }
    }
}

// Each bad level must give exactly one error, so a level with a misplaced block is not also
// reported as impossible to win. Messages name a block by its ID, not by its place in the list:
// block 7 is the first listed. It covers rows 1 and 2 of column 1 and so meets the win block at
// (2, 1).
TEST(EscapeCheck, NamesWhatIsWrong) {
    struct Case {
        const char* what;
        Escape level;
        std::string message;  // empty: accepted
    } cases[] = {
        {"good", Level(6, 6, H(0, 2, 2, 0), {V(1, 2, 2, 3)}), ""},
        {"unsolvable", Level(6, 6, H(0, 2, 2, 0), {H(1, 2, 2, 4)}), "cannot be won"},
        {"overlap", Level(6, 6, H(0, 2, 2, 0), {V(7, 2, 1, 1)}), "block 7 overlaps the win block at row 2, column 1"},
        {"outside", Level(6, 6, H(0, 2, 2, 0), {V(3, 3, 4, 3)}), "block 3 reaches outside the 6 x 6 board"},
        {"won at start", Level(6, 6, H(0, 2, 2, 4)), "won before any move"},
        {"vertical win block", Level(6, 6, V(0, 2, 2, 0)), "vertical"},
    };
    for (const auto& c : cases) {
        const auto check = ComprobarEscape(c.level);
        if (c.message.empty()) {
            EXPECT_TRUE(check.ok()) << c.what;
            ASSERT_EQ(check.notes.size(), 1u);
            EXPECT_EQ(check.notes[0], "solvable in 2 moves");
        } else {
            // The size is asserted first because errors[0] is read next, and an empty list would
            // make that read invalid.
            ASSERT_EQ(check.errors.size(), 1u) << c.what;
            EXPECT_NE(check.errors[0].find(c.message), std::string::npos) << c.what << ": " << check.errors[0];
        }
    }
}

TEST(EscapeRecord, ReadsTheRecordAndRefusesBadFields) {
    const json good = {{"Rows", 6},
                       {"Columns", 6},
                       {"WinPiece", PieceJson(0, false, 2, 2, 0)},
                       {"pieces", {PieceJson(1, true, 3, 0, 3)}},
                       {"escena", "menuPrincipal"}};
    const auto read = LeerEscape(good);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.level.pieces.at(0).Size, 3);
    EXPECT_EQ(read.level.pieces.at(0).Start, (GridPos{0, 3}));
    EXPECT_EQ(read.level.escena, "menuPrincipal");

    // Each case replaces one field of the good record, so the error can come only from that field.
    // The messages give the full path, with the index inside a list, as in pieces[0].Start.X.
    struct Case {
        const char* field;
        json value;
        std::string message;
    } cases[] = {
        {"Rows", nullptr, "Rows is not a whole number"},
        {"Columns", 40, "Columns is 40, outside 1 to 16"},
        {"WinPiece", PieceJson(0, false, 0, 2, 0), "WinPiece.Size is 0, outside 1 to 16"},
        {"pieces", json::array({{{"ID", 1}}}), "pieces[0].IsVertical is missing"},
        {"pieces", json::array({PieceJson(1, true, 2, -1, 0)}), "pieces[0].Start.X is -1"},
    };
    for (const auto& c : cases) {
        json bad = good;
        bad[c.field] = c.value;
        const auto r = LeerEscape(bad);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.field << ": " << r.error;
    }
}

// The scene, played through its touch surface on the virtual clock.
class EscapeScene : public ::testing::Test {
protected:
    void Open(json level) {
        boards::testing::LoadLevels(t_.app(), json::array({level}));
        t_.scenes().Register(kEscenaEscape, ConstruirEscenaEscape);
        // The level names this scene as its next one. It has to be registered for the load after a
        // win to have a target.
        t_.scenes().Register("Siguiente", [](Scene& s) { s.AddRoot("Siguiente"); });
        t_.scenes().Load(kEscenaEscape);
        t_.loop().RunFrames(2, boards::testing::kFrame);
    }
    GameManager& Manager() { return boards::testing::Need<GameManager>(t_.scenes(), "GameManager"); }
    ui::TouchSurface& Surface() { return boards::testing::Need<ui::TouchSurface>(t_.scenes(), "Tablero"); }
    omb::testing::TestApp t_;
};

// The vertical block covers rows 2 and 3 of column 3, across the win row, so the level needs two
// slides: lift it, then take the win block out.
json SceneLevel() {
    json level = {{"type", "Escape"},
                  {"key", "escape_test"},
                  {"Rows", 6},
                  {"Columns", 6},
                  {"WinPiece", PieceJson(0, false, 2, 2, 0)},
                  {"pieces", {PieceJson(1, true, 2, 2, 3)}},
                  {"escena", "Siguiente"}};
    return level;
}

TEST_F(EscapeScene, PlayedByTouchTheWinLoadsTheNextSceneAfterOneAndAHalfSeconds) {
    Open(SceneLevel());
    ASSERT_NE(Manager().board(), nullptr);
    EXPECT_DOUBLE_EQ(Manager().camara().orthographicSize, 9.2);
    boards::testing::Finger finger(Surface());
    // Lift the vertical block (column 3, rows 2..3) to rows 4..5: fractions of the 6 x 6 board.
    auto frac = [](double world) { return world / 6.0; };
    finger.Down(frac(3.5), frac(2.5));
    t_.loop().RunFrames(1, boards::testing::kFrame);
    // Steps of 0.25 per frame are above the 0.2 that the direction test asks for, so the drag
    // counts as forward from the first real movement. The last value is 4.5, two rows above the
    // start.
    for (double y = 2.5; y <= 4.6; y += 0.25) {
        finger.Move(frac(3.5), frac(y));
        t_.loop().RunFrames(1, boards::testing::kFrame);
    }
    finger.Up(frac(3.5), frac(4.6));
    t_.loop().RunFrames(1, boards::testing::kFrame);
    EXPECT_EQ(Manager().board()->bloques()[1].currentGridPosition.X, 4);
    // The block's drawing follows: rows 4..6 of 6 in fractions of the board.
    const auto* drawn = t_.scenes().Find<ui::Layout>("Bloque1");
    ASSERT_NE(drawn, nullptr);
    // Rows count from the bottom, so the lower edge of a block in row 4 is at 4/6 of the height.
    EXPECT_DOUBLE_EQ(drawn->anchorMin().y, 4.0 / 6.0);

    // Slide the win block out.
    finger.Down(frac(0.5), frac(2.5));
    t_.loop().RunFrames(1, boards::testing::kFrame);
    for (double x = 0.5; x <= 4.8; x += 0.25) {
        finger.Move(frac(x), frac(2.5));
        t_.loop().RunFrames(1, boards::testing::kFrame);
    }
    finger.Up(frac(4.8), frac(2.5));
    t_.loop().RunFrames(1, boards::testing::kFrame);
    EXPECT_TRUE(Manager().hasGameFinished);
    // 1.4 seconds stay just short of the delay and the next 0.2 pass it, which pins the load
    // between 1.4 and 1.6 seconds after the release.
    t_.loop().RunFor(1.4, boards::testing::kFrame);
    EXPECT_FALSE(t_.scenes().IsLoaded("Siguiente"));
    t_.loop().RunFor(0.2, boards::testing::kFrame);
    EXPECT_TRUE(t_.scenes().IsLoaded("Siguiente"));
}

TEST_F(EscapeScene, SolveButtonLoadsTheNextSceneInOneSecond) {
    Open(SceneLevel());
    ASSERT_TRUE(boards::testing::Need<ui::Button>(t_.scenes(), "Resolver").Click());
    t_.loop().RunFrames(1, boards::testing::kFrame);
    // The removed block is switched off, not destroyed: Find still returns it and only its active
    // flag is false.
    EXPECT_FALSE(t_.scenes().Find("Bloque1")->activeSelf());
    t_.loop().RunFor(1.1, boards::testing::kFrame);
    EXPECT_TRUE(t_.scenes().IsLoaded("Siguiente"));
}

TEST_F(EscapeScene, ASecondBoardDestroysItself) {
    Open(SceneLevel());
    GameObject& extra = t_.scenes().Get(kEscenaEscape)->AddRoot("Otro");
    // This reference must not be used once the frames below have run, because the object that owns
    // the component is destroyed by then.
    auto& second = extra.AddComponent<GameManager>(Escape{});
    t_.loop().RunFrames(2, boards::testing::kFrame);
    (void)second;
    // Find also returns inactive objects, as with Bloque1 above, so null here means the object is
    // gone and not merely hidden.
    EXPECT_EQ(t_.scenes().Find("Otro"), nullptr);
    EXPECT_EQ(t_.app().Instance<GameManager>(), &Manager());
}

}  // namespace
}  // namespace omb::escape
