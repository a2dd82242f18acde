/*
 * Answers questions about plays, teams, players, bookings and mail by running the fixed statements
 * below and copying their columns, by position, into reply records. Reads whose statements must
 * agree share a read transaction. A write runs in a write transaction and can declare the games or
 * teams it touches; after the commit, Committed passes these to the state poll's copy, and a write
 * that declared nothing invalidates the whole copy. Writes that depend on a member count or on the
 * current step lock the team's row first, so that devices of one team take turns.
 */
#include "service/store/SqlStore.h"

#include <chrono>
#include <thread>

#include "protocol/DateTime.h"
#include "protocol/Replies.h"
#include "service/store/NameKey.h"

namespace omb::service {

namespace {

using protocol::FormatDateTime;
using protocol::FormatTimeFinal;

// ---- statements ---------------------------------------------------------------------------

constexpr std::string_view kConfigAll =
    "SELECT clave, valor, tipo, comprobar_siempre FROM config ORDER BY orden, clave";
constexpr std::string_view kConfigOne = "SELECT clave, valor, tipo, comprobar_siempre FROM config WHERE clave = $1";
constexpr std::string_view kLanguages = "SELECT id, nombre, bandera, identificador FROM languages ORDER BY orden, id";
constexpr std::string_view kCities = "SELECT id, pais, nombre, habilitada FROM cities ORDER BY id";
// $1 is the language and $2 the game. Tips with adventure 0 fit any game, and the subquery adds
// those of the game's own adventure. For an unknown game the subquery is null, its comparison does
// not hold, and just the general tips remain.
constexpr std::string_view kTipsFor =
    "SELECT consejo, imagen, color_fondo FROM tips WHERE idioma = $1 AND (adventure_id = 0 OR adventure_id = "
    "(SELECT s.adventure_id FROM teams t JOIN sessions s ON s.id = t.session_id WHERE t.game_id = $2)) "
    "ORDER BY orden, id";
// Without the language filter, $1 is now the game. Tips of all languages come back, the Spanish
// ones first and the rest grouped by language.
constexpr std::string_view kTipsAnyLanguage =
    "SELECT consejo, imagen, color_fondo FROM tips WHERE adventure_id = 0 OR adventure_id = "
    "(SELECT s.adventure_id FROM teams t JOIN sessions s ON s.id = t.session_id WHERE t.game_id = $1) "
    "ORDER BY CASE WHEN idioma = 'Spanish' THEN 0 ELSE 1 END, idioma, orden, id";
constexpr std::string_view kFaqs = "SELECT pregunta, respuesta FROM faqs WHERE idioma = $1 ORDER BY orden, id";
// $1 is the language, $2 the city with 0 for all, $3 test mode and $4 a booking code. NULLIF turns
// an empty translated text into null, so a missing and an empty translation both fall back to the
// adventure's own text. The booking branch stands outside the city and test conditions, so a
// booked adventure is listed whatever its city and also when it is marked for tests. Adventures
// reads the columns by number, so a new one belongs at the end.
constexpr std::string_view kAdventures =
    "SELECT a.id, a.nombre, a.es_tutorial, a.tutorial_enlazado, a.imagen_cabecera, a.dificultad, a.duracion, "
    "COALESCE(NULLIF(t.titulo, ''), a.titulo), COALESCE(NULLIF(t.lugar, ''), a.lugar), a.latitud, a.longitud, "
    "a.latitud_min, a.longitud_min, a.latitud_max, a.longitud_max, COALESCE(NULLIF(t.descripcion, ''), a.descripcion), "
    "a.nombre_bundle, a.version_bundle, a.url_descarga, a.url_descarga_ios, a.url_reservar, a.multiidioma, a.perro, "
    "a.escaleras, a.audio, a.ciudad, COALESCE(c.nombre, ''), a.idiomas_disponibles "
    "FROM adventures a LEFT JOIN adventure_texts t ON t.adventure_id = a.id AND t.idioma = $1 "
    "LEFT JOIN cities c ON c.id = a.ciudad "
    "WHERE (($2 = 0 OR a.ciudad = $2) AND ($3 = 1 OR a.solo_pruebas = 0)) "
    "OR a.id IN (SELECT s.adventure_id FROM bookings b JOIN sessions s ON s.id = b.session_id WHERE b.code = $4) "
    "ORDER BY a.orden, a.id";
constexpr std::string_view kAdventureCity = "SELECT ciudad FROM adventures WHERE id = $1";
constexpr std::string_view kStreets = "SELECT id, ciudad, nombre, visible FROM streets WHERE ciudad = $1 ORDER BY id";
constexpr std::string_view kLibrary =
    "SELECT titulo, url, dato, latitud, longitud, imagen FROM library WHERE adventure_id = $1 AND idioma = $2 "
    "ORDER BY orden, id";
constexpr std::string_view kAdventureLanguages = "SELECT idiomas_disponibles FROM adventures WHERE id = $1";
// RANK gives equal times the same place and skips the following ones: times 100, 100 and 120 rank
// 1, 1 and 3. $3 cuts by place, not by row count, so ties can bring more rows than the limit, and
// the player's own team comes through at any place. $4 = 1 lifts the cut when a name filter is
// set, since Ranking applies that filter afterwards.
constexpr std::string_view kRanking =
    "SELECT pos, nombre, id, tiempo_total, mine FROM ("
    "  SELECT RANK() OVER (ORDER BY t.tiempo_total) AS pos, t.nombre AS nombre, t.id AS id, "
    "  t.tiempo_total AS tiempo_total, t.terminada_at AS terminada_at, "
    "  CASE WHEN EXISTS (SELECT 1 FROM members m WHERE m.team_id = t.id AND m.player_id = $2) THEN 1 ELSE 0 END AS "
    "mine "
    "  FROM teams t JOIN sessions s ON s.id = t.session_id "
    "  WHERE s.adventure_id = $1 AND t.terminada = 1 AND t.tiempo_total IS NOT NULL) r "
    "WHERE $4 = 1 OR pos <= $3 OR mine = 1 ORDER BY pos, terminada_at, id";
constexpr std::string_view kLatestSessionOfPlayerForAdventure =
    "SELECT t.session_id FROM members m JOIN teams t ON t.id = m.team_id JOIN sessions s ON s.id = t.session_id "
    "WHERE m.player_id = $1 AND s.adventure_id = $2 ORDER BY m.joined_at DESC, m.id DESC LIMIT 1";
constexpr std::string_view kAdventureEnd =
    "SELECT duracion, nombre, url_valorar, es_tutorial FROM adventures WHERE id = $1";
// Finished teams in the ranking's order (time, who finished first, id), then the others.
constexpr std::string_view kSessionTimes =
    "SELECT nombre, id, tiempo_total, prueba_actual, empezada, terminada FROM teams WHERE session_id = $1 "
    "ORDER BY CASE WHEN terminada = 1 THEN 0 ELSE 1 END, COALESCE(tiempo_total, 0), "
    "CASE WHEN terminada = 1 THEN terminada_at ELSE 0 END, CASE WHEN terminada = 1 THEN id ELSE 0 END, "
    "prueba_actual DESC, orden, id";

constexpr std::string_view kPlayerByName =
    "SELECT id, username, email, telefono, password_hash FROM players WHERE username_key = $1";
constexpr std::string_view kPlayerById =
    "SELECT id, username, email, telefono, password_hash FROM players WHERE id = $1";
constexpr std::string_view kCredentials = "SELECT hash FROM credentials WHERE player_id = $1 ORDER BY id DESC";
constexpr std::string_view kInsertCredential =
    "INSERT INTO credentials (player_id, hash, created_at) VALUES ($1, $2, $3)";
// Keeps the $2 rows with the highest ids: with $2 = 3 and rows 4, 7, 9 and 12, row 4 goes. A limit
// of 0 would empty the inner list and delete them all.
constexpr std::string_view kPruneCredentials =
    "DELETE FROM credentials WHERE player_id = $1 AND id NOT IN "
    "(SELECT id FROM credentials WHERE player_id = $1 ORDER BY id DESC LIMIT $2)";
constexpr std::string_view kPlayerExists = "SELECT 1 FROM players WHERE id = $1";
constexpr std::string_view kNameTakenByOther = "SELECT 1 FROM players WHERE username_key = $1 AND id <> $2";
constexpr std::string_view kUpdatePlayer =
    "UPDATE players SET username = $2, username_key = $3, email = $4, telefono = $5 WHERE id = $1";
constexpr std::string_view kUpdatePassword = "UPDATE players SET password_hash = $2 WHERE id = $1";
constexpr std::string_view kDeletePlayer = "DELETE FROM players WHERE id = $1";
constexpr std::string_view kInsertPlayer =
    "INSERT INTO players (id, username, username_key, created_at) VALUES ($1, $2, $3, $4)";

constexpr std::string_view kTeamOfPlayerInPlay =
    "SELECT t.id, t.nombre, t.terminada FROM members m JOIN teams t ON t.id = m.team_id WHERE m.player_id = $1 "
    "AND t.session_id = $2 ORDER BY m.joined_at DESC, m.id DESC LIMIT 1";
constexpr std::string_view kCurrentTeamOfPlayer =
    "SELECT t.id, t.nombre FROM members m JOIN teams t ON t.id = m.team_id WHERE m.player_id = $1 "
    "AND t.terminada = 0 ORDER BY m.joined_at DESC, m.id DESC LIMIT 1";
constexpr std::string_view kTeamOfGame = "SELECT id FROM teams WHERE game_id = $1";
// Writes by a member and changes of the members take the team's row first, one at a time.
constexpr std::string_view kLockTeam = "UPDATE teams SET id = id WHERE id = $1";
// Locks the teams a joining player is about to leave, before the delete, so that a removal or a
// checked member's write in one of them cannot run at the same moment. $3 is the team being
// joined, whose row Join already holds.
constexpr std::string_view kLockTeamsLeft =
    "UPDATE teams SET id = id WHERE session_id = $2 AND id <> $3 AND id IN "
    "(SELECT team_id FROM members WHERE player_id = $1)";
constexpr std::string_view kTeamExists = "SELECT 1 FROM teams WHERE id = $1";
// The captain is not stored as such: it is the member row with the lowest id. When that member
// leaves, the next row in line makes the captain without a further write.
constexpr std::string_view kCaptain = "SELECT player_id FROM members WHERE team_id = $1 ORDER BY id LIMIT 1";
constexpr std::string_view kMembers =
    "SELECT p.username, t.nombre FROM members m JOIN players p ON p.id = m.player_id JOIN teams t ON t.id = m.team_id "
    "WHERE m.team_id = $1 ORDER BY m.id";
constexpr std::string_view kTeamSession = "SELECT session_id FROM teams WHERE id = $1";
// Assigning id to itself changes no data but takes the row's lock until the transaction ends.
constexpr std::string_view kLockSession = "UPDATE sessions SET id = id WHERE id = $1";
constexpr std::string_view kOtherTeamNames = "SELECT nombre FROM teams WHERE session_id = $1 AND id <> $2";
constexpr std::string_view kRenameTeam = "UPDATE teams SET nombre = $2 WHERE id = $1";
constexpr std::string_view kMemberByName =
    "SELECT m.id FROM members m JOIN players p ON p.id = m.player_id WHERE m.team_id = $1 AND p.username_key = $2";
constexpr std::string_view kCaptainMember = "SELECT id FROM members WHERE team_id = $1 ORDER BY id LIMIT 1";
constexpr std::string_view kDeleteMemberRow = "DELETE FROM members WHERE id = $1";
constexpr std::string_view kLeaveTeam = "DELETE FROM members WHERE team_id = $1 AND player_id = $2";

constexpr std::string_view kBookingSession = "SELECT session_id FROM bookings WHERE code = $1";
// Lists the teams of the whole play, not just those of the booking asked for; booking_code lets
// BookingEntries tell them apart. The member count is a subquery, so a team without members still
// appears, with 0.
constexpr std::string_view kBookingEntries =
    "SELECT t.game_id, a.ciudad, t.booking_code, t.id, t.nombre, t.color, s.inicio, s.flotante, t.empezada, "
    "t.terminada, s.adventure_id, a.tutorial_enlazado, (SELECT COUNT(*) FROM members m WHERE m.team_id = t.id), "
    "t.plazas FROM teams t JOIN sessions s ON s.id = t.session_id JOIN adventures a ON a.id = s.adventure_id "
    "WHERE t.session_id = $1 ORDER BY t.orden, t.id";
constexpr std::string_view kLockGame = "UPDATE teams SET id = id WHERE game_id = $1";
constexpr std::string_view kJoinTeam =
    "SELECT t.id, t.session_id, t.terminada, t.plazas, t.booking_code, s.adventure_id, "
    "(SELECT COUNT(*) FROM members m WHERE m.team_id = t.id) "
    "FROM teams t JOIN sessions s ON s.id = t.session_id WHERE t.game_id = $1";
constexpr std::string_view kPlayerName = "SELECT username FROM players WHERE id = $1";
constexpr std::string_view kIsTeamMember = "SELECT 1 FROM members WHERE team_id = $1 AND player_id = $2";
constexpr std::string_view kLeaveOtherTeamsOfSession =
    "DELETE FROM members WHERE player_id = $1 AND team_id IN (SELECT id FROM teams WHERE session_id = $2 AND id <> $3)";
constexpr std::string_view kInsertMember = "INSERT INTO members (team_id, player_id, joined_at) VALUES ($1, $2, $3)";

constexpr std::string_view kAdventureKind = "SELECT es_tutorial, tutorial_enlazado FROM adventures WHERE id = $1";
constexpr std::string_view kInsertSession =
    "INSERT INTO sessions (adventure_id, inicio, mostrar, flotante, segundos_cuenta_atras, created_at) "
    "VALUES ($1, $2, $3, $4, $5, $6) RETURNING id";
constexpr std::string_view kInsertBooking =
    "INSERT INTO bookings (code, session_id, bloquear, email, created_at) VALUES ($1, $2, $3, $4, $5)";
constexpr std::string_view kInsertTeam =
    "INSERT INTO teams (id, game_id, booking_code, session_id, orden, nombre, color, plazas, ruta, obligatorio, "
    "partida_asociada) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)";
constexpr std::string_view kInsertMail =
    "INSERT INTO outbox (created_at, destinatario, asunto, cuerpo) VALUES ($1, $2, $3, $4)";

constexpr std::string_view kPlayerAdventure =
    "SELECT t.booking_code, t.game_id, s.inicio, s.flotante, t.empezada, t.terminada, a.es_tutorial, "
    "t.partida_asociada, b.bloquear FROM members m JOIN teams t ON t.id = m.team_id "
    "JOIN sessions s ON s.id = t.session_id JOIN adventures a ON a.id = s.adventure_id "
    "JOIN bookings b ON b.code = t.booking_code WHERE m.player_id = $1 AND s.adventure_id = $2 "
    "ORDER BY m.joined_at DESC, m.id DESC LIMIT 1";
constexpr std::string_view kGameStart =
    "SELECT s.inicio, s.flotante, t.empezada, t.terminada FROM teams t JOIN sessions s ON s.id = t.session_id "
    "WHERE t.game_id = $1";
constexpr std::string_view kGameFlags = "SELECT empezada, terminada FROM teams WHERE game_id = $1";
constexpr std::string_view kResumeTeam =
    "SELECT t.id, t.ruta, t.color, t.prueba_actual, t.calle_validada, t.quiz_mostrado, t.acertijo_mostrado, "
    "t.penalizaciones, t.empezada, t.terminada, t.session_id, s.inicio, s.mostrar, s.flotante, t.hora_inicio "
    "FROM teams t JOIN sessions s ON s.id = t.session_id WHERE t.game_id = $1";
constexpr std::string_view kSessionTeams =
    "SELECT nombre, id, ruta, color FROM teams WHERE session_id = $1 ORDER BY orden, id";
// COALESCE keeps the first start: a game started at 1000 and again at 1060 still counts from 1000.
// The row matches both times, so the repeat also reports a changed row.
constexpr std::string_view kStartGame =
    "UPDATE teams SET empezada = 1, hora_inicio = COALESCE(hora_inicio, $2) WHERE game_id = $1";

constexpr std::string_view kSetReady =
    "UPDATE members SET listo = $3 WHERE player_id = $2 AND team_id = (SELECT id FROM teams WHERE game_id = $1)";
constexpr std::string_view kGameSession = "SELECT session_id FROM teams WHERE game_id = $1";
// The countdown column is 1 for all teams once the play's countdown runs. A team's own countdown
// shows just on the row of the asking game, $2, so a device does not see one that another team
// started for itself.
constexpr std::string_view kReadiness =
    "SELECT t.game_id, t.id, t.nombre, t.color, "
    "(SELECT COUNT(*) FROM members m WHERE m.team_id = t.id AND m.listo = 1), "
    "(SELECT COUNT(*) FROM members m WHERE m.team_id = t.id), "
    "CASE WHEN s.cuenta_atras_todos = 1 OR (t.cuenta_atras = 1 AND t.game_id = $2) THEN 1 ELSE 0 END, "
    "t.obligatorio FROM teams t JOIN sessions s ON s.id = t.session_id WHERE t.session_id = $1 "
    "ORDER BY t.orden, t.id";
constexpr std::string_view kCountdownTeam =
    "SELECT t.id, t.session_id, s.flotante, s.inicio, s.segundos_cuenta_atras, t.cuenta_atras FROM teams t "
    "JOIN sessions s ON s.id = t.session_id WHERE t.game_id = $1";
constexpr std::string_view kCountdownAll = "UPDATE sessions SET cuenta_atras_todos = 1 WHERE id = $1";
constexpr std::string_view kCountdownTeamOnly = "UPDATE teams SET cuenta_atras = 1 WHERE id = $1";
// The null test lets the first countdown fix the start; a later one matches no row and cannot move
// it.
constexpr std::string_view kFixFloatingStart =
    "UPDATE sessions SET inicio = $2 WHERE id = $1 AND inicio IS NULL AND flotante = 1";

// The whole state poll in one statement: one consistent snapshot without a transaction. Team
// rows (kind 0) of every team of the play, then member rows (kind 1) of the player's team;
// nothing at all when the player is not a member.
constexpr std::string_view kGameState =
    "SELECT 0, t2.id, t2.prueba_actual, t2.calle_validada, t2.quiz_mostrado, t2.acertijo_mostrado, t2.ultima_modif, "
    "t2.penalizaciones, t2.terminada, t2.orden, t2.id "
    "FROM teams t JOIN members m ON m.team_id = t.id JOIN teams t2 ON t2.session_id = t.session_id "
    "WHERE t.game_id = $1 AND m.player_id = $2 "
    "UNION ALL "
    "SELECT 1, m2.prueba, m2.en_pos, 0, 0, 0, '', 0, 0, 0, m2.id "
    "FROM teams t JOIN members m ON m.team_id = t.id JOIN members m2 ON m2.team_id = t.id "
    "WHERE t.game_id = $1 AND m.player_id = $2 "
    "ORDER BY 1, 10, 11";
// The state poll's copy reads a whole play: its games, its teams in the poll's order, and the
// members of each team in join order.
constexpr std::string_view kPlayOfGame =
    "SELECT t2.session_id, t2.game_id, t2.id FROM teams t JOIN teams t2 ON t2.session_id = t.session_id "
    "WHERE t.game_id = $1";
// Same team order as in kGameState, by orden and then id, so that an answer built from the copy
// lists the teams as a direct read does.
constexpr std::string_view kPlayState =
    "SELECT t2.id, t2.game_id, t2.prueba_actual, t2.calle_validada, t2.quiz_mostrado, t2.acertijo_mostrado, "
    "t2.ultima_modif, t2.penalizaciones, t2.terminada FROM teams t JOIN teams t2 ON t2.session_id = t.session_id "
    "WHERE t.game_id = $1 ORDER BY t2.orden, t2.id";
constexpr std::string_view kPlayMembers =
    "SELECT m.team_id, m.player_id, m.prueba, m.en_pos FROM teams t JOIN teams t2 ON t2.session_id = t.session_id "
    "JOIN members m ON m.team_id = t2.id WHERE t.game_id = $1 ORDER BY m.team_id, m.id";
constexpr std::string_view kGameExists = "SELECT 1 FROM teams WHERE game_id = $1";
constexpr std::string_view kGameMember =
    "SELECT 1 FROM members m JOIN teams t ON t.id = m.team_id WHERE t.game_id = $1 AND m.player_id = $2";
constexpr std::string_view kStepState =
    "SELECT id, prueba_actual, terminada, hora_inicio, penalizaciones FROM teams WHERE game_id = $1";
// The row matches while the team is still on step $2. Two devices reporting step 3 move the team
// to 4 once, because the second finds prueba_actual = 4. The flags belong to the step being left,
// so the same update clears them.
constexpr std::string_view kAdvance =
    "UPDATE teams SET prueba_actual = prueba_actual + 1, calle_validada = 0, quiz_mostrado = 0, "
    "acertijo_mostrado = 0, acertijo_terminado = 0, ultima_modif = $3, nombre_prueba = '' "
    "WHERE game_id = $1 AND prueba_actual = $2 AND terminada = 0";
// The step number stays where it is and terminada marks the end. Testing terminada makes a
// repeated finish match nothing, so it cannot replace the recorded time.
constexpr std::string_view kFinish =
    "UPDATE teams SET terminada = 1, terminada_at = $3, tiempo_total = $4, ultima_modif = $5 "
    "WHERE game_id = $1 AND prueba_actual = $2 AND terminada = 0";
constexpr std::string_view kClearInPlace = "UPDATE members SET en_pos = 0 WHERE team_id = $1";
constexpr std::string_view kMemberStep =
    "UPDATE members SET prueba = $3 WHERE player_id = $2 AND team_id = (SELECT id FROM teams WHERE game_id = $1)";
constexpr std::string_view kMemberInPlace =
    "UPDATE members SET en_pos = $3 WHERE player_id = $2 AND team_id = (SELECT id FROM teams WHERE game_id = $1)";
constexpr std::string_view kOpenRiddle =
    "UPDATE teams SET acertijo_mostrado = 1 "
    "WHERE game_id = $1 AND prueba_actual = $2 AND terminada = 0 AND acertijo_mostrado = 0";
constexpr std::string_view kFinishRiddle =
    "UPDATE teams SET acertijo_terminado = 1 WHERE game_id = $1 AND prueba_actual = $2 AND terminada = 0";
// Opening the quiz also marks the riddle as shown. A second call no longer matches, so
// ultima_modif keeps the actor who opened it rather than the one who repeated it.
constexpr std::string_view kOpenQuiz =
    "UPDATE teams SET quiz_mostrado = 1, acertijo_mostrado = 1, ultima_modif = $3 "
    "WHERE game_id = $1 AND prueba_actual = $2 AND terminada = 0 AND quiz_mostrado = 0";
// Within a step the stage just rises: a delayed 1 arriving after 2 fails the last condition.
// kAdvance sets it back to 0.
constexpr std::string_view kStreetStage =
    "UPDATE teams SET calle_validada = $3, ultima_modif = $4 "
    "WHERE game_id = $1 AND prueba_actual = $2 AND terminada = 0 AND calle_validada < $3";
constexpr std::string_view kAddPenalty =
    "UPDATE teams SET penalizaciones = penalizaciones + $2 WHERE game_id = $1 AND terminada = 0";
// The device reckoned its final time with the penalties it knew; a bonus applied later moves it.
constexpr std::string_view kBonusAfterFinish =
    "UPDATE teams SET penalizaciones = penalizaciones + $2, tiempo_total = tiempo_total + $2 "
    "WHERE game_id = $1 AND terminada = 1 AND tiempo_total IS NOT NULL";
constexpr std::string_view kInsertBonus =
    "INSERT INTO bonuses (game_id, bonus, segundos, at) VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING";
// The step test drops a name that arrives after the team has moved on; kAdvance has cleared the
// name for the new step.
constexpr std::string_view kTrialName = "UPDATE teams SET nombre_prueba = $3 WHERE game_id = $1 AND prueba_actual = $2";
constexpr std::string_view kInsertStatistic =
    "INSERT INTO statistics (at, game_id, player_id, posicion, id_prueba, nombre_prueba, pistas_mostradas, tipo, "
    "respuesta_ok, respuesta_auto, respuesta, penalizacion, device, os) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)";
constexpr std::string_view kInsertTrace = "INSERT INTO traces (at, traza) VALUES ($1, $2)";
constexpr std::string_view kSavePosition =
    "UPDATE members SET coordenadas = $3, coordenadas_at = $4 "
    "WHERE player_id = $2 AND team_id = (SELECT id FROM teams WHERE game_id = $1)";

// Unsent mail with attempts left, oldest first. $1 is the row limit and $2 the attempt ceiling,
// although $2 stands first in the text.
constexpr std::string_view kPendingMail =
    "SELECT id, destinatario, asunto, cuerpo, intentos FROM outbox WHERE enviado_at IS NULL AND intentos < $2 "
    "ORDER BY id LIMIT $1";
// The attempt is counted before sending, and the old count is part of the condition. If two
// senders both read 0, the first makes it 1 and the second changes no row.
constexpr std::string_view kClaimMail = "UPDATE outbox SET intentos = intentos + 1 WHERE id = $1 AND intentos = $2";
constexpr std::string_view kMailSent = "UPDATE outbox SET enviado_at = $2, ultimo_error = '' WHERE id = $1";
constexpr std::string_view kMailFailed = "UPDATE outbox SET ultimo_error = $2 WHERE id = $1";

// ---- helpers ------------------------------------------------------------------------------

// A floating session starts when its teams are ready: until its start is fixed the booked
// start is "now".
std::int64_t BookedStart(const Row& row, std::size_t inicio, std::int64_t now) {
    // With a null start and now = 1000 the answer is 1000, and a later call gives a later time. A
    // stored 0 is a real value, not a missing one.
    return row.IsNull(inicio) ? now : row.Int64(inicio);
}

}  // namespace

SqlStore::SqlStore(std::unique_ptr<SqlConnection> connection) : db_(std::move(connection)) {}

bool SqlStore::GameExists(int gameId) {
    return !db_->Query(kGameExists, {gameId}).empty();
}

bool SqlStore::IsMember(int gameId, const std::string& playerId) {
    return !playerId.empty() && !db_->Query(kGameMember, {gameId, playerId}).empty();
}

// Explains a member update that may have matched no row. Both databases count matched rows, so
// saving the same value again still gives 1 and returns at once. With 0 the game is looked up
// first and then the membership, to tell NoGame from NotMember. Call it inside the update's own
// transaction, or the lookups could describe a later state.
Write SqlStore::MemberWrite(int gameId, const std::string& playerId, std::int64_t changed) {
    if (changed > 0) return Write::Done;
    return GameExists(gameId) ? (IsMember(gameId, playerId) ? Write::Done : Write::NotMember) : Write::NoGame;
}

// For writes made in somebody's name. The actor kTiempo passes as soon as the game exists, without
// being a member; another actor must belong to the game's team.
Write SqlStore::ActorCheck(int gameId, const std::string& actor) {
    if (!GameExists(gameId)) return Write::NoGame;
    if (actor == protocol::reply::kTiempo) return Write::Done;
    return IsMember(gameId, actor) ? Write::Done : Write::NotMember;
}

// ---- configuration and lists -------------------------------------------------------------

std::vector<proto::DatoConfiguracion> SqlStore::ConfigItems(const std::optional<std::string>& key) {
    const Rows rows = key ? db_->Query(kConfigOne, {*key}) : db_->Query(kConfigAll, {});
    std::vector<proto::DatoConfiguracion> items;
    for (const auto& r : rows) items.push_back({r.Text(0), r.Text(1), r.Int(2), r.Bool(3)});
    return items;
}

std::vector<proto::Idioma> SqlStore::Languages() {
    std::vector<proto::Idioma> items;
    for (const auto& r : db_->Query(kLanguages, {})) items.push_back({r.Int(0), r.Text(1), r.Text(2), r.Text(3)});
    return items;
}

std::vector<proto::Ciudad> SqlStore::Cities() {
    std::vector<proto::Ciudad> items;
    for (const auto& r : db_->Query(kCities, {})) items.push_back({r.Int(0), r.Int(1), r.Text(2), r.Int(3)});
    return items;
}

std::vector<proto::DatoConsejo> SqlStore::Tips(const std::string& language, int gameId) {
    Rows rows = db_->Query(kTipsFor, {language, gameId});
    // The countdown refuses to run without tips, so a language without its own tips borrows
    // another's, and a service without any sends one empty tip.
    if (rows.empty()) rows = db_->Query(kTipsAnyLanguage, {gameId});
    std::vector<proto::DatoConsejo> items;
    for (const auto& r : rows) items.push_back({r.Text(0), r.Text(1), r.Text(2)});
    if (items.empty()) items.push_back({});
    return items;
}

std::vector<proto::DatoPreguntasFrecuentes> SqlStore::Faqs(const std::string& language) {
    std::vector<proto::DatoPreguntasFrecuentes> items;
    for (const auto& r : db_->Query(kFaqs, {language})) items.push_back({r.Text(0), r.Text(1)});
    return items;
}

std::vector<proto::DatoAventura> SqlStore::Adventures(const std::string& language, int city,
                                                      const std::string& bookingCode, bool testMode) {
    std::vector<proto::DatoAventura> items;
    for (const auto& r : db_->Query(kAdventures, {language, city, testMode ? 1 : 0, bookingCode})) {
        proto::DatoAventura a;
        a.ID = r.Int(0);
        a.Nombre = r.Text(1);
        a.esTutorial = r.Bool(2);
        a.TutorialEnlazado = r.Int(3);
        a.ImagenCabecera = r.Text(4);
        a.Dificultad = r.Int(5);
        a.Duracion = r.Int(6);
        a.Titulo = r.Text(7);
        a.Lugar = r.Text(8);
        a.Latitud = r.Text(9);
        a.Longitud = r.Text(10);
        a.LatitudMin = r.Double(11);
        a.LongitudMin = r.Double(12);
        a.LatitudMax = r.Double(13);
        a.LongitudMax = r.Double(14);
        a.Descripcion = r.Text(15);
        a.NombreBundle = r.Text(16);
        a.VersionBundle = r.Int(17);
        a.URLDescarga = r.Text(18);
        a.URLDescargaIOS = r.Text(19);
        a.URLReservar = r.Text(20);
        a.Multiidioma = r.Bool(21);
        a.Perro = r.Bool(22);
        a.Escaleras = r.Bool(23);
        a.Audio = r.Bool(24);
        a.Ciudad = r.Int(25);
        a.NombreCiudad = r.Text(26);
        a.IdiomasDisponibles = r.Text(27);
        items.push_back(std::move(a));
    }
    return items;
}

// Finds the adventure's city and then that city's streets, in one snapshot. nullopt means no such
// adventure, while an empty list means a known adventure whose city has no streets.
std::optional<std::vector<proto::DatoCalle>> SqlStore::Streets(int adventureId) {
    return Transaction(false, [&]() -> std::optional<std::vector<proto::DatoCalle>> {
        const Rows adventure = db_->Query(kAdventureCity, {adventureId});
        if (adventure.empty()) return std::nullopt;
        std::vector<proto::DatoCalle> items;
        for (const auto& r : db_->Query(kStreets, {adventure[0].Int(0)}))
            items.push_back({r.Int(0), r.Int(1), r.Text(2), r.Bool(3)});
        return items;
    });
}

std::vector<proto::DatoBiblio> SqlStore::Library(int adventureId, const std::string& language) {
    return Transaction(false, [&] {
        Rows rows = db_->Query(kLibrary, {adventureId, language});
        if (rows.empty()) {
            // Fall back to the adventure's first language.
            const Rows langs = db_->Query(kAdventureLanguages, {adventureId});
            if (!langs.empty()) {
                std::string first = langs[0].Text(0);
                // In "Spanish,English" the comma is at 7, which leaves "Spanish". Without a comma
                // find gives npos and the whole text is kept.
                first = first.substr(0, first.find(','));
                if (!first.empty() && first != language) rows = db_->Query(kLibrary, {adventureId, first});
            }
        }
        std::vector<proto::DatoBiblio> items;
        for (const auto& r : rows) items.push_back({r.Text(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5)});
        return items;
    });
}

// The database ranks; this loop filters and cuts. Places are computed over all finished teams of
// the adventure before the filter, so a team found by name keeps its real place. A filter whose
// key is empty counts as no filter.
std::vector<proto::DatosRanking> SqlStore::Ranking(int adventureId, const std::string& playerId,
                                                   const std::string& teamNameFilter, int limit) {
    const std::string filter = NameKey(teamNameFilter);
    std::vector<proto::DatosRanking> items;
    int others = 0;
    for (const auto& r : db_->Query(kRanking, {adventureId, playerId, limit, filter.empty() ? 0 : 1})) {
        const bool mine = r.Bool(4);
        if (!filter.empty() && NameKey(r.Text(1)).find(filter) == std::string::npos) continue;
        // The player's own row does not use up the limit, because others is not raised for it.
        // With a limit of 2 and the rows A, own, B, C the result is A, own, B. The count also
        // trims ties that the database let through.
        if (!mine && others++ >= limit) continue;
        items.push_back({r.Int(0), r.Text(1), r.Int(2), FormatTimeFinal(r.Int64(3)), mine ? 1 : 0});
    }
    return items;
}

std::optional<EndOfGame> SqlStore::PreviousGame(const std::string& playerId, int adventureId) {
    return Transaction(false, [&]() -> std::optional<EndOfGame> {
        const Rows session = db_->Query(kLatestSessionOfPlayerForAdventure, {playerId, adventureId});
        const Rows adventure = db_->Query(kAdventureEnd, {adventureId});
        if (session.empty() || adventure.empty()) return std::nullopt;
        EndOfGame end;
        end.adventure = {adventure[0].Int(0), adventure[0].Text(1), adventure[0].Text(2), adventure[0].Bool(3)};
        for (const auto& r : db_->Query(kSessionTimes, {session[0].Int64(0)})) {
            const bool finished = r.Bool(5);
            // The time stays empty unless the team has finished and a total is stored, so a null
            // total does not show as a time of zero.
            end.teams.push_back({r.Text(0), r.Int(1), finished && !r.IsNull(2) ? FormatTimeFinal(r.Int64(2)) : "",
                                 r.Int(3), r.Bool(4), finished});
        }
        return end;
    });
}

// ---- accounts -----------------------------------------------------------------------------

namespace {
// Takes the rows of a player lookup and adds that player's credential hashes, newest first.
// Callers run it inside their read transaction, so that player and hashes come from one snapshot.
std::optional<PlayerAuth> ReadPlayer(SqlConnection& db, const Rows& rows) {
    if (rows.empty()) return std::nullopt;
    PlayerAuth p{rows[0].Text(0), rows[0].Text(1), rows[0].Text(2), rows[0].Text(3), rows[0].Text(4), {}};
    for (const auto& r : db.Query(kCredentials, {p.id})) p.credentialHashes.push_back(r.Text(0));
    return p;
}
}  // namespace

std::optional<PlayerAuth> SqlStore::PlayerByName(const std::string& usernameKey) {
    return Transaction(false, [&] { return ReadPlayer(*db_, db_->Query(kPlayerByName, {usernameKey})); });
}

std::optional<PlayerAuth> SqlStore::PlayerById(const std::string& playerId) {
    return Transaction(false, [&] { return ReadPlayer(*db_, db_->Query(kPlayerById, {playerId})); });
}

// Adds the new hash and then trims to the newest keep rows, so keep must be at least 1 or the row
// just added goes as well. False means there is no such player, and nothing is written.
bool SqlStore::AddCredential(const std::string& playerId, const std::string& hash, std::int64_t now, int keep) {
    return Transaction(true, [&] {
        // Credentials are not part of the state poll, so its copy stays valid. Without this
        // declaration the commit would invalidate the whole copy.
        TouchesNothing();
        if (db_->Query(kPlayerExists, {playerId}).empty()) return false;
        db_->Exec(kInsertCredential, {playerId, hash, static_cast<long long>(now)});
        db_->Exec(kPruneCredentials, {playerId, keep});
        return true;
    });
}

// The name check gives the usual answer; the unique constraint covers another transaction taking
// the name between the check and the update. Both end as NameTaken, and other database errors go
// on to the caller.
UpdateResult SqlStore::UpdatePlayer(const PlayerUpdate& u) {
    try {
        return Transaction(true, [&] {
            TouchesNothing();
            if (db_->Query(kPlayerExists, {u.id}).empty()) return UpdateResult::NoPlayer;
            if (!db_->Query(kNameTakenByOther, {u.usernameKey, u.id}).empty()) return UpdateResult::NameTaken;
            db_->Exec(kUpdatePlayer, {u.id, u.username, u.usernameKey, u.email, u.telefono});
            if (u.passwordHash) db_->Exec(kUpdatePassword, {u.id, *u.passwordHash});
            return UpdateResult::Updated;
        });
    } catch (const StoreError& e) {
        if (e.kind() == StoreError::Kind::Unique) return UpdateResult::NameTaken;  // lost a race for the name
        throw;
    }
}

// Does not look up the player's teams and declares no touches, so the commit invalidates the state
// poll's whole copy.
bool SqlStore::DeletePlayer(const std::string& playerId) {
    return Transaction(true, [&] { return db_->Exec(kDeletePlayer, {playerId}) > 0; });
}

// ---- teams --------------------------------------------------------------------------------

bool SqlStore::IsSender(int teamId, const std::string& sender, bool captainOnly) {
    if (sender.empty()) return false;
    if (captainOnly) {
        const Rows captain = db_->Query(kCaptain, {teamId});
        return !captain.empty() && captain[0].Text(0) == sender;
    }
    return !db_->Query(kIsTeamMember, {teamId, sender}).empty();
}

// Runs another write on behalf of a sender, in one transaction with the check. check.id is a game
// id when ofGame is set and a team id otherwise. The team's row is locked before the check, and
// LeaveTeam and RemoveMember take the same lock, so neither can end the membership between the
// check and the write.
Write SqlStore::AsSender(const SenderCheck& check, const std::function<void()>& write) {
    return Transaction(true, [&] {
        int team = check.id;
        if (check.ofGame) {
            const Rows rows = db_->Query(kTeamOfGame, {check.id});
            team = rows.empty() ? 0 : rows[0].Int(0);
        }
        // The lock's row count shows whether a team id given directly exists. With no team there
        // is no membership to check: the callback still runs, and the result is NoGame.
        if (team == 0 || db_->Exec(kLockTeam, {team}) == 0) {
            write();
            return Write::NoGame;
        }
        if (!IsSender(team, check.sender, check.captainOnly)) return Write::NotMember;
        write();
        return Write::Done;
    });
}

// Looks first at the player's team in the play that gameId belongs to. If that game is over, or no
// known play is named, the unfinished team joined last is taken instead. nullopt means no team
// fits.
std::optional<TeamOfPlayer> SqlStore::TeamOf(const std::string& playerId, int gameId) {
    return Transaction(false, [&]() -> std::optional<TeamOfPlayer> {
        Rows team;
        const Rows play = gameId > 0 ? db_->Query(kGameSession, {gameId}) : Rows{};
        if (!play.empty()) {
            team = db_->Query(kTeamOfPlayerInPlay, {playerId, static_cast<long long>(play[0].Int64(0))});
            // Not in that play: the team choice of its booking comes next.
            if (team.empty()) return std::nullopt;
        }
        // No play named, or the player's game in it is over (the app may still hold that
        // game's id after joining another booking): the team the player plays in now. With none,
        // the finished game the form names is still the player's, so an app opened again after
        // the end shows that game's card (its previous game) rather than a booking's team choice.
        if (team.empty() || team[0].Bool(2)) {
            const Rows named = team.empty() ? Rows{} : db_->Query(kTeamOfGame, {gameId});
            // Suppose the player's finished team is 7 and there is no current one. If gameId
            // belongs to team 7, the result stays 7; if it belongs to another team of that play,
            // the result is nullopt.
            const bool ownGameOver = !named.empty() && named[0].Int(0) == team[0].Int(0);
            Rows current = db_->Query(kCurrentTeamOfPlayer, {playerId});
            if (!current.empty() || !ownGameOver) team = std::move(current);
        }
        if (team.empty()) return std::nullopt;
        const Rows captain = db_->Query(kCaptain, {team[0].Int(0)});
        return TeamOfPlayer{team[0].Int(0), team[0].Text(1), captain.empty() ? std::string() : captain[0].Text(0)};
    });
}

std::vector<proto::Miembros> SqlStore::Members(int teamId) {
    std::vector<proto::Miembros> items;
    for (const auto& r : db_->Query(kMembers, {teamId})) items.push_back({r.Text(0), r.Text(1)});
    return items;
}

// Compares names through NameKey, so two spellings with equal keys clash within one play. The
// team's own row is left out of the comparison, which allows changing just the spelling of its
// name.
RenameResult SqlStore::RenameTeam(int teamId, const std::string& name) {
    return Transaction(true, [&] {
        TouchesNothing();
        const Rows team = db_->Query(kTeamSession, {teamId});
        if (team.empty()) return RenameResult::NoTeam;
        const std::int64_t session = team[0].Int64(0);
        db_->Exec(kLockSession, {static_cast<long long>(session)});  // one rename per play at a time
        const std::string key = NameKey(name);
        for (const auto& other : db_->Query(kOtherTeamNames, {static_cast<long long>(session), teamId}))
            if (NameKey(other.Text(0)) == key) return RenameResult::NameTaken;
        db_->Exec(kRenameTeam, {teamId, name});
        return RenameResult::Renamed;
    });
}

// Someone who is not in the team counts as removed, so a repeated call succeeds. The captain
// cannot be removed this way.
RemoveResult SqlStore::RemoveMember(int teamId, const std::string& usernameKey) {
    return Transaction(true, [&] {
        TouchesTeam(teamId);
        // Held until the commit, so that no joining, leaving or other removal in this team runs
        // between the checks below and the delete.
        if (db_->Exec(kLockTeam, {teamId}) == 0) return RemoveResult::NoTeam;
        const Rows member = db_->Query(kMemberByName, {teamId, usernameKey});
        if (member.empty()) return RemoveResult::Removed;  // already gone
        const Rows captain = db_->Query(kCaptainMember, {teamId});
        if (!captain.empty() && captain[0].Int64(0) == member[0].Int64(0)) return RemoveResult::IsCaptain;
        db_->Exec(kDeleteMemberRow, {static_cast<long long>(member[0].Int64(0))});
        return RemoveResult::Removed;
    });
}

// Unlike RemoveMember this lets the captain go, and the member row with the next lowest id then
// makes the captain. An unknown team or player just matches no row.
void SqlStore::LeaveTeam(int teamId, const std::string& playerId) {
    Transaction(true, [&] {
        TouchesTeam(teamId);
        db_->Exec(kLockTeam, {teamId});
        db_->Exec(kLeaveTeam, {teamId, playerId});
    });
}

// ---- bookings -----------------------------------------------------------------------------

std::vector<proto::DataComprobarCodigoReserva> SqlStore::BookingEntries(const std::string& code, std::int64_t now) {
    return Transaction(false, [&] {
        std::vector<proto::DataComprobarCodigoReserva> items;
        const Rows booking = db_->Query(kBookingSession, {code});
        if (booking.empty()) return items;
        for (const auto& r : db_->Query(kBookingEntries, {static_cast<long long>(booking[0].Int64(0))})) {
            proto::DataComprobarCodigoReserva e;
            // If code A holds team 1 and code B team 2 of one play, asking with A lists both
            // teams, but team 2 comes with id 0 and an empty code.
            const bool ours = r.Text(2) == code;
            // Teams of other bookings of the same play are shown, but neither their code nor
            // their game id is handed out.
            e.id = ours ? r.Int(0) : 0;
            e.Ciudad = r.Int(1);
            e.id_reserva = ours ? r.Text(2) : std::string();
            e.idTeam = r.Int(3);
            e.NombreEquipo = r.Text(4);
            e.Color = r.Text(5);
            e.Fecha_Reserva = FormatDateTime(BookedStart(r, 6, now));
            e.partidaEmpezada = r.Bool(8);
            e.partidaTerminada = r.Bool(9);
            e.id_aventura = r.Int(10);
            e.TutorialEnlazado = r.Int(11);
            e.cuantos = r.Int(12);
            e.JugadoresEquipo = r.Int(13);
            items.push_back(std::move(e));
        }
        return items;
    });
}

// Puts a player into a game's team, creating the player when needed. The checks that can refuse
// come before any insert, so a refused joining leaves no new player or credential behind. No
// touches are declared here, so the commit invalidates the state poll's whole copy.
JoinResult SqlStore::Join(int gameId, const std::string& playerId, const NewPlayer& fresh,
                          const std::string& credentialHash, std::int64_t now, int keepCredentials) {
    return Transaction(true, [&] {
        JoinResult result;
        if (db_->Exec(kLockGame, {gameId}) == 0) return result;  // NoGame
        // Read after the lock, so the member count includes joinings committed before it and two
        // devices cannot both take the last place.
        const Rows team = db_->Query(kJoinTeam, {gameId});
        if (team.empty()) return result;
        const Row& t = team[0];
        const int teamId = t.Int(0);
        if (t.Bool(2)) {
            result.status = JoinResult::Status::Ended;
            return result;
        }
        std::string player;
        std::string username;
        // An id that is not found leaves player empty, and the caller is then treated as new.
        if (!playerId.empty()) {
            const Rows known = db_->Query(kPlayerName, {playerId});
            if (!known.empty()) player = playerId, username = known[0].Text(0);
        }
        const bool already = !player.empty() && !db_->Query(kIsTeamMember, {teamId, player}).empty();
        // With 4 places and 4 members a newcomer is refused, while a member coming back passes,
        // since that place is already counted.
        if (!already && t.Int(6) >= t.Int(3)) {
            result.status = JoinResult::Status::Full;
            return result;
        }
        if (player.empty()) {
            db_->Exec(kInsertPlayer, {fresh.id, fresh.username, fresh.usernameKey, static_cast<long long>(now)});
            player = fresh.id;
            username = fresh.username;
        }
        // A returning member keeps the existing row, and with it the position in the order that
        // decides the captain.
        if (!already) {
            db_->Exec(kLockTeamsLeft, {player, static_cast<long long>(t.Int64(1)), teamId});
            db_->Exec(kLeaveOtherTeamsOfSession, {player, static_cast<long long>(t.Int64(1)), teamId});
            db_->Exec(kInsertMember, {teamId, player, static_cast<long long>(now)});
        }
        db_->Exec(kInsertCredential, {player, credentialHash, static_cast<long long>(now)});
        db_->Exec(kPruneCredentials, {player, keepCredentials});
        result.status = JoinResult::Status::Joined;
        result.record.idPartida = gameId;
        result.record.idTeam = teamId;
        result.record.idAventura = t.Int(5);
        result.record.id_reserva = t.Text(4);
        result.record.idUsuario = player;
        result.record.name = username;
        return result;
    });
}

// Creates session, booking, team and mail in one transaction, so a failure leaves none of them
// behind. nullopt means the adventure is unknown or leads to no tutorial.
std::optional<std::string> SqlStore::CreateTutorial(const TutorialRequest& q, std::int64_t now) {
    return Transaction(true, [&]() -> std::optional<std::string> {
        Rows kind = db_->Query(kAdventureKind, {q.adventureId});
        if (kind.empty()) return std::nullopt;
        int adventure = q.adventureId;
        if (!kind[0].Bool(0)) {
            // A regular adventure's card asks for its linked tutorial.
            adventure = kind[0].Int(1);
            if (adventure == 0) return std::nullopt;
            kind = db_->Query(kAdventureKind, {adventure});
            if (kind.empty() || !kind[0].Bool(0)) return std::nullopt;
        }
        // A floating session: start and display time are null, the floating flag is 1 and the
        // countdown lasts 10 seconds. StartCountdown fixes the start later. The insert returns its
        // id as a row, hence Query.
        const Rows session =
            db_->Query(kInsertSession, {adventure, nullptr, nullptr, 1, 10, static_cast<long long>(now)});
        const long long sessionId = session.at(0).Int64(0);
        db_->Exec(kInsertBooking, {q.code, sessionId, 0, q.email, static_cast<long long>(now)});
        db_->Exec(kInsertTeam, {q.teamId, q.gameId, q.code, sessionId, 0, q.teamName, q.color, q.places, "A", 0, 0});
        // The mail is queued here, not sent, so it is committed or undone together with the
        // booking.
        if (!q.email.empty()) db_->Exec(kInsertMail, {static_cast<long long>(now), q.email, q.mailSubject, q.mailBody});
        return q.code;
    });
}

// ---- game launch --------------------------------------------------------------------------

std::optional<proto::DatoAventuraUsuario> SqlStore::PlayerAdventure(const std::string& playerId, int adventureId,
                                                                    std::int64_t now) {
    return Transaction(false, [&]() -> std::optional<proto::DatoAventuraUsuario> {
        const Rows rows = db_->Query(kPlayerAdventure, {playerId, adventureId});
        if (rows.empty()) return std::nullopt;
        const Row& r = rows[0];
        proto::DatoAventuraUsuario s;
        s.id_reserva = r.Text(0);
        s.id = r.Int(1);
        s.Fecha_Reserva = FormatDateTime(BookedStart(r, 2, now));
        s.partidaEmpezada = r.Bool(4);
        s.partidaTerminada = r.Bool(5);
        s.esTutorial = r.Bool(6);
        s.PartidaAsociada = r.Int(7);
        s.Bloquear = r.Bool(8);
        // 0 means no linked game. If the linked id is not found, the three linked fields keep
        // their defaults.
        if (s.PartidaAsociada != 0) {
            const Rows other = db_->Query(kGameStart, {s.PartidaAsociada});
            if (!other.empty()) {
                s.FechaPartidaAsociada = FormatDateTime(BookedStart(other[0], 0, now));
                s.PartidaAsociadaEmpezada = other[0].Bool(2);
                s.PartidaAsociadaTerminada = other[0].Bool(3);
            }
        }
        return s;
    });
}

std::optional<proto::DataEstaPartidaActiva> SqlStore::GameFlags(int gameId) {
    const Rows rows = db_->Query(kGameFlags, {gameId});
    if (rows.empty()) return std::nullopt;
    return proto::DataEstaPartidaActiva{rows[0].Bool(0), rows[0].Bool(1)};
}

// Gathers the team's progress, the play's times and its list of teams in one snapshot. A missing
// display or start time falls back to the booked start, and a missing booked start falls back to
// now.
std::optional<ResumeData> SqlStore::Resume(int gameId, std::int64_t now) {
    return Transaction(false, [&]() -> std::optional<ResumeData> {
        const Rows rows = db_->Query(kResumeTeam, {gameId});
        if (rows.empty()) return std::nullopt;
        const Row& r = rows[0];
        ResumeData d;
        d.team = {r.Int(0),  r.Text(1), r.Text(2), r.Int(3),  r.Int(4) >= proto::kCalleValidadaMax,
                  r.Bool(5), r.Bool(6), r.Int(7),  r.Bool(8), r.Bool(9)};
        const std::int64_t booked = BookedStart(r, 11, now);
        d.times.Fecha_Reserva = FormatDateTime(booked);
        // With inicio, mostrar and hora_inicio all null and now = 1000, all four times show 1000.
        d.times.Fecha_Mostrar = FormatDateTime(r.IsNull(12) ? booked : r.Int64(12));
        d.times.hora_inicio = FormatDateTime(r.IsNull(14) ? booked : r.Int64(14));
        d.times.horaNow = FormatDateTime(now);
        for (const auto& t : db_->Query(kSessionTeams, {static_cast<long long>(r.Int64(10))}))
            d.teams.push_back({t.Text(0), t.Int(1), t.Text(2), t.Text(3)});
        return d;
    });
}

// A repeated start also returns true and keeps the first start time. False means there is no such
// game.
bool SqlStore::StartGame(int gameId, std::int64_t now) {
    return Transaction(true, [&] {
        Touches(gameId);
        return db_->Exec(kStartGame, {gameId, static_cast<long long>(now)}) > 0;
    });
}

// ---- ready check and countdown ------------------------------------------------------------

Write SqlStore::SetReady(int gameId, const std::string& playerId, bool ready) {
    return Transaction(true, [&] {
        Touches(gameId);
        return MemberWrite(gameId, playerId, db_->Exec(kSetReady, {gameId, playerId, ready}));
    });
}

std::optional<std::vector<proto::EquiposListos>> SqlStore::Readiness(int gameId) {
    return Transaction(false, [&]() -> std::optional<std::vector<proto::EquiposListos>> {
        const Rows session = db_->Query(kGameSession, {gameId});
        if (session.empty()) return std::nullopt;
        std::vector<proto::EquiposListos> items;
        for (const auto& r : db_->Query(kReadiness, {static_cast<long long>(session[0].Int64(0)), gameId}))
            items.push_back({r.Int(0), r.Int(1), r.Text(2), r.Text(3), r.Int(4), r.Int(5), r.Bool(6), r.Bool(7)});
        return items;
    });
}

// Marks the countdown as started, for the whole play or for this team, and fixes a floating start
// the first time. Repeating the same call changes nothing more.
bool SqlStore::StartCountdown(int gameId, bool allTeams, std::int64_t now) {
    return Transaction(true, [&] {
        Touches(gameId);
        const Rows rows = db_->Query(kCountdownTeam, {gameId});
        if (rows.empty()) return false;
        const Row& r = rows[0];
        const long long session = r.Int64(1);
        // The team's own devices follow its own start with "for all teams" (any started
        // countdown they see): that keeps it the team's own.
        if (allTeams && r.Bool(5)) return true;
        if (allTeams)
            db_->Exec(kCountdownAll, {session});
        else
            db_->Exec(kCountdownTeamOnly, {r.Int(0)});
        // With now = 1000 and 10 seconds the start becomes 1010. A start already fixed by another
        // team's countdown stays, since the statement tests for null as well.
        if (r.Bool(2) && r.IsNull(3)) db_->Exec(kFixFloatingStart, {session, static_cast<long long>(now + r.Int(4))});
        return true;
    });
}

// Both times come from the service's clock, so their difference does not depend on the device's.
// While a floating start is not fixed, the two are equal.
std::optional<proto::DataCuentaAtras> SqlStore::Countdown(int gameId, std::int64_t now) {
    const Rows rows = db_->Query(kCountdownTeam, {gameId});
    if (rows.empty()) return std::nullopt;
    return proto::DataCuentaAtras{FormatDateTime(BookedStart(rows[0], 3, now)), FormatDateTime(now)};
}

// ---- in-game ------------------------------------------------------------------------------

void SqlStore::Committed(bool write) {
    // Must run after the commit: told earlier, a reader could copy the old rows again and keep
    // them. A write that declared nothing invalidates everything, while one that declared an empty
    // set, as after TouchesNothing, leaves the copy alone.
    if (cache_ != nullptr && write) {
        if (!touchDeclared_)
            cache_->ChangedAll();
        else if (!touchedGames_.empty() || !touchedTeams_.empty())
            cache_->Changed(touchedGames_, touchedTeams_);
    }
    ForgetTouches();
}

// Serves the state poll from the copy and reads the whole play on a miss, so that one read can
// serve the play's other players too. nullopt stands both for an unknown game and for a player who
// is not in its team.
std::optional<GameView> SqlStore::GameInfo(int gameId, const std::string& playerId) {
    if (cache_ == nullptr) return ReadGameInfo(gameId, playerId);
    GameView view;
    switch (cache_->Find(gameId, playerId, view)) {
        case StateCache::Lookup::Hit:
            return view;
        case StateCache::Lookup::NotMember:
            return std::nullopt;
        case StateCache::Lookup::Miss:
            break;
    }
    // The play's games and teams are registered before its state is read: a write committed
    // after that drops what this read puts in the copy.
    const Rows games = db_->Query(kPlayOfGame, {gameId});
    if (games.empty()) return std::nullopt;
    std::vector<std::pair<int, int>> gamesAndTeams;
    for (const auto& r : games) gamesAndTeams.emplace_back(r.Int(1), r.Int(2));
    // Registers all teams of the play, not just this player's, because the copied play holds them
    // all. The ticket ties the later Put to this registration.
    const auto ticket = cache_->Register(games[0].Int64(0), gamesAndTeams);
    StateCache::Play play;
    Transaction(false, [&] {
        // Emptied first, so that running this body again after a lock conflict would not add the
        // rows twice.
        play = {};
        for (const auto& r : db_->Query(kPlayState, {gameId})) {
            StateCache::Team t;
            t.teamId = r.Int(0);
            t.gameId = r.Int(1);
            t.record = {r.Int(0), r.Int(2), r.Int(3), r.Bool(4), r.Bool(5), r.Text(6), r.Int(7), r.Bool(8)};
            play.teams.push_back(std::move(t));
        }
        for (const auto& r : db_->Query(kPlayMembers, {gameId}))
            play.members[r.Int(0)].push_back({r.Text(1), {r.Int(2), r.Bool(3)}});
    });
    // This player's answer is taken before the play is moved into the copy. The play is stored
    // even if the player turns out not to be a member.
    const auto seen = StateCache::View(play, gameId, playerId, view);
    cache_->Put(ticket, std::move(play));
    if (seen != StateCache::Lookup::Hit) return std::nullopt;
    return view;
}

// The path without a copy. Membership is part of the statement's join, so a player outside the
// team and an unknown game both give no rows.
std::optional<GameView> SqlStore::ReadGameInfo(int gameId, const std::string& playerId) {
    const Rows rows = db_->Query(kGameState, {gameId, playerId});
    if (rows.empty()) return std::nullopt;
    GameView view;
    for (const auto& r : rows) {
        if (r.Int(0) == 0)
            view.teams.push_back({r.Int(1), r.Int(2), r.Int(3), r.Bool(4), r.Bool(5), r.Text(6), r.Int(7), r.Bool(8)});
        else
            view.members.push_back({r.Int(1), r.Bool(2)});
    }
    return view;
}

// Moves the team on, or ends the game on the last step, once per step however many devices report
// it. The answer carries the step and the end flag as they stand afterwards, so a device that
// reports late learns where the team is.
StepResult SqlStore::FinishStep(int gameId, int step, bool lastStep, const std::string& actor,
                                std::optional<std::int64_t> totalSeconds, std::int64_t now) {
    return Transaction(true, [&] {
        Touches(gameId);
        StepResult result;
        if (db_->Exec(kLockGame, {gameId}) == 0) return result;
        result.write = ActorCheck(gameId, actor);
        if (result.write != Write::Done) return result;
        const Rows state = db_->Query(kStepState, {gameId});
        const Row& s = state.at(0);
        // A report for another step, or one after the end, writes nothing and gets the current
        // state as its answer.
        if (s.Int(1) == step && !s.Bool(2)) {
            if (lastStep) {
                // The time the team saw on its clock; the service's own reckoning when the
                // device sent none.
                const std::int64_t started = s.IsNull(3) ? now : s.Int64(3);
                // Without a device time, a start at 1400, now = 5000 and 60 seconds of penalties
                // give 3660. With no stored start the elapsed part is 0 and just the penalties
                // remain. A time sent by the device is taken as it is, with nothing added.
                const std::int64_t total = totalSeconds.value_or(now - started + s.Int(4));
                result.changed = db_->Exec(kFinish, {gameId, step, static_cast<long long>(now),
                                                     static_cast<long long>(total), actor}) > 0;
            } else {
                result.changed = db_->Exec(kAdvance, {gameId, step, actor}) > 0;
                // A new step starts with nobody at its target.
                if (result.changed) db_->Exec(kClearInPlace, {s.Int(0)});
            }
        }
        const Rows after = db_->Query(kStepState, {gameId});
        result.step = after.at(0).Int(1);
        result.finished = after.at(0).Bool(2);
        return result;
    });
}

Write SqlStore::SetMemberStep(int gameId, const std::string& playerId, int step) {
    return Transaction(true, [&] {
        Touches(gameId);
        return MemberWrite(gameId, playerId, db_->Exec(kMemberStep, {gameId, playerId, step}));
    });
}

// FinishStep clears this flag for the whole team when it moves to a new step.
Write SqlStore::SetInPlace(int gameId, const std::string& playerId, bool inPlace) {
    return Transaction(true, [&] {
        Touches(gameId);
        return MemberWrite(gameId, playerId, db_->Exec(kMemberInPlace, {gameId, playerId, inPlace}));
    });
}

// The game is checked on its own because an update count of 0 has several meanings here: the
// riddle is already open, the game is over or the team is on another step. Those cases are
// answered with Done.
Write SqlStore::OpenRiddle(int gameId, int step) {
    return Transaction(true, [&] {
        Touches(gameId);
        if (!GameExists(gameId)) return Write::NoGame;
        db_->Exec(kOpenRiddle, {gameId, step});
        return Write::Done;
    });
}

Write SqlStore::FinishRiddle(int gameId, int step) {
    return Transaction(true, [&] {
        Touches(gameId);
        if (!GameExists(gameId)) return Write::NoGame;
        db_->Exec(kFinishRiddle, {gameId, step});
        return Write::Done;
    });
}

// The actor lands in ultima_modif when this call is the one that opens the quiz. Done is also the
// answer when the quiz was open already or the step has passed.
Write SqlStore::OpenQuiz(int gameId, int step, const std::string& actor) {
    return Transaction(true, [&] {
        Touches(gameId);
        const Write check = ActorCheck(gameId, actor);
        if (check == Write::Done) db_->Exec(kOpenQuiz, {gameId, step, actor});
        return check;
    });
}

// A stage of 0 or less passes through the checks but writes nothing. Otherwise the statement
// raises the stage or leaves it, so reports for one step may arrive in any order.
Write SqlStore::StreetStage(int gameId, int step, const std::string& actor, int stage) {
    return Transaction(true, [&] {
        Touches(gameId);
        const Write check = ActorCheck(gameId, actor);
        if (check == Write::Done && stage > 0) db_->Exec(kStreetStage, {gameId, step, stage, actor});
        return check;
    });
}

// A finished game keeps its penalties: the update matches no row, and the answer is still Done.
Write SqlStore::AddPenalty(int gameId, int seconds) {
    return Transaction(true, [&] {
        Touches(gameId);
        if (!GameExists(gameId)) return Write::NoGame;
        db_->Exec(kAddPenalty, {gameId, seconds});
        return Write::Done;
    });
}

// The bonus record and the change of time share one transaction, so a failure undoes the record
// too and the bonus can be sent again.
BonusResult SqlStore::AddBonus(int gameId, const std::string& bonus, int seconds, std::int64_t now) {
    return Transaction(true, [&] {
        Touches(gameId);
        if (db_->Exec(kLockGame, {gameId}) == 0) return BonusResult::NoGame;
        // The first answer to a bonus counts; members answering on several devices, and
        // repeats, change nothing.
        if (db_->Exec(kInsertBonus, {gameId, bonus, seconds, static_cast<long long>(now)}) == 0)
            return BonusResult::AlreadyApplied;
        // The first update matches a running game. A count of 0 means the game is over, and the
        // second update then shifts the total as well: 30 seconds turn 3600 into 3630. A finished
        // game without a total matches neither.
        if (db_->Exec(kAddPenalty, {gameId, seconds}) == 0) db_->Exec(kBonusAfterFinish, {gameId, seconds});
        return BonusResult::Applied;
    });
}

Write SqlStore::SaveTrialName(int gameId, int step, const std::string& name) {
    return Transaction(true, [&] {
        Touches(gameId);
        if (!GameExists(gameId)) return Write::NoGame;
        db_->Exec(kTrialName, {gameId, step, name});
        return Write::Done;
    });
}

Write SqlStore::SaveStatistic(const StatisticRecord& s, std::int64_t now) {
    return Transaction(true, [&] {
        TouchesNothing();
        if (!GameExists(s.gameId)) return Write::NoGame;
        // Checked beforehand, as the insert itself carries no condition on the game or the member.
        if (!IsMember(s.gameId, s.playerId)) return Write::NotMember;
        db_->Exec(kInsertStatistic, {static_cast<long long>(now), s.gameId, s.playerId, s.posicion, s.idPrueba,
                                     s.nombrePrueba, s.pistasMostradas, s.tipo, s.respuestaOk, s.respuestaAuto,
                                     s.respuesta, s.penalizacion, s.device, s.os});
        return Write::Done;
    });
}

void SqlStore::SaveTrace(const std::string& text, std::int64_t now) {
    Transaction(true, [&] {
        TouchesNothing();
        db_->Exec(kInsertTrace, {static_cast<long long>(now), text});
    });
}

// Writes a batch in one transaction, so many reports cost one commit and a failure keeps none of
// them. Reports are applied in list order, so of two for the same player and game the later one
// remains. A report for someone outside the game's team matches no row.
void SqlStore::SavePositions(const std::vector<PositionReport>& reports) {
    if (reports.empty()) return;
    Transaction(true, [&] {
        TouchesNothing();
        for (const auto& p : reports)
            db_->Exec(kSavePosition, {p.gameId, p.playerId, p.coordinates, static_cast<long long>(p.at)});
    });
}

// With positions_ set the report is handed over and this call writes nothing to the database
// itself; otherwise it is saved at once as a batch of one.
void SqlStore::RecordPosition(PositionReport report) {
    if (positions_ != nullptr)
        positions_->Put(std::move(report));
    else
        SavePositions({report});
}

// ---- mail ---------------------------------------------------------------------------------

std::vector<OutboxMail> SqlStore::PendingMail(int limit, int maxAttempts) {
    std::vector<OutboxMail> items;
    // Reading claims nothing: two callers may get the same mail, and ClaimMail decides between
    // them by the attempt count returned here.
    for (const auto& r : db_->Query(kPendingMail, {limit, maxAttempts}))
        items.push_back({r.Int64(0), r.Text(1), r.Text(2), r.Text(3), r.Int(4)});
    return items;
}

// attempts must be the count that PendingMail returned. False means the count has changed since or
// the row is gone, and the caller must not send the mail.
bool SqlStore::ClaimMail(std::int64_t id, int attempts) {
    return Transaction(true, [&] {
        TouchesNothing();
        return db_->Exec(kClaimMail, {static_cast<long long>(id), attempts}) > 0;
    });
}

// The time set here takes the mail out of the pending list. Without this call a claimed mail is
// offered again until its attempts run out.
void SqlStore::MailSent(std::int64_t id, std::int64_t now) {
    Transaction(true, [&] {
        TouchesNothing();
        db_->Exec(kMailSent, {static_cast<long long>(id), static_cast<long long>(now)});
    });
}

// Leaves the attempt count alone, since ClaimMail has already raised it, and the mail stays
// pending.
void SqlStore::MailFailed(std::int64_t id, const std::string& error) {
    Transaction(true, [&] {
        TouchesNothing();
        db_->Exec(kMailFailed, {static_cast<long long>(id), error});
    });
}

// Needs no table, so it tests the connection and not the schema.
bool SqlStore::Ping() {
    return !db_->Query("SELECT 1", {}).empty();
}

}  // namespace omb::service
