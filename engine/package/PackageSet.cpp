/*
 * Keeps the loaded packages in a vector and finds them by scanning for their id. Ids count up from
 * 1, so an id kept after its package was unloaded matches nothing, even once others are added.
 */
#include "engine/package/PackageSet.h"

#include <algorithm>

namespace omb {

PackageSet::Id PackageSet::Add(std::shared_ptr<const Package> package) {
    const Id id = next_++;
    loaded_.push_back({id, std::move(package)});
    return id;
}

bool PackageSet::Unload(Id id) {
    const auto it = std::find_if(loaded_.begin(), loaded_.end(), [id](const Loaded& l) { return l.id == id; });
    if (it == loaded_.end()) return false;
    loaded_.erase(it);
    return true;
}

void PackageSet::UnloadAll() { loaded_.clear(); }

std::shared_ptr<const Package> PackageSet::Get(Id id) const {
    for (const auto& l : loaded_)
        if (l.id == id) return l.package;
    return nullptr;
}

}  // namespace omb
