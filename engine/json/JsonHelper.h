#pragma once
// Maps flat JSON objects to plain record structs by member name, and reads/writes the reply
// envelope {"Items":[...]} the backend's array replies are wrapped in.
//
// A record lists its members once:
//     struct DatoCiudad {
//         int ID = 0;
//         std::string Nombre;
//         static constexpr auto kMembers = std::make_tuple(omb::json::Member("ID", &DatoCiudad::ID),
//                                                          omb::json::Member("Nombre", &DatoCiudad::Nombre));
//     };
// Reading: members the record lacks are ignored; fields the JSON lacks keep their zero value; a value
// of the wrong JSON type leaves the field at its zero value. Text that is not JSON, or not of the
// envelope's shape, is an error the caller handles (never an exception across a frame).
// Qt-free so the service can share it.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace omb::json {

template <class Record, class Field>
struct MemberRef {
    std::string_view name;
    Field Record::*field;
};

template <class Record, class Field>
constexpr MemberRef<Record, Field> Member(std::string_view name, Field Record::*field) {
    return {name, field};
}

template <class T>
struct Parsed {
    std::vector<T> items;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

namespace detail {

// Nesting deeper than this is refused before building a document (flat records never need it).
inline constexpr int kMaxDepth = 64;

bool TooDeep(std::string_view text);
nlohmann::json ParseDocument(std::string_view text, std::string& error);

template <class Field>
void Assign(Field& out, const nlohmann::json& v) {
    if constexpr (std::is_same_v<Field, std::string>) {
        if (v.is_string()) out = v.get<std::string>();
    } else if constexpr (std::is_same_v<Field, bool>) {
        if (v.is_boolean()) out = v.get<bool>();
        else if (v.is_number_integer()) out = v.get<std::int64_t>() != 0;
    } else if constexpr (std::is_integral_v<Field>) {
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                const auto u = v.get<std::uint64_t>();
                if (u <= static_cast<std::uint64_t>(std::numeric_limits<Field>::max())) out = static_cast<Field>(u);
            } else {
                const auto i = v.get<std::int64_t>();
                if (i >= std::numeric_limits<Field>::min() && i <= std::numeric_limits<Field>::max())
                    out = static_cast<Field>(i);
            }
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            if (std::isfinite(d) && std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<Field>::min()) &&
                d <= static_cast<double>(std::numeric_limits<Field>::max()))
                out = static_cast<Field>(d);
        }
    } else if constexpr (std::is_floating_point_v<Field>) {
        if (v.is_number()) out = v.get<Field>();
    } else {
        static_assert(sizeof(Field) == 0, "record members are text, integer, floating point or boolean");
    }
}

}  // namespace detail

// Reads one flat object into a record.
template <class T>
T FromObject(const nlohmann::json& object) {
    T record{};
    if (!object.is_object()) return record;
    std::apply(
        [&](const auto&... member) {
            (
                [&] {
                    const auto it = object.find(member.name);
                    if (it != object.end()) detail::Assign(record.*(member.field), *it);
                }(),
                ...);
        },
        T::kMembers);
    return record;
}

template <class T>
nlohmann::json ToObject(const T& record) {
    nlohmann::json object = nlohmann::json::object();
    std::apply([&](const auto&... member) { ((object[std::string(member.name)] = record.*(member.field)), ...); },
               T::kMembers);
    return object;
}

// `FromJson`: reads a backend array reply through the envelope {"Items": reply}.
template <class T>
Parsed<T> FromJson(std::string_view reply) {
    Parsed<T> result;
    std::string wrapped;
    wrapped.reserve(reply.size() + 10);
    wrapped.append("{\"Items\":").append(reply).append("}");
    const nlohmann::json doc = detail::ParseDocument(wrapped, result.error);
    if (!result.ok()) return result;
    const auto items = doc.find("Items");
    if (items == doc.end() || !items->is_array()) {
        result.error = "reply is not an array of records";
        return result;
    }
    result.items.reserve(items->size());
    for (const auto& element : *items) {
        if (!element.is_object()) {
            result.items.clear();
            result.error = "reply holds an element that is not a record";
            return result;
        }
        result.items.push_back(FromObject<T>(element));
    }
    return result;
}

// `ToJson`: makes {"Items":[...]} from records, compact or indented.
template <class T>
std::string ToJson(const std::vector<T>& records, bool pretty = false) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& r : records) items.push_back(ToObject(r));
    nlohmann::json doc = nlohmann::json::object();
    doc["Items"] = std::move(items);
    return doc.dump(pretty ? 4 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The bare array form the backend sends: [ {...}, {...} ].
template <class T>
std::string ToJsonArray(const std::vector<T>& records) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& r : records) items.push_back(ToObject(r));
    return items.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace omb::json
