#pragma once
// Text forms of times shared by app and service.
//
// Date-times: "yyyy-MM-dd HH:mm:ss" in the local time of the service (its TZ setting), the form
// the app rewrites every date-time into before comparing. Durations: the team's final time
// ("time_final", hours unpadded) and the game time the app reports ("tiempoTotal").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace omb::protocol {

inline constexpr std::string_view kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

std::string FormatDateTime(std::int64_t epochSeconds);
// Strict: exactly the form above, a real calendar date and time of day.
std::optional<std::int64_t> ParseDateTime(std::string_view text);

// "time_final": hours, ":", two-digit minutes, ":", two-digit seconds (1:07:45, 12:00:00).
std::string FormatTimeFinal(std::int64_t seconds);
// "tiempoTotal" as the app sends it: hours padded to two digits up to 35999 s (01:02:05),
// unpadded above (10:00:00, 100:00:00).
std::string FormatGameDuration(std::int64_t seconds);
// Reads either duration form: one or more hour digits, ":", two minute digits below 60, ":",
// two second digits below 60.
std::optional<std::int64_t> ParseDuration(std::string_view text);

}  // namespace omb::protocol
