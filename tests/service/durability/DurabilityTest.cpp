// kill -9 of the service in the middle of a game loses no acknowledged write.
#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

class Durability : public ::testing::TestWithParam<Backend> {};

struct Acknowledged {
    std::mutex mutex;
    std::set<std::string> statistics;  // markers of statistics answered "done"
    int step = 1;                      // the team's step after the last "Actualizado:" answer
    int bonuses = 0;                   // bonuses answered "Actualizado"
};

// One device playing through steps as fast as it can, and two more recording statistics,
// until the service goes away.
void Play(std::uint16_t port, const std::vector<std::string>& players, const std::string& game, int startStep,
          std::atomic<bool>& stop, Acknowledged& acked, int round) {
    std::vector<std::thread> devices;
    for (std::size_t d = 0; d < players.size(); ++d) {
        devices.emplace_back([&, d] {
            HttpConnection c(port, 2000);
            const std::string& me = players[d];
            int step = startStep;
            for (int n = 0; !stop.load(); ++n) {
                if (d == 0) {
                    const std::string s = std::to_string(step);
                    for (const char* clue : {"1", "2", "3", "4"})
                        c.Post(MakeForm(op::kCalleValidada, {{"prueba", s},
                                                             {"IdPartida", game},
                                                             {"idUsuario", me},
                                                             {"pistaMostrada", clue},
                                                             {"idRemitente", me}}));
                    c.Post(MakeForm(op::kEstadoAcertijo, {{"prueba", s}, {"IdPartida", game}, {"idRemitente", me}}));
                    const auto bonus = c.Post(MakeForm(
                        op::kAddPenalizacionBonus,
                        {{"IdPartida", game}, {"bonusActivo", "b" + s}, {"penalizacion", "-1"}, {"idRemitente", me}}));
                    if (bonus.status == 200 && bonus.body == "Actualizado") {
                        std::lock_guard lock(acked.mutex);
                        ++acked.bonuses;
                    }
                    const auto r = c.Post(MakeForm(op::kActualizaPrueba, {{"prueba", s},
                                                                          {"IdPartida", game},
                                                                          {"partidaTerminada", "0"},
                                                                          {"idUsuario", me},
                                                                          {"tiempoTotal", "00:01:00"},
                                                                          {"idRemitente", me}}));
                    if (r.status == 200 && r.body == "Actualizado:" + std::to_string(step + 1)) {
                        std::lock_guard lock(acked.mutex);
                        acked.step = ++step;
                    } else if (r.status == 0) {
                        return;  // the service is gone
                    }
                } else {
                    const std::string marker =
                        "r" + std::to_string(round) + "-d" + std::to_string(d) + "-" + std::to_string(n);
                    const auto r = c.Post(MakeForm(op::kGuardarEstadistica, {{"id_game", game},
                                                                             {"id_user", me},
                                                                             {"posicion", "1"},
                                                                             {"id_prueba", "1"},
                                                                             {"nombrePrueba", "x"},
                                                                             {"pistasMostradas", "0"},
                                                                             {"tipo", "PRUEBA CARGADA"},
                                                                             {"respuesta_ok", "0"},
                                                                             {"respuesta_auto", "0"},
                                                                             {"respuesta", marker},
                                                                             {"penalizacion", "0"},
                                                                             {"device", "bot"},
                                                                             {"OS", "test"}}));
                    if (r.status == 200 && r.body == "done") {
                        std::lock_guard lock(acked.mutex);
                        acked.statistics.insert(marker);
                    } else if (r.status == 0) {
                        return;
                    }
                }
            }
        });
    }
    for (auto& t : devices) t.join();
}

TEST_P(Durability, KillMinusNineLosesNoAcknowledgedWrite) {
    TestDatabase db(GetParam());
    ASSERT_FALSE(db.address().empty()) << db.error();
    ASSERT_TRUE(db.Seed("contract_seed.json")) << db.error();

    std::vector<std::string> players;
    Acknowledged acked;
    std::mt19937 random(12345);
    for (int round = 0; round < 3; ++round) {
        ServiceProcess service(db.address());
        ASSERT_TRUE(service.Start()) << service.LogText();
        if (round == 0) {
            Vars vars;
            RunTable(service.port(), {JoinAs("a", "211"), JoinAs("b", "211"), JoinAs("c", "211")}, vars);
            players = {vars.Get("a"), vars.Get("b"), vars.Get("c")};
            ASSERT_EQ(Post(service.port(),
                           MakeForm(op::kSetPartidaActivaProg, {{"IdPartida", "211"}, {"idRemitente", players[0]}}))
                          .body,
                      "done");
        }
        // The team's step as the restarted service reports it: at least what was acknowledged.
        const auto state = ReadStateLikeTheApp(
            Post(service.port(),
                 MakeForm(op::kGetInfoJuego, {{"IdPartida", "211"}, {"idUsuario", players[0]}, {"coordenadas", ""}}))
                .body);
        ASSERT_EQ(state.teams.size(), 2u);
        int startStep;
        {
            std::lock_guard lock(acked.mutex);
            // One more step than acknowledged is possible: committed, but killed before the answer.
            EXPECT_GE(state.teams[0].pruebaActual, acked.step);
            EXPECT_LE(state.teams[0].pruebaActual, acked.step + 1);
            acked.step = state.teams[0].pruebaActual;
            startStep = acked.step;
        }
        std::size_t statisticsBefore;
        {
            std::lock_guard lock(acked.mutex);
            statisticsBefore = acked.statistics.size();
        }
        std::atomic<bool> stop{false};
        std::thread game([&] { Play(service.port(), players, "211", startStep, stop, acked, round); });
        // Kill once this round has written something (a loaded machine may take long to start
        // the service), at a random moment while the devices go on writing.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (bool progressed = false; !progressed && std::chrono::steady_clock::now() < deadline;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard lock(acked.mutex);
            progressed = acked.step > startStep && acked.statistics.size() >= statisticsBefore + 12;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
        service.Kill();  // SIGKILL while the devices are writing
        stop = true;
        game.join();
    }

    auto store = db.Open();
    std::set<std::string> stored;
    for (const auto& row : store->connection().Query("SELECT respuesta FROM statistics", {}))
        stored.insert(row.Text(0));
    std::size_t missing = 0;
    for (const auto& marker : acked.statistics) missing += stored.count(marker) == 0;
    EXPECT_GT(acked.statistics.size(), 30u) << "the scripted game hardly ran";
    EXPECT_EQ(missing, 0u) << "acknowledged statistics lost";
    const auto team =
        store->connection().Query("SELECT prueba_actual, penalizaciones FROM teams WHERE game_id = 211", {});
    ASSERT_EQ(team.size(), 1u);
    EXPECT_GE(team[0].Int(0), acked.step);
    EXPECT_GT(acked.step, 3) << "the scripted game hardly ran";
    EXPECT_LE(-team[0].Int(1), acked.bonuses + 3);  // one unanswered bonus per killed round at most
    EXPECT_GE(-team[0].Int(1), acked.bonuses);
}

INSTANTIATE_TEST_SUITE_P(Db, Durability, ::testing::ValuesIn(BackendsUnderTest()), ParamName);

}  // namespace
}  // namespace omb::test
