/*
 * Tests the rail puzzle from its grid arithmetic up to the running scenes. Boards start from a
 * small solved yard, slide the rails into the tray, and then drop them by hand or glide them home
 * by hints. The checker and the record reader are fed damaged copies of the same yard. The editor
 * test closes the loop: it draws a level by taps, saves it to a folder and lets the pack tool
 * judge the result.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/puzzles/rails/Rails.h"
#include "app/puzzles/rails/RailsScene.h"
#include "tests/app/puzzles/BoardsTestSupport.h"
#include "tools/pack/PackTool.h"

namespace omb::rails {
namespace {

using nlohmann::json;

// A 5 x 4 yard: along row 0 from the wagon at (0, 0), up column 3 to the finish at (3, 3).
NivelRailes Patio() {
    // Each rail lists its cells relative to its own corner, its direction, its solution cell and
    // the x of its end marker. Rail 3 at (3, 1) with cells (0, 0) and (0, 1) therefore covers (3,
    // 1) and (3, 2), just below the finish.
    NivelRailes level;
    level.ancho = 5;
    level.alto = 4;
    level.finish = {3, 3};
    level.wagon = {0, 0};
    level.rails = {{{{0, 0}, {1, 0}}, {1, 0}, {0, 0}, 112},
                   {{{0, 0}}, {1, 0}, {2, 0}, 128},
                   {{{0, 0}}, {0, 1}, {3, 0}, 112},
                   {{{0, 0}, {0, 1}}, {0, 1}, {3, 1}, 128}};
    return level;
}

TEST(RailsRules, CellsAndCorners) {
    // Cells are 16 units wide: 40 / 16 = 2.5 gives column 2, and 20 / 16 = 1.25 gives row 1.
    EXPECT_EQ(CeldaDe({40, 20}, 16), (Celda{2, 1}));
    EXPECT_DOUBLE_EQ(Esquina({2, 1}, 16).x, 32);
    EXPECT_DOUBLE_EQ(Esquina({2, 1}, 16).y, 16);
    // Positions round down, not towards zero, so a point just left of the board is in column -1
    // and not in column 0.
    EXPECT_EQ(CeldaDe({-0.5, 15.99}, 16), (Celda{-1, 0}));
}

TEST(RailsRules, RailsSlideToTheirEndMarkers) {
    TableroRailes board(Patio());
    int frames = 0;
    // The frame limit keeps a rail that never arrives from hanging the test.
    while (board.deslizando() && frames < 1000) {
        board.Deslizar();
        ++frames;
    }
    EXPECT_EQ(frames, 128 - 16 - 32 + 1);  // rail 1 from x 32 until its right edge meets the marker at 128
    // The right edge stops at the marker, so a rail rests at the marker minus its width: 112 - 32
    // = 80 for two cells, 128 - 16 = 112 for one.
    EXPECT_DOUBLE_EQ(board.rails()[0].posicion.x, 112 - 32);
    EXPECT_DOUBLE_EQ(board.rails()[1].prevTrans.x, 128 - 16);
}

TEST(RailsRules, ADropOnAnOccupiedCellIsRefusedAndKeepsTheCellsFoundBefore) {
    TableroRailes board(Patio(), true);
    // Rail 1 (one cell) dropped at (3, 2).
    ASSERT_TRUE(board.Press({40, 8}));
    // The pointer at (56, 40) is in cell (3, 2), since 56 / 16 = 3.5 and 40 / 16 = 2.5.
    board.Hold({56, 40});
    ASSERT_TRUE(board.Release());
    EXPECT_EQ(board.obstacles().at({3, 2}), 1);
    // Rail 0 (two cells) dropped with its second cell on (3, 2): back where it was picked up.
    ASSERT_TRUE(board.Press({8, 8}));
    // The pointer moved by (32, 32) and the rail with it, so its cells fall on (2, 2), which is
    // free, and (3, 2), which rail 1 holds.
    board.Hold({40, 40});
    EXPECT_FALSE(board.Release());
    EXPECT_DOUBLE_EQ(board.rails()[0].posicion.x, 0);
    EXPECT_DOUBLE_EQ(board.rails()[0].posicion.y, 0);
    // The free cell found before the refusal stays in the rail's own list but is not entered among
    // the occupied cells, so the two must not be taken for the same thing.
    EXPECT_EQ(board.rails()[0].gridIndexes, (std::vector<Celda>{{2, 2}}));
    EXPECT_EQ(board.obstacles().count({2, 2}), 0u);
    // Dropped on free cells it snaps to the corner of its first marker's cell.
    ASSERT_TRUE(board.Press({8, 8}));
    // The move of (5, 52) puts the corner at (5, 52) and the first marker at (13, 60), in cell (0,
    // 3), whose corner is (0, 48).
    board.Hold({13, 60});
    EXPECT_TRUE(board.Release());
    EXPECT_DOUBLE_EQ(board.rails()[0].posicion.x, 0);
    EXPECT_DOUBLE_EQ(board.rails()[0].posicion.y, 48);
}

TEST(RailsRules, HintsGlideRailsHomeInOrderAndDoNothingAfterTheLast) {
    TableroRailes board(Patio());
    // More steps than the 81 that the longest slide needs, so every rail rests in the tray.
    for (int i = 0; i < 200; ++i) board.Deslizar();
    board.hint();
    board.Avanzar(0.125);  // half the time: half of the remaining way
    // A glide takes 0.25 s. Rail 0 starts at x = 80 and its home is x = 0, so half the time leaves
    // it at 40.
    EXPECT_NEAR(board.rails()[0].posicion.x, 40, 1e-9);
    board.Avanzar(0.125);
    EXPECT_DOUBLE_EQ(board.rails()[0].posicion.x, 0);
    for (int i = 1; i < 4; ++i) {
        board.hint();
        // Longer than one glide, so each rail is home before the next hint is asked for.
        board.Avanzar(0.3);
    }
    EXPECT_EQ(board.currentIndex(), 4);
    board.hint();
    board.Avanzar(0.3);
    // The index stops at the number of rails; a further hint must neither raise it nor move a
    // rail.
    EXPECT_EQ(board.currentIndex(), 4);
    EXPECT_DOUBLE_EQ(board.rails()[3].posicion.x, 48);
}

TEST(RailsCheck, TheWagonMustReachTheFinishWithEveryRailInPlace) {
    EXPECT_TRUE(ComprobarNivelRailes(Patio()).ok());
    struct Case {
        const char* what;
        // Damages one thing in an otherwise sound yard, so the first error can be put down to that
        // change.
        std::function<void(NivelRailes&)> change;
        std::string message;
    } cases[] = {
        {"turn missing", [](NivelRailes& l) { l.rails.erase(l.rails.begin() + 2); }, "never reaches the finish"},
        {"wrong turn",
         [](NivelRailes& l) {
             l.rails[2].direccion = {0, -1};
         },
         "never reaches the finish"},
        {"no start",
         [](NivelRailes& l) {
             l.wagon = {4, 3};
         },
         "never starts"},
        {"overlap",
         [](NivelRailes& l) {
             l.rails[1].solucion = {1, 0};
         },
         "rail 1's solution place (1, 0) is taken by rail 0"},
        {"obstacle",
         [](NivelRailes& l) {
             l.obstaclesOutEditor = {{3, 2}};
         },
         "rail 3's solution place (3, 2) is taken by an obstacle"},
    };
    for (const auto& c : cases) {
        // A fresh yard for every case, because the change is made in place.
        NivelRailes level = Patio();
        c.change(level);
        const auto check = ComprobarNivelRailes(level);
        ASSERT_FALSE(check.errors.empty()) << c.what;
        EXPECT_NE(check.errors[0].find(c.message), std::string::npos) << c.what << ": " << check.errors[0];
    }
}

TEST(RailsRecord, WrittenLevelsReadBack) {
    json record = EscribirNivelRailes(Patio());
    const auto read = LeerNivelRailes(record);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.level.rails.size(), 4u);
    EXPECT_EQ(read.level.rails[3].celdas[1], (Celda{0, 1}));
    // A diagonal is not one of the four directions, and the error must name the rail and the
    // field.
    record["rails"][0]["direccion"] = {{"x", 1}, {"y", 1}};
    EXPECT_NE(LeerNivelRailes(record).error.find("rails[0].direccion must be one of the four"), std::string::npos);
}

class RailsScene : public ::testing::Test {
protected:
    void Open(const char* scene, bool withLevel = true) {
        // Without a level an empty list is loaded, so the editor begins with a new yard instead of
        // a stored one.
        if (withLevel) {
            json record = EscribirNivelRailes(Patio());
            record["type"] = "RailGrid";
            record["key"] = "railes_test";
            boards::testing::LoadLevels(t_.app(), json::array({record}));
        } else {
            boards::testing::LoadLevels(t_.app(), json::array());
        }
        t_.scenes().Register(kEscenaRailes, ConstruirEscenaRailes);
        t_.scenes().Register(kEscenaEditor, ConstruirEditorRailes);
        t_.scenes().Load(scene);
        t_.loop().RunFrames(2, boards::testing::kFrame);
    }
    void Click(const char* button) {
        // The assertion also fails when the button refuses the click. It leaves only this helper,
        // and the test goes on.
        ASSERT_TRUE(boards::testing::Need<ui::Button>(t_.scenes(), button).Click()) << button;
        t_.loop().RunFrames(1, boards::testing::kFrame);
    }
    void Tap(Celda c) {
        auto& grid = boards::testing::Need<RailGrid>(t_.scenes(), "RailGrid");
        boards::testing::Finger finger(boards::testing::Need<ui::TouchSurface>(t_.scenes(), "Tablero"));
        // The cell's centre in board units, divided by the canvas size because touches are given
        // as fractions of the surface.
        const double x = (c.x + 0.5) * 16 / grid.AnchoLienzo(), y = (c.y + 0.5) * 16 / grid.AltoLienzo();
        finger.Down(x, y);
        t_.loop().RunFrames(1, boards::testing::kFrame);
        finger.Up(x, y);
        t_.loop().RunFrames(1, boards::testing::kFrame);
    }
    omb::testing::TestApp t_;
};

TEST_F(RailsScene, SolvedThenRunTheWagonReachesTheFinish) {
    Open(kEscenaRailes);
    t_.loop().RunFor(4.5, boards::testing::kFrame);  // the rails slide into the tray
    Click("Resolver");
    // Time for the rails to glide home before the wagon is started.
    t_.loop().RunFor(1.2, boards::testing::kFrame);
    Click("Arrancar");
    t_.loop().RunFor(6, boards::testing::kFrame);
    EXPECT_TRUE(t_.log().Contains(LogLevel::Info, "You win"));
    // After the win the wagon is switched off, not removed, so it can still be found by name.
    EXPECT_FALSE(t_.scenes().Find("Wagon")->activeSelf());
}

TEST_F(RailsScene, TheEditorSavesALevelThePackToolAccepts) {
    QTemporaryDir dir;
    // Provided before the editor opens, so that its saves go to a temporary folder which is
    // deleted when the test ends.
    t_.app().Own(std::make_unique<CarpetaEditor>(CarpetaEditor{dir.path().toStdString()}));
    Open(kEscenaEditor, false);
    // A new 6 x 6 yard: wagon at (0, 0), finish at (5, 5). Track right along row 0, up column 5.
    Click("Derecha");
    // Five rails, columns 0 to 4. The corner (5, 0) is left for the next loop, where it gets an
    // upward rail that makes the turn.
    for (int x = 0; x < 5; ++x) Tap({x, 0});
    Click("Arriba");
    for (int y = 0; y < 5; ++y) Tap({5, y});
    Click("Obstaculo");
    // This cell is off the track, so the obstacle must not make the level invalid.
    Tap({2, 2});
    Click("Guardar");
    const auto file = QDir(dir.path()).filePath("package.json").toStdString();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(file)));
    const pack::Report report = pack::CheckFolder(dir.path().toStdString());
    for (const auto& p : report.problems) ADD_FAILURE() << p.Text();
    // A broken track is what the checker refuses.
    Click("Derecha");
    // Column 5 is the last of the six, so a rail pointing right there leads the wagon out of the
    // yard.
    Tap({5, 2});  // turns the rail at (5, 2) off the board
    // The editor writes the broken level all the same; refusing it is left to the pack check.
    Click("Guardar");
    const pack::Report broken = pack::CheckFolder(dir.path().toStdString());
    // Stops the test unless there is exactly one error, since the next line reads the first
    // problem.
    ASSERT_EQ(broken.Errors(), 1);
    EXPECT_NE(broken.problems[0].message.find("never reaches the finish"), std::string::npos);
}

}  // namespace
}  // namespace omb::rails
