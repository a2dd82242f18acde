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

}  // namespace
}  // namespace omb::pack
