/*
 * Describes the request side of the protocol as compile-time tables. An operation is built in
 * three layers: a name in op, an array of FieldSpec in form, and a row of kOperations that joins
 * the two, which FindOperation searches by name. Each FieldSpec gives a field's name, value kind
 * and byte limit, so a caller that has the OperationSpec can walk its span to build or check a
 * form. The tables are constexpr data with static storage, so pointers and spans into them stay
 * valid for the whole run and need no locking.
 */
#pragma once
// Every backend operation: its name as sent in "functionName" and its form fields in the order
// the app adds them ("functionName" included, at its place). The app builds its forms from these
// lists; the service validates incoming forms against them.

#include <cstddef>
#include <span>
#include <string_view>

#include "protocol/Fields.h"

namespace omb::protocol {

namespace op {
// These strings go on the wire and are compared byte for byte, so a change in letter case is a
// different operation: FindOperation("login") gives nullptr while "Login" is found.
inline constexpr std::string_view kCargarConfiguracion = "CargarConfiguracion";
inline constexpr std::string_view kConsultarConfiguracion = "ConsultarConfiguracion";
inline constexpr std::string_view kLogin = "Login";
inline constexpr std::string_view kLoginPorID = "LoginPorID";
inline constexpr std::string_view kModificarUsuario = "ModificarUsuario";
inline constexpr std::string_view kBorrarUsuario = "BorrarUsuario";
inline constexpr std::string_view kMirarSiTengoEquipo = "MirarSiTengoEquipo";
inline constexpr std::string_view kEditarEquipo = "EditarEquipo";
inline constexpr std::string_view kMiembrosEquipo = "MiembrosEquipo";
inline constexpr std::string_view kEliminarMiembroEquipo = "EliminarMiembroEquipo";
inline constexpr std::string_view kSalirDeEquipo = "SalirDeEquipo";
inline constexpr std::string_view kComprobarCodigoReserva = "ComprobarCodigoReserva";
inline constexpr std::string_view kUnirseAPartidaConReserva = "UnirseAPartidaConReserva";
inline constexpr std::string_view kObtenerAventuras = "ObtenerAventuras";
inline constexpr std::string_view kCrearPartidaTutorial = "CrearPartidaTutorial";
inline constexpr std::string_view kComprobarAventuraUsuario = "ComprobarAventuraUsuario";
inline constexpr std::string_view kEstaPartidaActiva = "EstaPartidaActiva";
inline constexpr std::string_view kResumeGame = "ResumeGame";
inline constexpr std::string_view kSetPartidaActivaProg = "SetPartidaActivaProg";
inline constexpr std::string_view kComprobarEquiposListos = "ComprobarEquiposListos";
// The operation has a capital E; the field of the same C++ name in field is "estoyListo", and the
// two travel in one form as functionName=EstoyListo and estoyListo=1.
inline constexpr std::string_view kEstoyListo = "EstoyListo";
inline constexpr std::string_view kComenzarCuentaAtras = "ComenzarCuentaAtras";
inline constexpr std::string_view kObtenerCuantaAtras = "ObtenerCuantaAtras";
inline constexpr std::string_view kObtenerIdiomas = "ObtenerIdiomas";
inline constexpr std::string_view kGetInfoJuego = "GetInfoJuego";
inline constexpr std::string_view kActualizaPrueba = "ActualizaPrueba";
inline constexpr std::string_view kActualizaPruebaPlayer = "ActualizaPruebaPlayer";
inline constexpr std::string_view kEstoyEnElSitio = "EstoyEnElSitio";
inline constexpr std::string_view kEstadoQuiz = "EstadoQuiz";
inline constexpr std::string_view kEstadoAcertijo = "EstadoAcertijo";
inline constexpr std::string_view kEstadoAcertijoTerminado = "EstadoAcertijoTerminado";
inline constexpr std::string_view kAddPenalizacion = "AddPenalizacion";
inline constexpr std::string_view kAddPenalizacionBonus = "AddPenalizacionBonus";
inline constexpr std::string_view kGuardarEstadistica = "GuardarEstadistica";
inline constexpr std::string_view kGuardarTraza = "GuardarTraza";
inline constexpr std::string_view kGuardarNombrePrueba = "GuardarNombrePrueba";
inline constexpr std::string_view kObtenerCalles = "ObtenerCalles";
inline constexpr std::string_view kCalleValidada = "CalleValidada";
inline constexpr std::string_view kTiempoPartidaAnterior = "TiempoPartidaAnterior";
inline constexpr std::string_view kObtenerRanking = "ObtenerRanking";
inline constexpr std::string_view kObtenerBiblioteca = "ObtenerBiblioteca";
inline constexpr std::string_view kObtenerCiudades = "ObtenerCiudades";
inline constexpr std::string_view kObtenerConsejos = "ObtenerConsejos";
inline constexpr std::string_view kObtenerPreguntasFrecuentes = "ObtenerPreguntasFrecuentes";
inline constexpr std::string_view kComprobarConexion = "ComprobarConexion";
}  // namespace op

// How a field's value is written.
enum class FieldKind {
    // The limit counts bytes and not letters: a letter such as "ñ" takes two bytes in UTF-8, so 64
    // bytes hold 32 of them.
    Text,         // UTF-8 text, at most maxLength bytes
    Integer,      // decimal 32-bit integer, sign allowed
    Flag,         // "1" or "0"
    Coordinates,  // "latitude;longitude" in the device's number format (any text without control characters)
    Duration,     // hours:MM:SS, hours of one or more digits
};

// An aggregate whose members are filled by position in the lists below, so their order is part of
// its use: name, kind, maxLength, then optional.
struct FieldSpec {
    std::string_view name;
    FieldKind kind = FieldKind::Text;
    std::size_t maxLength = 0;
    // Some senders of the operation leave the field out.
    bool optional = false;
};

// fields is a view and owns nothing. It needs an array with static storage behind it, as those in
// form have; a span over a temporary list would dangle.
struct OperationSpec {
    std::string_view name;
    std::span<const FieldSpec> fields;
};

namespace limits {
inline constexpr std::size_t kName = 64;     // functionName, user and team names, ids
inline constexpr std::size_t kNombreEquipoChars = 40;
// Bounds the length and not the value: "99999999999" also has 11 characters yet does not fit 32
// bits, so a range check is needed besides.
inline constexpr std::size_t kInteger = 11;  // "-2147483648"
inline constexpr std::size_t kFlag = 1;
inline constexpr std::size_t kPassword = 128;
inline constexpr std::size_t kEmail = 254;
inline constexpr std::size_t kPhone = 32;
inline constexpr std::size_t kKey = 128;  // configuration keys, booking codes, languages
inline constexpr std::size_t kShortText = 256;
inline constexpr std::size_t kText = 2048;
// The largest limit for a single field. Even with each byte escaped as %XX it takes 8192 * 3 =
// 24576 bytes, which stays below kBody at 65536.
inline constexpr std::size_t kTrace = 8192;
inline constexpr std::size_t kCoordinates = 64;
// ":MM:SS" takes 6 characters, which leaves 10 for hour digits.
inline constexpr std::size_t kDuration = 16;
// A whole request body; far above the largest form the app sends.
inline constexpr std::size_t kBody = 64 * 1024;
}  // namespace limits

namespace detail {
// A constant and not a helper function, because this field has the same name, kind and limit in
// each list; what differs is its place, first or last.
inline constexpr FieldSpec Fn{field::kFunctionName, FieldKind::Text, limits::kName};
// Like the other helpers it leaves optional at false, so a field that may be missing has to be
// written out in braces.
constexpr FieldSpec Text(std::string_view n, std::size_t max) {
    return {n, FieldKind::Text, max};
}
constexpr FieldSpec Int(std::string_view n) {
    return {n, FieldKind::Integer, limits::kInteger};
}
// Fits values written as one character; ModoPrueba and respuesta_ok are declared with Int and so
// are not held to "1" or "0".
constexpr FieldSpec Flag(std::string_view n) {
    return {n, FieldKind::Flag, limits::kFlag};
}
// For ids that are text, such as the player's. Team, game and adventure ids are numbers and go
// through Int.
constexpr FieldSpec Id(std::string_view n) {
    return {n, FieldKind::Text, limits::kName};
}
}  // namespace detail

namespace form {
using namespace field;
using detail::Flag;
using detail::Fn;
using detail::Id;
using detail::Int;
using detail::Text;

// A list holds at least Fn, since "functionName" is itself a field; an operation without arguments
// is {Fn} and not an empty list.
inline constexpr FieldSpec kCargarConfiguracion[] = {Fn};
inline constexpr FieldSpec kConsultarConfiguracion[] = {Fn, Text(kClave, limits::kKey)};
// Fn comes last here and first in other lists. EncodeForm keeps the order it is given, as in
// usuario=...&password=...&functionName=Login, so entries should not be sorted or regrouped.
inline constexpr FieldSpec kLogin[] = {Text(kUsuario, limits::kName), Text(kPassword, limits::kPassword), Fn};
inline constexpr FieldSpec kLoginPorID[] = {Id(kIdUsuario), Text(kPassword, limits::kPassword), Fn};
inline constexpr FieldSpec kModificarUsuario[] = {Id(kIdUsuario),
                                                  Text(kUsuario, limits::kName),
                                                  Text(kEmail, limits::kEmail),
                                                  Text(kTelefono, limits::kPhone),
                                                  Text(kPassword, limits::kPassword),
                                                  Fn};
inline constexpr FieldSpec kBorrarUsuario[] = {Id(kIdUsuario), Fn};
inline constexpr FieldSpec kMirarSiTengoEquipo[] = {Id(kIdUsuario), Int(kIdPartida), Fn};
inline constexpr FieldSpec kMiembrosEquipo[] = {Int(kIdEquipo), Id(kIdCapitan), Int(kIdPartida), Fn};
// The team is "idTeam" here but "idEquipo" in MiembrosEquipo, EliminarMiembroEquipo and
// SalirDeEquipo; swapping them gives a field the list does not name.
inline constexpr FieldSpec kEditarEquipo[] = {Int(kIdTeam), Text(kNombreEquipo, limits::kName), Fn};
inline constexpr FieldSpec kEliminarMiembroEquipo[] = {Int(kIdEquipo), Text(kNombreMiembro, limits::kName), Fn};
inline constexpr FieldSpec kSalirDeEquipo[] = {Int(kIdEquipo), Id(kIdUsuario), Fn};
inline constexpr FieldSpec kComprobarCodigoReserva[] = {Fn, Text(kIdReserva, limits::kKey)};
inline constexpr FieldSpec kUnirseAPartidaConReserva[] = {Fn, Int(kIdPartida), Id(kIdUsuario)};
inline constexpr FieldSpec kObtenerAventuras[] = {Fn, Text(kIdioma, limits::kKey), Int(kCiudad),
                                                  Text(kIdReserva, limits::kKey), Int(kModoPrueba)};
// The tutorial request window sends the e-mail; the card and the booking controller do not.
inline constexpr FieldSpec kCrearPartidaTutorial[] = {
    Int(kIdAventura), {kEmail, FieldKind::Text, limits::kEmail, true}, Fn};
inline constexpr FieldSpec kComprobarAventuraUsuario[] = {Fn, Id(kIdUsuario), Int(kIdAventura)};
inline constexpr FieldSpec kEstaPartidaActiva[] = {Int(kIdPartida), Fn};
inline constexpr FieldSpec kResumeGame[] = {Int(kIdPartida), Fn};
inline constexpr FieldSpec kSetPartidaActivaProg[] = {Int(kIdPartida), Fn};
// field:: is needed. From its own declarator on, the plain name kEstoyListo means this array,
// which hides the field name brought in by the using directive.
inline constexpr FieldSpec kEstoyListo[] = {Id(kIdUsuario), Int(kIdPartida), Flag(field::kEstoyListo), Fn};
inline constexpr FieldSpec kComprobarEquiposListos[] = {Int(kIdPartida), Fn};
inline constexpr FieldSpec kComenzarCuentaAtras[] = {Int(kIdPartida), Flag(kCambiarParaTodos), Fn};
inline constexpr FieldSpec kObtenerCuantaAtras[] = {Int(kIdPartida), Fn};
inline constexpr FieldSpec kObtenerIdiomas[] = {Fn};
inline constexpr FieldSpec kGetInfoJuego[] = {
    Fn, Int(kIdPartida), Id(kIdUsuario), {kCoordenadas, FieldKind::Coordinates, limits::kCoordinates}};
inline constexpr FieldSpec kActualizaPrueba[] = {Fn,
                                                 Int(kPrueba),
                                                 Int(kIdPartida),
                                                 Flag(kPartidaTerminada),
                                                 Id(kIdUsuario),
                                                 {kTiempoTotal, FieldKind::Duration, limits::kDuration}};
inline constexpr FieldSpec kActualizaPruebaPlayer[] = {Fn, Id(kIdUsuario), Int(kPrueba), Int(kIdPartida)};
inline constexpr FieldSpec kEstoyEnElSitio[] = {Fn, Id(kIdUsuario), Flag(kInPlace), Int(kIdPartida)};
inline constexpr FieldSpec kEstadoAcertijo[] = {Fn, Int(kPrueba), Int(kIdPartida)};
// Not sent by the current app; kept so an older or newer client that reports a finished riddle
// is understood.
inline constexpr FieldSpec kEstadoAcertijoTerminado[] = {Fn, Int(kPrueba), Int(kIdPartida)};
inline constexpr FieldSpec kEstadoQuiz[] = {Fn, Int(kPrueba), Int(kIdPartida), Id(kIdUsuario)};
// pistaMostrada is an Int, as it carries a level and not a yes or no; compare calleValidada in
// DataJuegoEquipos, which runs from 0 to 4.
inline constexpr FieldSpec kCalleValidada[] = {Fn, Int(kPrueba), Int(kIdPartida), Id(kIdUsuario), Int(kPistaMostrada)};
inline constexpr FieldSpec kAddPenalizacion[] = {Int(kIdPartida), Int(kPenalizacion), Fn};
// bonusActivo is text of up to 256 bytes, not a Flag, in spite of its name.
inline constexpr FieldSpec kAddPenalizacionBonus[] = {Int(kIdPartida), Text(kBonusActivo, limits::kShortText),
                                                      Int(kPenalizacion), Fn};
inline constexpr FieldSpec kGuardarNombrePrueba[] = {Fn, Int(kIdPartida), Int(kPrueba),
                                                     Text(kNombrePrueba, limits::kShortText)};
// Uses id names of its own: id_game, id_user and id_prueba where other forms say IdPartida,
// idUsuario and prueba. The limits add up to 3277 bytes of values, or 9831 when each byte is
// escaped.
inline constexpr FieldSpec kGuardarEstadistica[] = {Fn,
                                                    Int(kIdGame),
                                                    Id(kIdUser),
                                                    Int(kPosicion),
                                                    Int(kIdPrueba),
                                                    Text(kNombrePrueba, limits::kShortText),
                                                    Int(kPistasMostradas),
                                                    Text(kTipo, limits::kShortText),
                                                    Int(kRespuestaOk),
                                                    Int(kRespuestaAuto),
                                                    Text(kRespuesta, limits::kText),
                                                    Int(kPenalizacion),
                                                    Text(kDevice, limits::kShortText),
                                                    Text(kOS, limits::kShortText)};
inline constexpr FieldSpec kGuardarTraza[] = {Fn, Text(kTraza, limits::kTrace)};
// The adventure number has three spellings across the lists: "aventura" here, "ID_AVENTURA" in
// kObtenerBiblioteca and "id_aventura" in the others.
inline constexpr FieldSpec kObtenerCalles[] = {Fn, Int(kAventura), Text(kIdioma, limits::kKey), Int(kPrueba)};
inline constexpr FieldSpec kTiempoPartidaAnterior[] = {Fn, Id(kIdUsuario), Int(kIdAventura)};
inline constexpr FieldSpec kObtenerRanking[] = {Fn, Int(kIdAventura), Id(kIdUsuario), Text(kTeamName, limits::kName)};
inline constexpr FieldSpec kObtenerBiblioteca[] = {Fn, Int(kIdAventuraMayus), Text(kIdioma, limits::kKey),
                                                   Id(kIdUsuario)};
inline constexpr FieldSpec kObtenerCiudades[] = {Fn};
inline constexpr FieldSpec kObtenerConsejos[] = {Text(kIdioma, limits::kKey), Int(kIdPartida), Fn};
inline constexpr FieldSpec kObtenerPreguntasFrecuentes[] = {Fn, Text(kIdioma, limits::kKey)};
inline constexpr FieldSpec kComprobarConexion[] = {Fn};
}  // namespace form

// Rows pair a name with its list by hand. The array converts to a span that takes its length from
// it, so a row that joins a name to another operation's list would still compile. A new operation
// needs a row here besides its name and list, or FindOperation does not see it. Row order has no
// effect on the result while names are unique.
inline constexpr OperationSpec kOperations[] = {
    {op::kCargarConfiguracion, form::kCargarConfiguracion},
    {op::kConsultarConfiguracion, form::kConsultarConfiguracion},
    {op::kLogin, form::kLogin},
    {op::kLoginPorID, form::kLoginPorID},
    {op::kModificarUsuario, form::kModificarUsuario},
    {op::kBorrarUsuario, form::kBorrarUsuario},
    {op::kMirarSiTengoEquipo, form::kMirarSiTengoEquipo},
    {op::kEditarEquipo, form::kEditarEquipo},
    {op::kMiembrosEquipo, form::kMiembrosEquipo},
    {op::kEliminarMiembroEquipo, form::kEliminarMiembroEquipo},
    {op::kSalirDeEquipo, form::kSalirDeEquipo},
    {op::kComprobarCodigoReserva, form::kComprobarCodigoReserva},
    {op::kUnirseAPartidaConReserva, form::kUnirseAPartidaConReserva},
    {op::kObtenerAventuras, form::kObtenerAventuras},
    {op::kCrearPartidaTutorial, form::kCrearPartidaTutorial},
    {op::kComprobarAventuraUsuario, form::kComprobarAventuraUsuario},
    {op::kEstaPartidaActiva, form::kEstaPartidaActiva},
    {op::kResumeGame, form::kResumeGame},
    {op::kSetPartidaActivaProg, form::kSetPartidaActivaProg},
    {op::kComprobarEquiposListos, form::kComprobarEquiposListos},
    {op::kEstoyListo, form::kEstoyListo},
    {op::kComenzarCuentaAtras, form::kComenzarCuentaAtras},
    {op::kObtenerCuantaAtras, form::kObtenerCuantaAtras},
    {op::kObtenerIdiomas, form::kObtenerIdiomas},
    {op::kGetInfoJuego, form::kGetInfoJuego},
    {op::kActualizaPrueba, form::kActualizaPrueba},
    {op::kActualizaPruebaPlayer, form::kActualizaPruebaPlayer},
    {op::kEstoyEnElSitio, form::kEstoyEnElSitio},
    {op::kEstadoQuiz, form::kEstadoQuiz},
    {op::kEstadoAcertijo, form::kEstadoAcertijo},
    {op::kEstadoAcertijoTerminado, form::kEstadoAcertijoTerminado},
    {op::kAddPenalizacion, form::kAddPenalizacion},
    {op::kAddPenalizacionBonus, form::kAddPenalizacionBonus},
    {op::kGuardarEstadistica, form::kGuardarEstadistica},
    {op::kGuardarTraza, form::kGuardarTraza},
    {op::kGuardarNombrePrueba, form::kGuardarNombrePrueba},
    {op::kObtenerCalles, form::kObtenerCalles},
    {op::kCalleValidada, form::kCalleValidada},
    {op::kTiempoPartidaAnterior, form::kTiempoPartidaAnterior},
    {op::kObtenerRanking, form::kObtenerRanking},
    {op::kObtenerBiblioteca, form::kObtenerBiblioteca},
    {op::kObtenerCiudades, form::kObtenerCiudades},
    {op::kObtenerConsejos, form::kObtenerConsejos},
    {op::kObtenerPreguntasFrecuentes, form::kObtenerPreguntasFrecuentes},
    {op::kComprobarConexion, form::kComprobarConexion},
};

// The operation of that name, or nullptr.
constexpr const OperationSpec* FindOperation(std::string_view name) {
    // A linear scan over 45 rows. The loop variable must stay a reference: with a copy, the
    // returned address would be that of a local that ends with the loop step.
    for (const auto& operation : kOperations)
        if (operation.name == name) return &operation;
    // Reached for an unknown name and also for an empty one, since no row has an empty name.
    // Callers have to test the result before reading fields.
    return nullptr;
}

}  // namespace omb::protocol
