/*
 * Turns a JSON record into checked values, collecting problems instead of stopping at the first
 * one. The typed readers fetch their value through Campo, which also notes the name as asked for,
 * and report a bad value through Mal before falling back. A caller reads its fields first and then
 * looks at the problems, the pictures and the fields left unread, since these lists grow with the
 * reading.
 */
#include "app/puzzles/common/LectorNivel.h"

#include <cmath>

#include "engine/package/EntryName.h"

namespace omb {

// Keeps a reference, not a copy, so the record must outlive the reader.
LectorNivel::LectorNivel(const nlohmann::json& body) : body_(body) {}

// The name is noted before the lookup, so a field that is absent or wrong still counts as read and
// is not listed as unread. An explicit null is treated as absent: it gives the default and no
// problem. The same goes for a body that is not an object.
const nlohmann::json* LectorNivel::Campo(std::string_view field) {
    leidos_.emplace(field);
    if (!body_.is_object()) return nullptr;
    const auto it = body_.find(std::string(field));
    return it == body_.end() || it->is_null() ? nullptr : &*it;
}

void LectorNivel::Mal(std::string_view field, const std::string& why) {
    problemas_.push_back(std::string(field) + ": " + why);
}

std::string LectorNivel::Texto(std::string_view field, std::string def) {
    const auto* v = Campo(field);
    if (!v) return def;
    if (!v->is_string()) {
        Mal(field, "is not a text");
        return def;
    }
    return v->get<std::string>();
}

// A number written as 3.0 is stored as a real and is refused here, although `Real` accepts both 3
// and 3.0.
int LectorNivel::Entero(std::string_view field, int def, int min, int max) {
    const auto* v = Campo(field);
    if (!v) return def;
    if (!v->is_number_integer()) {
        Mal(field, "is not a whole number");
        return def;
    }
    // Read wider than int so that the range test sees the true number: 3000000000 is reported as
    // outside the range instead of being narrowed first. With limits 1 and 10, a 12 gives "12 is
    // outside 1 to 10" and the default.
    const auto n = v->get<long long>();
    if (n < min || n > max) {
        Mal(field, std::to_string(n) + " is outside " + std::to_string(min) + " to " + std::to_string(max));
        return def;
    }
    return static_cast<int>(n);
}

double LectorNivel::Real(std::string_view field, double def, double min, double max) {
    const auto* v = Campo(field);
    if (!v) return def;
    if (!v->is_number()) {
        Mal(field, "is not a number");
        return def;
    }
    const double d = v->get<double>();
    // The finite test is needed because NaN compares false with both limits and would pass them.
    if (!std::isfinite(d) || d < min || d > max) {
        Mal(field, "is outside " + std::to_string(min) + " to " + std::to_string(max));
        return def;
    }
    return d;
}

bool LectorNivel::Logico(std::string_view field, bool def) {
    const auto* v = Campo(field);
    if (!v) return def;
    if (!v->is_boolean()) {
        Mal(field, "is not true or false");
        return def;
    }
    return v->get<bool>();
}

// One bad element empties the result, since skipping it would shift the later ones to other
// positions. An absent field also gives an empty list, and only the problem text tells the two
// apart.
std::vector<int> LectorNivel::Enteros(std::string_view field, int min, int max) {
    const auto* v = Campo(field);
    if (!v) return {};
    if (!v->is_array()) {
        Mal(field, "is not a list");
        return {};
    }
    std::vector<int> out;
    for (std::size_t i = 0; i < v->size(); ++i) {
        const auto& e = (*v)[i];
        // The type test must come first: `get` throws on an element such as a text. Problems count
        // elements from 1, so index 0 is "element 1".
        if (!e.is_number_integer() || e.get<long long>() < min || e.get<long long>() > max) {
            Mal(field, "element " + std::to_string(i + 1) + " is not a whole number from " + std::to_string(min) +
                           " to " + std::to_string(max));
            return {};
        }
        out.push_back(e.get<int>());
    }
    return out;
}

std::vector<double> LectorNivel::Reales(std::string_view field, double min, double max) {
    const auto* v = Campo(field);
    if (!v) return {};
    if (!v->is_array()) {
        Mal(field, "is not a list");
        return {};
    }
    std::vector<double> out;
    for (std::size_t i = 0; i < v->size(); ++i) {
        const auto& e = (*v)[i];
        // NaN stands in for an element that is not a number, so the finite test below rejects
        // wrong types and bad values alike.
        const double d = e.is_number() ? e.get<double>() : NAN;
        if (!std::isfinite(d) || d < min || d > max) {
            Mal(field, "element " + std::to_string(i + 1) + " is not a number from " + std::to_string(min) + " to " +
                           std::to_string(max));
            return {};
        }
        out.push_back(d);
    }
    return out;
}

std::vector<std::string> LectorNivel::Textos(std::string_view field) {
    const auto* v = Campo(field);
    if (!v) return {};
    if (!v->is_array()) {
        Mal(field, "is not a list");
        return {};
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) {
            Mal(field, "element " + std::to_string(i + 1) + " is not a text");
            return {};
        }
        out.push_back((*v)[i].get<std::string>());
    }
    return out;
}

// A wrong type has already been reported by `Texto` and arrives here as empty, so it is not
// reported twice. Only names that pass the check join `imagenes_`, and a picture named by two
// fields is listed twice.
std::string LectorNivel::Imagen(std::string_view field) {
    const std::string entry = Texto(field);
    if (entry.empty()) return {};
    if (const std::string why = EntryNameProblem(entry); !why.empty()) {
        Mal(field, "\"" + entry + "\" is not a package entry: " + why);
        return {};
    }
    imagenes_.push_back(entry);
    return entry;
}

// Call it after all the readings, or fields still to be read will be listed. If a record has
// "type", "imagen" and "imagne" and only "imagen" was read, the result is "imagne". Nested fields
// read directly need `Leido` first.
std::vector<std::string> LectorNivel::CamposSinLeer() const {
    std::vector<std::string> out;
    if (!body_.is_object()) return out;
    for (const auto& [name, value] : body_.items())
        if (name != "type" && name != "key" && !leidos_.count(name)) out.push_back(name);
    return out;
}

}  // namespace omb
