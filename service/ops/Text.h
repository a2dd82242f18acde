#pragma once
// Checks and normal forms of the texts players type.

#include <string>
#include <string_view>

#include "service/store/NameKey.h"

namespace omb::service {

std::string UpperAscii(std::string_view text);

// A name a person typed: not empty once trimmed, at most `maxChars` characters, no control
// characters.
bool IsDisplayName(std::string_view name, std::size_t maxChars);
// Empty, or one "@" between a local part and a dotted domain, no blanks or control characters.
bool IsEmailOrEmpty(std::string_view email);
bool IsPhoneOrEmpty(std::string_view phone);

// Control characters shown as \xNN so that text from outside cannot forge log lines.
std::string ForLog(std::string_view text, std::size_t maxBytes = 200);

}  // namespace omb::service
