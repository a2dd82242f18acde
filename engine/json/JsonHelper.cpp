#include "engine/json/JsonHelper.h"

namespace omb::json::detail {

bool TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') --depth;
    }
    return false;
}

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
