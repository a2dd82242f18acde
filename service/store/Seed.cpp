/*
 * Turns the text of a seed file into a Seed, or into one message about the first problem.
 * ParseSeed parses the JSON, merges the settings, fills in the placeholders across the whole
 * document and only then reads the sections one after another. The helpers report a problem by
 * throwing Failure, which ParseSeed catches and turns into its error text. The result is built
 * aside and handed over at the end, so a failed load leaves the caller's Seed as it was.
 */
#include "service/store/Seed.h"

#include <nlohmann/json.hpp>

#include "engine/json/JsonHelper.h"
#include "protocol/DateTime.h"

namespace omb::service {

namespace {

using nlohmann::json;

// Not derived from std::exception, so a handler for that type would not catch it; functions that
// can throw it must run inside the try block of ParseSeed.
struct Failure {
    std::string message;
};

// Replaces ${NAME} in every text of the document.
void Substitute(json& node, const std::map<std::string, std::string>& settings, const std::string& where) {
    // Walks the document in depth and extends `where` on the way, so a message can name a place
    // such as "seed.reservas[0].Codigo". Object keys, numbers and booleans are left as they are.
    if (node.is_string()) {
        std::string text = node.get<std::string>();
        std::size_t at = 0;
        while ((at = text.find("${", at)) != std::string::npos) {
            const std::size_t end = text.find('}', at);
            if (end == std::string::npos) throw Failure{where + ": unterminated ${"};
            const std::string name = text.substr(at + 2, end - at - 2);
            const auto it = settings.find(name);
            if (it == settings.end()) throw Failure{where + ": no setting named " + name};
            text.replace(at, end - at + 1, it->second);
            // The search goes on behind the inserted value, so a "${" inside a setting is not
            // expanded again and cannot loop. With X = "12", "a${X}b" becomes "a12b" and the
            // search resumes at index 3.
            at += it->second.size();
        }
        node = text;
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            Substitute(node[i], settings, where + "[" + std::to_string(i) + "]");
    } else if (node.is_object()) {
        for (auto& [key, value] : node.items()) Substitute(value, settings, where + "." + key);
    }
}

// Returns a reference into the document, so the document must outlive its use. A missing section
// reads as an empty list; one of another type is an error.
const json& Section(const json& doc, const char* name) {
    // Static because a reference to it is returned.
    static const json kEmpty = json::array();
    const auto it = doc.find(name);
    if (it == doc.end()) return kEmpty;
    if (!it->is_array()) throw Failure{std::string(name) + " is not a list"};
    return *it;
}

// A value of another type counts as missing and gives the fallback without an error; fields that
// must be there are checked by the caller with Require.
std::string Text(const json& o, const char* key, const std::string& fallback = {}) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Only JSON integers count: "4" in quotes or 4.0 gives the fallback. A placeholder therefore
// cannot fill such a field, since the replaced value is still a text.
int Int(const json& o, const char* key, int fallback = 0) {
    const auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

bool Bool(const json& o, const char* key, bool fallback = false) {
    const auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    // Flags may also be written as numbers: 0 is false, any other integer true.
    if (it->is_number_integer()) return it->get<int>() != 0;
    return fallback;
}

void Require(bool ok, const std::string& where, const std::string& what) {
    if (!ok) throw Failure{where + ": " + what};
}

// No value, an empty text and "flotante" all mean "no fixed time". Any other text must parse, so
// that a mistyped date stops the load instead of turning the booking into a floating one.
std::optional<std::int64_t> When(const json& o, const char* key, const std::string& where) {
    const std::string text = Text(o, key);
    if (text.empty() || text == "flotante") return std::nullopt;
    const auto t = protocol::ParseDateTime(text);
    Require(t.has_value(), where, std::string(key) + " is not yyyy-MM-dd HH:mm:ss: " + text);
    return t;
}

}  // namespace

bool ParseSeed(const std::string& text, const std::map<std::string, std::string>& overrides, Seed& out,
               std::string& error) {
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // line tests.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the seed is not a JSON object";
        return false;
    }
    try {
        std::map<std::string, std::string> settings;
        if (const auto it = doc.find("settings"); it != doc.end() && it->is_object())
            for (const auto& [key, value] : it->items())
                if (value.is_string()) settings[key] = value.get<std::string>();
        // Runs after the file's defaults so that the caller's value wins for the same name. An
        // override may also add a name the file does not list.
        for (const auto& [key, value] : overrides) settings[key] = value;
        // Removed before the substitution, so the settings are not expanded themselves and a "${"
        // in an unused one cannot fail the load.
        doc.erase("settings");
        Substitute(doc, settings, "seed");

        Seed seed;
        // Presence counts, not content: an empty list still sets its flag, which tells "replace
        // with nothing" from "not mentioned".
        seed.hasTips = doc.contains("consejos");
        seed.hasQuestions = doc.contains("preguntas");
        seed.hasLibrary = doc.contains("biblioteca");
        for (const auto& o : Section(doc, "configuracion")) {
            auto item = omb::json::FromObject<protocol::DatoConfiguracion>(o);
            Require(!item.Clave.empty(), "configuracion", "an item without Clave");
            Require(item.Tipo == protocol::kTipoEntero || item.Tipo == protocol::kTipoTexto,
                    "configuracion " + item.Clave, "Tipo must be 1 or 2");
            seed.config.push_back(std::move(item));
        }
        for (const auto& o : Section(doc, "idiomas")) {
            auto item = omb::json::FromObject<protocol::Idioma>(o);
            Require(item.ID > 0 && !item.IdiomaCor.empty(), "idiomas", "a language needs ID and IdiomaCor");
            seed.languages.push_back(std::move(item));
        }
        for (const auto& o : Section(doc, "ciudades")) {
            auto item = omb::json::FromObject<protocol::Ciudad>(o);
            Require(item.ID > 0 && !item.CIUDAD.empty(), "ciudades", "a city needs ID and CIUDAD");
            seed.cities.push_back(std::move(item));
        }
        for (const auto& o : Section(doc, "calles")) {
            // A street entry comes in two shapes: a list of names for one city, with ids counted
            // up, or a single full record.
            if (const auto names = o.find("Nombres"); names != o.end()) {
                // {"Ciudad": 1, "PrimerID": 100, "Nombres": [...]}
                const int city = Int(o, "Ciudad");
                // Without PrimerID, city 1 gets 1001, 1002 and so on, and city 2 starts at 2001. A
                // list of more than 1000 names needs a PrimerID of its own to stay clear of the
                // next city's ids. Ids follow the order of the names, so inserting one in the
                // middle shifts those behind it.
                int id = Int(o, "PrimerID", city * 1000 + 1);
                Require(city > 0 && names->is_array(), "calles", "a street list needs Ciudad and Nombres");
                for (const auto& n : *names) {
                    Require(n.is_string(), "calles", "street names are texts");
                    seed.streets.push_back({id++, city, n.get<std::string>(), true});
                }
            } else {
                auto item = omb::json::FromObject<protocol::DatoCalle>(o);
                // A street that does not mention Visible is shown, as in the short form; hiding
                // one takes an explicit value.
                if (!o.contains("Visible")) item.Visible = true;
                Require(item.ID > 0 && item.Ciudad > 0 && !item.Nombre.empty(), "calles",
                        "a street needs ID, Ciudad, Nombre");
                seed.streets.push_back(std::move(item));
            }
        }
        for (const auto& o : Section(doc, "aventuras")) {
            SeedAdventure a;
            a.record = omb::json::FromObject<protocol::DatoAventura>(o);
            const std::string where = "aventuras " + std::to_string(a.record.ID);
            Require(a.record.ID > 0 && !a.record.Nombre.empty(), where, "an adventure needs ID and Nombre");
            a.urlValorar = Text(o, "URLValorar");
            a.testOnly = Bool(o, "SoloPruebas");
            a.order = Int(o, "Orden");
            a.steps = Int(o, "Pasos");
            // A missing Pasos reads as 0 and passes, since 0 stands for "not told".
            Require(a.steps >= 0 && a.steps <= 1000, where, "Pasos is a number of steps");
            // Texts are optional: a missing or misshapen Textos is skipped, and a language lacking
            // one of the three texts gets an empty one.
            if (const auto texts = o.find("Textos"); texts != o.end() && texts->is_object())
                for (const auto& [language, t] : texts->items())
                    a.texts[language] = {Text(t, "Titulo"), Text(t, "Lugar"), Text(t, "Descripcion")};
            seed.adventures.push_back(std::move(a));
        }
        for (const auto& o : Section(doc, "consejos")) {
            // Only the language is required. A tip without Aventura is kept with adventure 0,
            // unlike a library item, which must name one.
            SeedTip tip{Text(o, "Idioma"), Int(o, "Aventura"), omb::json::FromObject<protocol::DatoConsejo>(o)};
            Require(!tip.language.empty(), "consejos", "a tip needs Idioma");
            seed.tips.push_back(std::move(tip));
        }
        for (const auto& o : Section(doc, "preguntas")) {
            SeedQuestion q{Text(o, "Idioma"), omb::json::FromObject<protocol::DatoPreguntasFrecuentes>(o)};
            Require(!q.language.empty(), "preguntas", "a question needs Idioma");
            seed.questions.push_back(std::move(q));
        }
        for (const auto& o : Section(doc, "biblioteca")) {
            SeedLibraryItem item{Int(o, "Aventura"), Text(o, "Idioma"), omb::json::FromObject<protocol::DatoBiblio>(o)};
            Require(item.adventureId > 0 && !item.language.empty(), "biblioteca", "an item needs Aventura and Idioma");
            seed.library.push_back(std::move(item));
        }
        for (const auto& o : Section(doc, "reservas")) {
            SeedBooking b;
            b.code = Text(o, "Codigo");
            // Taken before the code is put in capitals, so messages quote it as the file spells
            // it.
            const std::string where = "reservas " + b.code;
            Require(!b.code.empty(), "reservas", "a booking needs Codigo");
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which bytes above 0x7F can be.
            for (char& c : b.code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // Read after the capitals are made, so a booking "abc1" without Sesion gets the
            // session "ABC1" and plays on its own unless another names that session. A Sesion
            // given in the file keeps its letter case.
            b.session = Text(o, "Sesion", b.code);
            b.adventureId = Int(o, "Aventura");
            Require(b.adventureId > 0, where, "Aventura missing");
            b.start = When(o, "Inicio", where);
            b.shown = When(o, "Mostrar", where);
            b.countdownSeconds = Int(o, "SegundosCuentaAtras", 10);
            b.lock = Bool(o, "Bloquear");
            for (const auto& t : Section(o, "Equipos")) {
                SeedTeam team;
                team.name = Text(t, "Nombre");
                team.color = Text(t, "Color", "AZUL");
                team.places = Int(t, "Plazas", 4);
                team.route = Text(t, "Ruta", "A");
                team.mandatory = Bool(t, "Obligatorio");
                team.teamId = Int(t, "IdEquipo");
                team.gameId = Int(t, "IdPartida");
                team.associatedGame = Int(t, "PartidaAsociada");
                // Plazas falls back to 4 when missing, so this refuses only an explicit zero or
                // negative number, besides a team without a name.
                Require(!team.name.empty() && team.places > 0, where, "a team needs Nombre and Plazas");
                b.teams.push_back(std::move(team));
            }
            // Also catches a missing Equipos, which Section reads as an empty list.
            Require(!b.teams.empty(), where, "a booking needs at least one team");
            seed.bookings.push_back(std::move(b));
        }
        // The only write to `out`, reached once every section has passed.
        out = std::move(seed);
        return true;
    } catch (const Failure& f) {
        error = f.message;
        return false;
    }
}

}  // namespace omb::service
