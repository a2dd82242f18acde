/*
 * Builds the key under which names compare. NameKey trims the name, decodes each UTF-8 sequence to
 * a code point, folds its case and encodes it again, so two spellings that differ only in case or
 * outer blanks give the same bytes. Accents are kept: "Jose" and "José" stay different keys.
 */
#include "service/store/NameKey.h"

namespace omb::service {

namespace {
// Written out by hand so that the result does not depend on the locale and bytes above 0x7F are
// never blanks.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

std::string Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

namespace {

// Lower case of the Latin letters of Western European languages (ASCII, Latin-1, Latin
// Extended-A); other characters stay as they are.
char32_t FoldCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    // Here capitals are even and their small letter follows: 0x100 becomes 0x101. From 0x139 to
    // 0x148 and from 0x179 on, the capitals are the odd ones, hence the separate ranges.
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    // The small form of this letter lies back in Latin-1, so the "next code" rule does not fit it.
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string NameKey(std::string_view name) {
    // Forms are checked to be UTF-8 before they reach here.
    const std::string trimmed = Trim(name);
    std::string out;
    out.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size();) {
        const auto c = static_cast<unsigned char>(trimmed[i]);
        std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // A sequence cut off by the end of the text is taken as a single byte, which keeps the
        // loop below from reading past the end.
        if (i + length > trimmed.size()) length = 1;
        // The mask drops the length bits of the lead byte. For "Ñ" (C3 91), C3 & 1F gives 3, the
        // next byte adds 11 hex to make D1, and folding gives F1, written as C3 B1.
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(trimmed[i + k]) & 0x3F);
        AppendUtf8(out, FoldCase(code));
        i += length;
    }
    return out;
}

}  // namespace omb::service
