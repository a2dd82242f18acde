/*
 * Turns the raw state reply into typed team and member records. TrozosInfoJuego does the text work
 * of cutting and restoring brackets, and LeerInfoJuego parses each piece and sorts its records
 * into the two lists of InfoJuego. Reading is all or nothing: one bad piece discards the records
 * already gathered.
 */
#include "app/game/LecturaInfoJuego.h"

#include <nlohmann/json.hpp>

#include "engine/json/JsonHelper.h"

namespace omb::juego {

namespace {
constexpr std::string_view kCorte = "},{";
}

std::vector<std::string> TrozosInfoJuego(std::string_view respuesta) {
    std::vector<std::string> trozos;
    std::size_t inicio = 0;
    for (;;) {
        const auto en = respuesta.find(kCorte, inicio);
        trozos.emplace_back(
            respuesta.substr(inicio, en == std::string_view::npos ? std::string_view::npos : en - inicio));
        if (en == std::string_view::npos) break;
        inicio = en + kCorte.size();
    }
    // The cut swallows the braces on both sides, so they are put back: [{"a":1},{"b":2}] is cut
    // into [{"a":1 and "b":2}], then becomes [{"a":1}] and [{"b":2}]. A lone piece lost nothing
    // and stays as it came, even when empty.
    if (trozos.size() > 1) {
        for (std::size_t i = 0; i < trozos.size(); ++i) {
            if (i == 0)
                trozos[i] += "}]";
            else if (i + 1 == trozos.size())
                trozos[i] = "[{" + trozos[i];
            else
                trozos[i] = "[{" + trozos[i] + "}]";
        }
    }
    return trozos;
}

std::optional<InfoJuego> LeerInfoJuego(std::string_view respuesta, std::string& error) {
    InfoJuego info;
    for (const auto& trozo : TrozosInfoJuego(respuesta)) {
        const std::string envuelto = "{\"Items\":" + trozo + "}";
        std::string problema;
        const nlohmann::json doc = json::detail::ParseDocument(envuelto, problema);
        const auto items = problema.empty() && doc.is_object() ? doc.find("Items") : doc.end();
        // The order matters: items is dereferenced only after the first two tests rule out the end
        // iterator.
        if (!problema.empty() || items == doc.end() || !items->is_array()) {
            error = "unreadable piece: " + trozo.substr(0, 120);
            return std::nullopt;
        }
        for (const auto& record : *items) {
            if (!record.is_object()) {
                error = "piece holds an element that is not a record: " + trozo.substr(0, 120);
                return std::nullopt;
            }
            // The members decide the record type; a record of neither kind is skipped.
            if (record.contains("id_team"))
                info.equipos.push_back(json::FromObject<protocol::DataJuegoEquipos>(record));
            else if (record.contains("estoyEnPos"))
                info.miembros.push_back(json::FromObject<protocol::DataJuegoMiEquipo>(record));
        }
    }
    return info;
}

}  // namespace omb::juego
