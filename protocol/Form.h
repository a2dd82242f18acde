#pragma once
// The request body: application/x-www-form-urlencoded, UTF-8. EncodeForm writes the pairs in
// the order given (the operation's field order, Operations.h).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace omb::protocol {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

std::string EncodeFormComponent(std::string_view text);
std::string EncodeForm(const FormPairs& pairs);

}  // namespace omb::protocol
