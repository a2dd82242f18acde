// The state poll's copy in memory: after every kind of write, committed by one store (one
// worker), the next poll through another store sharing the copy shows exactly what the
// database shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>

#include "engine/loop/Clock.h"
#include "protocol/Replies.h"
#include "service/auth/Secrets.h"
#include "service/http/Form.h"
#include "service/ops/Operations.h"
#include "service/store/NameKey.h"
#include "service/store/StateCache.h"
#include "tests/service/common/TestDatabase.h"

namespace omb::test {
namespace {

using service::GameView;

// Turns a view into text so that two views compare in one step and a failure prints both. Only the
// fields written here are compared, so a field added to the view needs adding here too. "none"
// keeps a missing view apart from one without rows.
std::string Text(const std::optional<GameView>& view) {
    if (!view) return "none";
    std::string out;
    for (const auto& t : view->teams)
        out += "team " + std::to_string(t.id_team) + " step " + std::to_string(t.pruebaActual) + " street " +
               std::to_string(t.calleValidada) + " quiz " + std::to_string(t.quizMostrado) + " riddle " +
               std::to_string(t.acertijomostrado) + " by " + t.idUserUltimaModif + " penalty " +
               std::to_string(t.penalizaciones) + " done " + std::to_string(t.partidaTerminada) + "\n";
    for (const auto& m : view->members)
        out += "member step " + std::to_string(m.pruebaActual) + " here " + std::to_string(m.estoyEnPos) + "\n";
    return out;
}

class StateCopy : public ::testing::TestWithParam<Backend> {};

// Writes go through a store using `writerCopy`, polls through one using `readerCopy`: one copy
// shared by two workers, or the copies of two processes.
void EveryWriteShowsInTheNextPoll(TestDatabase& db, service::StateCache& writerCopy, service::StateCache& copy) {
    auto writer = db.Open();
    auto reader = db.Open();
    // The reference for each comparison. It must stay without a copy, or a stale copy could be
    // checked against another one.
    auto plain = db.Open();  // no copy: the database's own answer
    // The stores are handed pointers to the callers' copies. As locals of this function the stores
    // go first, so the copies outlive them.
    writer->UseStateCache(&writerCopy);
    reader->UseStateCache(&copy);

    std::map<std::string, std::string> ids;
    const auto join = [&](const std::string& name, int game) {
        const std::string id = service::RandomPlayerId();
        const auto r = writer->Join(game, "", {id, name, service::NameKey(name)}, "x", 1000, 8);
        // A failed assertion returns from this lambda only, and the name then has no id in the
        // map.
        ASSERT_EQ(r.status, service::JoinResult::Status::Joined) << name;
        ids[name] = id;
    };
    join("ana", 211);
    join("bea", 211);
    join("cris", 212);
    // A fixed time keeps the results independent of when the test runs.
    const std::int64_t now = 2000;
    struct Step {
        const char* what;
        std::function<void()> write;
    };
    // The writes build on each other and keep this order: step 1 is finished before a clue of step
    // 2 is sent, and "dani" joins before being removed by name. A new kind of write belongs in
    // this list, at a point where the state lets it take effect.
    const std::vector<Step> steps = {
        {"start", [&] { writer->StartGame(211, now); }},
        {"start of the other team", [&] { writer->StartGame(212, now); }},
        {"ready", [&] { writer->SetReady(211, ids["ana"], true); }},
        {"member step", [&] { writer->SetMemberStep(211, ids["ana"], 1); }},
        {"street clue", [&] { writer->StreetStage(211, 1, ids["ana"], 2); }},
        {"in place", [&] { writer->SetInPlace(211, ids["bea"], true); }},
        {"riddle", [&] { writer->OpenRiddle(211, 1); }},
        {"riddle done", [&] { writer->FinishRiddle(211, 1); }},
        {"quiz", [&] { writer->OpenQuiz(211, 1, ids["bea"]); }},
        {"penalty", [&] { writer->AddPenalty(211, 30); }},
        {"bonus", [&] { writer->AddBonus(211, "b1", -20, now); }},
        {"step", [&] { writer->FinishStep(211, 1, false, ids["ana"], std::nullopt, now); }},
        {"the other team's step by time", [&] { writer->FinishStep(212, 1, false, "TIEMPO", std::nullopt, now); }},
        {"a write through the sender check",
         [&] {
             writer->AsSender({true, 211, ids["bea"], false}, [&] { writer->StreetStage(211, 2, ids["bea"], 3); });
         }},
        {"a player leaves", [&] { writer->LeaveTeam(111, ids["bea"]); }},
        {"a late joiner", [&] { join("dani", 211); }},
        {"removed by name", [&] { writer->RemoveMember(111, service::NameKey("dani")); }},
        {"statistics change nothing shown", [&] { writer->SaveTrace("t", now); }},
        {"a player's account is deleted", [&] { writer->DeletePlayer(ids["cris"]); }},
        {"the end", [&] { writer->FinishStep(211, 2, true, ids["ana"], 3600, now); }},
    };
    // Besides members in their own game, the pairs hold strangers to it, such as "cris" in 211 and
    // "ana" in 212. A refusal has to match the database as well as a view does.
    const std::vector<std::pair<int, std::string>> polls = {{211, "ana"}, {211, "bea"},  {212, "cris"}, {211, "cris"},
                                                            {212, "ana"}, {211, "dani"}, {999, "ana"}};
    // The reply text the poll answers from the copy is the workers' text for the database's view.
    service::PositionBuffer positions;
    ManualClock clock;
    int answeredFromCopy = 0;
    const auto sameReply = [&](int game, const std::string& who, const std::string& when) {
        // Looking up a name that has not joined adds an empty id. "dani" has none until the late
        // join, and those polls are skipped here.
        const std::string& id = ids[who];
        if (id.empty()) return;
        service::Form form;
        std::string problem;
        // The form is built as encoded text and parsed like a request body; %3B is the semicolon
        // between the two coordinates.
        ASSERT_TRUE(service::ParseForm("functionName=GetInfoJuego&IdPartida=" + std::to_string(game) +
                                           "&idUsuario=" + id + "&coordenadas=43.3236%3B-1.9853",
                                       form, problem));
        const auto fromCopy = service::PollFromCopy(form, copy, positions, clock);
        if (!fromCopy) return;  // not in the copy: the workers answer
        ++answeredFromCopy;
        const auto view = plain->GameInfo(game, id);
        // Compares the finished reply, so a difference in fields that Text leaves out can show up
        // here. When the database has no view for this player, the copy must give the fixed
        // "nothing" reply.
        EXPECT_EQ(fromCopy->body,
                  view ? service::ops::GameStateReply(*view, id).body : std::string(protocol::reply::kNothing))
            << when << ", " << who << " in " << game;
    };
    for (const auto& step : steps) {
        for (const auto& [game, who] : polls) {
            // Fills the copy just before the write. Without this a write that failed to invalidate
            // it could go unnoticed, because the poll afterwards would find no old entry and read
            // the database.
            reader->GameInfo(game, ids[who]);  // the copy holds the play now
            sameReply(game, who, std::string("before ") + step.what);
        }
        step.write();
        for (const auto& [game, who] : polls) {
            // The reader goes first and may refill the copy; sameReply then checks the text served
            // from what it holds.
            EXPECT_EQ(Text(reader->GameInfo(game, ids[who])), Text(plain->GameInfo(game, ids[who])))
                << "after " << step.what << ", " << who << " in " << game;
            sameReply(game, who, std::string("after ") + step.what);
        }
    }
    // Guards against a test that passes because the copy never answers. 20 writes, 7 polls and two
    // rounds give 280 chances, of which 31 fall away while "dani" has no id.
    EXPECT_GT(answeredFromCopy, 100);
    // And the copy answers: a poll with no write in between is served without the database.
    service::GameView view;
    EXPECT_EQ(copy.Find(211, ids["ana"], view), service::StateCache::Lookup::Hit);
    // "bea" left the team, and the copy knows that. NotMember is an answer in itself, unlike Miss,
    // which says nothing about the player.
    EXPECT_EQ(copy.Find(211, ids["bea"], view), service::StateCache::Lookup::NotMember);
}

// Must be called from a running test, since current_test_info is null otherwise. The process id
// and test name keep parallel runs apart.
std::string ChangesFile() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Names of parameterised tests contain slashes, which a path would read as folders:
    // Db/StateCopy becomes Db-StateCopy.
    for (char& c : name)
        if (c == '/') c = '-';
    const std::string path = ::testing::TempDir() + "omb-changes-" + std::to_string(getpid()) + "-" + name;
    // Only the path is returned; an old file is removed so that its counters do not carry over.
    std::remove(path.c_str());
    return path;
}

TEST_P(StateCopy, EveryWriteShowsInTheNextPoll) {
    ASSERT_TRUE(service::InitSecrets());
    TestDatabase db(GetParam());
    ASSERT_FALSE(db.address().empty()) << db.error();
    ASSERT_TRUE(db.Seed("contract_seed.json")) << db.error();
    service::StateCache copy;
    // The same copy on both sides, as for two workers of one process.
    EveryWriteShowsInTheNextPoll(db, copy, copy);
}

// Two processes on one database file: each keeps its own copy, and the counters file both map
// carries one's writes to the other's.
TEST_P(StateCopy, AnotherProcesssWritesShowInTheNextPoll) {
    ASSERT_TRUE(service::InitSecrets());
    TestDatabase db(GetParam());
    ASSERT_FALSE(db.address().empty()) << db.error();
    ASSERT_TRUE(db.Seed("contract_seed.json")) << db.error();
    const std::string path = ChangesFile();
    std::string error;
    // Opening the path twice stands in for two processes: the two objects have only the file in
    // common.
    auto writerChanges = service::SharedChanges::Open(path, error);
    auto readerChanges = service::SharedChanges::Open(path, error);
    ASSERT_TRUE(writerChanges && readerChanges) << error;
    // Each copy holds a plain pointer to its counters. The counters are declared first and so are
    // destroyed after the copies.
    service::StateCache writerCopy(50000, writerChanges.get());
    service::StateCache readerCopy(50000, readerChanges.get());
    EveryWriteShowsInTheNextPoll(db, writerCopy, readerCopy);
    std::remove(path.c_str());
}

// The counters: a stamp moves with a write to any of a play's games or teams, or to everything,
// and with no other.
TEST(StateCopyChanges, AStampMovesWithThePlaysOwnWritesOnly) {
    const std::string path = ChangesFile();
    std::string error;
    auto one = service::SharedChanges::Open(path, error);
    auto other = service::SharedChanges::Open(path, error);
    ASSERT_TRUE(one && other) << error;
    // Pairs of game and team, the same order in which Changed takes its two lists: 70 and 71 are
    // games, 7 and 8 teams.
    const std::vector<std::pair<int, int>> play = {{70, 7}, {71, 8}};
    const struct {
        const char* what;
        std::function<void()> write;
        bool moves;
    } cases[] = {
        {"its first game", [&] { one->Changed({70}, {}); }, true},
        {"its second team", [&] { one->Changed({}, {8}); }, true},
        {"everything", [&] { one->ChangedAll(); }, true},
        {"another play", [&] { one->Changed({72}, {9}); }, false},
        {"nothing", [&] { one->Changed({}, {}); }, false},
    };
    for (const auto& c : cases) {
        // Stamps are read through the other object, so a move proves that the write crossed the
        // file. They are compared only for equality, as the values themselves carry no promise
        // here.
        const auto before = other->Stamp(play);
        c.write();
        EXPECT_EQ(other->Stamp(play) != before, c.moves) << c.what;
    }
    std::remove(path.c_str());
}

// A fill that raced a write keeps nothing: what it read may be older than the write.
TEST(StateCopyTickets, AFillOlderThanAWriteIsDropped) {
    service::StateCache copy;
    service::StateCache::Play play;
    play.teams.push_back({7, 70, {}});
    play.members[7].push_back({"p", {}});
    // The ticket is taken before the database would be read, and Put hands it back with the
    // result. A write between the two to game 70 makes the result suspect, so the lookup must
    // miss.
    auto ticket = copy.Register(1, {{70, 7}});
    copy.Changed({70}, {});
    copy.Put(ticket, play);
    service::GameView view;
    EXPECT_EQ(copy.Find(70, "p", view), service::StateCache::Lookup::Miss);
    // A fresh ticket for each case, because the earlier one is already outdated.
    ticket = copy.Register(1, {{70, 7}});
    copy.ChangedAll();
    copy.Put(ticket, play);
    EXPECT_EQ(copy.Find(70, "p", view), service::StateCache::Lookup::Miss);
    // The counterpart: a write to another game and team must not cost this fill, or a busy service
    // would hardly keep any entry.
    ticket = copy.Register(1, {{70, 7}});
    copy.Changed({71}, {8});  // another play
    copy.Put(ticket, play);
    EXPECT_EQ(copy.Find(70, "p", view), service::StateCache::Lookup::Hit);
    // The stored entry also goes when only its team is named, though the lookup is by game.
    copy.Changed({}, {7});  // by team
    EXPECT_EQ(copy.Find(70, "p", view), service::StateCache::Lookup::Miss);
}

// Gives the test names a readable ending such as Sqlite in place of an index.
std::string Named(const ::testing::TestParamInfo<Backend>& param) {
    return BackendName(param.param);
}

// Only the StateCopy tests are repeated for each backend. The counter and ticket tests use no
// database and run once.
INSTANTIATE_TEST_SUITE_P(Db, StateCopy, ::testing::ValuesIn(BackendsUnderTest()), Named);

}  // namespace
}  // namespace omb::test
