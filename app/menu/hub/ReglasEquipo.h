#pragma once
// The captain rule and the team keys every team lookup stores.

#include <QString>
#include <string>
#include <string_view>

#include "engine/store/Prefs.h"

namespace omb {

// The player is captain when the stored player id is the team's captain id. Nobody signed in
// (an empty id) is never a captain, whatever the captain id reads.
inline bool EsCapitan(std::string_view idUsuario, std::string_view idCapitan) {
    return !idUsuario.empty() && idUsuario == idCapitan;
}
inline bool EsCapitan(const Prefs& prefs, std::string_view idCapitan) {
    return EsCapitan(prefs.GetString("idUsuario", ""), idCapitan);
}

// A lookup that found the player's team: "nombreEquipo", "idEquipo", "CapitanDelEquipo", "id_Capitan".
inline void GuardarEquipo(Prefs& prefs, int idTeam, const QString& nombreTeam, const QString& idCapitan) {
    const std::string captain = idCapitan.toStdString();
    prefs.SetString("nombreEquipo", nombreTeam.toStdString());
    prefs.SetInt("idEquipo", idTeam);
    prefs.SetInt("CapitanDelEquipo", EsCapitan(prefs, captain) ? 1 : 0);
    prefs.SetString("id_Capitan", captain);
}

}  // namespace omb
