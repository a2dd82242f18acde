#pragma once
// The stored preferences: named 32-bit integers and texts that screens read and write every frame.
// Everything lives in memory; Save() writes the whole map to one file atomically, so a crash at
// any moment leaves either the previous or the new file, never a mix.

#include "engine/log/Log.h"
#include "engine/store/ValueFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace omb {

static_assert(sizeof(int) == sizeof(std::int32_t), "stored integers are 32-bit");

class Prefs {
public:
    // In memory only (tests, bots): Save() keeps nothing and reports success.
    Prefs() = default;

    // Loads `path`. A missing file is a fresh install (no keys); a damaged or unreadable one is
    // logged as a warning, moved aside to path + ".corrupt", and the store starts empty.
    static Prefs Open(std::string path, Log& log);

    Prefs(Prefs&&) noexcept = default;
    Prefs& operator=(Prefs&&) noexcept = default;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A key absent or holding a text reads as `def`.
    int GetInt(std::string_view key, int def) const;
    // A key absent or holding an integer reads as `def`.
    std::string GetString(std::string_view key, std::string_view def) const;

    // Writing a key of the other type replaces it. Writing the value it already holds changes nothing.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every key, sorted, for the developer listing.
    std::vector<std::string> Keys() const;
    // The stored value of a key (integer or text), or nullptr.
    const StoredValue* Find(std::string_view key) const;
    std::size_t Size() const { return values_.size(); }

    // Writes the map to the file. On failure a warning is logged, the data stays in memory and the
    // store stays dirty so a later save tries again.
    bool Save();
    // Saves only when something changed since the last successful save.
    bool SaveIfDirty();
    bool Dirty() const { return dirty_; }

    bool Persistent() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

private:
    Prefs(std::string path, Log& log) : path_(std::move(path)), log_(&log) {}

    ValueMap values_;
    std::string path_;
    Log* log_ = nullptr;
    bool dirty_ = false;
};

}  // namespace omb
