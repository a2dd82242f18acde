#pragma once
// A copy, in memory, of what the state poll ("GetInfoJuego") reads: per play (session), its
// teams and their members. The database stays the only truth: the copy is filled from it on a
// miss, and every committed write drops the copy of the plays it touched (a write that does not
// say which plays it touched drops them all), so a poll never sees a state older than the last
// write this process committed.
//
// Writes of other processes reach the copy through SharedChanges: with it, every process that
// uses one SQLite file may keep a copy. The service keeps one with SQLite and none with
// PostgreSQL (whose other writers need not share a machine).

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "service/store/SharedChanges.h"
#include "service/store/Store.h"

namespace omb::service {

class StateCache {
public:
    struct Team {
        int teamId = 0;
        int gameId = 0;
        proto::DataJuegoEquipos record;
    };
    struct Member {
        std::string playerId;
        proto::DataJuegoMiEquipo record;
    };
    struct Play {
        std::vector<Team> teams;                     // in the poll's order
        std::map<int, std::vector<Member>> members;  // by team id, in join order
    };
    enum class Lookup { Miss, NotMember, Hit };

    // `shared` (may be null: this process is the only writer) must outlive the copy.
    explicit StateCache(std::size_t maxPlays = 50000, SharedChanges* shared = nullptr)
        : maxPlays_(maxPlays), shared_(shared) {}

    // What the poll of `playerId` in `gameId` shows, when the copy holds it.
    Lookup Find(int gameId, const std::string& playerId, GameView& out) const;
    // The poll's reply text for `playerId` in `gameId`, as `render` makes it from the player's
    // view. A reply depends only on the team's view and on which teams' last writer is the
    // player, so the copy keeps each text it rendered and hands it out again until the play
    // changes: most polls then cost a lookup and a copy of the text.
    using Render = std::function<std::string(GameView view, const std::string& playerId)>;
    Lookup FindReply(int gameId, const std::string& playerId, const Render& render, std::string& out) const;
    // The view of one player in a play read from the database (the same rules as Find).
    static Lookup View(const Play& play, int gameId, const std::string& playerId, GameView& out);

    // Filling on a miss: first Register the play's games and teams (so that a write committed
    // from now on drops what is read next), then read the play, then Put it with the ticket
    // Register gave; a write committed in between makes Put keep nothing.
    struct Ticket {
        std::int64_t session = 0;
        std::uint64_t generation = 0;
        std::uint64_t epoch = 0;
        std::uint64_t stamp = 0;  // of the shared counters, before the read
        std::vector<std::pair<int, int>> gamesAndTeams;
    };
    Ticket Register(std::int64_t session, const std::vector<std::pair<int, int>>& gamesAndTeams);
    void Put(const Ticket& ticket, Play play);

    // After a commit.
    void Changed(const std::vector<int>& gameIds, const std::vector<int>& teamIds);
    void ChangedAll();

private:
    struct Entry {
        std::uint64_t generation = 0;
        bool filled = false;
        std::uint64_t stamp = 0;
        std::vector<std::pair<int, int>> gamesAndTeams;
        Play play;
        // Rendered replies by game and by the teams whose last writer is the viewer (a bit each):
        // what the play shows, kept as it is asked for.
        mutable std::map<std::pair<int, std::uint32_t>, std::string> replies;
    };
    // The play's entry when the copy holds it and no other process wrote to it since. Locked.
    const Entry* Filled(int gameId) const;

    mutable std::mutex mutex_;
    const std::size_t maxPlays_;
    SharedChanges* const shared_;
    std::uint64_t epoch_ = 0;
    std::map<int, std::int64_t> sessionOfGame_;
    std::map<int, std::int64_t> sessionOfTeam_;
    std::map<std::int64_t, std::uint64_t> generations_;
    std::map<std::int64_t, Entry> plays_;
};

}  // namespace omb::service
