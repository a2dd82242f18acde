#pragma once
// A request form: ordered name/value text fields, sent as application/x-www-form-urlencoded.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace omb::net {

using Form = std::vector<std::pair<std::string, std::string>>;

// The value of the first field called `name`, or nothing.
std::optional<std::string> FormValue(const Form& form, std::string_view name);

// The form's body: fields in their order, `name=value` joined by '&', UTF-8 bytes percent-encoded
// except A-Z a-z 0-9 * - . _, and a space as '+' (the browser's form encoding).
std::string EncodeForm(const Form& form);

// One name or value encoded as in EncodeForm.
std::string EncodeFormComponent(std::string_view text);

}  // namespace omb::net
