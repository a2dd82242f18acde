#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tools/pack/PackTool.h"

namespace omb::pack {
namespace {

// The board games' levels: a small folder with one good and one broken level of each kind.
TEST(BoardLevelsPack, UnwinnableAndBrokenLevelsAreErrorsNamingTheLevel) {
    const char* source = std::getenv("OMB_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const Report report = CheckFolder(std::string(source) + "/tests/fixtures/boards/niveles_rotos");
    struct Expected {
        std::string record;
        std::string message;
    } expected[] = {
        {"Escape \"escape_cerrado\"", "cannot be won: no sequence of slides brings the win block to the right edge"},
        {"LevelData \"tuberias_rota\"",
         "the stored rotations do not carry water from a source to the end piece: the solution route is broken"},
        {"CalcMinigame \"sumas_rotas\"", "line x = 2 of the solution sums to 8, requiredResults asks 9"},
    };
    ASSERT_EQ(report.Errors(), 3) << (report.problems.empty() ? "" : report.problems[0].Text());
    EXPECT_EQ(report.Warnings(), 0);
    for (const auto& e : expected) {
        bool found = false;
        for (const auto& p : report.problems)
            found = found || (p.error && p.record == e.record && p.message == e.message);
        EXPECT_TRUE(found) << e.record << ": " << e.message;
    }
}

// The winnable sliding-block level is one vertical block to lift (two moves): the author is told so in a
// note that is neither an error nor a warning, and the stuck level gets none.
TEST(BoardLevelsPack, CheckTellsTheMinimumMovesAsANoteCountedInNeitherTotal) {
    const char* source = std::getenv("OMB_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string folder = std::string(source) + "/tests/fixtures/boards/niveles_rotos";
    const Report report = CheckFolder(folder);
    ASSERT_EQ(report.notes.size(), 1u);
    bool escape = false;
    for (const auto& n : report.notes) {
        EXPECT_NE(n.record, "Escape \"escape_cerrado\"") << n.Text();
        escape = escape || (n.record == "Escape \"escape_bien\"" && n.message == "solvable in 2 moves");
    }
    EXPECT_TRUE(escape);

    std::string out, err;
    EXPECT_EQ(pack::Run({"check", folder}, out, err), 1);
    EXPECT_NE(out.find("note: " + folder + "/package.json: Escape \"escape_bien\": solvable in 2 moves\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("warning:"), std::string::npos) << out;
    EXPECT_EQ(err.find("note:"), std::string::npos) << err;
    EXPECT_NE(err.find("\n3 error(s), 0 warning(s)\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace omb::pack
