/*
 * Looks up form fields and builds the urlencoded body, encoding each name and value before joining
 * them, so a '&' inside a value can't pass for a separator.
 */
#include "engine/net/Form.h"

namespace omb::net {

std::optional<std::string> FormValue(const Form& form, std::string_view name) {
    for (const auto& [field, value] : form)
        if (field == name) return value;
    return std::nullopt;
}

std::string EncodeFormComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
            c == '.' || c == '_') {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            // High four bits first: é is the bytes C3 A9 and becomes %C3%A9.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string EncodeForm(const Form& form) {
    std::string body;
    for (const auto& [name, value] : form) {
        if (!body.empty()) body.push_back('&');
        body += EncodeFormComponent(name);
        body.push_back('=');
        body += EncodeFormComponent(value);
    }
    return body;
}

}  // namespace omb::net
