/*
 * Turns name and value pairs into a form body: EncodeForm joins the pairs, and EncodeFormComponent
 * escapes each name and value byte by byte.
 */
#include "protocol/Form.h"

namespace omb::protocol {

std::string EncodeFormComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // The unsigned cast keeps the index into kHex from going negative for UTF-8 bytes: 0xC3
        // becomes %C3.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '*') {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string EncodeForm(const FormPairs& pairs) {
    std::string body;
    for (const auto& [name, value] : pairs) {
        // No "&" before the first pair; an empty list gives an empty body.
        if (!body.empty()) body.push_back('&');
        body.append(EncodeFormComponent(name)).push_back('=');
        body.append(EncodeFormComponent(value));
    }
    return body;
}

}  // namespace omb::protocol
