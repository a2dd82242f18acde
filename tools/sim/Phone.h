#pragma once
// One simulated phone: a whole app of its own (its preferences, package cache, transport behind a
// poor network, simulated location) launched into the game by the scripted player of the menu and
// then played by a Player, with the stages it shows noted as they appear.

#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/net/ImpairedTransport.h"
#include "engine/net/QtTransport.h"
#include "engine/scene/App.h"
#include "tests/fixtures/tour/Launch.h"
#include "tests/fixtures/tour/Tour.h"
#include "tools/sim/Player.h"
#include "tools/sim/Stages.h"

namespace omb::sim {

struct PhoneSetup {
    int number = 1;                 // 1-based over the whole run
    std::string booking = "DEMO1";  // the code its player types
    std::string team;               // the team it joins, by name
    int member = 1;                 // 1-based within its team
    bool starts = false;            // this phone starts the countdown for every team
    int teams = 1;
    int playersPerTeam = 1;
    std::uint32_t seed = 1;
    net::NetworkConditions network;  // from the game scene on; the menu is reached over a clear one
    double stepLimitSeconds = 120;   // per menu step, on the phone's clock
};

class Phone {
public:
    Phone(Clock& clock, const tour::PhoneBackend& backend, PhoneSetup setup, std::unique_ptr<Player> player);
    Phone(const Phone&) = delete;
    Phone& operator=(const Phone&) = delete;
    ~Phone();

    // Opens the menu scene and starts the launch steps.
    void Start();
    // One frame: the network hands over what is due, the app runs a frame, the player plays once
    // the game is open, and the stages are looked at (noted at `at`).
    void Frame(double at);

    const PhoneSetup& setup() const { return setup_; }
    App& app() { return app_; }
    const StageWatch& stages() const { return stages_; }
    const tour::Tour& launch() const { return *launch_; }
    const net::ImpairedTransport& network() const { return network_; }
    // The slowest state query so far, send to answer, in seconds of the phone's clock.
    double slowestStateQuery() const;
    // When each state reply reached the app (times as given to Frame).
    const std::vector<double>& stateReplies() const { return stateReplies_; }
    // The last `lines` lines of the phone's log.
    std::string LogTail(std::size_t lines) const;

private:
    class Timing;
    PhoneSetup setup_;
    const Clock& clock_;
    MemoryLog log_;
    QTemporaryDir files_;
    net::QtTransport qt_;
    net::ImpairedTransport network_;
    std::unique_ptr<Timing> timing_;
    App app_;
    std::unique_ptr<tour::Tour> launch_;
    std::unique_ptr<Player> player_;
    StageWatch stages_;
    bool finishedReply_ = false;
    bool inGame_ = false;
    double now_ = 0;
    std::vector<double> stateReplies_;
};

}  // namespace omb::sim
