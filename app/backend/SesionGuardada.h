#pragma once
// The stored player, team and booking state, and the two ways it goes back to its first-run state.

#include <array>
#include <string_view>

#include "app/backend/ClavesPrefs.h"

namespace omb {

class CredentialStore;

// Deleted by the sign-out clearing, in this order. Everything else stays: the remote
// configuration, the language, notices and badges, "Ciudad", "Aventura", the help counters.
// The re-login credential lives in the protected store under this name, never in the plain one.
inline constexpr std::string_view kClaveCredencial = "password";

inline constexpr std::array<std::string_view, 23> kClavesSesion = {claves::kIdReserva.nombre,
                                                                   claves::kLogueado.nombre,
                                                                   claves::kIdUsuario.nombre,
                                                                   claves::kIdEquipo.nombre,
                                                                   claves::kUsuario.nombre,
                                                                   kClaveCredencial,
                                                                   claves::kEmail.nombre,
                                                                   claves::kNombreEquipo.nombre,
                                                                   claves::kCapitanDelEquipo.nombre,
                                                                   claves::kIdCapitan.nombre,
                                                                   claves::kPruebaActual.nombre,
                                                                   claves::kHoraInicioPartida.nombre,
                                                                   claves::kTiempoTotalDePartida.nombre,
                                                                   claves::kCuantosEnPruebaActual.nombre,
                                                                   claves::kCuantosEnPos.nombre,
                                                                   claves::kIdPartida.nombre,
                                                                   claves::kFechaInicioTutorial.nombre,
                                                                   claves::kPasosTutorialCalles.nombre,
                                                                   claves::kPasosTutorialPistas.nombre,
                                                                   claves::kPasosTutorialCryptex.nombre,
                                                                   claves::kPasosTutorialCryptexComprobar.nombre,
                                                                   claves::kPasosTutorialBonus.nombre,
                                                                   claves::kPasosTutorialRuta.nombre};

void BorrarSesion(Prefs& prefs, CredentialStore& credentials);

// `Reseteador.Resetea`: writes first-run values instead of deleting.
void ReseteaSesion(Prefs& prefs, CredentialStore& credentials);

}  // namespace omb
