#include "service/store/StateCache.h"

namespace omb::service {

StateCache::Lookup StateCache::View(const Play& play, int gameId, const std::string& playerId, GameView& out) {
    const Team* mine = nullptr;
    for (const auto& t : play.teams)
        if (t.gameId == gameId) mine = &t;
    if (mine == nullptr) return Lookup::NotMember;
    const auto members = play.members.find(mine->teamId);
    if (members == play.members.end()) return Lookup::NotMember;
    bool member = false;
    for (const auto& m : members->second) member = member || m.playerId == playerId;
    if (!member) return Lookup::NotMember;
    out.teams.clear();
    out.members.clear();
    for (const auto& t : play.teams) out.teams.push_back(t.record);
    for (const auto& m : members->second) out.members.push_back(m.record);
    return Lookup::Hit;
}

StateCache::Lookup StateCache::Find(int gameId, const std::string& playerId, GameView& out) const {
    std::lock_guard lock(mutex_);
    const auto session = sessionOfGame_.find(gameId);
    if (session == sessionOfGame_.end()) return Lookup::Miss;
    const auto entry = plays_.find(session->second);
    if (entry == plays_.end() || !entry->second.filled) return Lookup::Miss;
    // Another process wrote to the play since it was read.
    if (shared_ != nullptr && shared_->Stamp(entry->second.gamesAndTeams) != entry->second.stamp) return Lookup::Miss;
    return View(entry->second.play, gameId, playerId, out);
}

StateCache::Ticket StateCache::Register(std::int64_t session, const std::vector<std::pair<int, int>>& gamesAndTeams) {
    std::lock_guard lock(mutex_);
    if (plays_.size() >= maxPlays_ && plays_.find(session) == plays_.end()) {
        // Bounded: start afresh rather than grow (plays of a finished day are never asked again).
        plays_.clear();
        sessionOfGame_.clear();
        sessionOfTeam_.clear();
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
    if (ticket.epoch != epoch_ || generations_[ticket.session] != ticket.generation) return;
    auto& entry = plays_[ticket.session];
    entry.generation = ticket.generation;
    entry.filled = true;
    entry.stamp = ticket.stamp;
    entry.gamesAndTeams = ticket.gamesAndTeams;
    entry.play = std::move(play);
}

void StateCache::Changed(const std::vector<int>& gameIds, const std::vector<int>& teamIds) {
    if (shared_ != nullptr) shared_->Changed(gameIds, teamIds);
    std::lock_guard lock(mutex_);
    const auto drop = [&](std::int64_t session) {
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
