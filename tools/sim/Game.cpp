#include "tools/sim/Game.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

#include "app/backend/ClavesPrefs.h"
#include "engine/store/Prefs.h"
#include "tools/sim/Phone.h"

namespace omb::sim {

namespace {

struct TeamFront {
    int rank = -1;
    double since = 0;  // when a phone of the team first showed that stage
};

}  // namespace

GameResult PlayGame(Clock& clock, const GameOptions& options, const std::function<void(const std::string&)>& progress) {
    const auto say = [&](const std::string& line) {
        if (progress) progress(line);
    };
    std::vector<std::unique_ptr<Phone>> phones;
    int number = 0;
    for (std::size_t t = 0; t < options.teams.size(); ++t)
        for (int m = 1; m <= options.phonesPerTeam; ++m) {
            PhoneSetup setup;
            setup.number = ++number;
            setup.team = options.teams[t];
            setup.booking = options.booking;
            setup.member = m;
            setup.starts = number == 1;
            setup.teams = static_cast<int>(options.teams.size());
            setup.playersPerTeam = options.phonesPerTeam;
            setup.seed = options.seed * 1000u + static_cast<std::uint32_t>(number);
            setup.network = options.network;
            setup.stepLimitSeconds = options.launchStepSeconds;
            phones.push_back(std::make_unique<Phone>(clock, options.backend, setup,
                                                     MakeScreenPlayer(setup.seed * 7919u + 1u, options.habits)));
        }
    const int untilRank = StageRank(options.until);
    const double start = clock.MonotonicSeconds();
    QElapsedTimer real;
    real.start();
    for (auto& phone : phones) phone->Start();

    GameResult result;
    std::map<std::string, TeamFront> fronts;
    std::vector<bool> stuck(phones.size(), false);
    std::vector<std::string> why(phones.size());
    const auto rankOf = [](const Phone& p) { return StageRank(p.stages().current()); };
    const auto finished = [&](std::size_t i) {
        const Phone& p = *phones[i];
        return p.stages().Saw("fin") || (untilRank >= 0 && rankOf(p) >= untilRank);
    };

    QEventLoop events;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = clock.MonotonicSeconds() - start;
        for (auto& phone : phones) phone->Frame(now);
        bool open = false;
        for (std::size_t i = 0; i < phones.size(); ++i) {
            Phone& p = *phones[i];
            const int rank = rankOf(p);
            TeamFront& front = fronts[p.setup().team];
            if (rank > front.rank) {
                front = {rank, now};
                say(p.setup().team + " reaches \"" + p.stages().current() + "\" at " + std::to_string(int(now)) + " s");
            }
        }
        for (std::size_t i = 0; i < phones.size(); ++i) {
            Phone& p = *phones[i];
            if (stuck[i] || finished(i)) continue;
            if (p.launch().Failed()) {
                stuck[i] = true;
                why[i] = p.launch().failure();
            } else if (const TeamFront& front = fronts[p.setup().team];
                       rankOf(p) < front.rank && now - front.since > options.stuckSeconds) {
                stuck[i] = true;
                why[i] = "still on \"" + p.stages().current() + "\" " + std::to_string(int(now - front.since)) +
                         " s after its team moved on";
            } else if (front.rank >= 0 && now - front.since > options.stalledSeconds) {
                stuck[i] = true;
                why[i] = "its team has shown nothing new since \"" + p.stages().current() + "\" for " +
                         std::to_string(int(now - front.since)) + " s";
            }
            if (stuck[i]) {
                say("phone " + std::to_string(p.setup().number) + " (" + p.setup().team + ") is stuck: " + why[i]);
                continue;
            }
            open = true;
        }
        if (!open || now > options.limitSeconds) events.quit();
    });
    ticker.start();
    events.exec();
    ticker.stop();

    result.phoneSeconds = clock.MonotonicSeconds() - start;
    result.realSeconds = static_cast<double>(real.elapsed()) / 1000.0;
    result.reachedUntil = true;
    if (!phones.empty())
        result.pollSeconds = claves::Leer(phones.front()->app().Get<Prefs>(), claves::kSegundosActualizarBBDD);
    for (std::size_t i = 0; i < phones.size(); ++i) {
        Phone& p = *phones[i];
        PhoneResult r;
        r.number = p.setup().number;
        r.team = p.setup().team;
        r.member = p.setup().member;
        r.transitions = p.stages().transitions();
        r.slowestStateQuery = p.slowestStateQuery();
        r.stateReplies = p.stateReplies();
        r.network = p.network().counts();
        if (!finished(i) && !stuck[i]) {
            stuck[i] = true;
            why[i] = "the run ended on \"" + p.stages().current() + "\"";
        }
        r.stuck = stuck[i];
        r.failure = why[i];
        if (r.stuck) r.logTail = p.LogTail(30);
        if (!options.logFolder.empty())
            std::ofstream(options.logFolder + "/phone-" + std::to_string(r.number) + ".log") << p.LogTail(1u << 30);
        result.reachedUntil = result.reachedUntil && finished(i);
        result.phones.push_back(std::move(r));
    }
    return result;
}

}  // namespace omb::sim
