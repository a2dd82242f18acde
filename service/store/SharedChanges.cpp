/*
 * Keeps change counters in a memory-mapped file, so that processes on one machine can tell each
 * other that a game or team changed. A writer raises the counters of the ids it touched; a reader
 * adds up the counters it cares about into a stamp and compares it with an earlier one. Only the
 * counts are shared, not what changed.
 */
#include "service/store/SharedChanges.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace omb::service {

namespace {
// Slot 0 counts changes to everything, the next kSlots belong to games and the last kSlots to
// teams.
constexpr std::size_t kCount = 1 + 2 * SharedChanges::kSlots;
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the counters are shared between processes");

// Different ids may land in the same slot. That costs a needless "changed", but never hides a
// change. Unsigned arithmetic keeps the multiplication well defined when it overflows.
std::size_t Mix(int id) {
    auto x = static_cast<std::uint32_t>(id);
    x ^= x >> 16;
    x *= 0x45d9f3bU;
    x ^= x >> 16;
    return x % SharedChanges::kSlots;
}
}  // namespace

std::unique_ptr<SharedChanges> SharedChanges::Open(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    const std::size_t bytes = kCount * sizeof(std::uint64_t);
    struct stat info {};
    // Growing only: a process that already maps the file keeps its counters; a new file reads as zeros.
    if (fstat(fd, &info) != 0 ||
        (static_cast<std::size_t>(info.st_size) < bytes && ftruncate(fd, static_cast<off_t>(bytes)) != 0)) {
        error = "cannot size " + path + ": " + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The mapping stays valid without the descriptor, so it is closed on both outcomes.
    close(fd);
    if (map == MAP_FAILED) {
        error = "cannot map " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<SharedChanges>(new SharedChanges(map, bytes));
}

SharedChanges::SharedChanges(void* map, std::size_t bytes)
    : map_(map), bytes_(bytes), slots_(static_cast<std::atomic<std::uint64_t>*>(map)) {}

SharedChanges::~SharedChanges() {
    // Ends only this process's mapping; the file and its counts remain for the others.
    munmap(map_, bytes_);
}

std::size_t SharedChanges::GameSlot(int id) {
    return 1 + Mix(id);
}

std::size_t SharedChanges::TeamSlot(int id) {
    return 1 + kSlots + Mix(id);
}

// Call it once the change can be read: a reader that sees the new count before the new data would
// keep the old data under the new stamp.
void SharedChanges::Changed(const std::vector<int>& gameIds, const std::vector<int>& teamIds) {
    for (const int id : gameIds) Slot(GameSlot(id)).fetch_add(1, std::memory_order_release);
    for (const int id : teamIds) Slot(TeamSlot(id)).fetch_add(1, std::memory_order_release);
}

void SharedChanges::ChangedAll() {
    Slot(0).fetch_add(1, std::memory_order_release);
}

// Counters only go up, so any change raises the sum: 2 for all, 5 for the game and 1 for the team
// give 8, and a change to the game makes it 9. Compare only stamps taken for the same list of
// pairs.
std::uint64_t SharedChanges::Stamp(const std::vector<std::pair<int, int>>& gamesAndTeams) const {
    std::uint64_t sum = Slot(0).load(std::memory_order_acquire);
    for (const auto& [game, team] : gamesAndTeams)
        sum +=
            Slot(GameSlot(game)).load(std::memory_order_acquire) + Slot(TeamSlot(team)).load(std::memory_order_acquire);
    return sum;
}

}  // namespace omb::service
