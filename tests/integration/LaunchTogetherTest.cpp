// Four headless devices, two in each of two teams of the demo booking, against the real service:
// each is started with no stored preferences, enters the booking code, joins its team, fetches the
// adventure package, presses start inside the start window and is marked ready; one device starts
// the countdown for all teams, the others follow it from their ready query, and every device opens
// the game scene with its starting state stored. The service's clock is the real one and the
// countdown follows it, so the devices run on the real clock too; nothing waits a fixed time,
// every step waits for its screen with a generous limit.
// OMB_SHOW_LOG=1 prints every device's log and the service's after the run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/backend/ClavesPrefs.h"
#include "app/boot/AppServices.h"
#include "app/content/cache/PackageCache.h"
#include "app/menu/launch/ControladorEquiposListos.h"
#include "app/menu/launch/EscenaJuego.h"
#include "app/menu/launch/InicioAventura.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "engine/json/JsonHelper.h"
#include "engine/log/Log.h"
#include "engine/net/QtTransport.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Node.h"
#include "protocol/Operations.h"
#include "protocol/Records.h"
#include "tests/fixtures/backend/DemoBackend.h"
#include "tests/fixtures/tour/FirstRun.h"
#include "tests/fixtures/tour/Launch.h"
#include "tests/integration/RecordingTransport.h"
#include "tests/service/common/HttpClient.h"

namespace omb {
namespace {

using test::RecordingTransport;

// Per step, and for the whole run: far above what a loaded machine needs, only a stop for a hang.
constexpr double kStepSeconds = 60.0;
constexpr int kRunLimitMillis = 240000;

struct Team {
    std::string name;
    int gameId = 0;
    int teamId = 0;
    std::string color;
};

// One phone: its own app, preferences, transport and scripted player.
struct Device {
    explicit Device(std::uint32_t seed) : app(clock, log, seed) {}
    SystemClock clock;
    MemoryLog log;
    QTemporaryDir files;  // the phone's own data folder, where its package cache lives
    net::QtTransport qt;
    RecordingTransport transport{qt};
    App app;
    std::unique_ptr<tour::Tour> player;
    qint64 openedAtMillis = -1;  // when the game scene opened, on the test's steady clock
};

class LaunchTogether : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string problem = backend.Start();
        ASSERT_TRUE(problem.empty()) << problem;
        const char* package = std::getenv("OMB_DEMO_PACKAGE");
        ASSERT_TRUE(package && *package) << "OMB_DEMO_PACKAGE names the built demo package";
        const std::string served = backend.Serve(package);
        ASSERT_TRUE(served.empty()) << served;

        const auto booking =
            test::Post(backend.servicePort(), {{"functionName", "ComprobarCodigoReserva"}, {"IdReserva", "DEMO1"}});
        ASSERT_EQ(booking.status, 200) << booking.body;
        const auto entries = json::FromJson<protocol::DataComprobarCodigoReserva>(booking.body);
        ASSERT_TRUE(entries.ok()) << booking.body;
        for (const auto& entry : entries.items)
            teams.push_back({entry.NombreEquipo, entry.id, entry.idTeam, entry.Color});
        ASSERT_EQ(teams.size(), 3u);
    }

    // A device with no stored preferences that joins `team`; the first one also starts the countdown.
    Device& AddDevice(const std::string& team, bool starts) {
        auto& device = *devices.emplace_back(std::make_unique<Device>(static_cast<std::uint32_t>(11 + devices.size())));
        App& app = device.app;
        tour::SetUpHeadlessPhone(app, device.transport, device.files.path(), {backend.endpoint(), backend.probe()});
        tour::LaunchChoices choices;
        choices.firstRun.team = QString::fromStdString(team);
        choices.firstRun.timeLimit = kStepSeconds;
        choices.starts = starts;
        choices.teams = 2;
        choices.playersPerTeam = 2;
        auto steps = tour::LaunchSteps(choices);
        device.player = std::make_unique<tour::Tour>(app, std::move(steps));
        return device;
    }

    // Ticks every device's frame loop in real time while Qt delivers replies, until every tour has
    // ended or the time is up; notes when each device's game scene opened.
    void Run() {
        QElapsedTimer since;
        since.start();
        for (auto& device : devices) {
            device->app.scenes().Load(kEscenaMenuPrincipal);
            device->app.scenes().ApplyPending();
            device->player->Start();
        }
        const auto done = [this] {
            return std::none_of(devices.begin(), devices.end(), [](const auto& d) { return d->player->Running(); });
        };
        QEventLoop events;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            for (auto& device : devices) {
                device->app.loop().Tick();
                if (device->openedAtMillis < 0 && device->app.scenes().IsLoaded(kEscenaJuego))
                    device->openedAtMillis = since.elapsed();
            }
            if (done()) events.quit();
        });
        QTimer::singleShot(kRunLimitMillis, &events, &QEventLoop::quit);
        ticker.start();
        events.exec();
        ticker.stop();
    }

    std::string Diagnostics() const {
        std::string text;
        for (std::size_t i = 0; i < devices.size(); ++i) {
            text += "\n--- device " + std::to_string(i + 1) + " log ---\n";
            for (const auto& entry : devices[i]->log.Entries()) text += entry.line + "\n";
        }
        return text + "--- service log ---\n" + backend.ServiceLog();
    }

    const Team& TeamNamed(const std::string& name) const {
        return *std::find_if(teams.begin(), teams.end(), [&](const Team& t) { return t.name == name; });
    }

    test::DemoBackend backend;
    std::vector<Team> teams;  // the booking's teams, in the booking's order
    std::vector<std::unique_ptr<Device>> devices;
};

TEST_F(LaunchTogether, TwoTeamsOfTwoDevicesOpenTheGameTogether) {
    const std::vector<std::string> joins{teams[0].name, teams[0].name, teams[1].name, teams[1].name};
    for (std::size_t i = 0; i < joins.size(); ++i) AddDevice(joins[i], i == 0);
    Run();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const auto& player = *devices[i]->player;
        ASSERT_TRUE(player.Done()) << "device " << i + 1 << ": "
                                   << (player.Failed() ? player.failure() : "the run took too long") << Diagnostics();
    }
    if (std::getenv("OMB_SHOW_LOG")) std::printf("%s\n", Diagnostics().c_str());

    // Together: every game scene opened within one ready-poll interval of the first.
    const auto [first, last] = std::minmax_element(devices.begin(), devices.end(), [](const auto& a, const auto& b) {
        return a->openedAtMillis < b->openedAtMillis;
    });
    const int poll = claves::Leer(devices[0]->app.Get<Prefs>(), claves::kTiempoRecomprobarEquiposListos);
    EXPECT_LE((*last)->openedAtMillis - (*first)->openedAtMillis, poll * 1000LL)
        << "the game scenes opened from " << (*first)->openedAtMillis << " ms to " << (*last)->openedAtMillis << " ms";

    // The countdown was started once, for all teams, by the first device; the others followed it.
    const auto started = devices[0]->transport.Posted(protocol::op::kComenzarCuentaAtras);
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(net::FormValue(started.front()->form, "CambiarParaTodos"), "1");

    // The teams as each device stores them: its own, then the others in the booking's order.
    for (std::size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE("device " + std::to_string(i + 1) + " in " + joins[i]);
        Prefs& prefs = devices[i]->app.Get<Prefs>();
        const Team& mine = TeamNamed(joins[i]);
        const std::size_t place = static_cast<std::size_t>(&mine - teams.data());
        EXPECT_EQ(claves::Leer(prefs, claves::kAventura), 1);
        EXPECT_EQ(claves::Leer(prefs, claves::kIdPartida), mine.gameId);
        EXPECT_EQ(claves::Leer(prefs, claves::kIdEquipo), mine.teamId);
        EXPECT_EQ(claves::Leer(prefs, claves::kPosMiEquipo), 1);
        EXPECT_EQ(claves::Leer(prefs, claves::kRutaMiEquipo), static_cast<int>(place));
        EXPECT_EQ(claves::Leer(prefs, claves::kRutaMiEquipo2), "A");
        EXPECT_EQ(claves::Leer(prefs, claves::kCuantosEquipos), 3);
        EXPECT_EQ(claves::Leer(prefs, claves::kTiempoDePartida), 0);
        EXPECT_EQ(claves::Leer(prefs, claves::kPenalizaciones), 0);
        EXPECT_EQ(claves::Leer(prefs, claves::kColorMiEquipo), mine.color);
        std::size_t other = 0;
        for (std::size_t t = 0; t < teams.size(); ++t) {
            if (t == place) continue;
            EXPECT_EQ(claves::Leer(prefs, claves::kIdEquiposOtros[other]), teams[t].teamId) << other;
            EXPECT_EQ(claves::Leer(prefs, claves::kColorEquiposOtros[other]), teams[t].color) << other;
            ++other;
        }

        // The game was marked active by this device, as its own player.
        const auto active = devices[i]->transport.Posted(protocol::op::kSetPartidaActivaProg);
        ASSERT_FALSE(active.empty());
        EXPECT_EQ(net::FormValue(active.back()->form, "IdPartida"), std::to_string(mine.gameId));
        EXPECT_EQ(net::FormValue(active.back()->form, "idRemitente"), claves::Leer(prefs, claves::kIdUsuario));
    }
    // The service holds both teams' games as started.
    for (const Team& team : {teams[0], teams[1]}) {
        const auto state = test::Post(
            backend.servicePort(), {{"functionName", "EstaPartidaActiva"}, {"IdPartida", std::to_string(team.gameId)}});
        const auto records = json::FromJson<protocol::DataEstaPartidaActiva>(state.body);
        ASSERT_TRUE(records.ok() && !records.items.empty()) << state.body;
        EXPECT_TRUE(records.items[0].partidaEmpezada) << team.name << ": " << state.body;
    }
}

}  // namespace
}  // namespace omb

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);  // the real transport and the package server live in its event loop
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
