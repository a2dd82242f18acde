#pragma once
// The captain rule, the team-name rule and the team keys every team lookup stores.

#include <QString>
#include <string>
#include <string_view>

#include "app/backend/ClavesPrefs.h"
#include "app/menu/common/Construir.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Node.h"
#include "protocol/Operations.h"

namespace omb {

// The player is captain when the stored player id is the team's captain id. Nobody signed in
// (an empty id) is never a captain, whatever the captain id reads.
inline bool EsCapitan(std::string_view idUsuario, std::string_view idCapitan) {
    return !idUsuario.empty() && idUsuario == idCapitan;
}
inline bool EsCapitan(const Prefs& prefs, std::string_view idCapitan) {
    return EsCapitan(Leer(prefs, claves::kIdUsuario), idCapitan);
}

// A team name is what is left after trimming white space at both ends: at least one and at most
// kNombreEquipoChars Unicode characters, and within the byte limit of the rename form's field.
inline constexpr std::size_t BytesNombreEquipo() {
    return menu::BytesDe(protocol::form::kEditarEquipo, protocol::field::kNombreEquipo);
}
enum class NombreEquipo { Valido, Vacio, DemasiadoLargo };
inline NombreEquipo ComprobarNombreEquipo(const QString& trimmed) {
    if (trimmed.isEmpty()) return NombreEquipo::Vacio;
    if (ui::CharacterCount(trimmed) > static_cast<int>(protocol::limits::kNombreEquipoChars) ||
        static_cast<std::size_t>(trimmed.toUtf8().size()) > BytesNombreEquipo())
        return NombreEquipo::DemasiadoLargo;
    return NombreEquipo::Valido;
}

// A lookup that found the player's team: "nombreEquipo", "idEquipo", "CapitanDelEquipo", "id_Capitan".
inline void GuardarEquipo(Prefs& prefs, int idTeam, const QString& nombreTeam, const QString& idCapitan) {
    const std::string captain = idCapitan.toStdString();
    Guardar(prefs, claves::kNombreEquipo, nombreTeam.toStdString());
    Guardar(prefs, claves::kIdEquipo, idTeam);
    Guardar(prefs, claves::kCapitanDelEquipo, EsCapitan(prefs, captain) ? 1 : 0);
    Guardar(prefs, claves::kIdCapitan, captain);
}

}  // namespace omb
