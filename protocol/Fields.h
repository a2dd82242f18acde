#pragma once
// Form field names, exactly as the app sends them. Names are case-sensitive: "IdPartida",
// "idUsuario", "id_aventura" and "ID_AVENTURA" are different fields.

#include <string_view>

namespace omb::protocol::field {

inline constexpr std::string_view kFunctionName = "functionName";

// Accounts
inline constexpr std::string_view kUsuario = "usuario";
inline constexpr std::string_view kPassword = "password";
inline constexpr std::string_view kIdUsuario = "idUsuario";
inline constexpr std::string_view kEmail = "email";
inline constexpr std::string_view kTelefono = "telefono";

// Teams and bookings
inline constexpr std::string_view kIdPartida = "IdPartida";
inline constexpr std::string_view kIdEquipo = "idEquipo";
inline constexpr std::string_view kIdTeam = "idTeam";
inline constexpr std::string_view kIdCapitan = "id_capitan";
inline constexpr std::string_view kNombreEquipo = "nombreEquipo";
inline constexpr std::string_view kNombreMiembro = "nombreMiembro";
inline constexpr std::string_view kIdReserva = "IdReserva";

// The sending player's own id, on every form that changes a team, its game or its booking (which
// forms, and what the sender must be, is each operation's `sender` rule in Operations.h). It is
// separate from "idUsuario", which names the acting player or carries "TIEMPO" when a stage
// passed because a time ran out. Player ids are secret to their player, so the id proves who
// sent the form; a write without it, or from a player outside the team, is refused with 403.
inline constexpr std::string_view kIdRemitente = "idRemitente";

// Configuration and lists
inline constexpr std::string_view kClave = "Clave";
inline constexpr std::string_view kIdioma = "idioma";
inline constexpr std::string_view kCiudad = "ciudad";
inline constexpr std::string_view kModoPrueba = "ModoPrueba";
inline constexpr std::string_view kIdAventura = "id_aventura";
inline constexpr std::string_view kIdAventuraMayus = "ID_AVENTURA";
inline constexpr std::string_view kAventura = "aventura";
inline constexpr std::string_view kTeamName = "teamName";

// Ready check and countdown
inline constexpr std::string_view kEstoyListo = "estoyListo";
inline constexpr std::string_view kCambiarParaTodos = "CambiarParaTodos";

// In-game
inline constexpr std::string_view kCoordenadas = "coordenadas";
inline constexpr std::string_view kPrueba = "prueba";
inline constexpr std::string_view kPartidaTerminada = "partidaTerminada";
inline constexpr std::string_view kTiempoTotal = "tiempoTotal";
inline constexpr std::string_view kInPlace = "inPlace";
inline constexpr std::string_view kPistaMostrada = "pistaMostrada";
inline constexpr std::string_view kPenalizacion = "penalizacion";
inline constexpr std::string_view kBonusActivo = "bonusActivo";
inline constexpr std::string_view kNombrePrueba = "nombrePrueba";
inline constexpr std::string_view kTraza = "Traza";

// Statistics record
inline constexpr std::string_view kIdGame = "id_game";
inline constexpr std::string_view kIdUser = "id_user";
inline constexpr std::string_view kPosicion = "posicion";
inline constexpr std::string_view kIdPrueba = "id_prueba";
inline constexpr std::string_view kPistasMostradas = "pistasMostradas";
inline constexpr std::string_view kTipo = "tipo";
inline constexpr std::string_view kRespuestaOk = "respuesta_ok";
inline constexpr std::string_view kRespuestaAuto = "respuesta_auto";
inline constexpr std::string_view kRespuesta = "respuesta";
inline constexpr std::string_view kDevice = "device";
inline constexpr std::string_view kOS = "OS";

}  // namespace omb::protocol::field
