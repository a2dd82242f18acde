/*
 * Checks texts typed by players and makes outside text fit for a log line. The functions share no
 * state and work on the bytes of UTF-8 text, so lengths are bytes unless a function counts
 * characters itself. The checks only answer yes or no and leave the caller's text as it was.
 */
#include "service/ops/Text.h"

#include <cstdio>

namespace omb::service {

namespace {
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}
}  // namespace

// Bytes from 0x80 up are left alone, so UTF-8 sequences survive: "añb" becomes "AñB".
std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The check runs on a trimmed copy: a tab at either end passes, one inside the name does not.
bool IsDisplayName(std::string_view name, std::size_t maxChars) {
    const std::string trimmed = Trim(name);
    if (trimmed.empty()) return false;
    std::size_t chars = 0;
    for (const char ch : trimmed) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsControl(c)) return false;
        // Continuation bytes have the form 10xxxxxx and are skipped: "ñ" is C3 B1 and counts as
        // one character.
        if ((c & 0xC0) != 0x80) ++chars;  // count UTF-8 lead bytes
    }
    return chars <= maxChars;
}

bool IsEmailOrEmpty(std::string_view email) {
    if (email.empty()) return true;
    if (email.size() > 254) return false;
    const auto at = email.find('@');
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view domain = email.substr(at + 1);
    const auto dot = domain.rfind('.');
    if (domain.empty() || dot == std::string_view::npos || dot == 0 || dot + 1 == domain.size()) return false;
    for (const char ch : email) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsControl(c) || c == ' ' || c == ',' || c == ';' || c == '<' || c == '>' || c == '"') return false;
    }
    return true;
}

bool IsPhoneOrEmpty(std::string_view phone) {
    for (const char c : phone)
        if (!((c >= '0' && c <= '9') || c == '+' || c == ' ' || c == '-' || c == '(' || c == ')' || c == '.'))
            return false;
    // An empty phone passes the loop and this limit, which is how "or empty" holds.
    return phone.size() <= 32;
}

std::string ForLog(std::string_view text, std::size_t maxBytes) {
    std::string out;
    for (const char ch : text.substr(0, maxBytes)) {
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is escaped too, so a typed "\x0A" cannot be mistaken for an escaped line
        // feed. An escaped byte takes four characters, so the result can be longer than maxBytes.
        if (IsControl(c) || c == '\\') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out.push_back(ch);
        }
    }
    if (text.size() > maxBytes) out += "...";
    return out;
}

}  // namespace omb::service
