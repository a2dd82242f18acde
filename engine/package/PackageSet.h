#pragma once
// The packages the app has loaded, in load order. One set per running app, held by its context.
// Unloading takes a package out of the set; whoever still holds the package (records a scene is
// showing) keeps it alive until they let go.

#include "engine/package/Package.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace omb {

class PackageSet {
public:
    using Id = std::uint64_t;
    struct Loaded {
        Id id;
        std::shared_ptr<const Package> package;
    };

    // Adds a package; the id names it for Unload. Ids are never reused within one set.
    Id Add(std::shared_ptr<const Package> package);
    // False when no package has that id (already unloaded is not an error for callers).
    bool Unload(Id id);
    void UnloadAll();

    std::shared_ptr<const Package> Get(Id id) const;
    // Oldest first: a later package's records take precedence where callers look for a match.
    const std::vector<Loaded>& All() const { return loaded_; }
    std::size_t Count() const { return loaded_.size(); }

private:
    std::vector<Loaded> loaded_;
    Id next_ = 1;
};

}  // namespace omb
