// The figures of a played game: spreads per team and stage, percentiles over the stage changes
// every phone showed, stuck phones and teams that end apart; the stage order --until relies on.
#include <gtest/gtest.h>

#include "tools/sim/Report.h"

namespace omb::sim {
namespace {

PhoneResult Phone(std::string team, std::vector<Transition> transitions, bool stuck = false) {
    PhoneResult p;
    p.team = std::move(team);
    p.transitions = std::move(transitions);
    p.stuck = stuck;
    return p;
}

TEST(SimReport, SpreadsPercentilesStuckAndDisagreement) {
    GameResult game;
    game.phones = {
        Phone("A", {{"1", 10}, {"1 street", 20}, {"2", 40}, {"end", 50}}),
        Phone("A", {{"1", 12}, {"1 street", 21}, {"2", 43}, {"end", 50.5}}),
        Phone("B", {{"1", 11}, {"1 street", 30}}),
        Phone("B", {{"1", 11.5}}, true),
    };
    const Summary s = Summarise(game);
    // A: 1 (2 s), 1 street (1 s), 2 (3 s), end (0.5 s); B: 1 (0.5 s); "1 street" of B is not shown by all.
    ASSERT_EQ(s.stages.size(), 6u);
    EXPECT_EQ(s.changes, 5);
    EXPECT_DOUBLE_EQ(s.max, 3.0);
    EXPECT_DOUBLE_EQ(s.p50, 1.0);
    EXPECT_DOUBLE_EQ(s.p99, 3.0);
    EXPECT_EQ(s.stuck, 1);
    EXPECT_EQ(s.disagreeing, std::vector<std::string>{"B"});
    EXPECT_FALSE(s.ok());
    const auto& b = s.stages.back();
    EXPECT_EQ(b.team, "B");
    EXPECT_EQ(b.stage, "1 street");
    EXPECT_EQ(b.shown, 1);
    EXPECT_EQ(b.phones, 2);

    game.phones.resize(2);
    EXPECT_TRUE(Summarise(game).ok());
}

TEST(SimReport, PercentileIsTheNearestRank) {
    struct Case {
        std::vector<double> values;
        double percent;
        double expected;
    } cases[] = {{{}, 50, 0}, {{4}, 99, 4}, {{5, 1, 3, 2, 4}, 50, 3}, {{5, 1, 3, 2, 4}, 99, 5}, {{1, 2, 3, 4}, 25, 1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Percentile(c.values, c.percent), c.expected) << c.percent;
}

TEST(SimReport, StagesRankInGameOrder) {
    const std::vector<std::string> order = {"1", "1 street", "1 riddle", "1 quiz", "2", "10 riddle", "end", "fin"};
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(StageRank(order[i - 1]), StageRank(order[i])) << order[i];
    for (const char* bad : {"", "0", "x", "2 walk", "3street", "-1"}) EXPECT_EQ(StageRank(bad), -1) << bad;
}

}  // namespace
}  // namespace omb::sim
