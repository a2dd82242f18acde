#pragma once
// Reading a level record (a package record's JSON body) without trusting it: every field is
// looked up by name and checked for its type and range; the first problem is kept as a readable
// message naming the field, and later reads after a problem return defaults.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace omb::boards {

class LevelFields {
public:
    explicit LevelFields(const nlohmann::json& body, std::string where = {}) : body_(body), where_(std::move(where)) {}

    // A whole number within [min, max].
    int Int(std::string_view field, int min, int max);
    bool Bool(std::string_view field);
    // A text; optional fields read as empty when absent.
    std::string Text(std::string_view field, bool required = true);
    // A list (possibly empty); a missing list is a problem unless optional.
    const nlohmann::json& List(std::string_view field, bool required = true);
    const nlohmann::json& Object(std::string_view field);
    // A list of whole numbers within [min, max].
    std::vector<int> Ints(std::string_view field, int min, int max);

    // The same checks on a nested object, with its place added to messages ("pieces[2].Start").
    LevelFields Nested(const nlohmann::json& body, const std::string& place) const;

    void Fail(std::string message);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    const nlohmann::json* Find(std::string_view field, bool required);
    std::string Name(std::string_view field) const;

    const nlohmann::json& body_;
    std::string where_;
    std::string error_;
};

// A level read, or why it could not be.
template <class T>
struct LevelRead {
    T level{};
    std::string error;
    bool ok() const { return error.empty(); }
};

// What a check found about one level: errors stop the package; notes tell the author (minimum moves).
struct LevelCheck {
    std::vector<std::string> errors;
    std::vector<std::string> notes;
    bool ok() const { return errors.empty(); }
};

}  // namespace omb::boards
