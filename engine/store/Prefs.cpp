/*
 * Serves typed lookups from a map that Open loads once, and writes the map back on request.
 * Setters and deletes touch memory only and raise dirty_ when the content really changed;
 * SaveIfDirty uses that flag to skip needless writes, and Save lowers it after success. Nothing
 * here saves on its own, so the owner has to call one of the two before the object goes away.
 */
#include "engine/store/Prefs.h"

#include "engine/store/AtomicFile.h"

#include <algorithm>

namespace omb {

namespace {
constexpr std::string_view kMagic = "OMBPREFS";
constexpr std::string_view kWhat = "Prefs file";
}  // namespace

Prefs Prefs::Open(std::string path, Log& log) {
    // `path` is moved from here, so the code below uses prefs.path_.
    Prefs prefs(std::move(path), log);
    std::string bytes, error;
    switch (ReadWholeFile(prefs.path_, bytes, error)) {
        // The store is not marked dirty, so SaveIfDirty creates no file until a key is set.
        case ReadStatus::Missing:
            break;
        case ReadStatus::Failed:
            QuarantineFile(prefs.path_, kWhat, error, log);
            break;
        case ReadStatus::Ok:
            prefs.values_ = DecodeOrQuarantine(prefs.path_, bytes, kMagic, kWhat, log);
            break;
    }
    return prefs;
}

int Prefs::GetInt(std::string_view key, int def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    // get_if yields null when the key holds a text, so the default is returned where std::get
    // would throw.
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
    const auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    return std::string(def);
}

void Prefs::SetInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::int32_t{value});
        dirty_ = true;
        return;
    }
    if (auto* current = std::get_if<std::int32_t>(&it->second)) {
        // With dirty_ left alone, a screen that sets 5 over 5 every frame causes no file write
        // through SaveIfDirty.
        if (*current == value) return;
        *current = value;
    } else {
        it->second = std::int32_t{value};
    }
    dirty_ = true;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
        dirty_ = true;
        return;
    }
    if (auto* current = std::get_if<std::string>(&it->second)) {
        if (*current == value) return;
        current->assign(value);  // reuses the capacity already there
    } else {
        it->second = std::string(value);
    }
    dirty_ = true;
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// The pointer leads into the map: it survives later inserts, but not the removal of its key.
const StoredValue* Prefs::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void Prefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::vector<std::string> Prefs::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    // The hash map has no defined order, so sorting is what makes the listing stable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool Prefs::Save() {
    // A default-built store has a null log_, but its empty path makes it return here, before log_
    // is used.
    if (!Persistent()) {
        dirty_ = false;
        return true;
    }
    std::string error;
    if (!WriteFileAtomically(path_, EncodeValueFile(values_, kMagic), 0600, error)) {
        log_->Warning("Prefs save failed: " + path_ + ": " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

bool Prefs::SaveIfDirty() { return dirty_ ? Save() : true; }

}  // namespace omb
