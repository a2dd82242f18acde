/*
 * Turns text into a JSON value, measuring its nesting before the parser runs; a failure fills the
 * error string and returns null.
 */
#include "engine/json/JsonHelper.h"

#include "engine/json/JsonDepth.h"

namespace omb::json::detail {

// The scan stops at 65, so depth 64 passes and anything deeper is refused.
bool TooDeep(std::string_view text) { return JsonNestingDepth(text, kMaxDepth) > kMaxDepth; }

nlohmann::json ParseDocument(std::string_view text, std::string& error) {
    if (TooDeep(text)) {
        error = "reply nests too deeply";
        return {};
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "reply is not valid JSON";
        return {};
    }
    return doc;
}

}  // namespace omb::json::detail
