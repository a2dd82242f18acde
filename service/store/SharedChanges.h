#pragma once
// Counters of committed writes, in a small file mapped by every service process that uses one
// SQLite database, so that each process's copy of the state poll sees the writes of the others.
// A write bumps the counters of the games and teams it touched (or the one for "everything")
// after its commit; a copy remembers what the counters of a play read before it read the play,
// and stops answering from that play once they moved. Counters only grow, so a sum over a play's
// counters is a stamp that changes with any one of them; counters are hashed into a fixed table,
// and two keys sharing one only cost an extra read.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace omb::service {

class SharedChanges {
public:
    // Maps (creating when missing) the file at `path`; nullptr with `error` set when it cannot.
    static std::unique_ptr<SharedChanges> Open(const std::string& path, std::string& error);
    ~SharedChanges();
    SharedChanges(const SharedChanges&) = delete;
    SharedChanges& operator=(const SharedChanges&) = delete;

    // After a commit.
    void Changed(const std::vector<int>& gameIds, const std::vector<int>& teamIds);
    void ChangedAll();
    // The stamp of a play's games and teams: equal to an earlier one only when no write of any
    // process touched them (or everything) in between.
    std::uint64_t Stamp(const std::vector<std::pair<int, int>>& gamesAndTeams) const;

    static constexpr std::size_t kSlots = 1 << 15;  // per kind: games, teams

private:
    SharedChanges(void* map, std::size_t bytes);
    std::atomic<std::uint64_t>& Slot(std::size_t index) const { return slots_[index]; }
    static std::size_t GameSlot(int id);
    static std::size_t TeamSlot(int id);

    void* map_;
    std::size_t bytes_;
    std::atomic<std::uint64_t>* slots_;  // [0] everything, then games, then teams
};

}  // namespace omb::service
