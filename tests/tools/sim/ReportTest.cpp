// The figures of a played game: spreads per team and stage, percentiles over the stage changes
// every phone showed, stuck phones and teams that end apart; the stage order --until relies on.
#include <gtest/gtest.h>

#include "tools/sim/Report.h"

namespace omb::sim {
namespace {

// Takes pairs of stage and seconds in the order the phone showed them; the last pair is where it
// ended.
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
    // Only stages shown by both phones of a team count: four of A and one of B, with spreads 0.5,
    // 0.5, 1, 2 and 3. The median is the third, 1, and for p99 the rank 0.99 x 5 = 4.95 rounds up
    // to the fifth, 3.
    EXPECT_EQ(s.changes, 5);
    EXPECT_DOUBLE_EQ(s.max, 3.0);
    EXPECT_DOUBLE_EQ(s.p50, 1.0);
    EXPECT_DOUBLE_EQ(s.p99, 3.0);
    EXPECT_EQ(s.stuck, 1);
    // B's phones end on different stages, 1 street and 1, while both of A's reach end.
    EXPECT_EQ(s.disagreeing, std::vector<std::string>{"B"});
    EXPECT_FALSE(s.ok());
    const auto& b = s.stages.back();
    EXPECT_EQ(b.team, "B");
    EXPECT_EQ(b.stage, "1 street");
    EXPECT_EQ(b.shown, 1);
    EXPECT_EQ(b.phones, 2);

    // Leaves only team A, whose phones agree and are not stuck: a spread of 3 s does not make a
    // game fail.
    game.phones.resize(2);
    EXPECT_TRUE(Summarise(game).ok());
}

TEST(SimReport, EveryPhoneOnTheEndScreenShowsTheSameRowsAndItsTeamsVerdict) {
    const EndScreen won{{{"1", "A", "0:50:00"}, {"2", "B", "0:55:00"}}, "In time"};
    // These phones share the same transitions, so a difference found below can come only from
    // their end screens.
    const auto atEnd = [](int number, std::string team, std::optional<EndScreen> end) {
        PhoneResult p = Phone(std::move(team), {{"1", 1}, {"end", 9}, {"fin", 10}});
        p.number = number;
        p.end = std::move(end);
        return p;
    };
    // Opened again after the end: no end screen to be had, and no last stage to agree on.
    PhoneResult closed = Phone("A", {{"1", 1}, {"5 riddle", 8}});
    closed.number = 9;
    closed.endedWhileClosed = true;
    EndScreen late = won;
    late.verdict = "Out of time";
    // Copied from late, so the two differ only in the times of the rows, not in the verdict.
    EndScreen swapped = late;
    std::swap(swapped.rows[0].time, swapped.rows[1].time);
    EndScreen otherVerdict = won;
    otherVerdict.verdict = "Out of time";
    // Rows must match across the whole game, verdicts only within a team: B may read "Out of time"
    // while A reads "In time", but phone 3 with its exchanged times is listed. A phone without an
    // end screen is listed itself.
    struct Case {
        const char* what;
        std::vector<PhoneResult> phones;
        std::vector<int> differ;
    } cases[] = {
        {"alike, a verdict per team", {atEnd(1, "A", won), atEnd(2, "A", won), atEnd(3, "B", late)}, {}},
        {"other rows", {atEnd(1, "A", won), atEnd(2, "B", late), atEnd(3, "B", swapped)}, {3}},
        {"another verdict in the team", {atEnd(1, "A", won), atEnd(2, "A", otherVerdict)}, {2}},
        {"never the whole game over", {atEnd(1, "A", won), atEnd(2, "B", std::nullopt)}, {2}},
        {"opened again after the end", {atEnd(1, "A", won), closed}, {}},
    };
    for (const auto& c : cases) {
        GameResult game;
        game.phones = c.phones;
        const Summary s = Summarise(game);
        EXPECT_EQ(s.endsDiffer, c.differ) << c.what;
        EXPECT_TRUE(s.disagreeing.empty()) << c.what;
        // No phone is stuck and no team disagrees, so ok() rests on the end screens alone.
        EXPECT_EQ(s.ok(), c.differ.empty()) << c.what;
    }
}

// The rank is percent x count / 100 rounded up, counted from 1 in the sorted values: 50 over five
// values gives 2.5, so the third, and 25 over four gives exactly the first. An empty list gives 0.
TEST(SimReport, PercentileIsTheNearestRank) {
    struct Case {
        std::vector<double> values;
        double percent;
        double expected;
    } cases[] = {{{}, 50, 0}, {{4}, 99, 4}, {{5, 1, 3, 2, 4}, 50, 3}, {{5, 1, 3, 2, 4}, 99, 5}, {{1, 2, 3, 4}, 25, 1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Percentile(c.values, c.percent), c.expected) << c.percent;
}

TEST(SimReport, StagesRankInGameOrder) {
    // "10 riddle" after "2" shows that stage numbers compare as numbers, not as text.
    const std::vector<std::string> order = {"1", "1 street", "1 riddle", "1 quiz", "2", "10 riddle", "end", "fin"};
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(StageRank(order[i - 1]), StageRank(order[i])) << order[i];
    // Names that are no stage rank -1: numbers start at 1, and a suffix must be a known word after
    // a space.
    for (const char* bad : {"", "0", "x", "2 walk", "3street", "-1"}) EXPECT_EQ(StageRank(bad), -1) << bad;
}

}  // namespace
}  // namespace omb::sim
