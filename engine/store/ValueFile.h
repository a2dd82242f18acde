#pragma once
// The on-disk form of a map of named integers and texts, shared by the preferences and the
// credential file.
//
// Layout (little-endian): 8-byte magic, u32 version, u32 entry count, then per entry
// u8 type (1 integer, 2 text), u32 key length, key bytes, and either an i32 or a u32 length with
// the text bytes; last a u32 CRC-32 of everything before it. Any damage (truncation, flipped
// bits, trailing bytes) fails the checksum or the length checks and the whole file is refused.

#include "engine/log/Log.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace omb {

using StoredValue = std::variant<std::int32_t, std::string>;

// Lets the map be searched with a string_view without building a std::string.
struct StringViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

using ValueMap = std::unordered_map<std::string, StoredValue, StringViewHash, std::equal_to<>>;

inline constexpr std::uint32_t kValueFileVersion = 1;

std::uint32_t Crc32(std::string_view data);

// Entries are written in key order so equal maps give equal files.
std::string EncodeValueFile(const ValueMap& values, std::string_view magic);
std::optional<ValueMap> DecodeValueFile(std::string_view bytes, std::string_view magic, std::string& error);

// Decodes `bytes` read from `path`. A damaged file is renamed to path + ".corrupt" (so the next
// save cannot overwrite the only copy someone may want to inspect), a warning naming `what` is
// logged, and an empty map is returned.
ValueMap DecodeOrQuarantine(const std::string& path, std::string_view bytes, std::string_view magic,
                            std::string_view what, Log& log);

// Moves a file that cannot be used aside to path + ".corrupt"; false when even that failed.
bool QuarantineFile(const std::string& path, std::string_view what, std::string_view reason, Log& log);

}  // namespace omb
