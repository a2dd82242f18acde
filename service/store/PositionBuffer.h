#pragma once
// Latest reported location per member, collected from the state polls and written to the
// database in batches: a poll answers from the database but never waits for a write. A
// position is not an acknowledged write; at most one flush interval of them is lost in a crash.

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "service/store/Store.h"

namespace omb::service {

class PositionBuffer {
public:
    void Put(PositionReport report) {
        std::lock_guard lock(mutex_);
        auto key = std::make_pair(report.gameId, report.playerId);
        latest_[std::move(key)] = std::move(report);
    }
    std::vector<PositionReport> Take() {
        std::lock_guard lock(mutex_);
        std::vector<PositionReport> out;
        out.reserve(latest_.size());
        for (auto& [key, report] : latest_) out.push_back(std::move(report));
        latest_.clear();
        return out;
    }

private:
    std::mutex mutex_;
    std::map<std::pair<int, std::string>, PositionReport> latest_;
};

}  // namespace omb::service
