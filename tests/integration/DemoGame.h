#pragma once
// The demo played by simulated phones against its own backend: the backend started with the built
// demo package (OMB_DEMO_PACKAGE) served, the teams of its booking, and game options whose limits
// only stop a hang, however busy the machine.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/json/JsonHelper.h"
#include "protocol/Records.h"
#include "tests/fixtures/backend/DemoBackend.h"
#include "tests/service/common/HttpClient.h"
#include "tools/sim/Game.h"

namespace omb::test {

// "" when the backend is up with the demo package served and `teams` holds the demo booking's
// teams in the booking's order; else what failed.
inline std::string StartDemo(DemoBackend& backend, std::vector<std::string>& teams) {
    if (std::string problem = backend.Start(); !problem.empty()) return problem;
    const char* package = std::getenv("OMB_DEMO_PACKAGE");
    if (package == nullptr || *package == '\0') return "OMB_DEMO_PACKAGE names the built demo package";
    if (std::string problem = backend.Serve(package); !problem.empty()) return problem;
    const auto booking =
        Post(backend.servicePort(), {{"functionName", "ComprobarCodigoReserva"}, {"IdReserva", "DEMO1"}});
    const auto entries = json::FromJson<protocol::DataComprobarCodigoReserva>(booking.body);
    if (!entries.ok()) return "the demo booking does not answer: " + booking.body;
    teams.clear();
    for (const auto& entry : entries.items) teams.push_back(entry.NombreEquipo);
    return {};
}

// Phones on `backend`, with a clock sped up `speed` times.
inline sim::GameOptions DemoGameOptions(const DemoBackend& backend, unsigned speed) {
    sim::GameOptions game;
    game.backend = {backend.endpoint(), backend.probe()};
    game.launchStepSeconds = 60.0 * speed;
    game.stuckSeconds = 30.0 * speed;
    game.stalledSeconds = 60.0 * speed;
    // Under the test's own time-out, so a game that never ends reports its phones instead.
    game.limitSeconds = 100.0 * speed;
    return game;
}

}  // namespace omb::test
