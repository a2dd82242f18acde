#pragma once
// Reads the fields of one mini-game level record (a record of the mini-games package). Levels are
// outside input: every field is checked for its type and range, a bad or missing field gives its
// default and a problem text naming the field. The game reads its level with it, and
// `ombravela-pack check` reads the same record the same way, so what the checker accepts is what
// the game plays.

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace omb {

class LectorNivel {
public:
    explicit LectorNivel(const nlohmann::json& body);

    // Absent fields give the default without a problem; present ones of the wrong type or out of
    // range give the default and a problem.
    std::string Texto(std::string_view field, std::string def = {});
    int Entero(std::string_view field, int def, int min, int max);
    double Real(std::string_view field, double def, double min, double max);
    bool Logico(std::string_view field, bool def);
    // A list of whole numbers, each in [min, max]; a bad element drops the whole list.
    std::vector<int> Enteros(std::string_view field, int min, int max);
    std::vector<double> Reales(std::string_view field, double min, double max);
    std::vector<std::string> Textos(std::string_view field);
    // A picture's entry path in the package; "" when absent or when the path is not a safe entry name.
    std::string Imagen(std::string_view field);

    // Adds a problem found by the game's own reading (a combination that cannot be dialled ...).
    void Problema(std::string text) { problemas_.push_back(std::move(text)); }
    // Marks a field as read by a game's own reader (nested records this reader has no call for).
    void Leido(std::string_view field) { leidos_.emplace(field); }

    const std::vector<std::string>& problemas() const { return problemas_; }
    // Every picture entry the fields named, in reading order.
    const std::vector<std::string>& imagenes() const { return imagenes_; }
    // Fields of the record that no reading asked for ("type" and "key" aside): usually typos.
    std::vector<std::string> CamposSinLeer() const;

private:
    const nlohmann::json* Campo(std::string_view field);
    void Mal(std::string_view field, const std::string& why);

    const nlohmann::json& body_;
    std::set<std::string, std::less<>> leidos_;
    std::vector<std::string> problemas_;
    std::vector<std::string> imagenes_;
};

}  // namespace omb
