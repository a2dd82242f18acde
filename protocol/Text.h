#pragma once
// Rules for the texts players type that the app checks before sending and the service checks
// again on arrival: one implementation, so both sides accept exactly the same texts. Texts are
// UTF-8.

#include <cstddef>
#include <string_view>

namespace omb::protocol {

// The text without leading and trailing white space (ASCII white space and the Unicode space,
// line and paragraph separators: what Qt's trimmed() removes).
std::string_view TrimName(std::string_view text);

// Characters (code points) of the name once trimmed; the team-name limit counts these.
std::size_t TrimmedNameLength(std::string_view text);

// The tutorial request's e-mail check. The domain (everything after the first "@") is first put
// in its international ASCII form: labels of other scripts become "xn--" labels, a label that
// cannot be converted (or an "xn--" label that does not decode) fails the address. Then, ignoring
// letter case, the whole text must be a local part that starts and ends with an ASCII letter or
// digit and otherwise holds letters and digits of any script, "_", the symbols
// -!#$%&'*+/=?^`{}|~ and single dots (or a quoted local part), "@", and either a bracketed IPv4
// address or dot-separated labels of letters, digits and hyphens, each starting with a letter or
// digit, whose last label has 2 to 24 characters and starts and ends with a letter or digit.
// No trimming: blanks around the address fail it.
bool IsEmailAddress(std::string_view email);

}  // namespace omb::protocol
