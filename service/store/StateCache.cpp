/*
 * Answers polls from plays held in memory, found from game to session to entry. To fill an entry,
 * the caller runs Register, reads the database and passes the ticket to Put, which compares
 * generation and epoch to see whether the play changed meanwhile. Changed and ChangedAll raise
 * these counters as they drop entries. One mutex guards the maps and the replies kept inside
 * entries, and stamps from SharedChanges reveal writes by other processes.
 */
#include "service/store/StateCache.h"

namespace omb::service {

namespace {

// The members of the team that plays `gameId`, when `playerId` is one of them.
const std::vector<StateCache::Member>* TeamOf(const StateCache::Play& play, int gameId, const std::string& playerId) {
    const StateCache::Team* mine = nullptr;
    for (const auto& t : play.teams)
        if (t.gameId == gameId) mine = &t;
    if (mine == nullptr) return nullptr;
    const auto members = play.members.find(mine->teamId);
    if (members == play.members.end()) return nullptr;
    for (const auto& m : members->second)
        if (m.playerId == playerId) return &members->second;
    return nullptr;
}

}  // namespace

// Shows all teams of the play but members of the player's own team only. On NotMember, out keeps
// its former content.
StateCache::Lookup StateCache::View(const Play& play, int gameId, const std::string& playerId, GameView& out) {
    const auto* members = TeamOf(play, gameId, playerId);
    if (members == nullptr) return Lookup::NotMember;
    out.teams.clear();
    out.members.clear();
    for (const auto& t : play.teams) out.teams.push_back(t.record);
    for (const auto& m : *members) out.members.push_back(m.record);
    return Lookup::Hit;
}

const StateCache::Entry* StateCache::Filled(int gameId) const {
    const auto session = sessionOfGame_.find(gameId);
    if (session == sessionOfGame_.end()) return nullptr;
    const auto entry = plays_.find(session->second);
    // Register leaves unfilled placeholders, which count as a miss until Put.
    if (entry == plays_.end() || !entry->second.filled) return nullptr;
    // Another process wrote to the play since it was read.
    if (shared_ != nullptr && shared_->Stamp(entry->second.gamesAndTeams) != entry->second.stamp) return nullptr;
    return &entry->second;
}

StateCache::Lookup StateCache::Find(int gameId, const std::string& playerId, GameView& out) const {
    std::lock_guard lock(mutex_);
    const Entry* entry = Filled(gameId);
    return entry == nullptr ? Lookup::Miss : View(entry->play, gameId, playerId, out);
}

StateCache::Lookup StateCache::FindReply(int gameId, const std::string& playerId, const Render& render,
                                         std::string& out) const {
    std::lock_guard lock(mutex_);
    const Entry* filled = Filled(gameId);
    if (filled == nullptr) return Lookup::Miss;
    const Entry& entry = *filled;
    // Must come before the search in replies: the key holds no player id, so a kept text would
    // otherwise go to a player outside the team.
    if (TeamOf(entry.play, gameId, playerId) == nullptr) return Lookup::NotMember;
    const auto& teams = entry.play.teams;
    std::uint32_t writer = 0;
    // Bit i stands for team i: a player who wrote last to teams 0 and 2 gets 1 | 4 = 5. Beyond 32
    // teams the bits cannot tell all apart, so replies are neither kept nor reused.
    for (std::size_t i = 0; i < teams.size() && i < 32; ++i)
        if (teams[i].record.idUserUltimaModif == playerId) writer |= 1U << i;
    const auto key = std::make_pair(gameId, writer);
    if (const auto kept = entry.replies.find(key); kept != entry.replies.end() && teams.size() <= 32) {
        out = kept->second;
        return Lookup::Hit;
    }
    GameView view;
    View(entry.play, gameId, playerId, view);
    // render runs with mutex_ held, so it must not call back into this object.
    out = render(std::move(view), playerId);
    if (teams.size() <= 32) entry.replies.emplace(key, out);  // a real play has at most four teams
    return Lookup::Hit;
}

StateCache::Ticket StateCache::Register(std::int64_t session, const std::vector<std::pair<int, int>>& gamesAndTeams) {
    std::lock_guard lock(mutex_);
    // A session already held does not trigger this, since it adds no entry.
    if (plays_.size() >= maxPlays_ && plays_.find(session) == plays_.end()) {
        // Bounded: start afresh rather than grow (plays of a finished day are never asked again).
        plays_.clear();
        sessionOfGame_.clear();
        sessionOfTeam_.clear();
        // Tickets given before the clearing are refused by Put.
        ++epoch_;
    }
    for (const auto& [game, team] : gamesAndTeams) {
        sessionOfGame_[game] = session;
        sessionOfTeam_[team] = session;
    }
    plays_.try_emplace(session);
    return {session, generations_[session], epoch_, shared_ != nullptr ? shared_->Stamp(gamesAndTeams) : 0,
            gamesAndTeams};
}

void StateCache::Put(const Ticket& ticket, Play play) {
    std::lock_guard lock(mutex_);
    // With a ticket of generation 3 and one Changed since, the session is at 4 and the play just
    // read is discarded.
    if (ticket.epoch != epoch_ || generations_[ticket.session] != ticket.generation) return;
    auto& entry = plays_[ticket.session];
    entry.generation = ticket.generation;
    entry.filled = true;
    entry.stamp = ticket.stamp;
    entry.gamesAndTeams = ticket.gamesAndTeams;
    entry.play = std::move(play);
    entry.replies.clear();  // rendered from the play this replaces
}

void StateCache::Changed(const std::vector<int>& gameIds, const std::vector<int>& teamIds) {
    if (shared_ != nullptr) shared_->Changed(gameIds, teamIds);
    std::lock_guard lock(mutex_);
    const auto drop = [&](std::int64_t session) {
        // Raised even when no entry is held, because a read may be under way. A game and its team
        // raise it twice, which does no harm: only equality is tested.
        ++generations_[session];
        plays_.erase(session);
    };
    for (const int game : gameIds)
        if (const auto it = sessionOfGame_.find(game); it != sessionOfGame_.end()) drop(it->second);
    for (const int team : teamIds)
        if (const auto it = sessionOfTeam_.find(team); it != sessionOfTeam_.end()) drop(it->second);
}

void StateCache::ChangedAll() {
    if (shared_ != nullptr) shared_->ChangedAll();
    std::lock_guard lock(mutex_);
    for (auto& [session, generation] : generations_) ++generation;
    plays_.clear();
    ++epoch_;
}

}  // namespace omb::service
