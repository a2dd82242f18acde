// What an adventure card asks before a game (status, state, resume data, activation) and the
// ready check with the countdown all teams of a play share.
#include <chrono>
#include <ctime>
#include <thread>

#include "protocol/DateTime.h"
#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

// The fixture adds nothing to ServiceFixture, but TEST_P needs a class of its own to name the
// suite, and the backends line after the two tests refers to it by that name.
class LaunchContract : public ServiceFixture {};

// Turns a date-time text from a reply into seconds that can be compared with std::time. Text that
// does not parse records a failure and yields 0, so the calling check carries on. An ASSERT could
// not be used here, since it returns without a value and this function must return one.
std::int64_t Seconds(const std::string& dateTime) {
    const auto t = protocol::ParseDateTime(dateTime);
    EXPECT_TRUE(t.has_value()) << "not a date-time: " << dateTime;
    return t.value_or(0);
}

// Allows five seconds either way for the time between the service writing its answer and the test
// reading it: a reply of 12:00:03 read at 12:00:05 passes. Unparsable text becomes 0, far from the
// present, and so gives false. Both sides must use the same time zone, as an offset of one hour is
// already 3600 seconds.
bool NearNow(const std::string& dateTime) {
    return std::llabs(Seconds(dateTime) - std::time(nullptr)) <= 5;
}

// The rows form one story about game 201 and depend on their order: activation changes the game,
// so the checks of the unstarted game come before it and those of the running game after it.
TEST_P(LaunchContract, CardStatusResumeAndActivation) {
    // Builds the checker for the resume reply, used once before activation and once after it. Only
    // the started flag and the start time may differ between the two. The flag is captured by
    // value because the returned lambda outlives this call.
    const auto resume = [](bool started) {
        return [started](const HttpResult& result, Vars&) {
            const auto pieces = CutLikeTheApp(result.body);
            // The reply is five pieces in a fixed order: the own team, the times, then three
            // teams. This is an ASSERT because the lines below index up to pieces[4] and must not
            // run on a shorter reply.
            ASSERT_EQ(pieces.size(), 5u) << result.body;
            const auto team = Piece<DataIniMiEquipo>(pieces[0]);
            // The request names game 201 while the answer carries team 101: games and teams have
            // separate ids, and mixing them up would fail here.
            EXPECT_EQ(team.id_team, 101);
            EXPECT_EQ(team.Ruta, "A");
            EXPECT_EQ(team.Color, "AZUL");
            EXPECT_EQ(team.pruebaActual, 1);
            EXPECT_EQ(team.partidaEmpezada, started);
            EXPECT_FALSE(team.partidaTerminada);
            const auto times = Piece<DataIniTiempos>(pieces[1]);
            // The two booking dates are expected unchanged in both uses of this checker, so
            // activating a game must not rewrite them.
            EXPECT_EQ(times.Fecha_Reserva, "2030-06-01 18:00:00");
            EXPECT_EQ(times.Fecha_Mostrar, "2030-06-01 18:05:00");
            EXPECT_TRUE(NearNow(times.horaNow)) << times.horaNow;
            // Before activation the start time is simply the booked time, 2030-06-01 18:00:00.
            // Afterwards it is the moment of activation, which the test can only compare with its
            // own clock.
            if (started)
                EXPECT_TRUE(NearNow(times.hora_inicio)) << times.hora_inicio;
            else
                EXPECT_EQ(times.hora_inicio, times.Fecha_Reserva);
            const auto second = Piece<DataIniEquipos>(pieces[3]);
            EXPECT_EQ(Piece<DataIniEquipos>(pieces[2]).name, "Lobos");
            EXPECT_EQ(second.name, "Osos");
            EXPECT_EQ(second.id, 102);
            EXPECT_EQ(second.Ruta, "B");
            EXPECT_EQ(second.Color, "ROJO");
            EXPECT_EQ(Piece<DataIniEquipos>(pieces[4]).name, "Linces");
        };
    };
    // Each row gives a label, the operation, the form fields, the expected status, an exact body
    // where it is fixed, and otherwise a checker. The row with an empty user stands before JoinAs,
    // which supplies the ${ana} that later rows fill in, so JoinAs cannot move below them.
    const std::vector<Row> rows = {
        {"nobody signed in",
         std::string(op::kComprobarAventuraUsuario),
         {{"idUsuario", ""}, {"id_aventura", "1"}},
         200,
         "[]",
         {}},
        JoinAs("ana", "201"),
        {"the player's booking of the adventure",
         std::string(op::kComprobarAventuraUsuario),
         {{"idUsuario", "${ana}"}, {"id_aventura", "1"}},
         200,
         std::nullopt,
         Records<DatoAventuraUsuario>(1,
                                      [](const auto& r, Vars&) {
                                          EXPECT_EQ(r[0].id_reserva, "CONTRACT1");
                                          // This id is the game, the same 201 that later rows send
                                          // as IdPartida, while CONTRACT1 is the code of the
                                          // booking it belongs to.
                                          EXPECT_EQ(r[0].id, 201);
                                          EXPECT_EQ(r[0].Fecha_Reserva, "2030-06-01 18:00:00");
                                          EXPECT_FALSE(r[0].partidaEmpezada);
                                          EXPECT_FALSE(r[0].partidaTerminada);
                                          EXPECT_FALSE(r[0].esTutorial);
                                          EXPECT_EQ(r[0].PartidaAsociada, 0);
                                          EXPECT_TRUE(r[0].Bloquear);
                                      })},
        {"nothing for another adventure",
         std::string(op::kComprobarAventuraUsuario),
         {{"idUsuario", "${ana}"}, {"id_aventura", "2"}},
         200,
         "[]",
         {}},
        {"game not started",
         std::string(op::kEstaPartidaActiva),
         {{"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<DataEstaPartidaActiva>(1,
                                        [](const auto& r, Vars&) {
                                            // The same request is repeated after activation and
                                            // must then report partidaEmpezada as true, so this
                                            // pair shows that the change came from activation.
                                            EXPECT_FALSE(r[0].partidaEmpezada);
                                            EXPECT_FALSE(r[0].partidaTerminada);
                                        })},
        {"unknown game", std::string(op::kEstaPartidaActiva), {{"IdPartida", "999"}}, 200, "[]", {}},
        {"resume data before the start",
         std::string(op::kResumeGame),
         {{"IdPartida", "201"}},
         200,
         std::nullopt,
         resume(false)},
        {"activation",
         std::string(op::kSetPartidaActivaProg),
         {{"IdPartida", "201"}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"activation again",
         std::string(op::kSetPartidaActivaProg),
         {{"IdPartida", "201"}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"started",
         std::string(op::kEstaPartidaActiva),
         {{"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<DataEstaPartidaActiva>(1, [](const auto& r, Vars&) { EXPECT_TRUE(r[0].partidaEmpezada); })},
        {"resume data of the running game",
         std::string(op::kResumeGame),
         {{"IdPartida", "201"}},
         200,
         std::nullopt,
         resume(true)},
        {"unknown game's resume data", std::string(op::kResumeGame), {{"IdPartida", "999"}}, 200, "[]", {}},
        {"activating an unknown game",
         std::string(op::kSetPartidaActivaProg),
         {{"IdPartida", "999"}, {"idRemitente", "${ana}"}},
         404,
         std::nullopt,
         {}},
    };
    // Activation is sent twice and must answer "done" both times, so a repeated request is no
    // error. For the unknown game 999 the two kinds of request differ: reads give 200 with an
    // empty list, while activation gives 404.
    RunTable(port(), rows, vars_);
}

// Games 211 and 212 are two teams of one play. Players p1 and p2 join the first and p3 the second,
// which is where the totals of 2 and 1 come from. Ready marks and countdowns carry over from row
// to row, so inserting or moving a row changes the numbers expected after it.
TEST_P(LaunchContract, ReadyCheckAndSharedCountdown) {
    // The arguments are ready, total and countdown for the first team, then ready and countdown
    // for the second, whose total stays 1. For example, readiness(1, 2, false, 1, false) means one
    // of two ready, one of one ready, and no countdown seen.
    const auto readiness = [](int readyRed, int totalRed, bool countdownRed, int readyGreen, bool countdownGreen) {
        return Records<EquiposListos>(2, [=](const auto& r, Vars&) {
            // The teams must come in the same order whichever game asks, because this checker
            // serves requests for 211 and for 212 alike.
            EXPECT_EQ(r[0].id, 211);
            EXPECT_EQ(r[0].id_team, 111);
            EXPECT_EQ(r[0].NombreEquipo, "Rojos");
            EXPECT_EQ(r[0].Color, "ROJO");
            EXPECT_EQ(r[0].JugadoresListos, readyRed);
            EXPECT_EQ(r[0].JugadoresTotales, totalRed);
            // This flag depends on who asks. After p1 starts a countdown for the own team only, a
            // request for 211 sees true here, while one for 212 still sees false for the same
            // team.
            EXPECT_EQ(r[0].CuentaAtrasEmpezada, countdownRed);
            EXPECT_FALSE(r[0].EquipoObligatorioEspera);
            EXPECT_EQ(r[1].JugadoresListos, readyGreen);
            EXPECT_EQ(r[1].JugadoresTotales, 1);
            EXPECT_EQ(r[1].CuentaAtrasEmpezada, countdownGreen);
        });
    };
    // Player p1 reports ready twice, yet the next check expects 1, so players are counted and not
    // requests. The 403 for p3, who tried to be ready in game 211, must leave that count alone
    // too. Sending estoyListo 0 brings it back to 0 without touching the other team.
    const std::vector<Row> rows = {
        JoinAs("p1", "211"),
        JoinAs("p2", "211"),
        JoinAs("p3", "212"),
        {"nobody ready",
         std::string(op::kComprobarEquiposListos),
         {{"IdPartida", "211"}},
         200,
         std::nullopt,
         readiness(0, 2, false, 0, false)},
        {"ready",
         std::string(op::kEstoyListo),
         {{"idUsuario", "${p1}"}, {"IdPartida", "211"}, {"estoyListo", "1"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        {"ready twice",
         std::string(op::kEstoyListo),
         {{"idUsuario", "${p1}"}, {"IdPartida", "211"}, {"estoyListo", "1"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        {"a player of another team",
         std::string(op::kEstoyListo),
         {{"idUsuario", "${p3}"}, {"IdPartida", "211"}, {"estoyListo", "1"}, {"idRemitente", "${p3}"}},
         403,
         std::nullopt,
         {}},
        {"ready in the other team",
         std::string(op::kEstoyListo),
         {{"idUsuario", "${p3}"}, {"IdPartida", "212"}, {"estoyListo", "1"}, {"idRemitente", "${p3}"}},
         200,
         "done",
         {}},
        {"seen from the other team too",
         std::string(op::kComprobarEquiposListos),
         {{"IdPartida", "212"}},
         200,
         std::nullopt,
         readiness(1, 2, false, 1, false)},
        {"no longer ready",
         std::string(op::kEstoyListo),
         {{"idUsuario", "${p1}"}, {"IdPartida", "211"}, {"estoyListo", "0"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        {"counted again",
         std::string(op::kComprobarEquiposListos),
         {{"IdPartida", "211"}},
         200,
         std::nullopt,
         readiness(0, 2, false, 1, false)},
        {"a play that starts when ready: its start is now",
         std::string(op::kObtenerCuantaAtras),
         {{"IdPartida", "211"}},
         200,
         std::nullopt,
         Records<DataCuentaAtras>(1,
                                  [](const auto& r, Vars&) {
                                      EXPECT_TRUE(NearNow(r[0].Hora_Server));
                                      // No countdown has begun yet, so the start moves along with
                                      // the service's clock. One second of difference is allowed
                                      // because both values are whole seconds and may fall on
                                      // either side of a tick.
                                      EXPECT_LE(std::llabs(Seconds(r[0].Fecha_Reserva) - Seconds(r[0].Hora_Server)), 1);
                                  })},
        {"countdown for the player's team only",
         std::string(op::kComenzarCuentaAtras),
         {{"IdPartida", "211"}, {"CambiarParaTodos", "0"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        {"that team sees its own start",
         std::string(op::kComprobarEquiposListos),
         {{"IdPartida", "211"}},
         200,
         std::nullopt,
         readiness(0, 2, true, 1, false)},
        {"another team does not, so its devices do not start everyone",
         std::string(op::kComprobarEquiposListos),
         {{"IdPartida", "212"}},
         200,
         std::nullopt,
         readiness(0, 2, false, 1, false)},
        {"the team's other devices follow its start as they follow any",
         std::string(op::kComenzarCuentaAtras),
         {{"IdPartida", "211"}, {"CambiarParaTodos", "1"}, {"idRemitente", "${p2}"}},
         200,
         "done",
         {}},
        {"and that keeps it the team's own",
         std::string(op::kComprobarEquiposListos),
         {{"IdPartida", "212"}},
         200,
         std::nullopt,
         readiness(0, 2, false, 1, false)},
        {"countdown for all teams",
         std::string(op::kComenzarCuentaAtras),
         {{"IdPartida", "212"}, {"CambiarParaTodos", "1"}, {"idRemitente", "${p3}"}},
         200,
         "done",
         {}},
        {"every team follows",
         std::string(op::kComprobarEquiposListos),
         {{"IdPartida", "211"}},
         200,
         std::nullopt,
         readiness(0, 2, true, 1, true)},
        {"the start is fixed a few seconds ahead, the same for every team",
         std::string(op::kObtenerCuantaAtras),
         {{"IdPartida", "212"}},
         200,
         std::nullopt,
         Records<DataCuentaAtras>(1,
                                  [](const auto& r, Vars& v) {
                                      // Both times come from the same reply, so the test machine's
                                      // clock plays no part. A start of 12:00:05 with a server
                                      // time of 12:00:02 gives 3, within the limits of 0 and 5; a
                                      // start already in the past would fail.
                                      const auto ahead = Seconds(r[0].Fecha_Reserva) - Seconds(r[0].Hora_Server);
                                      EXPECT_GE(ahead, 0);
                                      EXPECT_LE(ahead, 5);
                                      // Kept for the next row, which asks through game 211 and
                                      // must get exactly this text. A start worked out anew for
                                      // each request could drift by a second, and one left over
                                      // from 211's own earlier countdown would differ as well.
                                      v.Set("start", r[0].Fecha_Reserva);
                                  })},
        {"the other team sees the same start",
         std::string(op::kObtenerCuantaAtras),
         {{"IdPartida", "211"}},
         200,
         std::nullopt,
         Records<DataCuentaAtras>(1, [](const auto& r, Vars& v) { EXPECT_EQ(r[0].Fecha_Reserva, v.Get("start")); })},
        {"a fixed start",
         std::string(op::kObtenerCuantaAtras),
         {{"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<DataCuentaAtras>(1,
                                  [](const auto& r, Vars&) { EXPECT_EQ(r[0].Fecha_Reserva, "2030-06-01 18:00:00"); })},
        {"a mandatory team is marked",
         std::string(op::kComprobarEquiposListos),
         {{"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<EquiposListos>(3,
                                [](const auto& r, Vars&) {
                                    // The mandatory mark belongs to single teams, not to the whole
                                    // play: the second team has it and the first does not. Linces
                                    // has no players but must still be listed, with a total of 0.
                                    EXPECT_FALSE(r[0].EquipoObligatorioEspera);
                                    EXPECT_TRUE(r[1].EquipoObligatorioEspera);
                                    EXPECT_EQ(r[2].NombreEquipo, "Linces");
                                    EXPECT_EQ(r[2].JugadoresTotales, 0);
                                })},
        {"unknown game: readiness", std::string(op::kComprobarEquiposListos), {{"IdPartida", "999"}}, 200, "[]", {}},
        {"unknown game: countdown time", std::string(op::kObtenerCuantaAtras), {{"IdPartida", "999"}}, 200, "[]", {}},
        {"unknown game: countdown start",
         std::string(op::kComenzarCuentaAtras),
         {{"IdPartida", "999"}, {"CambiarParaTodos", "1"}, {"idRemitente", "${p1}"}},
         404,
         std::nullopt,
         {}},
        {"unknown game: ready",
         std::string(op::kEstoyListo),
         {{"idUsuario", "${p1}"}, {"IdPartida", "999"}, {"estoyListo", "1"}, {"idRemitente", "${p1}"}},
         404,
         std::nullopt,
         {}},
    };
    // The same CambiarParaTodos value of 1 has two outcomes above. Sent by p2, whose team had
    // already begun its own countdown, it reaches no other team; sent by p3, whose team had not,
    // it starts both.
    RunTable(port(), rows, vars_);
}

// A parameterised suite runs only once it is instantiated, so each fixture needs a line like this.
OMB_SERVICE_BACKENDS(LaunchContract);

// A rehearsal service whose clock runs an hour per real second: the backend time every device
// counts from moves that much faster, and the log says so.
class RehearsalClock : public ServiceFixture {
protected:
    // The speed appears again in the test below, in the expected log text and in the factor
    // 3600.0, so all three must change together.
    std::vector<std::string> ServiceFlags() const override { return {"--clock-speed", "3600"}; }

    // Reads the service's clock through the countdown request, whose reply carries Hora_Server.
    // Game 201 serves because it exists in the seeded data; an unknown game would answer with an
    // empty list and no time at all.
    std::int64_t ServerNow() {
        HttpConnection c(port());
        const auto result = c.Post(MakeForm(op::kObtenerCuantaAtras, {{"IdPartida", "201"}}));
        EXPECT_EQ(result.status, 200);
        const auto parsed = omb::json::FromJson<DataCuentaAtras>(result.body);
        EXPECT_TRUE(parsed.ok() && parsed.items.size() == 1) << result.body;
        // The checks above do not stop the function, so an empty list is caught here before its
        // first item is read, and 0 is returned after the failure is recorded.
        return parsed.items.empty() ? 0 : Seconds(parsed.items[0].Hora_Server);
    }
};

TEST_P(RehearsalClock, BackendTimeRunsAtTheGivenSpeed) {
    EXPECT_NE(service_->LogText().find("clock runs 3600 times faster"), std::string::npos) << service_->LogText();
    const std::int64_t first = ServerNow();
    // The service reads its clock after the first answer left and before the second request came,
    // so it saw at least the gap measured here; whole seconds cost at most one second each side.
    const auto before = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // The gap is measured, not taken to be 1.1 seconds, because a sleep may last longer than
    // asked. It is taken before the second request goes out, so that request's own duration cannot
    // raise the bound.
    const double gap = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    const std::int64_t second = ServerNow();
    // With a gap of 1.1 seconds the bound is 1.1 * 3600 - 2 = 3958, while a clock at normal speed
    // would show only a second or two. There is no upper bound, because slow requests add service
    // time that the gap does not include.
    EXPECT_GE(static_cast<double>(second - first), gap * 3600.0 - 2.0) << first << " then " << second;
}

OMB_SERVICE_BACKENDS(RehearsalClock);

}  // namespace
}  // namespace omb::test
