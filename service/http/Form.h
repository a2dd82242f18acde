#pragma once
// A parsed request form: the name/value pairs of an application/x-www-form-urlencoded body,
// decoded and checked to be UTF-8, in the order they came.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace omb::service {

class Form {
public:
    using Pair = std::pair<std::string, std::string>;

    Form() = default;
    explicit Form(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    // nullptr when the field is absent.
    const std::string* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The value, or empty text when the field is absent.
    std::string_view Get(std::string_view name) const;
    // The value read as a decimal 32-bit integer; 0 when absent or not a number. Forms are
    // checked against their operation before handlers read them.
    int Int(std::string_view name) const;
    bool Flag(std::string_view name) const { return Get(name) == "1"; }

    const std::vector<Pair>& Pairs() const { return pairs_; }

private:
    std::vector<Pair> pairs_;
};

struct FormLimits {
    std::size_t maxFields = 64;
    std::size_t maxNameLength = 64;
    std::size_t maxValueLength = 64 * 1024;
};

// Reads a form body. Refuses (with a short reason in `error`) malformed percent escapes, text
// that is not UTF-8, NUL characters, a field named twice, and bodies beyond the limits.
bool ParseForm(std::string_view body, Form& out, std::string& error, const FormLimits& limits = {});

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF).
bool IsUtf8(std::string_view text);

// Parses a whole decimal 32-bit integer ("-12", "0"); no spaces, no plus sign.
bool ParseInt32(std::string_view text, int& out);

}  // namespace omb::service
