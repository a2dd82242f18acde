#pragma once
// How names of players and teams compare: without surrounding blanks and without regard to
// letter case (the profile shows the user name in capitals and sends it back that way).

#include <string>
#include <string_view>

namespace omb::service {

// Without surrounding ASCII blanks.
std::string Trim(std::string_view text);
// Trimmed, Latin letters (ASCII, Latin-1, Latin Extended-A) in lower case.
std::string NameKey(std::string_view name);

}  // namespace omb::service
