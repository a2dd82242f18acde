/*
 * Trims names, counts their characters and decides whether a text has the form of an e-mail
 * address. All of this starts from UTF-8 decoded into code points, whose byte offsets let trimming
 * cut the original text. The address check has two stages: the domain after the first "@" is
 * brought to lower-case ASCII, with punycode for labels in other scripts, and the rebuilt address
 * is then matched against the rules for local part and domain. Conversion has to come first
 * because the matcher accepts only ASCII labels.
 */
#include "protocol/Text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace omb::protocol {

namespace {

struct CodePoint {
    char32_t value;
    std::size_t offset;  // of its first byte
    std::size_t size;    // bytes
};

// nullopt for text that is not UTF-8 (overlong forms and surrogates included).
std::optional<std::vector<CodePoint>> Decode(std::string_view text) {
    std::vector<CodePoint> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t size = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            size = 1, value = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            size = 2, value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            size = 3, value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            size = 4, value = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + size > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < size; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            value = (value << 6) | (c & 0x3F);
        }
        // The lead byte fixes only the length, so the value is checked as well: E0 80 AF has a
        // well-formed shape but decodes to 0x2F, an overlong slash.
        if ((size == 3 && value < 0x800) || (size == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
            (value >= 0xD800 && value <= 0xDFFF))
            return std::nullopt;
        out.push_back({value, i, size});
        i += size;
    }
    return out;
}

// Covers Unicode white space, not just ASCII: a no-break space (0xA0) is trimmed from a name,
// while the zero-width space U+200B is not.
bool IsSpace(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsAsciiAlnum(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char32_t LowerAscii(char32_t c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Letters, digits and marks of other scripts: every code point above ASCII except the blocks of
// punctuation, symbols, separators, controls, private use and emoji.
bool IsOtherScriptLetter(char32_t c) {
    if (c < 0x80) return false;
    if (c <= 0xBF) return c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA || c >= 0xBC;
    // The multiplication and division signs sit in the middle of the Latin-1 letters.
    if (c == 0xD7 || c == 0xF7) return false;
    if (c == 0x1680 || (c >= 0x2000 && c <= 0x206F) || (c >= 0x20A0 && c <= 0x20FF) || (c >= 0x2190 && c <= 0x2BFF))
        return false;
    if ((c >= 0x3000 && c <= 0x3004) || (c >= 0x3008 && c <= 0x3020) || c == 0x3030) return false;
    if ((c >= 0xE000 && c <= 0xF8FF) || (c >= 0xFE10 && c <= 0xFE1F) || (c >= 0xFE30 && c <= 0xFE6F)) return false;
    if ((c >= 0xFF00 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF3E) || c == 0xFF40 ||
        (c >= 0xFF5B && c <= 0xFF65))
        return false;
    // The mask catches the last two code points of every plane, which Unicode reserves as
    // noncharacters: 0x1FFFE & 0xFFFE = 0xFFFE.
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE || (c >= 0xFFF0 && c <= 0xFFFF)) return false;
    if ((c >= 0x1F000 && c <= 0x1FAFF) || c >= 0xE0000) return false;
    return true;
}

// ---- punycode (RFC 3492) ------------------------------------------------------------------

constexpr std::uint32_t kBase = 36, kTMin = 1, kTMax = 26, kSkew = 38, kDamp = 700, kInitialBias = 72, kInitialN = 128;

// Derives the bias for the next number from the size of the last delta. Encoder and decoder must
// pass the same values, or they would disagree on where a number ends. `points` includes the
// character just handled, so it is never 0. A first delta of 682 with 6 points gives 682 / 700 = 0
// and so a bias of 0.
std::uint32_t Adapt(std::uint32_t delta, std::uint32_t points, bool first) {
    delta = first ? delta / kDamp : delta / 2;
    delta += delta / points;
    std::uint32_t k = 0;
    while (delta > ((kBase - kTMin) * kTMax) / 2) {
        delta /= kBase - kTMin;
        k += kBase;
    }
    return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

// Expects 0 to 35: 0 to 25 become a to z, 26 to 35 become 0 to 9.
char EncodeDigit(std::uint32_t d) {
    return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26));
}

// Writes the ASCII characters first, then the others in ascending code point order, each as the
// number of (code point, position) steps since the previous one. For "españa" the ASCII part is
// "espaa-"; delta is (0xF1 - 0x80) * 6 = 678, plus 4 for the letters before the ñ, and 682 is
// written as "rta". Returns nullopt only when the 32-bit counter would overflow.
std::optional<std::string> PunyEncode(const std::u32string& input) {
    std::string out;
    for (const char32_t c : input)
        if (c < 0x80) out.push_back(static_cast<char>(c));
    const std::uint32_t basic = static_cast<std::uint32_t>(out.size());
    std::uint32_t handled = basic;
    if (basic > 0) out.push_back('-');
    std::uint32_t n = kInitialN, delta = 0, bias = kInitialBias;
    while (handled < input.size()) {
        std::uint32_t m = 0x10FFFF + 1;
        for (const char32_t c : input)
            if (c >= n && c < m) m = c;
        // Compares by division, since the product on the next line could itself wrap.
        if (m - n > (UINT32_MAX - delta) / (handled + 1)) return std::nullopt;
        delta += (m - n) * (handled + 1);
        n = m;
        for (const char32_t c : input) {
            // A smaller character is already placed, so passing it skips one more position; a
            // count that wraps to 0 has overflowed.
            if (c < n && ++delta == 0) return std::nullopt;
            if (c != n) continue;
            std::uint32_t q = delta;
            // Least significant digit first; a digit below its threshold t ends the number. For
            // 682 with bias 72, t = 1 gives 1 + 681 % 35 = 17 (r) and leaves 19, then 1 + 18 % 35
            // = 19 (t) and leaves 0; at k = 108, t is 26 and the closing digit 0 is a.
            for (std::uint32_t k = kBase;; k += kBase) {
                const std::uint32_t t = k <= bias ? kTMin : (k >= bias + kTMax ? kTMax : k - bias);
                if (q < t) break;
                out.push_back(EncodeDigit(t + (q - t) % (kBase - t)));
                q = (q - t) / (kBase - t);
            }
            out.push_back(EncodeDigit(q));
            bias = Adapt(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
        ++delta;
        ++n;
    }
    return out;
}

// The decoded label, or nullopt when the text is no punycode.
std::optional<std::u32string> PunyDecode(std::string_view input) {
    std::u32string out;
    // The last dash is the separator, since the ASCII part may contain dashes of its own. Without
    // a dash the label has no ASCII part.
    const auto dash = input.rfind('-');
    std::size_t in = 0;
    if (dash != std::string_view::npos) {
        for (std::size_t i = 0; i < dash; ++i) {
            if (static_cast<unsigned char>(input[i]) >= 0x80) return std::nullopt;
            out.push_back(static_cast<char32_t>(input[i]));
        }
        in = dash + 1;
    }
    std::uint32_t n = kInitialN, i = 0, bias = kInitialBias;
    while (in < input.size()) {
        const std::uint32_t oldi = i;
        std::uint32_t w = 1;
        // Rebuilds one number, w being the weight of the current digit: "rta" gives 17 + 19 * 35 +
        // 0 = 682. Running out of input before a closing digit is an error.
        for (std::uint32_t k = kBase;; k += kBase) {
            if (in >= input.size()) return std::nullopt;
            const char c = input[in++];
            std::uint32_t digit = 0;
            if (c >= 'a' && c <= 'z')
                digit = static_cast<std::uint32_t>(c - 'a');
            else if (c >= 'A' && c <= 'Z')
                digit = static_cast<std::uint32_t>(c - 'A');
            else if (c >= '0' && c <= '9')
                digit = static_cast<std::uint32_t>(c - '0') + 26;
            else
                return std::nullopt;
            if (digit > (UINT32_MAX - i) / w) return std::nullopt;
            i += digit * w;
            const std::uint32_t t = k <= bias ? kTMin : (k >= bias + kTMax ? kTMax : k - bias);
            if (digit < t) break;
            if (w > UINT32_MAX / (kBase - t)) return std::nullopt;
            w *= kBase - t;
        }
        const auto points = static_cast<std::uint32_t>(out.size() + 1);
        bias = Adapt(i - oldi, points, oldi == 0);
        // The quotient moves the code point on and the remainder is the place to insert it. With 6
        // possible places, 682 / 6 = 113 raises n from 0x80 to 0xF1, and 682 % 6 = 4 puts the ñ
        // after "espa".
        if (i / points > 0x10FFFF - n) return std::nullopt;
        n += i / points;
        i %= points;
        if (n < 0x80 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return std::nullopt;
        out.insert(out.begin() + i, static_cast<char32_t>(n));
        // Counting goes on behind the inserted character, as it does in the encoder.
        ++i;
    }
    return out;
}

// ---- the address --------------------------------------------------------------------------

bool IsLabelDot(char32_t c) {
    // The ideographic, fullwidth and halfwidth full stops separate labels too; DomainToAscii
    // writes each of them as a plain dot.
    return c == '.' || c == 0x3002 || c == 0xFF0E || c == 0xFF61;
}

// The domain in its international ASCII form, lower case; nullopt when a label cannot be
// converted.
std::optional<std::string> DomainToAscii(const std::vector<CodePoint>& domain) {
    std::string out;
    std::u32string label;
    // Converts the collected label, appends it and empties it for the next one. Empty labels and
    // ASCII symbols get through here unchanged; DomainMatches refuses them later.
    auto flush = [&]() -> bool {
        bool ascii = true;
        for (const char32_t c : label) ascii = ascii && c < 0x80;
        std::string converted;
        if (ascii) {
            for (const char32_t c : label) converted.push_back(static_cast<char>(LowerAscii(c)));
            // A label that arrives already encoded must decode, contain at least one non-ASCII
            // character and hold none that would be refused if typed directly.
            if (converted.rfind("xn--", 0) == 0) {
                const auto decoded = PunyDecode(std::string_view(converted).substr(4));
                if (!decoded || decoded->empty()) return false;
                bool other = false;
                for (const char32_t c : *decoded) {
                    if (c >= 0x80 && !IsOtherScriptLetter(c)) return false;
                    other = other || c >= 0x80;
                }
                if (!other) return false;
            }
        } else {
            std::u32string lower;
            for (const char32_t c : label) {
                if (c >= 0x80 && !IsOtherScriptLetter(c)) return false;
                // Latin-1 capitals; other scripts keep their case (the check ignores it).
                lower.push_back(c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : LowerAscii(c));
            }
            const auto encoded = PunyEncode(lower);
            if (!encoded) return false;
            converted = "xn--" + *encoded;
        }
        // The DNS limit for one label applies to the converted form, "xn--" included.
        if (converted.size() > 63) return false;
        out += converted;
        label.clear();
        return true;
    };
    for (const auto& cp : domain) {
        if (IsLabelDot(cp.value)) {
            if (!flush()) return std::nullopt;
            out.push_back('.');
        } else {
            label.push_back(cp.value);
        }
    }
    // No dot follows the last label, so it is converted here. 253 is the DNS limit for a whole
    // name written as text.
    if (!flush() || out.size() > 253) return std::nullopt;
    return out;
}

bool IsDigits(std::string_view s, std::size_t min, std::size_t max) {
    if (s.size() < min || s.size() > max) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsLabelChar(char32_t c) {
    return IsAsciiAlnum(c) || c == '-';
}

// Everything after the "@": a bracketed IPv4 address, or labels and a last label of 2 to 24.
bool DomainMatches(const std::u32string& d) {
    if (!d.empty() && d.front() == '[') {
        if (d.back() != ']') return false;
        std::string inner;
        for (std::size_t i = 1; i + 1 < d.size(); ++i) {
            if (d[i] >= 0x80) return false;
            inner.push_back(static_cast<char>(d[i]));
        }
        std::size_t start = 0;
        for (int part = 0; part < 4; ++part) {
            // The fourth part runs to the end of the text, so in "1.2.3.4.5" it is "4.5", which
            // fails the digit test.
            const std::size_t dot = part < 3 ? inner.find('.', start) : inner.size();
            if (dot == std::string::npos || !IsDigits(std::string_view(inner).substr(start, dot - start), 1, 3))
                return false;
            start = dot + 1;
        }
        return true;
    }
    // Starting with one empty label means that "a..b" or a trailing dot leaves an empty label
    // behind, which the checks below refuse.
    std::vector<std::u32string> labels(1);
    for (const char32_t c : d) {
        if (c == '.')
            labels.emplace_back();
        else
            labels.back().push_back(c);
    }
    if (labels.size() < 2) return false;
    for (std::size_t i = 0; i + 1 < labels.size(); ++i) {
        const auto& label = labels[i];
        if (label.empty() || !IsAsciiAlnum(label.front())) return false;
        for (const char32_t c : label)
            if (!IsLabelChar(c)) return false;
    }
    // The last label is measured in its converted form: "xn--p1ai" counts as 8 characters, and its
    // inner hyphens are allowed.
    const auto& last = labels.back();
    if (last.size() < 2 || last.size() > 24 || !IsAsciiAlnum(last.front()) || !IsAsciiAlnum(last.back())) return false;
    for (const char32_t c : last)
        if (!IsLabelChar(c)) return false;
    return true;
}

bool IsLocalSymbol(char32_t c) {
    return std::u32string_view(U"-!#$%&'*+/=?^`{}|~_").find(c) != std::u32string_view::npos;
}

// Expects a domain that is already converted. The local part is either quoted, with at least one
// character between the quotes, or plain, starting and ending with an ASCII letter or digit.
bool AddressMatches(const std::u32string& text) {
    if (text.empty()) return false;
    if (text.front() == '"') {
        // A quoted local part ends at an unescaped quote followed by "@"; any of them may be the
        // one after which the domain matches.
        for (std::size_t q = 2; q + 1 < text.size(); ++q) {
            // A line break ends the search, so a quoted part cannot contain one.
            if (text[q - 1] == '\r' || text[q - 1] == '\n') break;
            if (text[q] == '"' && text[q - 1] != '\\' && text[q + 1] == '@' && DomainMatches(text.substr(q + 2)))
                return true;
        }
        return false;
    }
    if (!IsAsciiAlnum(text.front())) return false;
    std::size_t i = 1;
    for (; i < text.size() && text[i] != '@'; ++i) {
        const char32_t c = text[i];
        if (c == '.') {
            // Two dots in a row are refused; a dot directly before the "@" fails the check after
            // the loop.
            if (i + 1 < text.size() && text[i + 1] == '.') return false;
        } else if (!IsAsciiAlnum(c) && !IsLocalSymbol(c) && !IsOtherScriptLetter(c)) {
            return false;
        }
    }
    // Reaching the end means there was no "@". The loop starts at 1, so text[i - 1] always exists.
    if (i >= text.size() || !IsAsciiAlnum(text[i - 1])) return false;
    return DomainMatches(text.substr(i + 1));
}

}  // namespace

// The result is a view into the caller's text and is valid only as long as that text. Text that is
// not UTF-8 comes back untouched; blank text gives an empty view.
std::string_view TrimName(std::string_view text) {
    const auto points = Decode(text);
    if (!points) return text;
    std::size_t first = 0;
    while (first < points->size() && IsSpace((*points)[first].value)) ++first;
    std::size_t last = points->size();
    while (last > first && IsSpace((*points)[last - 1].value)) --last;
    if (first == last) return {};
    const std::size_t begin = (*points)[first].offset;
    const std::size_t end = (*points)[last - 1].offset + (*points)[last - 1].size;
    return text.substr(begin, end - begin);
}

// Counts code points, not bytes: a precomposed "ñ" takes two bytes and counts as 1, while "n"
// followed by a combining tilde counts as 2.
std::size_t TrimmedNameLength(std::string_view text) {
    const std::string_view trimmed = TrimName(text);
    std::size_t chars = 0;
    for (const char c : trimmed)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;  // UTF-8 lead bytes
    return chars;
}

bool IsEmailAddress(std::string_view email) {
    const auto points = Decode(email);
    if (!points || TrimName(email).empty()) return false;
    std::u32string text;
    // Without an "@" this stays at the size, so the whole text is copied, no domain is converted
    // and AddressMatches refuses it.
    std::size_t at = points->size();
    for (std::size_t i = 0; i < points->size(); ++i) {
        if ((*points)[i].value == '@') {
            at = i;
            break;
        }
    }
    for (std::size_t i = 0; i < points->size() && i <= at; ++i) text.push_back((*points)[i].value);
    if (at + 1 < points->size()) {
        const std::vector<CodePoint> domain(points->begin() + static_cast<std::ptrdiff_t>(at) + 1, points->end());
        // A bracketed address is copied as typed, since label conversion does not apply to it.
        if (domain.front().value == '[') {
            for (const auto& cp : domain) text.push_back(cp.value);
        } else {
            const auto ascii = DomainToAscii(domain);
            if (!ascii) return false;
            for (const char c : *ascii) text.push_back(static_cast<char32_t>(c));
        }
    }
    return AddressMatches(text);
}

}  // namespace omb::protocol
