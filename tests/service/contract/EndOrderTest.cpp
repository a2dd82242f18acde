// The end screen lists the finished teams of a game in the order of the adventure's ranking, also
// when two teams have the same time: then the one that finished first comes first in both.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "service/auth/Secrets.h"
#include "service/store/NameKey.h"
#include "tests/service/common/TestDatabase.h"

namespace omb::test {
namespace {

class EndOrder : public ::testing::TestWithParam<Backend> {};

TEST_P(EndOrder, TeamsOfOneTimeStandOnTheEndScreenAsInTheRanking) {
    ASSERT_TRUE(service::InitSecrets());
    TestDatabase db(GetParam());
    ASSERT_FALSE(db.address().empty()) << db.error();
    ASSERT_TRUE(db.Seed("contract_seed.json")) << db.error();
    auto store = db.Open();
    // The booking's teams in their order: Rojos (game 211), then Verdes (game 212).
    std::map<int, std::string> players;
    for (const int game : {211, 212}) {
        const std::string id = service::RandomPlayerId();
        const std::string name = "player" + std::to_string(game);
        ASSERT_EQ(store->Join(game, "", {id, name, service::NameKey(name)}, "x", 1000, 8).status,
                  service::JoinResult::Status::Joined);
        players[game] = id;
        ASSERT_TRUE(store->StartGame(game, 2000));
    }
    // Verdes finishes first, Rojos later with the same time.
    ASSERT_TRUE(store->FinishStep(212, 1, true, players[212], 3600, 3000).finished);
    ASSERT_TRUE(store->FinishStep(211, 1, true, players[211], 3600, 3100).finished);

    std::vector<std::string> ranked;
    for (const auto& row : store->Ranking(1, players[211], "", 100)) ranked.push_back(row.name);
    EXPECT_EQ(ranked, (std::vector<std::string>{"Verdes", "Rojos"}));
    for (const auto& [game, player] : players) {
        const auto end = store->PreviousGame(player, 1);
        ASSERT_TRUE(end);
        std::vector<std::string> shown;
        for (const auto& team : end->teams) shown.push_back(team.name);
        EXPECT_EQ(shown, ranked) << "seen from game " << game;
    }
}

std::string Named(const ::testing::TestParamInfo<Backend>& param) {
    return BackendName(param.param);
}

INSTANTIATE_TEST_SUITE_P(Db, EndOrder, ::testing::ValuesIn(BackendsUnderTest()), Named);

}  // namespace
}  // namespace omb::test
