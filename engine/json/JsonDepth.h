#pragma once
// Nesting depth of a JSON text, found without parsing it, so hostile input cannot make a parser or
// a later walk over the value recurse without bound.

#include <string_view>

namespace omb {

// Deepest nesting of [ and { outside strings; stops counting (and returns limit + 1) past `limit`.
int JsonNestingDepth(std::string_view text, int limit);

}  // namespace omb
