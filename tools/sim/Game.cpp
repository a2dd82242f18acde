/*
 * Plays a whole game with simulated phones and reports how each one fared. It builds a phone and a
 * plan per team member, starts the phones, then drives them from a single Qt timer. Each tick
 * gives every phone a frame, applies planned restarts and connection losses, updates how far each
 * team has got, and only then judges who is finished or stuck. The loop ends when no phone is left
 * open or the time limit passes, and the results are then gathered. Phones, plans, stuck flags and
 * reasons share one index.
 */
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

// The furthest stage rank seen in a team. Starting at -1 lets any rank from 0 up replace it.
struct TeamFront {
    int rank = -1;
    double since = 0;  // when a phone of the team first showed that stage
};

// Serves both lookups below; a behaviour left out of this table would be reported as "ordinary".
constexpr std::pair<Behaviour, std::string_view> kNames[] = {
    {Behaviour::Ordinary, "ordinary"},
    {Behaviour::Fast, "fast"},
    {Behaviour::Slow, "slow"},
    {Behaviour::GivesUp, "gives-up"},
    {Behaviour::QuizWrong, "quiz-wrong"},
    {Behaviour::Offline, "offline"},
    {Behaviour::Restarts, "restarts"},
};

// The moments a phone's behaviour acts at, and what it has done.
struct Plan {
    Behaviour behaviour = Behaviour::Ordinary;
    // Kept with the seed because a restart destroys the player and has to build another one with
    // the same habits.
    Habits habits;
    std::uint32_t seed = 1;
    std::string restartAt;  // the stage a restart follows
    std::string restartedOn;
    // Counted in seconds since the run began; negative means the trigger stage has not been seen
    // yet.
    double dueAt = -1;  // restart or going offline: when it happens; offline: when it ends after
    bool done = false;
};

}  // namespace

std::string_view NameOf(Behaviour behaviour) {
    for (const auto& [b, name] : kNames)
        if (b == behaviour) return name;
    return "ordinary";
}

std::optional<Behaviour> BehaviourNamed(std::string_view name) {
    for (const auto& [b, n] : kNames)
        if (n == name) return b;
    return std::nullopt;
}

// Think times and chances replace the caller's values, while walking speed and reading time scale
// them. Offline and Restarts leave the habits alone, since PlayGame acts those out itself.
Habits HabitsFor(Behaviour behaviour, Habits h) {
    switch (behaviour) {
        case Behaviour::Fast:
            h.streetThinkMin = 2, h.streetThinkMax = 6;
            h.riddleThinkMin = 3, h.riddleThinkMax = 8;
            h.quizThinkMin = 1, h.quizThinkMax = 3;
            h.giveUpChance = 0;
            h.rightAnswerChance = 1;
            h.walkingSpeed *= 1.5;
            break;
        case Behaviour::Slow:
            h.streetThinkMin = 60, h.streetThinkMax = 120;
            h.riddleThinkMin = 90, h.riddleThinkMax = 180;
            h.quizThinkMin = 15, h.quizThinkMax = 30;
            h.walkingSpeed *= 0.6;
            h.readSeconds *= 3;
            break;
        case Behaviour::GivesUp:
            h.giveUpChance = 1;
            break;
        case Behaviour::QuizWrong:
            h.rightAnswerChance = 0;
            break;
        case Behaviour::Ordinary:
        case Behaviour::Offline:
        case Behaviour::Restarts:
            break;
    }
    return h;
}

GameResult PlayGame(Clock& clock, const GameOptions& options, const std::function<void(const std::string&)>& progress) {
    const auto say = [&](const std::string& line) {
        if (progress) progress(line);
    };
    std::vector<std::unique_ptr<Phone>> phones;
    std::vector<Plan> plans;
    int number = 0;
    for (std::size_t t = 0; t < options.teams.size(); ++t)
        for (int m = 1; m <= options.phonesPerTeam; ++m) {
            PhoneSetup setup;
            setup.number = ++number;
            setup.team = options.teams[t];
            setup.booking = options.booking;
            setup.member = m;
            // The number was just incremented, so only the very first phone, member 1 of the first
            // team, starts the booking.
            setup.starts = number == 1;
            setup.teams = static_cast<int>(options.teams.size());
            setup.playersPerTeam = options.phonesPerTeam;
            // Gives each phone its own seed: run seed 1 and phone 3 make 1003. Seeds of
            // neighbouring runs stay apart up to 999 phones.
            setup.seed = options.seed * 1000u + static_cast<std::uint32_t>(number);
            setup.network = options.network;
            setup.stepLimitSeconds = options.launchStepSeconds;
            Plan plan;
            // The list repeats over members: with two behaviours, member 3 takes the first again.
            // The check also avoids a modulo by zero.
            if (!options.behaviours.empty())
                plan.behaviour = options.behaviours[static_cast<std::size_t>(m - 1) % options.behaviours.size()];
            plan.habits = HabitsFor(plan.behaviour, options.habits);
            plan.seed = setup.seed * 7919u + 1u;
            if (!options.restartAt.empty()) plan.restartAt = options.restartAt[t % options.restartAt.size()];
            phones.push_back(
                std::make_unique<Phone>(clock, options.backend, setup, MakeScreenPlayer(plan.seed, plan.habits)));
            plans.push_back(plan);
        }
    const int untilRank = StageRank(options.until);
    const int finRank = StageRank("fin");
    const double start = clock.MonotonicSeconds();
    QElapsedTimer real;
    real.start();
    for (auto& phone : phones) phone->Start();

    GameResult result;
    std::map<std::string, TeamFront> fronts;
    std::vector<bool> stuck(phones.size(), false);
    std::vector<std::string> why(phones.size());
    const auto rankOf = [](const Phone& p) { return StageRank(p.stages().current()); };
    // The run to the end screen waits until it says that every started team has finished.
    const auto finished = [&](std::size_t i) {
        // A run to the end needs the end screen's final table, not just "fin" being seen. For an
        // earlier target, reaching its rank or any later one is enough.
        const Phone& p = *phones[i];
        // This phone came back to find no game to resume, so it will never show the stage asked
        // for and must not hold up the run.
        if (p.endedWhileClosed()) return true;
        if (p.stages().Saw("fin")) return untilRank < finRank || p.End().has_value();
        return untilRank >= 0 && untilRank < finRank && rankOf(p) >= untilRank;
    };
    // Restarts and lost connections, at the moments the behaviours name.
    const auto act = [&](std::size_t i, double now) {
        Phone& p = *phones[i];
        Plan& plan = plans[i];
        if (plan.done || (plan.behaviour != Behaviour::Restarts && plan.behaviour != Behaviour::Offline)) return;
        const bool restarts = plan.behaviour == Behaviour::Restarts;
        const std::string who = "phone " + std::to_string(p.setup().number) + " (" + p.setup().team + ")";
        // The first call after the stage is seen only sets the time; the action comes on a later
        // tick. With the default delay of 5, a stage seen at 300 s means a restart at about 305 s.
        if (plan.dueAt < 0) {
            if (p.stages().Saw(restarts ? plan.restartAt : options.offlineAt))
                plan.dueAt = now + (restarts ? options.restartAfter : 0);
            return;
        }
        if (now < plan.dueAt) return;
        if (restarts) {
            say(who + " closes its app on \"" + p.stages().current() + "\" at " + std::to_string(int(now)) +
                " s and opens it again");
            plan.restartedOn = p.stages().current();
            // The new seed gives the second player a different random sequence from the first,
            // while still being repeatable for the same run seed.
            p.Restart(MakeScreenPlayer(plan.seed * 31u + 7u, plan.habits));
            plan.done = true;
        } else if (!p.offline()) {
            say(who + " loses its connection at " + std::to_string(int(now)) + " s");
            p.SetOffline(true);
            // Reuses the field for the end of the outage: lost at 400 s with the default 90, the
            // phone is back at about 490 s.
            plan.dueAt = now + options.offlineFor;
        } else {
            say(who + " is back online at " + std::to_string(int(now)) + " s");
            p.SetOffline(false);
            plan.done = true;
        }
    };

    double lastPlaying = 0;  // when a phone not yet on the end screen last played on
    QEventLoop events;
    QTimer ticker;
    // This is real time, whereas every deadline below is on the phones' clock, which may run
    // faster.
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = clock.MonotonicSeconds() - start;
        for (auto& phone : phones) phone->Frame(now);
        // Runs after the frames, so a stage first observed in this tick can already trigger a
        // behaviour.
        for (std::size_t i = 0; i < phones.size(); ++i) act(i, now);
        bool open = false, playing = false;
        for (std::size_t i = 0; i < phones.size(); ++i) {
            Phone& p = *phones[i];
            const int rank = rankOf(p);
            TeamFront& front = fronts[p.setup().team];
            // Strictly greater, so a teammate arriving later at the same stage does not reset the
            // time the others are measured from.
            if (rank > front.rank) {
                front = {rank, now};
                say(p.setup().team + " reaches \"" + p.stages().current() + "\" at " + std::to_string(int(now)) + " s");
            }
        }
        // A separate pass, because every team's front must be up to date before any phone is
        // compared with it.
        for (std::size_t i = 0; i < phones.size(); ++i) {
            Phone& p = *phones[i];
            // Stuck is permanent: the phone still gets frames, but it no longer keeps the run
            // open.
            if (stuck[i] || finished(i)) continue;
            if (p.launch().Failed()) {
                stuck[i] = true;
                why[i] = p.launch().failure();
            } else if (const TeamFront& front = fronts[p.setup().team];
                       rankOf(p) < front.rank && now - front.since > options.stuckSeconds) {
                // Behind its own team: if the front moved at 600 s and the limit is 120, a phone
                // still on a lower stage is stuck just after 720 s.
                stuck[i] = true;
                why[i] = "still on \"" + p.stages().current() + "\" " + std::to_string(int(now - front.since)) +
                         " s after its team moved on";
            } else if (p.stages().Saw("fin")) {
                // The end screen waits for the other teams; it is stuck only once nobody plays on.
                if (now - lastPlaying > options.stuckSeconds) {
                    stuck[i] = true;
                    why[i] = "its end screen still waits for other teams " + std::to_string(int(now - lastPlaying)) +
                             " s after the last phone stopped playing";
                }
            } else if (front.rank >= 0 && now - front.since > options.stalledSeconds) {
                // The phone is level with its team, so the whole team has stalled. Before any
                // stage is shown the front is still -1, and only a failed launch or the time limit
                // applies.
                stuck[i] = true;
                why[i] = "its team has shown nothing new since \"" + p.stages().current() + "\" for " +
                         std::to_string(int(now - front.since)) + " s";
            }
            if (stuck[i]) {
                say("phone " + std::to_string(p.setup().number) + " (" + p.setup().team + ") is stuck: " + why[i]);
                continue;
            }
            open = true;
            if (!p.stages().Saw("fin")) playing = true;
        }
        // Phones already on the end screen do not count, otherwise they would keep postponing
        // their own timeout.
        if (playing) lastPlaying = now;
        if (!open || now > options.limitSeconds) events.quit();
    });
    ticker.start();
    // Blocks until the tick quits it, so the locals the handler captured by reference stay alive.
    // Without phones, the first tick quits.
    events.exec();
    ticker.stop();

    result.phoneSeconds = clock.MonotonicSeconds() - start;
    result.realSeconds = static_cast<double>(real.elapsed()) / 1000.0;
    // Starts true and is lowered by any phone that has not finished, so a run without phones
    // reports true.
    result.reachedUntil = true;
    if (!phones.empty())
        result.pollSeconds = claves::Leer(phones.front()->app().Get<Prefs>(), claves::kSegundosActualizarBBDD);
    for (std::size_t i = 0; i < phones.size(); ++i) {
        Phone& p = *phones[i];
        PhoneResult r;
        r.number = p.setup().number;
        r.team = p.setup().team;
        r.member = p.setup().member;
        r.behaviour = plans[i].behaviour;
        r.restarts = p.restarts();
        r.restartedOn = plans[i].restartedOn;
        r.endedWhileClosed = p.endedWhileClosed();
        r.userName = p.userName();
        r.game = claves::Leer(p.app().Get<Prefs>(), claves::kIdPartida);
        r.end = p.End();
        r.statistics = p.statistics();
        r.finishes = p.finishes();
        r.transitions = p.stages().transitions();
        r.slowestStateQuery = p.slowestStateQuery();
        r.stateReplies = p.stateReplies();
        r.network = p.network().counts();
        // Catches phones cut off by the time limit, which were neither finished nor stuck; it must
        // come before the flag and reason are copied below.
        if (!finished(i) && !stuck[i]) {
            stuck[i] = true;
            why[i] = "the run ended on \"" + p.stages().current() + "\"";
        }
        r.stuck = stuck[i];
        r.failure = why[i];
        if (r.stuck) r.logTail = p.LogTail(30);
        // The line count is far above any real log's length, so LogTail returns the log from its
        // first entry.
        if (!options.logFolder.empty())
            std::ofstream(options.logFolder + "/phone-" + std::to_string(r.number) + ".log") << p.LogTail(1u << 30);
        result.reachedUntil = result.reachedUntil && finished(i);
        result.phones.push_back(std::move(r));
    }
    return result;
}

}  // namespace omb::sim
