/*
 * Converts a stored cell to the type the caller asks for. Each conversion tries its own type first
 * and then the others, and null ends as 0, 0.0 or empty text.
 */
#include "service/store/Sql.h"

#include <charconv>
#include <cstdlib>

namespace omb::service {

std::int64_t SqlValue::AsInt() const {
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return *i;
    if (const auto* d = std::get_if<double>(&value_)) return static_cast<std::int64_t>(*d);
    if (const auto* s = std::get_if<std::string>(&value_)) {
        if (*s == "t" || *s == "true") return 1;  // PostgreSQL booleans in text form
        std::int64_t v = 0;
        // Parsing stops at the first character that cannot continue the integer, so "12.7" gives
        // 12, and text without a leading number leaves v at 0.
        std::from_chars(s->data(), s->data() + s->size(), v);
        return v;
    }
    return 0;
}

double SqlValue::AsDouble() const {
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
    if (const auto* s = std::get_if<std::string>(&value_)) return std::strtod(s->c_str(), nullptr);
    return 0.0;
}

std::string SqlValue::AsText() const {
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value_)) {
        char buffer[32];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, *d);
        return std::string(buffer, r.ptr);
    }
    return {};
}

}  // namespace omb::service
