#pragma once
// A game played by simulated phones: every phone of every team launched from a fresh install,
// the whole booking started by the first phone, then played until every phone shows the stage
// asked for (or the end), a phone is stuck, or the time is up. Runs in the caller's Qt event
// loop; the phones' clock is the one given (sped up to match a sped-up service).

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/net/ImpairedTransport.h"
#include "tests/fixtures/tour/Launch.h"
#include "tools/sim/Player.h"
#include "tools/sim/Stages.h"

namespace omb::sim {

struct GameOptions {
    tour::PhoneBackend backend;
    std::string booking = "DEMO1";   // the code the players type
    std::vector<std::string> teams;  // the teams the phones join, by name
    int phonesPerTeam = 1;
    net::NetworkConditions network;
    std::uint32_t seed = 1;
    std::string until = "fin";       // a stage name ("3", "2 riddle", "end", "fin")
    double limitSeconds = 6 * 3600;  // on the phones' clock
    // A phone is stuck when another phone of its team showed a stage this long ago and it has not.
    double stuckSeconds = 120;
    // A whole team is stuck when none of its phones showed a new stage for this long.
    double stalledSeconds = 900;
    std::string logFolder;           // when set, every phone's whole log goes there (phone-N.log)
    double launchStepSeconds = 120;  // per menu step of the launch, on the phones' clock
    Habits habits;
};

struct PhoneResult {
    int number = 0;
    std::string team;
    int member = 0;
    std::vector<Transition> transitions;  // seconds since the run began, on the phones' clock
    std::string failure;                  // the launch step that failed, or why it is stuck
    bool stuck = false;
    double slowestStateQuery = 0;
    std::vector<double> stateReplies;  // when each state reply reached the phone
    net::ImpairedTransport::Counts network;
    std::string logTail;  // the end of its log when it failed or is stuck
};

struct GameResult {
    std::vector<PhoneResult> phones;
    double phoneSeconds = 0;  // how long the run took on the phones' clock
    double realSeconds = 0;
    bool reachedUntil = false;  // every phone showed the stage asked for
    int pollSeconds = 3;        // the state query interval the phones used
};

// `progress` (may be empty) hears one line per notable event.
GameResult PlayGame(Clock& clock, const GameOptions& options, const std::function<void(const std::string&)>& progress);

}  // namespace omb::sim
