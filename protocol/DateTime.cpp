/*
 * Converts epoch seconds to and from local date-time text, and durations to and from
 * hours:minutes:seconds text. Both parsers check the separators first, then read the numbers
 * through Digits, and give no value for malformed or out-of-range text. Date results depend on the
 * time zone the process runs in.
 */
#include "protocol/DateTime.h"

#include <cstdio>
#include <ctime>

namespace omb::protocol {

namespace {

// Reads exactly `count` ASCII digits, refusing signs and spaces; `out` changes only on success.
// There is no overflow check, so callers must ask for at most 9 digits for the value to fit a
// 32-bit int.
bool Digits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// The width is a minimum for the hours: 3725 seconds gives 1:02:05 with width 1 and 01:02:05 with
// width 2, while 100 hours keeps all three digits. Negative input counts as zero.
std::string Hms(std::int64_t seconds, int hourWidth) {
    if (seconds < 0) seconds = 0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%0*lld:%02lld:%02lld", hourWidth, static_cast<long long>(seconds / 3600),
                  static_cast<long long>((seconds % 3600) / 60), static_cast<long long>(seconds % 60));
    return buffer;
}

}  // namespace

std::string FormatDateTime(std::int64_t epochSeconds) {
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return {};
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

std::optional<std::int64_t> ParseDateTime(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
        return std::nullopt;
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime normalises impossible dates (31 April becomes 1 May); refuse those.
    if (local.tm_mday != day || local.tm_mon != month - 1) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

std::string FormatTimeFinal(std::int64_t seconds) {
    return Hms(seconds, 1);
}

std::string FormatGameDuration(std::int64_t seconds) {
    return Hms(seconds, 2);
}

std::optional<std::int64_t> ParseDuration(std::string_view text) {
    const auto firstColon = text.find(':');
    if (firstColon == std::string_view::npos || firstColon == 0 || firstColon > 9) return std::nullopt;
    // Exactly :MM:SS must follow the hours: 1:02:05 has its first colon at 1 and a length of 7.
    if (text.size() != firstColon + 6 || text[firstColon + 3] != ':') return std::nullopt;
    int hours = 0, minutes = 0, seconds = 0;
    if (!Digits(text, 0, firstColon, hours) || !Digits(text, firstColon + 1, 2, minutes) ||
        !Digits(text, firstColon + 4, 2, seconds) || minutes > 59 || seconds > 59)
        return std::nullopt;
    // Widened before multiplying, since nine-digit hours times 3600 would overflow a 32-bit int.
    return static_cast<std::int64_t>(hours) * 3600 + minutes * 60 + seconds;
}

}  // namespace omb::protocol
