#pragma once
// The stored player, team and booking state, and the two ways it goes back to its first-run state.

#include <array>
#include <string_view>

namespace omb {

class Prefs;
class CredentialStore;

// Deleted by the sign-out clearing, in this order. Everything else stays: the remote
// configuration, the language, notices and badges, "Ciudad", "Aventura", the help counters.
inline constexpr std::array<std::string_view, 23> kClavesSesion = {
    "IdReserva",          "Logueado",          "idUsuario",
    "idEquipo",           "usuario",           "password",
    "email",              "nombreEquipo",      "CapitanDelEquipo",
    "id_Capitan",         "pruebaActual",      "horaInicioPartida",
    "TiempoTotalDePartida", "cuantosEnPruebaActual", "cuantosEnPos",
    "IdPartida",          "FechaInicioTutorial", "PasosTutorial.Calles",
    "PasosTutorial.Pistas", "PasosTutorial.Cryptex", "PasosTutorial.CryptexComprobar",
    "PasosTutorial.Bonus", "PasosTutorial.Ruta"};

// The re-login credential lives in the protected store under this name, never in the plain one.
inline constexpr std::string_view kClaveCredencial = "password";

void BorrarSesion(Prefs& prefs, CredentialStore& credentials);

// `Reseteador.Resetea`: writes first-run values instead of deleting.
void ReseteaSesion(Prefs& prefs, CredentialStore& credentials);

}  // namespace omb
