#pragma once
// Fixed reply words. The app compares a reply body with these exactly (case-sensitive, no
// trimming) before reading it as a JSON array, so a word must never be sent with decoration.

#include <string_view>

namespace omb::protocol::reply {

inline constexpr std::string_view kDone = "done";
// Nothing found, or the request was refused. Also what an empty record array looks like.
inline constexpr std::string_view kNothing = "[]";
inline constexpr std::string_view kPasswordIncorrecto = "password Incorrecto";
inline constexpr std::string_view kYaHayOtroEquipo = "Ya hay otro equipo";
inline constexpr std::string_view kUsuarioYaExiste = "USUARIO YA EXISTE";
inline constexpr std::string_view kEquipoLleno = "EQUIPO LLENO";
inline constexpr std::string_view kError = "Error";
// The street list's failure word (upper case, unlike kError).
inline constexpr std::string_view kCallesError = "ERROR";

// "ActualizaPrueba" is accepted when its reply contains "done", "prueba" or "Actualizado".
// The service answers "Actualizado:<step>" when the team moved on, "prueba:<step>" when the
// step was already past (a repeat) and kDone when the game ended.
inline constexpr std::string_view kActualizado = "Actualizado";
inline constexpr std::string_view kPrueba = "prueba";
inline constexpr char kStepSeparator = ':';

// Sent instead of a player id when a stage was passed because a time ran out; comes back in
// `DataJuegoEquipos::idUserUltimaModif`.
inline constexpr std::string_view kTiempo = "TIEMPO";

// Bodies of refused requests. They travel with an HTTP error status, which the app treats as
// a failed exchange (its failure policy), never as data.
inline constexpr std::string_view kBadForm = "Error: formulario";                // 400
inline constexpr std::string_view kUnknownOperation = "Error: operacion";        // 400
inline constexpr std::string_view kNotAllowed = "Error: no autorizado";          // 403
inline constexpr std::string_view kNoGame = "Error: partida";                    // 404, no such game
inline constexpr std::string_view kTooLarge = "Error: demasiado grande";         // 413
inline constexpr std::string_view kWrongMediaType = "Error: tipo de contenido";  // 415
inline constexpr std::string_view kBusy = "Error: ocupado";                      // 503
inline constexpr std::string_view kServerError = "Error";                        // 500
inline constexpr std::string_view kNotFound = "Error: ruta";                     // 404, 405

}  // namespace omb::protocol::reply

namespace omb::protocol::statistic {

// `tipo` texts of "GuardarEstadistica".
inline constexpr std::string_view kPruebaCargada = "PRUEBA CARGADA";
inline constexpr std::string_view kValidarCalle = "VALIDAR CALLE";
inline constexpr std::string_view kValidarCalleAnagrama = "VALIDAR CALLE ANAGRAMA";
inline constexpr std::string_view kOrdenarLetras = "ORDENAR LETRAS";
inline constexpr std::string_view kAcertijoPistaTexto = "ACERTIJO PISTA TEXTO";
inline constexpr std::string_view kAcertijoPistaMapa = "ACERTIJO PISTA MAPA";
inline constexpr std::string_view kBonusCargado = "BONUS CARGADO";
inline constexpr std::string_view kBonus = "BONUS";
inline constexpr std::string_view kBonusAceptado = "BONUS ACEPTADO";
inline constexpr std::string_view kSuperadaPorTiempo = "SUPERADA POR TIEMPO";

}  // namespace omb::protocol::statistic
