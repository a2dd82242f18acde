/*
 * Reads typed values out of one JSON object and keeps the first problem met. The typed readers go
 * through Find, which gives null once an error is stored, so a caller can read field after field
 * and test ok() afterwards. A failed read yields a default: the minimum, false, an empty text or a
 * shared empty container.
 */
#include "app/puzzles/boardkit/LevelFields.h"

namespace omb::boards {

namespace {
// List hands out a reference, so its fallback has to outlive the call; a local static does.
const nlohmann::json& Empty() {
    static const nlohmann::json empty = nlohmann::json::array();
    return empty;
}
const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}
}  // namespace

std::string LevelFields::Name(std::string_view field) const {
    // Inside "pieces[2]" the field "type" becomes "pieces[2].type"; at the top level the name
    // stands alone.
    return where_.empty() ? std::string(field) : where_ + "." + std::string(field);
}

void LevelFields::Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
}

const nlohmann::json* LevelFields::Find(std::string_view field, bool required) {
    if (!ok()) return nullptr;
    if (!body_.is_object()) {
        Fail((where_.empty() ? std::string("the record") : where_) + " is not an object");
        return nullptr;
    }
    const auto it = body_.find(std::string(field));
    if (it == body_.end()) {
        // An absent optional field gives null without an error. A field present with the JSON
        // value null is found, and then fails the caller's type check.
        if (required) Fail(Name(field) + " is missing");
        return nullptr;
    }
    return &*it;
}

int LevelFields::Int(std::string_view field, int min, int max) {
    const nlohmann::json* value = Find(field, true);
    if (!value) return min;
    if (!value->is_number_integer()) {
        Fail(Name(field) + " is not a whole number");
        return min;
    }
    // Read wide and range-checked before narrowing: 5000000000 is reported as outside the range
    // instead of being cut down to some other int.
    const auto n = value->get<long long>();
    if (n < min || n > max) {
        Fail(Name(field) + " is " + std::to_string(n) + ", outside " + std::to_string(min) + " to " +
             std::to_string(max));
        return min;
    }
    return static_cast<int>(n);
}

bool LevelFields::Bool(std::string_view field) {
    const nlohmann::json* value = Find(field, true);
    if (!value) return false;
    if (!value->is_boolean()) {
        Fail(Name(field) + " is not true or false");
        return false;
    }
    return value->get<bool>();
}

std::string LevelFields::Text(std::string_view field, bool required) {
    const nlohmann::json* value = Find(field, required);
    if (!value) return {};
    if (!value->is_string()) {
        Fail(Name(field) + " is not a text");
        return {};
    }
    return value->get<std::string>();
}

const nlohmann::json& LevelFields::List(std::string_view field, bool required) {
    const nlohmann::json* value = Find(field, required);
    if (!value) return Empty();
    if (!value->is_array()) {
        Fail(Name(field) + " is not a list");
        return Empty();
    }
    return *value;
}

const nlohmann::json& LevelFields::Object(std::string_view field) {
    const nlohmann::json* value = Find(field, true);
    if (!value) return EmptyObject();
    if (!value->is_object()) {
        Fail(Name(field) + " is not an object");
        return EmptyObject();
    }
    return *value;
}

// A bad element ends the list early: [3, 4, 100] with a maximum of 99 returns {3, 4} and an error
// naming element 2. Check ok() before relying on the size.
std::vector<int> LevelFields::Ints(std::string_view field, int min, int max) {
    std::vector<int> out;
    const nlohmann::json& list = List(field);
    for (std::size_t i = 0; i < list.size() && ok(); ++i) {
        const auto& v = list[i];
        const std::string place = Name(field) + "[" + std::to_string(i) + "]";
        if (!v.is_number_integer()) {
            Fail(place + " is not a whole number");
            break;
        }
        const auto n = v.get<long long>();
        if (n < min || n > max) {
            Fail(place + " is " + std::to_string(n) + ", outside " + std::to_string(min) + " to " +
                 std::to_string(max));
            break;
        }
        out.push_back(static_cast<int>(n));
    }
    return out;
}

LevelFields LevelFields::Nested(const nlohmann::json& body, const std::string& place) const {
    // The new reader starts without an error and reports nothing back, so the caller must pass its
    // error up. It keeps a reference to body, which must outlive it.
    return LevelFields(body, where_.empty() ? place : where_ + "." + place);
}

}  // namespace omb::boards
