/*
 * Turns a form body into decoded name/value pairs and reads typed values from them. ParseForm cuts
 * the body at "&" and the first "=", and Decode unescapes and checks each half. The caller's form
 * is replaced only once the whole body has passed, so a failed parse leaves it as it was. Lookups
 * scan the pairs in order, which finds one match at most because ParseForm refuses repeated names.
 */
#include "service/http/Form.h"

#include <charconv>

namespace omb::service {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// On failure `out` may hold a partly decoded text; ParseForm then drops the whole pair.
bool Decode(std::string_view in, std::string& out, std::size_t maxLength, std::string& error) {
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must be there: "%4" has size 2, so 0 + 2 >= 2 refuses it, while "%41"
            // passes and gives "A".
            if (i + 2 >= in.size()) {
                error = "truncated escape";
                return false;
            }
            const int hi = HexValue(in[i + 1]);
            const int lo = HexValue(in[i + 2]);
            if (hi < 0 || lo < 0) {
                error = "bad escape";
                return false;
            }
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
        // The limit counts decoded bytes, so "%41" counts as one; checking inside the loop stops
        // at the first byte too many.
        if (out.size() > maxLength) {
            error = "field too long";
            return false;
        }
    }
    // Checked after decoding, so an escaped "%00" is caught as well as a raw NUL.
    if (out.find('\0') != std::string::npos) {
        error = "NUL character";
        return false;
    }
    if (!IsUtf8(out)) {
        error = "not UTF-8";
        return false;
    }
    return true;
}

}  // namespace

const std::string* Form::Find(std::string_view name) const {
    for (const auto& [n, v] : pairs_)
        if (n == name) return &v;
    return nullptr;
}

// The view points into this form's own text and must not outlive it.
std::string_view Form::Get(std::string_view name) const {
    const std::string* value = Find(name);
    return value ? std::string_view(*value) : std::string_view();
}

int Form::Int(std::string_view name) const {
    int value = 0;
    return ParseInt32(Get(name), value) ? value : 0;
}

bool ParseInt32(std::string_view text, int& out) {
    // The longest value, "-2147483648", has 11 characters; longer texts are refused even if they
    // are just padded with zeros.
    if (text.empty() || text.size() > 11) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    int value = 0;
    const auto result = std::from_chars(begin, end, value);
    // from_chars stops at the first character it can't use, so "12x" parses as 12 but leaves `ptr`
    // short of the end. `out` stays unchanged on failure.
    if (result.ec != std::errc() || result.ptr != end) return false;
    out = value;
    return true;
}

bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 only code
        // points past the Unicode range. Example: C3 A9 starts with code 3, then (3 << 6) | 0x29
        // gives 0xE9.
        if (c >= 0xC2 && c <= 0xDF)
            length = 2, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4, code = c & 0x07;
        else
            return false;
        if (n - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            code = (code << 6) | (cc & 0x3F);
        }
        // The lead byte alone doesn't rule out all bad forms: E0 80 80 has the right shape but
        // decodes to 0, which is below 0x800.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool ParseForm(std::string_view body, Form& out, std::string& error, const FormLimits& limits) {
    std::vector<Form::Pair> pairs;
    pairs.reserve(8);
    std::size_t start = 0;
    // `start` may equal the size, after a trailing "&" or for an empty body; the piece is then
    // empty and the loop ends, so an empty body gives an empty form.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view piece = body.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) {
            if (end == body.size()) break;
            continue;  // "a=1&&b=2" and a trailing "&" are harmless
        }
        if (pairs.size() == limits.maxFields) {
            error = "too many fields";
            return false;
        }
        // Only the first "=" splits: "a=b=c" is "a" with "b=c". Without one, substr takes the
        // whole piece as the name and the value is empty.
        const std::size_t eq = piece.find('=');
        const std::string_view rawName = piece.substr(0, eq);
        const std::string_view rawValue = eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
        Form::Pair pair;
        if (!Decode(rawName, pair.first, limits.maxNameLength, error)) {
            error = "field name: " + error;
            return false;
        }
        if (pair.first.empty()) {
            error = "field without a name";
            return false;
        }
        if (!Decode(rawValue, pair.second, limits.maxValueLength, error)) {
            error = "field " + pair.first + ": " + error;
            return false;
        }
        bool twice = false;
        // Names are compared decoded, so "a" and "%61" count as the same field.
        for (const auto& earlier : pairs) twice = twice || earlier.first == pair.first;
        if (twice) {
            error = "field " + pair.first + " given twice";
            return false;
        }
        pairs.push_back(std::move(pair));
        if (end == body.size()) break;
    }
    out = Form(std::move(pairs));
    return true;
}

}  // namespace omb::service
