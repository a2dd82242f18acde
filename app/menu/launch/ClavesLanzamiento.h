#pragma once
// The stored preferences the game launch reads and writes, each named once with its type and
// default. The game scene reads the starting state written here.

#include <string>
#include <string_view>

#include "engine/store/Prefs.h"

namespace omb::lanzamiento {

struct ClaveEntera {
    std::string_view nombre;
    int defecto;
    int Leer(const Prefs& prefs) const { return prefs.GetInt(nombre, defecto); }
    void Escribir(Prefs& prefs, int valor) const { prefs.SetInt(nombre, valor); }
};

struct ClaveTexto {
    std::string_view nombre;
    std::string_view defecto;
    std::string Leer(const Prefs& prefs) const { return prefs.GetString(nombre, defecto); }
    void Escribir(Prefs& prefs, std::string_view valor) const { prefs.SetString(nombre, valor); }
};

// Who is playing which game.
inline constexpr ClaveTexto kIdUsuario{"idUsuario", ""};
inline constexpr ClaveEntera kIdPartida{"IdPartida", 0};
inline constexpr ClaveTexto kIdioma{"Idioma", ""};

// Tunables from the remote configuration.
inline constexpr ClaveEntera kTiempoRecomprobarEquiposListos{"TiempoRecomprobarEquiposListos", 5};
inline constexpr ClaveEntera kTiempoCuentaAtrasCambioAvisos{"TiempoCuentaAtrasCambioAvisos", 10};
inline constexpr ClaveEntera kTiempoCuentraAtrasRecomprobar{"TiempoCuentraAtrasRecomprobar", 10};
inline constexpr ClaveEntera kTiempoCuentraAtrasAntes{"TiempoCuentraAtrasAntes", 900};
inline constexpr ClaveEntera kTiempoCuentraAtrasDespues{"TiempoCuentraAtrasDespues", 1200};

// The starting state of the game scene.
inline constexpr ClaveEntera kAventura{"Aventura", 0};
inline constexpr ClaveEntera kIdEquipo{"idEquipo", 0};
inline constexpr ClaveEntera kPosMiEquipo{"PosMiEquipo", 1};
inline constexpr ClaveEntera kRutaMiEquipo{"RutaMiEquipo", 0};     // the team's 0-based place in the team list
inline constexpr ClaveTexto kRutaMiEquipo2{"RutaMiEquipo2", "A"};  // the route letter
inline constexpr ClaveTexto kColorMiEquipo{"ColorMiEquipo", ""};
inline constexpr ClaveEntera kCuantosEquipos{"CuantosEquipos", 0};
inline constexpr ClaveEntera kIdEquiposOtros[] = {{"idEquipo2", 0}, {"idEquipo3", 0}, {"idEquipo4", 0}};
inline constexpr ClaveTexto kColorEquiposOtros[] = {
    {"ColorEquipo2", "AZUL"}, {"ColorEquipo3", "ROJO"}, {"ColorEquipo4", "VERDE"}};
inline constexpr ClaveEntera kTiempoDePartida{"tiempoDePartida", 0};
inline constexpr ClaveEntera kPenalizaciones{"penalizaciones", 0};
inline constexpr ClaveEntera kCalleValidada{"calleValidada", 0};
inline constexpr ClaveEntera kAcertijomostrado{"acertijomostrado", 0};
inline constexpr ClaveEntera kQuizMostrado{"quizMostrado", 0};
inline constexpr ClaveEntera kCuantosEnPruebaActual{"cuantosEnPruebaActual", 0};
inline constexpr ClaveEntera kCuantosEnPos{"cuantosEnPos", 0};

}  // namespace omb::lanzamiento
