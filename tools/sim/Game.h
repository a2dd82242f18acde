#pragma once
// A game played by simulated phones: every phone of every team launched from a fresh install,
// the whole booking started by the first phone, then played until every phone shows the stage
// asked for (or the end), a phone is stuck, or the time is up. Runs in the caller's Qt event
// loop; the phones' clock is the one given (sped up to match a sped-up service).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/net/ImpairedTransport.h"
#include "tests/fixtures/tour/Launch.h"
#include "tools/sim/Phone.h"
#include "tools/sim/Player.h"
#include "tools/sim/Stages.h"

namespace omb::sim {

// How one phone's player behaves: as the habits say, solving and answering fast, slowly, giving
// every riddle up, answering every quiz wrong, losing the connection for a while, or closing the
// app and opening it again during a trial.
enum class Behaviour { Ordinary, Fast, Slow, GivesUp, QuizWrong, Offline, Restarts };

// "ordinary", "fast", "slow", "gives-up", "quiz-wrong", "offline", "restarts".
std::string_view NameOf(Behaviour behaviour);
std::optional<Behaviour> BehaviourNamed(std::string_view name);
// The habits of a player who behaves so, from the usual ones.
Habits HabitsFor(Behaviour behaviour, Habits usual);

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
    // Per member of every team (the first member takes the first, ...; the list repeats); empty:
    // every phone ordinary.
    std::vector<Behaviour> behaviours;
    // Per team (the first team the first, the list repeating): a restarting phone's app is closed
    // this long after it shows that stage, and opened again at once.
    std::vector<std::string> restartAt = {"2 riddle"};
    double restartAfter = 5;
    std::string offlineAt = "2 street";  // an offline phone loses every exchange from this stage
    double offlineFor = 90;              // ... for this long
};

struct PhoneResult {
    int number = 0;
    std::string team;
    int member = 0;
    Behaviour behaviour = Behaviour::Ordinary;
    int restarts = 0;
    std::string restartedOn;        // the stage it showed when its app was closed
    bool endedWhileClosed = false;  // its team finished while its app was closed
    std::string userName;
    int game = 0;                           // its team's game ("IdPartida")
    std::optional<EndScreen> end;           // the end screen, once every started team finished
    std::vector<SentStatistic> statistics;  // the statistics the service stored from it
    std::vector<SentFinish> finishes;       // its final step reports that reached the service
    std::vector<Transition> transitions;    // seconds since the run began, on the phones' clock
    std::string failure;                    // the launch step that failed, or why it is stuck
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
