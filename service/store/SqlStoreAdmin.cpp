// The operator's side of SqlStore: loading a seed, listing games, exporting tables.
#include <map>

#include "protocol/DateTime.h"
#include "service/store/SqlStore.h"

namespace omb::service {

namespace {

// A seed can be applied again: a row whose clave exists takes the seed's values, while rows the
// seed no longer mentions stay in the table.
constexpr std::string_view kUpsertConfig =
    "INSERT INTO config (clave, valor, tipo, comprobar_siempre, orden) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (clave) DO UPDATE SET valor = excluded.valor, tipo = excluded.tipo, "
    "comprobar_siempre = excluded.comprobar_siempre, orden = excluded.orden";
constexpr std::string_view kUpsertLanguage =
    "INSERT INTO languages (id, nombre, bandera, identificador, orden) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (id) DO UPDATE SET nombre = excluded.nombre, bandera = excluded.bandera, "
    "identificador = excluded.identificador, orden = excluded.orden";
constexpr std::string_view kUpsertCity =
    "INSERT INTO cities (id, pais, nombre, habilitada) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (id) DO UPDATE SET pais = excluded.pais, nombre = excluded.nombre, habilitada = excluded.habilitada";
constexpr std::string_view kUpsertStreet =
    "INSERT INTO streets (id, ciudad, nombre, visible) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (id) DO UPDATE SET ciudad = excluded.ciudad, nombre = excluded.nombre, visible = excluded.visible";
// kUpsertAdventure does not name pasos, so the step count needs this second statement, run once
// the row exists.
constexpr std::string_view kAdventureSteps = "UPDATE adventures SET pasos = $2 WHERE id = $1";
// Thirty columns are bound by position. A new column has to be added to the column list, the
// placeholders, the DO UPDATE list and, at the same place, the arguments in ApplySeed; left out of
// DO UPDATE, it would be set on new adventures but keep its old value on existing ones.
constexpr std::string_view kUpsertAdventure =
    "INSERT INTO adventures (id, nombre, es_tutorial, tutorial_enlazado, imagen_cabecera, dificultad, duracion, "
    "titulo, lugar, latitud, longitud, latitud_min, longitud_min, latitud_max, longitud_max, descripcion, "
    "nombre_bundle, version_bundle, url_descarga, url_descarga_ios, url_reservar, url_valorar, multiidioma, perro, "
    "escaleras, audio, ciudad, idiomas_disponibles, solo_pruebas, orden) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, "
    "$10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, $21, $22, $23, $24, $25, $26, $27, $28, $29, $30) "
    "ON CONFLICT (id) DO UPDATE SET nombre = excluded.nombre, es_tutorial = excluded.es_tutorial, "
    "tutorial_enlazado = excluded.tutorial_enlazado, imagen_cabecera = excluded.imagen_cabecera, "
    "dificultad = excluded.dificultad, duracion = excluded.duracion, titulo = excluded.titulo, lugar = excluded.lugar, "
    "latitud = excluded.latitud, longitud = excluded.longitud, latitud_min = excluded.latitud_min, "
    "longitud_min = excluded.longitud_min, latitud_max = excluded.latitud_max, longitud_max = excluded.longitud_max, "
    "descripcion = excluded.descripcion, nombre_bundle = excluded.nombre_bundle, "
    "version_bundle = excluded.version_bundle, url_descarga = excluded.url_descarga, "
    "url_descarga_ios = excluded.url_descarga_ios, url_reservar = excluded.url_reservar, "
    "url_valorar = excluded.url_valorar, multiidioma = excluded.multiidioma, perro = excluded.perro, "
    "escaleras = excluded.escaleras, audio = excluded.audio, ciudad = excluded.ciudad, "
    "idiomas_disponibles = excluded.idiomas_disponibles, solo_pruebas = excluded.solo_pruebas, orden = excluded.orden";
constexpr std::string_view kDeleteAdventureTexts = "DELETE FROM adventure_texts WHERE adventure_id = $1";
constexpr std::string_view kInsertAdventureText =
    "INSERT INTO adventure_texts (adventure_id, idioma, titulo, lugar, descripcion) VALUES ($1, $2, $3, $4, $5)";
// No WHERE: tips, like faqs and library, are replaced as a whole table, which is why ApplySeed
// asks first whether the seed has them.
constexpr std::string_view kDeleteTips = "DELETE FROM tips";
constexpr std::string_view kInsertTip =
    "INSERT INTO tips (idioma, adventure_id, orden, consejo, imagen, color_fondo) VALUES ($1, $2, $3, $4, $5, $6)";
constexpr std::string_view kDeleteFaqs = "DELETE FROM faqs";
constexpr std::string_view kInsertFaq = "INSERT INTO faqs (idioma, orden, pregunta, respuesta) VALUES ($1, $2, $3, $4)";
constexpr std::string_view kDeleteLibrary = "DELETE FROM library";
constexpr std::string_view kInsertLibrary =
    "INSERT INTO library (adventure_id, idioma, orden, titulo, url, dato, latitud, longitud, imagen) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)";
constexpr std::string_view kBookingSessionOf = "SELECT session_id FROM bookings WHERE code = $1";
constexpr std::string_view kInsertSession =
    "INSERT INTO sessions (adventure_id, inicio, mostrar, flotante, segundos_cuenta_atras, created_at) "
    "VALUES ($1, $2, $3, $4, $5, $6) RETURNING id";
constexpr std::string_view kInsertBooking =
    "INSERT INTO bookings (code, session_id, bloquear, email, created_at) VALUES ($1, $2, $3, '', $4)";
// Looks in both columns, so a number in use as a team id is not drawn as a game id either, and the
// reverse.
constexpr std::string_view kIdTaken = "SELECT 1 FROM teams WHERE id = $1 OR game_id = $1";
// Counts by session and not by booking, because bookings can share a session and orden runs
// through all its teams.
constexpr std::string_view kTeamCount = "SELECT COUNT(*) FROM teams WHERE session_id = $1";
constexpr std::string_view kInsertTeam =
    "INSERT INTO teams (id, game_id, booking_code, session_id, orden, nombre, color, plazas, ruta, obligatorio, "
    "partida_asociada) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)";

// ListGames reads these columns by position. $1 = 0 switches the filter off; with 1, only teams
// that have started and not finished remain. The member count is a subquery, so a team without
// members is still listed, with 0.
constexpr std::string_view kListGames =
    "SELECT t.game_id, t.id, t.booking_code, s.adventure_id, t.nombre, t.color, "
    "(SELECT COUNT(*) FROM members m WHERE m.team_id = t.id), t.plazas, t.prueba_actual, t.calle_validada, "
    "t.acertijo_mostrado, t.quiz_mostrado, t.penalizaciones, t.empezada, t.terminada, t.ultima_modif, "
    "t.nombre_prueba, t.hora_inicio, t.tiempo_total FROM teams t JOIN sessions s ON s.id = t.session_id "
    "WHERE $1 = 0 OR (t.empezada = 1 AND t.terminada = 0) ORDER BY s.id, t.orden, t.id";
// The LEFT JOIN keeps records whose player has no row in players, and COALESCE gives them an empty
// name. $1 is both the switch and the filter: 0 selects every game. The column order must match
// the header in StatisticsTable.
constexpr std::string_view kStatistics =
    "SELECT st.id, st.at, st.game_id, COALESCE(p.username, ''), st.posicion, st.id_prueba, st.nombre_prueba, "
    "st.pistas_mostradas, st.tipo, st.respuesta_ok, st.respuesta_auto, st.respuesta, st.penalizacion, st.device, st.os "
    "FROM statistics st LEFT JOIN players p ON p.id = st.player_id WHERE $1 = 0 OR st.game_id = $1 ORDER BY st.id";
constexpr std::string_view kTraces = "SELECT id, at, traza FROM traces ORDER BY id DESC LIMIT $1";
constexpr std::string_view kOutbox =
    "SELECT id, created_at, destinatario, asunto, enviado_at, intentos, ultimo_error FROM outbox ORDER BY id DESC "
    "LIMIT $1";

// A NULL time becomes an empty cell, not a formatted date.
std::string When(const Row& r, std::size_t column) {
    return r.IsNull(column) ? std::string() : protocol::FormatDateTime(r.Int64(column));
}

}  // namespace

// Loads the whole seed in one transaction. Configuration, languages, cities, streets and
// adventures are upserted; tips, faqs and library are replaced when the seed has them; bookings
// are only added, so a stored booking and its teams stay as they are.
SeedReport SqlStore::ApplySeed(const Seed& seed, std::int64_t now, const std::function<int()>& randomId) {
    return Transaction(true, [&] {
        SeedReport report;
        // Becomes orden: the position in each list, counted from 0 and reset before the next list.
        int order = 0;
        for (const auto& c : seed.config)
            db_->Exec(kUpsertConfig, {c.Clave, c.Valor, c.Tipo, c.ComprobarSiempre, order++});
        order = 0;
        for (const auto& l : seed.languages)
            db_->Exec(kUpsertLanguage, {l.ID, l.IDIOMA, l.BANDERA, l.IdiomaCor, order++});
        for (const auto& c : seed.cities) db_->Exec(kUpsertCity, {c.ID, c.PAIS, c.CIUDAD, c.Habilitada});
        for (const auto& s : seed.streets) db_->Exec(kUpsertStreet, {s.ID, s.Ciudad, s.Nombre, s.Visible});
        for (const auto& sa : seed.adventures) {
            const auto& a = sa.record;
            db_->Exec(kUpsertAdventure, {a.ID,
                                         a.Nombre,
                                         a.esTutorial,
                                         a.TutorialEnlazado,
                                         a.ImagenCabecera,
                                         a.Dificultad,
                                         a.Duracion,
                                         a.Titulo,
                                         a.Lugar,
                                         a.Latitud,
                                         a.Longitud,
                                         a.LatitudMin,
                                         a.LongitudMin,
                                         a.LatitudMax,
                                         a.LongitudMax,
                                         a.Descripcion,
                                         a.NombreBundle,
                                         a.VersionBundle,
                                         a.URLDescarga,
                                         a.URLDescargaIOS,
                                         a.URLReservar,
                                         sa.urlValorar,
                                         a.Multiidioma,
                                         a.Perro,
                                         a.Escaleras,
                                         a.Audio,
                                         a.Ciudad,
                                         a.IdiomasDisponibles,
                                         sa.testOnly,
                                         sa.order});
            db_->Exec(kAdventureSteps, {a.ID, sa.steps});
            // Replaces the texts as a set, so a language dropped from the seed disappears too, and
            // an adventure without texts in the seed ends up with none.
            db_->Exec(kDeleteAdventureTexts, {a.ID});
            for (const auto& [language, t] : sa.texts)
                db_->Exec(kInsertAdventureText, {a.ID, language, t.titulo, t.lugar, t.descripcion});
        }
        // The flag separates a seed without tips, which leaves the table as it is, from one with
        // an empty list, which clears it.
        if (seed.hasTips) {
            db_->Exec(kDeleteTips, {});
            order = 0;
            // order runs over the whole list, not per language or adventure: two tips in one
            // language and a third in another get 0, 1 and 2. Within a language the sequence still
            // holds.
            for (const auto& t : seed.tips)
                db_->Exec(kInsertTip,
                          {t.language, t.adventureId, order++, t.record.Consejo, t.record.Imagen, t.record.ColorFondo});
        }
        if (seed.hasQuestions) {
            db_->Exec(kDeleteFaqs, {});
            order = 0;
            for (const auto& q : seed.questions)
                db_->Exec(kInsertFaq, {q.language, order++, q.record.Pregunta, q.record.Respuesta});
        }
        if (seed.hasLibrary) {
            db_->Exec(kDeleteLibrary, {});
            order = 0;
            for (const auto& i : seed.library)
                db_->Exec(kInsertLibrary, {i.adventureId, i.language, order++, i.record.Titulo, i.record.URL,
                                           i.record.DATO, i.record.Latitud, i.record.Longitud, i.record.IMAGEN});
        }
        // Maps the seed's name for a session to its database id, so that bookings naming the same
        // session share it. It lives for this call only; a later load finds the session again
        // through a booking already stored.
        std::map<std::string, long long> sessions;
        for (const auto& b : seed.bookings) {
            const Rows existing = db_->Query(kBookingSessionOf, {b.code});
            if (!existing.empty()) {
                // A stored booking lends its session to later bookings of the same name: if A is
                // stored in session 7 and B is new, B joins 7. emplace keeps the first id when the
                // name is already mapped.
                sessions.emplace(b.session, existing[0].Int64(0));
                ++report.bookingsKept;
                // Its teams, lock and times are left as stored, whatever the seed now says.
                continue;
            }
            auto session = sessions.find(b.session);
            // Adventure, times and countdown are taken from the first booking that needs the
            // session; later ones of the same name only reuse its id.
            if (session == sessions.end()) {
                // Without a start the column is NULL, and the flotante argument below is true
                // exactly then.
                const SqlValue start = b.start ? SqlValue(static_cast<long long>(*b.start)) : SqlValue();
                // Falls back to the start, so it is NULL only when neither time is given.
                const SqlValue shown = b.shown ? SqlValue(static_cast<long long>(*b.shown)) : start;
                const Rows created = db_->Query(kInsertSession, {b.adventureId, start, shown, !b.start.has_value(),
                                                                 b.countdownSeconds, static_cast<long long>(now)});
                session = sessions.emplace(b.session, created.at(0).Int64(0)).first;
            }
            db_->Exec(kInsertBooking, {b.code, session->second, b.lock, static_cast<long long>(now)});
            // Goes on from the teams already in the session: with two there, the next get 2 and 3;
            // in a new session the first gets 0.
            int teamOrder = static_cast<int>(db_->Query(kTeamCount, {session->second}).at(0).Int64(0));
            // Asks the database for each draw, so teams inserted earlier in this transaction count
            // as taken. There is no limit on tries: randomId must be able to yield a free number.
            const auto freshId = [&] {
                for (;;) {
                    const int id = randomId();
                    if (db_->Query(kIdTaken, {id}).empty()) return id;
                }
            };
            for (const auto& t : b.teams) {
                // 0 in the seed means no id was given and one is drawn; any other number is used
                // as it stands.
                const int teamId = t.teamId ? t.teamId : freshId();
                const int gameId = t.gameId ? t.gameId : freshId();
                db_->Exec(kInsertTeam, {teamId, gameId, b.code, session->second, teamOrder++, t.name, t.color, t.places,
                                        t.route, t.mandatory, t.associatedGame});
            }
            ++report.bookingsCreated;
            report.codes.push_back(b.code);
        }
        return report;
    });
}

std::vector<GameSummary> SqlStore::ListGames(bool onlyRunning) {
    std::vector<GameSummary> games;
    for (const auto& r : db_->Query(kListGames, {onlyRunning ? 1 : 0})) {
        GameSummary g;
        g.gameId = r.Int(0);
        g.teamId = r.Int(1);
        g.bookingCode = r.Text(2);
        g.adventureId = r.Int(3);
        g.teamName = r.Text(4);
        g.color = r.Text(5);
        g.members = r.Int(6);
        g.places = r.Int(7);
        g.step = r.Int(8);
        g.street = r.Int(9);
        g.riddle = r.Bool(10);
        g.quiz = r.Bool(11);
        g.penalties = r.Int(12);
        g.started = r.Bool(13);
        g.finished = r.Bool(14);
        g.lastChangeBy = r.Text(15);
        g.trialName = r.Text(16);
        // Empty until the team has a start time. totalTime below treats NULL the same way, so a
        // missing total is not shown as a zero time.
        g.startedAt = When(r, 17);
        g.totalTime = r.IsNull(18) ? std::string() : protocol::FormatTimeFinal(r.Int64(18));
        games.push_back(std::move(g));
    }
    return games;
}

// The first row is the header, present even when no record matches. gameId 0 exports the records
// of all games.
std::vector<std::vector<std::string>> SqlStore::StatisticsTable(int gameId) {
    std::vector<std::vector<std::string>> table{{"id", "at", "id_game", "jugador", "posicion", "id_prueba",
                                                 "nombrePrueba", "pistasMostradas", "tipo", "respuesta_ok",
                                                 "respuesta_auto", "respuesta", "penalizacion", "device", "OS"}};
    for (const auto& r : db_->Query(kStatistics, {gameId})) {
        std::vector<std::string> row;
        // Column 1 is the stored time and is formatted; the rest go out as text. The loop follows
        // the query's width, so a column added there needs a header too.
        for (std::size_t c = 0; c < r.size(); ++c) row.push_back(c == 1 ? When(r, 1) : r.Text(c));
        table.push_back(std::move(row));
    }
    return table;
}

// Rows come by descending id, so the limit keeps the newest ones and drops the oldest.
std::vector<std::vector<std::string>> SqlStore::TracesTable(int limit) {
    std::vector<std::vector<std::string>> table{{"id", "at", "traza"}};
    for (const auto& r : db_->Query(kTraces, {limit})) table.push_back({r.Text(0), When(r, 1), r.Text(2)});
    return table;
}

// A mail whose enviado_at is NULL gets an empty "sent" cell.
std::vector<std::vector<std::string>> SqlStore::OutboxTable(int limit) {
    std::vector<std::vector<std::string>> table{{"id", "created", "to", "subject", "sent", "attempts", "last error"}};
    for (const auto& r : db_->Query(kOutbox, {limit}))
        table.push_back({r.Text(0), When(r, 1), r.Text(2), r.Text(3), When(r, 4), r.Text(5), r.Text(6)});
    return table;
}

}  // namespace omb::service
