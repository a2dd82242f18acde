/*
 * Turns a map of integers and texts into one checksummed byte string and back, and moves files
 * that fail to decode out of the way. Encoding lays out a header, the sorted entries and a CRC.
 * Decoding checks length, magic and CRC before a Reader walks the entries, and gives up at the
 * first mismatch without returning a partial map. DecodeOrQuarantine joins decoding to
 * QuarantineFile, so its callers get a map, perhaps an empty one, in either case. Type codes and
 * field order have to match in both directions.
 */
#include "engine/store/ValueFile.h"

#include "engine/store/AtomicFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace omb {

namespace {

// These codes are stored in the files, so changing one breaks the reading of existing files.
constexpr std::uint8_t kTypeInt = 1;
constexpr std::uint8_t kTypeText = 2;

// Slicing-by-8 tables: eight bytes per step keeps the checksum cheap next to the write itself.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// t[0][i] is the CRC step for the single byte i, worked out bit by bit. t[k][i] stands for the
// same byte followed by k zero bytes and comes from t[k - 1] by one more step, so row 0 has to be
// complete before the second loop starts.
constexpr CrcTables MakeCrcTable() {
    CrcTables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu];
    return t;
}

constexpr auto kCrcTable = MakeCrcTable();

void PutU32(std::string& out, std::uint32_t v) {
    // Shifting gives little-endian order on any machine: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// Cursor over bytes it does not own; a getter returns false when too few are left. U8, U32 and
// Bytes then consume nothing, while Text may already have taken the length. Views handed out point
// into the input and last only as long as it does.
class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    bool U8(std::uint8_t& v) {
        if (data_.empty()) return false;
        v = static_cast<std::uint8_t>(data_[0]);
        data_.remove_prefix(1);
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (data_.size() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(data_[static_cast<std::size_t>(i)])} << (8 * i);
        data_.remove_prefix(4);
        return true;
    }
    bool Bytes(std::size_t n, std::string_view& out) {
        // A damaged length such as 0xFFFFFFFF is caught here; nothing is added to it, so nothing
        // can wrap.
        if (data_.size() < n) return false;
        out = data_.substr(0, n);
        data_.remove_prefix(n);
        return true;
    }
    bool Text(std::string_view& out) {
        std::uint32_t n = 0;
        return U32(n) && Bytes(n, out);
    }
    std::size_t Left() const { return data_.size(); }

private:
    std::string_view data_;
};

}  // namespace

std::uint32_t Crc32(std::string_view data) {
    const auto& t = kCrcTable;
    const auto byte = [&](std::size_t i) { return std::uint32_t{static_cast<std::uint8_t>(data[i])}; };
    std::uint32_t c = 0xFFFFFFFFu;
    std::size_t i = 0;
    // The running CRC is folded into the first four bytes of each block. Byte 0 has seven more
    // bytes behind it and so uses t[7], while the last byte uses t[0]. Nine bytes take one round
    // here and one step of the tail loop.
    for (; i + 8 <= data.size(); i += 8) {
        const std::uint32_t lo = c ^ (byte(i) | byte(i + 1) << 8 | byte(i + 2) << 16 | byte(i + 3) << 24);
        const std::uint32_t hi = byte(i + 4) | byte(i + 5) << 8 | byte(i + 6) << 16 | byte(i + 7) << 24;
        c = t[7][lo & 0xFFu] ^ t[6][(lo >> 8) & 0xFFu] ^ t[5][(lo >> 16) & 0xFFu] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFFu] ^ t[2][(hi >> 8) & 0xFFu] ^ t[1][(hi >> 16) & 0xFFu] ^ t[0][hi >> 24];
    }
    for (; i < data.size(); ++i) c = t[0][(c ^ byte(i)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string EncodeValueFile(const ValueMap& values, std::string_view magic) {
    std::vector<const ValueMap::value_type*> sorted;
    sorted.reserve(values.size());
    // 12 covers version, entry count and checksum. The 9 per entry is a type byte, the key length
    // and four bytes for the integer or the text length. A single entry "a" = 5 behind an 8-byte
    // magic takes 8 + 12 + 9 + 1 = 30 bytes.
    std::size_t size = magic.size() + 12;
    for (const auto& entry : values) {
        sorted.push_back(&entry);
        size += 9 + entry.first.size();
        if (const auto* text = std::get_if<std::string>(&entry.second)) size += text->size();
    }
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });

    std::string out;
    out.reserve(size + 4);
    out.append(magic);
    PutU32(out, kValueFileVersion);
    PutU32(out, static_cast<std::uint32_t>(sorted.size()));
    for (const auto* entry : sorted) {
        const bool isInt = std::holds_alternative<std::int32_t>(entry->second);
        out.push_back(static_cast<char>(isInt ? kTypeInt : kTypeText));
        PutU32(out, static_cast<std::uint32_t>(entry->first.size()));
        out.append(entry->first);
        if (isInt) {
            PutU32(out, static_cast<std::uint32_t>(std::get<std::int32_t>(entry->second)));
        } else {
            const auto& text = std::get<std::string>(entry->second);
            PutU32(out, static_cast<std::uint32_t>(text.size()));
            out.append(text);
        }
    }
    // The checksum is computed before PutU32 appends it, so it covers everything but itself.
    PutU32(out, Crc32(out));
    return out;
}

std::optional<ValueMap> DecodeValueFile(std::string_view bytes, std::string_view magic, std::string& error) {
    // With an 8-byte magic the smallest file, an empty map, has 20 bytes. This check is why the
    // reads of checksum, version and count below need no test of their results.
    if (bytes.size() < magic.size() + 12) {
        error = "file too short (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    if (bytes.substr(0, magic.size()) != magic) {
        error = "not a value file (bad magic)";
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    std::uint32_t stored = 0;
    Reader(bytes.substr(bytes.size() - 4)).U32(stored);
    if (stored != Crc32(body)) {
        error = "checksum mismatch";
        return std::nullopt;
    }
    Reader in(body.substr(magic.size()));
    std::uint32_t version = 0, count = 0;
    in.U32(version);
    in.U32(count);
    if (version != kValueFileVersion) {
        error = "unsupported version " + std::to_string(version);
        return std::nullopt;
    }
    ValueMap values;
    // Each entry takes at least 9 bytes; a count that cannot fit is damage, not a reason to reserve.
    if (count > in.Left() / 9) {
        error = "entry count " + std::to_string(count) + " does not fit the file";
        return std::nullopt;
    }
    // The count is bounded by now: 20 bytes left admit at most 20 / 9 = 2 entries, so the
    // reservation stays in proportion to the file.
    values.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t type = 0;
        std::string_view key;
        if (!in.U8(type) || !in.Text(key)) {
            error = "truncated entry " + std::to_string(i);
            return std::nullopt;
        }
        StoredValue value;
        if (type == kTypeInt) {
            std::uint32_t raw = 0;
            if (!in.U32(raw)) {
                error = "truncated entry " + std::to_string(i);
                return std::nullopt;
            }
            // Reverses the encoder's cast: -1 is stored as 0xFFFFFFFF and comes back as -1.
            value = static_cast<std::int32_t>(raw);
        } else if (type == kTypeText) {
            std::string_view text;
            if (!in.Text(text)) {
                error = "truncated entry " + std::to_string(i);
                return std::nullopt;
            }
            value = std::string(text);
        } else {
            error = "unknown value type " + std::to_string(type) + " in entry " + std::to_string(i);
            return std::nullopt;
        }
        // The encoder writes from a map and cannot repeat a key, so a duplicate is refused instead
        // of picking one of two values.
        if (!values.emplace(std::string(key), std::move(value)).second) {
            error = "duplicate key in entry " + std::to_string(i);
            return std::nullopt;
        }
    }
    if (in.Left() != 0) {
        error = std::to_string(in.Left()) + " stray bytes after the last entry";
        return std::nullopt;
    }
    return values;
}

bool QuarantineFile(const std::string& path, std::string_view what, std::string_view reason, Log& log) {
    const std::string aside = path + ".corrupt";
    // An earlier file of that name is replaced, so only the latest damaged one is kept.
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        log.Warning(std::string(what) + " unusable, starting from defaults (" + std::string(reason) +
                    "); could not move it aside: " + ErrnoText("rename"));
        return false;
    }
    log.Warning(std::string(what) + " unusable, starting from defaults (" + std::string(reason) + "); kept as " +
                aside);
    return true;
}

ValueMap DecodeOrQuarantine(const std::string& path, std::string_view bytes, std::string_view magic,
                            std::string_view what, Log& log) {
    std::string error;
    if (auto values = DecodeValueFile(bytes, magic, error)) return std::move(*values);
    QuarantineFile(path, what, error, log);
    return {};
}

}  // namespace omb
