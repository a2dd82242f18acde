// Many devices of one team writing at the same moment: every event takes effect once.
#include <atomic>
#include <barrier>
#include <thread>

#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

class Concurrency : public ServiceFixture {};

// Game 211 in the seed needs room for this many players, since the test requires each join to
// succeed.
constexpr int kMembers = 8;
constexpr int kRounds = 6;

HttpResult Send(HttpConnection& c, std::string_view operation, const Fields& fields) {
    return c.Post(MakeForm(operation, fields));
}

// Joins with an empty idUsuario and takes the player id from the reply. A reply that does not
// parse, or does not hold exactly one entry, gives an empty string for the caller to check.
std::string JoinFresh(std::uint16_t port, const std::string& game) {
    const auto result = Post(port, MakeForm(op::kUnirseAPartidaConReserva, {{"IdPartida", game}, {"idUsuario", ""}}));
    const auto parsed = omb::json::FromJson<DataUnirseAPartidaConReserva>(result.body);
    return parsed.ok() && parsed.items.size() == 1 ? parsed.items[0].idUsuario : std::string();
}

TEST_P(Concurrency, AllMembersAtOnceAdvanceTheTeamExactlyOncePerStep) {
    std::vector<std::string> members;
    for (int i = 0; i < kMembers; ++i) members.push_back(JoinFresh(port(), "211"));
    for (const auto& m : members) ASSERT_FALSE(m.empty());
    ASSERT_EQ(
        Post(port(), MakeForm(op::kSetPartidaActivaProg, {{"IdPartida", "211"}, {"idRemitente", members[0]}})).body,
        "done");

    // The threads only count, and the checks come after the join. A device that returned early on
    // a failure would leave the others waiting at the barrier.
    std::atomic<int> advanced{0}, repeats{0}, unexpected{0}, bonusesApplied{0};
    std::barrier sync(kMembers);
    std::vector<std::thread> devices;
    for (int d = 0; d < kMembers; ++d) {
        devices.emplace_back([&, d] {
            // One connection per thread, because HttpConnection keeps its socket and read buffer
            // without a lock.
            HttpConnection c(port());
            const std::string& me = members[d];
            for (int step = 1; step <= kRounds; ++step) {
                const std::string s = std::to_string(step);
                sync.arrive_and_wait();  // every device fires the events of this step together
                // Device 0 sends clues 1 to 4, device 5 sends 2 to 4 and device 3 only 4. The
                // devices therefore overlap, and a low clue can arrive after a higher one.
                for (int clue = 1 + d % 4; clue <= 4; ++clue)
                    if (Send(c, op::kCalleValidada,
                             {{"prueba", s},
                              {"IdPartida", "211"},
                              {"idUsuario", me},
                              {"pistaMostrada", std::to_string(clue)},
                              {"idRemitente", me}})
                            .body != "done")
                        ++unexpected;
                if (Send(c, op::kEstadoAcertijo, {{"prueba", s}, {"IdPartida", "211"}, {"idRemitente", me}}).body !=
                    "done")
                    ++unexpected;
                if (Send(c, op::kEstadoQuiz,
                         {{"prueba", s}, {"IdPartida", "211"}, {"idUsuario", me}, {"idRemitente", me}})
                        .body != "done")
                    ++unexpected;
                // All eight devices send the same bonus name within a step. The one that is
                // applied answers "Actualizado", and the repeats answer "done".
                const auto bonus = Send(c, op::kAddPenalizacionBonus,
                                        {{"IdPartida", "211"},
                                         {"bonusActivo", "Bonus_" + s},
                                         {"penalizacion", "-10"},
                                         {"idRemitente", me}});
                if (bonus.body == "Actualizado")
                    ++bonusesApplied;
                else if (bonus.body != "done")
                    ++unexpected;
                // Each device finishes the step twice, which covers both a race with the others
                // and a resend of its own. In step 1 one reply is "Actualizado:2" and the rest are
                // "prueba:2"; a repeat that moved the team again would show a higher number and
                // count as unexpected.
                for (int repeat = 0; repeat < 2; ++repeat) {
                    const auto r = Send(c, op::kActualizaPrueba,
                                        {{"prueba", s},
                                         {"IdPartida", "211"},
                                         {"partidaTerminada", "0"},
                                         {"idUsuario", me},
                                         {"tiempoTotal", "00:05:00"},
                                         {"idRemitente", me}});
                    const std::string next = ":" + std::to_string(step + 1);
                    if (r.body == "Actualizado" + next)
                        ++advanced;
                    else if (r.body == "prueba" + next)
                        ++repeats;
                    else
                        ++unexpected;
                }
                sync.arrive_and_wait();  // the step is over on every device before the next
            }
        });
    }
    // The threads hold references to locals of this test, so they must end before those are read
    // or go away.
    for (auto& t : devices) t.join();

    EXPECT_EQ(unexpected.load(), 0);
    EXPECT_EQ(advanced.load(), kRounds);  // one "Actualizado" per step, whoever sent it first
    // 6 steps with 16 requests each make 96: 6 advance the team and 90 are repeats.
    EXPECT_EQ(repeats.load(), kRounds * (kMembers * 2 - 1));
    EXPECT_EQ(bonusesApplied.load(), kRounds);
    const auto state = ReadStateLikeTheApp(
        Post(port(),
             MakeForm(op::kGetInfoJuego, {{"IdPartida", "211"}, {"idUsuario", members[0]}, {"coordenadas", ""}}))
            .body);
    // The replies could be right while the stored state is not, so it is read back. The team
    // stands at step 7 with clue and quiz cleared for the new step, and the penalty is -60;
    // applying each device's bonus would have given -480.
    ASSERT_EQ(state.teams.size(), 2u);
    EXPECT_EQ(state.teams[0].pruebaActual, kRounds + 1);
    EXPECT_EQ(state.teams[0].calleValidada, 0);
    EXPECT_FALSE(state.teams[0].quizMostrado);
    EXPECT_EQ(state.teams[0].penalizaciones, -10 * kRounds);
    EXPECT_EQ(state.members.size(), static_cast<std::size_t>(kMembers));
}

// Twelve players race for three places, so exactly 3 must get in and 9 must be told the team is
// full. One more join would mean that checking for room and taking the place are not a single
// action.
TEST_P(Concurrency, SimultaneousJoinsFillATeamExactly) {
    constexpr int kPlayers = 12;  // for a team of 3 places
    std::atomic<int> joined{0}, full{0}, other{0};
    std::vector<std::thread> players;
    std::barrier sync(kPlayers);
    for (int i = 0; i < kPlayers; ++i)
        players.emplace_back([&] {
            // Connecting before the barrier keeps the connection set-up out of the race, so the
            // joins arrive close together.
            HttpConnection c(port());
            sync.arrive_and_wait();
            const auto r = Send(c, op::kUnirseAPartidaConReserva, {{"IdPartida", "201"}, {"idUsuario", ""}});
            if (r.body == "EQUIPO LLENO")
                ++full;
            else if (r.status == 200 && r.body.rfind("[{", 0) == 0)
                ++joined;
            else
                ++other;
        });
    for (auto& t : players) t.join();
    EXPECT_EQ(joined.load(), 3);
    EXPECT_EQ(full.load(), kPlayers - 3);
    EXPECT_EQ(other.load(), 0);
    const auto entries = omb::json::FromJson<DataComprobarCodigoReserva>(
        Post(port(), MakeForm(op::kComprobarCodigoReserva, {{"IdReserva", "CONTRACT1"}})).body);
    ASSERT_TRUE(entries.ok());
    // The service's own count must agree with the replies, which shows that refused joins took no
    // place.
    EXPECT_EQ(entries.items.at(0).cuantos, 3);
}

OMB_SERVICE_BACKENDS(Concurrency);

}  // namespace
}  // namespace omb::test
