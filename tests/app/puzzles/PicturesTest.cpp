/*
 * Covers two picture games: finding spots in an image, and a grid of tiles that move on one place
 * per tap. The rules are tested first on plain objects, then the checks on level data, then each
 * game in its scene with a finger on the touch surface. The scene tests load a level, register and
 * load the scene, and run a frame after each press and release so that the tap is handled before
 * anything is checked.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "app/puzzles/pictures/Pictures.h"
#include "app/puzzles/pictures/PicturesScene.h"
#include "tests/app/puzzles/BoardsTestSupport.h"

namespace omb::pictures {
namespace {

using nlohmann::json;

// Five spots, each 0.1 wide and set 0.19 apart, so there are gaps of 0.09 between them. Their
// centres are at x 0.1 + 0.19 i and y 0.5, the points that the scene test taps.
NivelBuscar Cinco() {
    NivelBuscar level;
    level.finalscore = 5;
    for (int i = 0; i < 5; ++i) level.spots.push_back({0.05 + i * 0.19, 0.4, 0.1, 0.2});
    return level;
}

TEST(SpotsRules, TapsHintsAndSolveScore) {
    BuscarPiezas game(Cinco());
    EXPECT_FALSE(game.Tocar(0.01, 0.01));
    // Spot 0 runs from x 0.05 to 0.15 and y 0.4 to 0.6, so this point is its centre.
    EXPECT_TRUE(game.Tocar(0.1, 0.5));
    EXPECT_FALSE(game.Tocar(0.1, 0.5));  // found already
    std::mt19937 random(3);
    EXPECT_TRUE(game.Pista(random));
    EXPECT_EQ(game.score(), 2);
    // Solve after two were found: one point for every spot, the found ones included.
    game.Resolver();
    // 2 points from the tap and the hint, plus 5 for solving, make 7. The score can therefore end
    // above the target of 5.
    EXPECT_EQ(game.score(), 7);
    EXPECT_EQ(game.sonidos(), 7);
    EXPECT_TRUE(game.hintUsed());
    // Solving gives a new order to every spot, including the two that already had one, so the last
    // of the five ends at 8.
    EXPECT_EQ(game.spots()[4].order, 8);  // orders 2, 3, then 4..8
    EXPECT_FALSE(game.Pista(random));
    BuscarPiezas empty(Cinco());
    empty.LosePoints();
    // A loss at zero leaves the score at zero; it does not go negative.
    EXPECT_EQ(empty.score(), 0);
}

TEST(TilesRules, ATapMovesTheTileOnAndWrapsAround) {
    NivelPiezas level;
    level.filas = 2;
    level.columnas = 3;
    // Entry i is the place where tile i starts: tile 0 stands at place 5 and tile 5 at place 0.
    // Several tiles may share a place while the game is being played.
    level.inicio = {5, 1, 2, 3, 4, 0};
    CuadroPiezas board(level);
    EXPECT_EQ(board.puzzlePieces()[0].correctIndex, 0);
    EXPECT_EQ(board.puzzlePieces()[4].correctIndex, 4);  // row 1, column 1: 1 + 1 x 3
    // The argument is a tile, not a place, and the result tells whether the whole picture is now
    // solved. Tile 0 goes from the last place, 5, round to 0.
    EXPECT_FALSE(board.Tocar(0));                        // 5 -> 0, placed at (0, 0, 0)
    EXPECT_EQ(board.puzzlePieces()[0].currentIndex, 0);
    EXPECT_DOUBLE_EQ(board.puzzlePieces()[0].x, 0);
    EXPECT_DOUBLE_EQ(board.puzzlePieces()[0].z, 0);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(board.Tocar(5));  // 0 -> 4
    EXPECT_FALSE(board.Tocar(-1));                             // a tap on no tile
    EXPECT_TRUE(board.Tocar(5));                               // 5: every tile in place
    // x holds the row and z the column: place 5 in three columns is row 1, column 2.
    EXPECT_DOUBLE_EQ(board.puzzlePieces()[5].x, 1);
    EXPECT_DOUBLE_EQ(board.puzzlePieces()[5].z, 2);
    EXPECT_TRUE(board.Resuelto());
}

TEST(TilesRules, APictureIsCutRowByRowWithoutFiltering) {
    QImage picture(300, 200, QImage::Format_RGB32);
    // Each pixel encodes where it came from. Red repeats after 256 columns, but blue differs from
    // tile to tile, so a pixel from the wrong tile cannot pass as the right one.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) picture.setPixel(x, y, qRgb(x % 256, y, (x / 100) * 80 + (y / 100) * 20));
    const auto tiles = Cortar(picture, 2, 3);
    ASSERT_EQ(tiles.size(), 6u);
    for (const auto& t : tiles) EXPECT_EQ(t.size(), QSize(100, 100));
    EXPECT_EQ(tiles[5].pixel(0, 0), picture.pixel(200, 100));  // row 1, column 2
    EXPECT_EQ(tiles[5].pixel(99, 99), picture.pixel(299, 199));
    EXPECT_EQ(tiles[1].pixel(0, 0), picture.pixel(100, 0));
}

TEST(PicturesCheck, TargetsAndStartsAuthorsCanFix) {
    EXPECT_TRUE(ComprobarNivelBuscar(Cinco()).ok());
    NivelBuscar tooFew = Cinco();
    // Five spots give at most five points by tapping, so a target of 6 is out of reach.
    tooFew.finalscore = 6;
    EXPECT_NE(ComprobarNivelBuscar(tooFew).errors.at(0).find("the target can never be reached"), std::string::npos);
    NivelPiezas solved;
    solved.filas = 1;
    solved.columnas = 2;
    solved.inicio = {0, 1};
    EXPECT_NE(ComprobarNivelPiezas(solved).errors.at(0).find("solved before any tap"), std::string::npos);
    // A 2 x 2 grid has places 0 to 3, so the last entry, 4, is the first value outside it.
    json bad = {{"imagen", "x.png"}, {"filas", 2}, {"columnas", 2}, {"inicio", {0, 1, 2, 4}}};
    EXPECT_NE(LeerNivelPiezas(bad).error.find("inicio[3] is place 4 of a 2 x 2 grid"), std::string::npos);
}

TEST(SpotsScene, TheFifthTapSchedulesTheNextSceneOneAndAHalfSecondsLater) {
    omb::testing::TestApp t;
    json spots = json::array();
    // The spots are written out from the same level the rule test uses, so the taps below and the
    // record cannot drift apart.
    for (const auto& s : Cinco().spots) spots.push_back({{"x", s.x}, {"y", s.y}, {"w", s.w}, {"h", s.h}});
    boards::testing::LoadLevels(t.app(), json::array({json{{"type", "ScoreManager"},
                                                           {"key", "buscar_test"},
                                                           {"imagen", "none.png"},
                                                           {"finalscore", 5},
                                                           {"escena", "Siguiente"},
                                                           {"spots", spots}}}));
    t.scenes().Register(kEscenaBuscar, ConstruirEscenaBuscar);
    t.scenes().Register("Siguiente", [](Scene& s) { s.AddRoot("Siguiente"); });
    t.scenes().Load(kEscenaBuscar);
    t.loop().RunFrames(2, boards::testing::kFrame);
    boards::testing::Finger finger(boards::testing::Need<ui::TouchSurface>(t.scenes(), "Tablero"));
    for (int i = 0; i < 5; ++i) {
        finger.Down(0.1 + i * 0.19, 0.5);
        t.loop().RunFrames(1, boards::testing::kFrame);
        finger.Up(0.1 + i * 0.19, 0.5);
        t.loop().RunFrames(1, boards::testing::kFrame);
        // Checked after every tap: the load must be scheduled by the fifth one and by none before
        // it.
        EXPECT_EQ(boards::testing::Need<ScoreManager>(t.scenes(), "ScoreManager").cargaProgramada(), i == 4) << i;
    }
    EXPECT_TRUE(t.scenes().Find("Pieza4")->activeSelf());
    t.loop().RunFor(1.4, boards::testing::kFrame);
    EXPECT_FALSE(t.scenes().IsLoaded("Siguiente"));
    // Brings the wait to 1.55 seconds, just past the delay, while the check at 1.4 showed that it
    // does not fire early.
    t.loop().RunFor(0.15, boards::testing::kFrame);
    EXPECT_TRUE(t.scenes().IsLoaded("Siguiente"));
}

TEST(TilesScene, TappedIntoPlaceThePictureIsSolved) {
    omb::testing::TestApp t;
    boards::testing::LoadLevels(t.app(), json::array({json{{"type", "PuzzleManager"},
                                                           {"key", "postal_test"},
                                                           {"imagen", "none.png"},
                                                           {"filas", 2},
                                                           {"columnas", 3},
                                                           {"inicio", {5, 1, 2, 3, 4, 0}}}}));
    t.scenes().Register(kEscenaCuadro, ConstruirEscenaCuadro);
    t.scenes().Load(kEscenaCuadro);
    t.loop().RunFrames(2, boards::testing::kFrame);
    boards::testing::Finger finger(boards::testing::Need<ui::TouchSurface>(t.scenes(), "Tablero"));
    auto tap = [&](int place) {  // the centre of a place, row 0 on top
        // Touch y grows upwards while rows are counted from the top, hence the 1 minus. Place 5 is
        // column 2, row 1, which gives x 2.5 / 3 = 0.83 and y 1 - 0.75 = 0.25.
        const double x = (place % 3 + 0.5) / 3, y = 1 - (place / 3 + 0.5) / 2;
        finger.Down(x, y);
        t.loop().RunFrames(1, boards::testing::kFrame);
        finger.Up(x, y);
        t.loop().RunFrames(1, boards::testing::kFrame);
    };
    // Tile 0 stands at place 5 and tile 5 at place 0. A tap moves the last drawn tile of a place.
    tap(5);  // tile 0 home; it shares place 0 with tile 5
    auto& manager = boards::testing::Need<PuzzleManager>(t.scenes(), "PuzzleManager");
    EXPECT_EQ(manager.board()->puzzlePieces()[0].currentIndex, 0);
    // Tile 5 is drawn after the tile it shares each place with, so every tap moves it and leaves
    // the one already at home alone.
    for (int place = 0; place < 4; ++place) tap(place);  // tile 5 on through places 1..4
    // Tile 5 is at place 4 now, one short of its own, so the message must not have appeared yet.
    // Without this check a message logged too early would go unnoticed.
    EXPECT_FALSE(t.log().Contains(LogLevel::Info, "¡Rompecabezas resuelto!"));
    tap(4);
    EXPECT_TRUE(manager.board()->Resuelto());
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "¡Rompecabezas resuelto!"));
    EXPECT_TRUE(t.scenes().Find("Victoria")->activeSelf());
}

}  // namespace
}  // namespace omb::pictures
