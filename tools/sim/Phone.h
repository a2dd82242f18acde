#pragma once
// One simulated phone: a whole app of its own (its preferences and credential in files, package
// cache, transport behind a poor network, simulated location) launched into the game by the
// scripted player of the menu and then played by a Player, with the stages it shows noted as they
// appear. The app can be closed and opened again on the same files (a restart), and the phone's
// network can drop everything for a while.

#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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

// One statistic the service answered (so stored), as the phone sent it.
struct SentStatistic {
    int game = 0;
    int step = 0;   // "posicion"
    int trial = 0;  // "id_prueba"
    std::string tipo, respuesta;
    int ok = 0, automatic = 0, penalty = 0;
    auto operator<=>(const SentStatistic&) const = default;
};

// A row of the end screen as it shows it.
struct EndRow {
    std::string position, team, time;
    bool operator==(const EndRow&) const = default;
};

// A final step report ("ActualizaPrueba" with the game over) that reached the service.
struct SentFinish {
    int game = 0;
    std::string total;  // the time the phone's clock showed, as sent
};

// The end screen once no started team is still playing: its rows, top to bottom, and its verdict.
struct EndScreen {
    std::vector<EndRow> rows;
    std::string verdict;  // the outcome text of this team
    bool operator==(const EndScreen&) const = default;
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
    // Closes the app as a player does (its preferences written) and opens it again on the same
    // files and at the same place; its player, `player`, goes back into the game from the menu.
    void Restart(std::unique_ptr<Player> player);
    // From now on every exchange is lost (true) or the phone's usual network is back (false).
    void SetOffline(bool offline);
    bool offline() const { return offline_; }

    const PhoneSetup& setup() const { return setup_; }
    App& app() { return *app_; }
    const StageWatch& stages() const { return stages_; }
    // The launch of the current app: the first one's, or the way back in after a restart.
    const tour::Tour& launch() const { return *launch_; }
    const net::ImpairedTransport& network() const { return network_; }
    int restarts() const { return restarts_; }
    // Opened again after its team's game had ended: the card offers the previous game, and no end
    // screen is to be had.
    bool endedWhileClosed() const { return endedWhileClosed_; }
    // The slowest state query so far, send to answer, in seconds of the phone's clock.
    double slowestStateQuery() const;
    // When each state reply reached the app (times as given to Frame).
    const std::vector<double>& stateReplies() const { return stateReplies_; }
    // Every statistic the service answered, and every final step report that reached it.
    const std::vector<SentStatistic>& statistics() const;
    const std::vector<SentFinish>& finishes() const;
    // The player's user name (as the service lists it with its statistics).
    std::string userName() const;
    // The end screen, once it is open and says that every started team has finished.
    std::optional<EndScreen> End() const;
    // The last `lines` lines of the phone's log.
    std::string LogTail(std::size_t lines) const;

private:
    class Timing;
    class Wire;
    void Open(bool resume);

    PhoneSetup setup_;
    Clock& clock_;
    tour::PhoneBackend backend_;
    MemoryLog log_;
    QTemporaryDir files_;
    net::QtTransport qt_;
    std::unique_ptr<Wire> wire_;
    net::ImpairedTransport network_;
    std::unique_ptr<Timing> timing_;
    std::unique_ptr<App> app_;
    std::unique_ptr<tour::Tour> launch_;
    std::unique_ptr<Player> player_;
    StageWatch stages_;
    bool finishedReply_ = false;
    bool inGame_ = false;
    bool offline_ = false;
    bool endedWhileClosed_ = false;
    int restarts_ = 0;
    double now_ = 0;
    double lastRefreshTap_ = 0;
    std::vector<double> stateReplies_;
};

}  // namespace omb::sim
