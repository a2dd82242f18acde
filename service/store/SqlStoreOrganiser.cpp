/*
 * Keeps the hash of one organiser token per booking and builds the picture an organiser gets of
 * that booking: the adventure's name, steps and bounds, the start, and the state of its teams. A
 * token is set first and its hash read back later; Organiser itself takes only the booking code,
 * so comparing a token is the caller's part. The methods share nothing but the database, and each
 * works in one transaction.
 */
#include "service/store/SqlStore.h"

namespace omb::service {

namespace {

constexpr std::string_view kBookingExists = "SELECT 1 FROM bookings WHERE code = $1";
// The conflict on booking_code keeps one row per booking: a new token replaces the hash of the
// former one, which then no longer matches.
constexpr std::string_view kUpsertToken =
    "INSERT INTO organiser_tokens (booking_code, token_hash, created_at) VALUES ($1, $2, $3) "
    "ON CONFLICT (booking_code) DO UPDATE SET token_hash = excluded.token_hash, created_at = excluded.created_at";
constexpr std::string_view kTokenHash = "SELECT token_hash FROM organiser_tokens WHERE booking_code = $1";
constexpr std::string_view kBooking =
    "SELECT a.nombre, a.pasos, a.latitud_min, a.longitud_min, a.latitud_max, a.longitud_max, s.inicio "
    "FROM bookings b JOIN sessions s ON s.id = b.session_id JOIN adventures a ON a.id = s.adventure_id "
    "WHERE b.code = $1";
// The last position of a team is the newest any of its members reported.
constexpr std::string_view kTeams =
    "SELECT t.nombre, t.color, t.ruta, t.prueba_actual, t.calle_validada, t.acertijo_mostrado, "
    "t.acertijo_terminado, t.quiz_mostrado, t.penalizaciones, t.empezada, t.terminada, t.cuenta_atras, t.plazas, "
    "t.tiempo_total, t.hora_inicio, t.terminada_at, t.nombre_prueba, "
    "(SELECT COUNT(*) FROM members m WHERE m.team_id = t.id), "
    "(SELECT COUNT(*) FROM members m WHERE m.team_id = t.id AND m.listo = 1), "
    "(SELECT m.coordenadas FROM members m WHERE m.team_id = t.id AND m.coordenadas_at IS NOT NULL "
    " ORDER BY m.coordenadas_at DESC, m.id DESC LIMIT 1), "
    "(SELECT MAX(m.coordenadas_at) FROM members m WHERE m.team_id = t.id) "
    "FROM teams t WHERE t.booking_code = $1 ORDER BY t.orden, t.id";

// Keeps a NULL time or duration apart from a stored 0.
std::optional<std::int64_t> Maybe(const Row& r, std::size_t column) {
    if (r.IsNull(column)) return std::nullopt;
    return r.Int64(column);
}

}  // namespace

bool SqlStore::SetOrganiserToken(const std::string& bookingCode, const std::string& tokenHash, std::int64_t now) {
    return Transaction(true, [&] {
        // Tokens are not part of what the state poll shows, so no play's copy has to be dropped.
        TouchesNothing();
        // An unknown code returns false before anything is written.
        if (db_->Query(kBookingExists, {bookingCode}).empty()) return false;
        db_->Exec(kUpsertToken, {bookingCode, tokenHash, static_cast<long long>(now)});
        return true;
    });
}

std::optional<std::string> SqlStore::OrganiserTokenHash(const std::string& bookingCode) {
    return Transaction(false, [&]() -> std::optional<std::string> {
        const Rows rows = db_->Query(kTokenHash, {bookingCode});
        // The same answer for an unknown booking and one without a token.
        if (rows.empty()) return std::nullopt;
        return rows[0].Text(0);
    });
}

std::optional<OrganiserView> SqlStore::Organiser(const std::string& bookingCode) {
    return Transaction(false, [&]() -> std::optional<OrganiserView> {
        const Rows booking = db_->Query(kBooking, {bookingCode});
        if (booking.empty()) return std::nullopt;
        OrganiserView view;
        const Row& b = booking[0];
        view.bookingCode = bookingCode;
        view.adventure = b.Text(0);
        view.steps = b.Int(1);
        view.latMin = b.Double(2);
        view.lonMin = b.Double(3);
        view.latMax = b.Double(4);
        view.lonMax = b.Double(5);
        view.start = Maybe(b, 6);
        // A booking without teams still gives a view, with an empty list. The numbers below follow
        // the column order of kTeams.
        for (const auto& r : db_->Query(kTeams, {bookingCode})) {
            OrganiserTeam t;
            t.name = r.Text(0);
            t.color = r.Text(1);
            t.route = r.Text(2);
            t.step = r.Int(3);
            t.street = r.Int(4);
            t.riddleShown = r.Bool(5);
            t.riddleDone = r.Bool(6);
            t.quizShown = r.Bool(7);
            t.penalties = r.Int(8);
            t.started = r.Bool(9);
            t.finished = r.Bool(10);
            t.countdown = r.Bool(11);
            t.places = r.Int(12);
            t.totalSeconds = Maybe(r, 13);
            t.startedAt = Maybe(r, 14);
            t.finishedAt = Maybe(r, 15);
            t.trialName = r.Text(16);
            t.members = r.Int(17);
            t.ready = r.Int(18);
            // Unset until a member has reported a place. Columns 19 and 20 both follow the newest
            // report: with reports at 100 and 140, the place from 140 goes with the time 140.
            if (!r.IsNull(19)) t.position = r.Text(19);
            t.positionAt = Maybe(r, 20);
            view.teams.push_back(std::move(t));
        }
        return view;
    });
}

}  // namespace omb::service
