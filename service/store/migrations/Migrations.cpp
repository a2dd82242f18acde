/*
 * Creates and upgrades the database schema from a fixed, ordered list of SQL scripts, and records
 * the applied ones in the schema_migrations table. ApplyMigrations walks the list and gives each
 * script a transaction of its own, in which it checks for the version row, runs the script after
 * ForDialect has filled in the key column, and inserts the row. Because script and row commit
 * together, an interrupted upgrade resumes at the first version without a row. InTransaction takes
 * the lock that makes concurrent starters wait.
 */
#include "service/store/migrations/Migrations.h"

namespace omb::service {

namespace {

// Order matters: PostgreSQL wants a referenced table to exist first, so sessions comes before
// bookings, and bookings before teams. Deleting a player also removes its credentials and
// memberships, while an adventure with sessions, or a session with bookings, can't be deleted
// because those references don't cascade. The keys of bonuses and members allow one row per bonus
// in a game and one per player in a team. Databases that have recorded version 1 don't run this
// text again, so a later schema change needs a new migration.
constexpr std::string_view kInitial = R"sql(
CREATE TABLE config (
    clave TEXT PRIMARY KEY,
    valor TEXT NOT NULL,
    tipo INTEGER NOT NULL,
    comprobar_siempre INTEGER NOT NULL DEFAULT 0,
    orden INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE languages (
    id INTEGER PRIMARY KEY,
    nombre TEXT NOT NULL,
    bandera TEXT NOT NULL DEFAULT '',
    identificador TEXT NOT NULL UNIQUE,
    orden INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE cities (
    id INTEGER PRIMARY KEY,
    pais INTEGER NOT NULL DEFAULT 0,
    nombre TEXT NOT NULL,
    habilitada INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE adventures (
    id INTEGER PRIMARY KEY,
    nombre TEXT NOT NULL,
    es_tutorial INTEGER NOT NULL DEFAULT 0,
    tutorial_enlazado INTEGER NOT NULL DEFAULT 0,
    imagen_cabecera TEXT NOT NULL DEFAULT '',
    dificultad INTEGER NOT NULL DEFAULT 0,
    duracion INTEGER NOT NULL DEFAULT 0,
    titulo TEXT NOT NULL DEFAULT '',
    lugar TEXT NOT NULL DEFAULT '',
    latitud TEXT NOT NULL DEFAULT '',
    longitud TEXT NOT NULL DEFAULT '',
    latitud_min DOUBLE PRECISION NOT NULL DEFAULT 0,
    longitud_min DOUBLE PRECISION NOT NULL DEFAULT 0,
    latitud_max DOUBLE PRECISION NOT NULL DEFAULT 0,
    longitud_max DOUBLE PRECISION NOT NULL DEFAULT 0,
    descripcion TEXT NOT NULL DEFAULT '',
    nombre_bundle TEXT NOT NULL DEFAULT '',
    version_bundle INTEGER NOT NULL DEFAULT 0,
    url_descarga TEXT NOT NULL DEFAULT '',
    url_descarga_ios TEXT NOT NULL DEFAULT '',
    url_reservar TEXT NOT NULL DEFAULT '',
    url_valorar TEXT NOT NULL DEFAULT '',
    multiidioma INTEGER NOT NULL DEFAULT 0,
    perro INTEGER NOT NULL DEFAULT 0,
    escaleras INTEGER NOT NULL DEFAULT 0,
    audio INTEGER NOT NULL DEFAULT 0,
    ciudad INTEGER NOT NULL DEFAULT 0,
    idiomas_disponibles TEXT NOT NULL DEFAULT '',
    solo_pruebas INTEGER NOT NULL DEFAULT 0,
    orden INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE adventure_texts (
    adventure_id INTEGER NOT NULL REFERENCES adventures(id) ON DELETE CASCADE,
    idioma TEXT NOT NULL,
    titulo TEXT NOT NULL DEFAULT '',
    lugar TEXT NOT NULL DEFAULT '',
    descripcion TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (adventure_id, idioma)
);
CREATE TABLE streets (
    id INTEGER PRIMARY KEY,
    ciudad INTEGER NOT NULL,
    nombre TEXT NOT NULL,
    visible INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX streets_city ON streets (ciudad, id);
CREATE TABLE tips (
    id {serial},
    idioma TEXT NOT NULL,
    adventure_id INTEGER NOT NULL DEFAULT 0,
    orden INTEGER NOT NULL DEFAULT 0,
    consejo TEXT NOT NULL,
    imagen TEXT NOT NULL DEFAULT '',
    color_fondo TEXT NOT NULL DEFAULT ''
);
CREATE INDEX tips_language ON tips (idioma, orden);
CREATE TABLE faqs (
    id {serial},
    idioma TEXT NOT NULL,
    orden INTEGER NOT NULL DEFAULT 0,
    pregunta TEXT NOT NULL,
    respuesta TEXT NOT NULL
);
CREATE TABLE library (
    id {serial},
    adventure_id INTEGER NOT NULL,
    idioma TEXT NOT NULL,
    orden INTEGER NOT NULL DEFAULT 0,
    titulo TEXT NOT NULL DEFAULT '',
    url TEXT NOT NULL DEFAULT '',
    dato TEXT NOT NULL DEFAULT '',
    latitud TEXT NOT NULL DEFAULT '',
    longitud TEXT NOT NULL DEFAULT '',
    imagen TEXT NOT NULL DEFAULT ''
);
CREATE INDEX library_adventure ON library (adventure_id, idioma, orden);
CREATE TABLE players (
    id TEXT PRIMARY KEY,
    username TEXT NOT NULL,
    username_key TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    telefono TEXT NOT NULL DEFAULT '',
    created_at BIGINT NOT NULL
);
CREATE TABLE credentials (
    id {serial},
    player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
    hash TEXT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE INDEX credentials_player ON credentials (player_id);
CREATE TABLE sessions (
    id {serial},
    adventure_id INTEGER NOT NULL REFERENCES adventures(id),
    inicio BIGINT,
    mostrar BIGINT,
    flotante INTEGER NOT NULL DEFAULT 0,
    segundos_cuenta_atras INTEGER NOT NULL DEFAULT 10,
    cuenta_atras_todos INTEGER NOT NULL DEFAULT 0,
    created_at BIGINT NOT NULL
);
CREATE TABLE bookings (
    code TEXT PRIMARY KEY,
    session_id BIGINT NOT NULL REFERENCES sessions(id),
    bloquear INTEGER NOT NULL DEFAULT 0,
    email TEXT NOT NULL DEFAULT '',
    created_at BIGINT NOT NULL
);
CREATE INDEX bookings_session ON bookings (session_id);
CREATE TABLE teams (
    id INTEGER PRIMARY KEY,
    game_id INTEGER NOT NULL UNIQUE,
    booking_code TEXT NOT NULL REFERENCES bookings(code),
    session_id BIGINT NOT NULL REFERENCES sessions(id),
    orden INTEGER NOT NULL DEFAULT 0,
    nombre TEXT NOT NULL,
    color TEXT NOT NULL,
    plazas INTEGER NOT NULL,
    ruta TEXT NOT NULL DEFAULT 'A',
    obligatorio INTEGER NOT NULL DEFAULT 0,
    partida_asociada INTEGER NOT NULL DEFAULT 0,
    prueba_actual INTEGER NOT NULL DEFAULT 1,
    calle_validada INTEGER NOT NULL DEFAULT 0,
    quiz_mostrado INTEGER NOT NULL DEFAULT 0,
    acertijo_mostrado INTEGER NOT NULL DEFAULT 0,
    acertijo_terminado INTEGER NOT NULL DEFAULT 0,
    ultima_modif TEXT NOT NULL DEFAULT '',
    penalizaciones INTEGER NOT NULL DEFAULT 0,
    empezada INTEGER NOT NULL DEFAULT 0,
    terminada INTEGER NOT NULL DEFAULT 0,
    cuenta_atras INTEGER NOT NULL DEFAULT 0,
    hora_inicio BIGINT,
    terminada_at BIGINT,
    tiempo_total BIGINT,
    nombre_prueba TEXT NOT NULL DEFAULT ''
);
CREATE INDEX teams_session ON teams (session_id, orden);
CREATE TABLE members (
    id {serial},
    team_id INTEGER NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
    player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
    prueba INTEGER NOT NULL DEFAULT 0,
    en_pos INTEGER NOT NULL DEFAULT 0,
    listo INTEGER NOT NULL DEFAULT 0,
    coordenadas TEXT NOT NULL DEFAULT '',
    coordenadas_at BIGINT,
    joined_at BIGINT NOT NULL,
    UNIQUE (team_id, player_id)
);
CREATE INDEX members_player ON members (player_id);
CREATE TABLE bonuses (
    game_id INTEGER NOT NULL,
    bonus TEXT NOT NULL,
    segundos INTEGER NOT NULL,
    at BIGINT NOT NULL,
    PRIMARY KEY (game_id, bonus)
);
CREATE TABLE statistics (
    id {serial},
    at BIGINT NOT NULL,
    game_id INTEGER NOT NULL,
    player_id TEXT NOT NULL,
    posicion INTEGER NOT NULL,
    id_prueba INTEGER NOT NULL,
    nombre_prueba TEXT NOT NULL,
    pistas_mostradas INTEGER NOT NULL,
    tipo TEXT NOT NULL,
    respuesta_ok INTEGER NOT NULL,
    respuesta_auto INTEGER NOT NULL,
    respuesta TEXT NOT NULL,
    penalizacion INTEGER NOT NULL,
    device TEXT NOT NULL,
    os TEXT NOT NULL
);
CREATE INDEX statistics_game ON statistics (game_id, id);
CREATE TABLE traces (
    id {serial},
    at BIGINT NOT NULL,
    traza TEXT NOT NULL
);
CREATE TABLE outbox (
    id {serial},
    created_at BIGINT NOT NULL,
    destinatario TEXT NOT NULL,
    asunto TEXT NOT NULL,
    cuerpo TEXT NOT NULL,
    enviado_at BIGINT,
    intentos INTEGER NOT NULL DEFAULT 0,
    ultimo_error TEXT NOT NULL DEFAULT ''
);
)sql";

// Members in join order (the captain first, the state poll) without sorting.
constexpr std::string_view kMembersInOrder = "CREATE INDEX members_team_order ON members (team_id, id);";

// The organiser's page: one token per booking, kept as a salted hash only; and how many steps
// an adventure's routes have, for the page's progress.
constexpr std::string_view kOrganiser = R"sql(
CREATE TABLE organiser_tokens (
    booking_code TEXT PRIMARY KEY REFERENCES bookings(code) ON DELETE CASCADE,
    token_hash TEXT NOT NULL,
    created_at BIGINT NOT NULL
);
ALTER TABLE adventures ADD COLUMN pasos INTEGER NOT NULL DEFAULT 0;
)sql";

// Scripts run in array order, and a later one may alter tables of an earlier one, as 3 does with
// adventures. Append new entries with a higher, unused number: a version already recorded is
// skipped whatever its text says, and SchemaVersion reports the highest number recorded.
constexpr Migration kMigrations[] = {
    {1, "initial schema", kInitial},
    {2, "members in join order", kMembersInOrder},
    {3, "organiser tokens and route steps", kOrganiser},
};

// Both databases share one script text; just the auto-numbered key differs. With SQLite, "id
// {serial}," becomes "id INTEGER PRIMARY KEY,", which aliases the rowid and is filled in on
// insert. PostgreSQL gets a 64-bit identity column, hence the BIGINT session_id columns that refer
// to it.
std::string ForDialect(std::string_view sql, Dialect dialect) {
    std::string text(sql);
    const std::string_view serial =
        dialect == Dialect::Postgres ? "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY";
    constexpr std::string_view kToken = "{serial}";
    // The search goes on behind the inserted text, so a replacement is not scanned again. A script
    // without the token comes back unchanged.
    for (auto at = text.find(kToken); at != std::string::npos; at = text.find(kToken, at + serial.size()))
        text.replace(at, kToken.size(), serial);
    return text;
}

}  // namespace

// The span points at a constant array with static storage, so it stays valid for the whole run.
std::span<const Migration> Migrations() {
    return kMigrations;
}

namespace {

// IF NOT EXISTS lets SchemaVersion and ApplyMigrations both run this on a database in any state.
// The primary key refuses a second row for the same version.
constexpr std::string_view kVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
    "applied_at BIGINT NOT NULL)";

// Two processes migrating one PostgreSQL database wait for each other here.
void LockMigrations(SqlConnection& db) {
    // The lock belongs to the transaction and goes away at commit or rollback, so it has to be
    // taken after Begin. Processes exclude each other just as long as they use the same number.
    // SQLite needs no counterpart, since Begin(true) already takes its write lock.
    if (db.dialect() == Dialect::Postgres) db.Query("SELECT pg_advisory_xact_lock(7305001)", {});
}

// Runs fn between Begin and Commit, and on an exception rolls back and passes the same exception
// on. Begin stands outside the try because a failed Begin leaves nothing to undo; Commit stands
// inside, so a failed commit is rolled back too. Not for nesting: fn must not begin a transaction
// itself.
template <class Fn>
void InTransaction(SqlConnection& db, Fn&& fn) {
    db.Begin(true);
    try {
        LockMigrations(db);
        fn();
        db.Commit();
    } catch (...) {
        db.Rollback();
        throw;
    }
}

}  // namespace

// Creates the version table if it is missing, so even this query needs a connection that may
// write. On a new database MAX gives NULL, which COALESCE turns into 0.
int SchemaVersion(SqlConnection& db) {
    int version = 0;
    InTransaction(db, [&] {
        db.ExecScript(kVersionTable);
        const Rows rows = db.Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations", {});
        version = rows.empty() ? 0 : rows[0].Int(0);
    });
    return version;
}

// For a database holding just version 1, the loop skips 1, applies 2 and 3 and returns 2; a second
// call returns 0. If 3 fails, its exception reaches the caller while 2 stays committed. The value
// of now is stored as given, in the caller's unit.
int ApplyMigrations(SqlConnection& db, std::int64_t now) {
    // The table has to exist before the loop, whose first statement reads from it.
    InTransaction(db, [&] { db.ExecScript(kVersionTable); });
    int applied = 0;
    for (const auto& migration : kMigrations) {
        InTransaction(db, [&] {
            // Asked under the lock: a process that waited for another one sees the row just
            // committed and doesn't run the script twice.
            const Rows done = db.Query("SELECT 1 FROM schema_migrations WHERE version = $1", {migration.version});
            // Leaves the lambda, not the loop; the empty transaction commits and the next
            // migration follows.
            if (!done.empty()) return;
            db.ExecScript(ForDialect(migration.sql, db.dialect()));
            // Same transaction as the script, so neither the schema change nor its record can
            // exist without the other.
            db.Exec("INSERT INTO schema_migrations (version, name, applied_at) VALUES ($1, $2, $3)",
                    {migration.version, migration.name, static_cast<long long>(now)});
            // Counted before the commit, but a failing commit throws, so a wrong count is not
            // returned.
            ++applied;
        });
    }
    return applied;
}

}  // namespace omb::service
