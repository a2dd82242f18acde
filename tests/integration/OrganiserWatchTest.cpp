// The organiser's page in headless Chromium follows a game that simulated phones play against the
// real service: two teams of two phones play the demo on a clock sped up 35 times while the page
// stays open. A watcher reads, every 100 ms of real time, the service's own view of the booking
// (the state the page reads) and what the page shows (its team cards and map markers), and
// checks: every team that plays appears on the map; every change of a team's step (and its
// finish) that the service holds is on the page within 5 s of real time; at the end every team
// shows finished with the service's rank. Then the page and its data refuse a wrong token.
//
// The page asks every 2 s and the service writes reported positions every 0.5 s, so a change is
// on the page within about 2.5 s; the 5 s budget is real time, hence a clock speed at which the
// team's steps come seconds apart (35 times: 2 to 3.5 s between steps). The watcher has its own
// thread so that the phones' frames never wait for the browser, nor the samples for the phones.
// OMB_SHOW_LOG=1 prints every lag.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/loop/Clock.h"
#include "tests/fixtures/browser/Browser.h"
#include "tests/integration/DemoGame.h"
#include "tools/sim/Report.h"

namespace omb {
namespace {

constexpr unsigned kSpeed = 35;
constexpr int kPhones = 2;
constexpr double kBudget = 5.0;  // real seconds from the service's change to the page
constexpr auto kSampleEvery = std::chrono::milliseconds(100);

// One team as the service holds it or as the page shows it.
struct TeamView {
    int step = 0;
    std::string stage;
    int rank = 0;
    bool onMap = false;  // the service has a position / the page draws a marker
};

struct Sample {
    double at = 0;  // real seconds since the watch began
    bool serviceRead = false, pageRead = false;
    int steps = 0;  // of the adventure's route, as the service tells the page
    std::map<std::string, TeamView> service, page;
};

// The service's state of the booking, as the page reads it.
void ReadService(const std::string& body, Sample& s) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    s.serviceRead = json.is_object() && json.contains("teams") && json["teams"].is_array();
    if (!s.serviceRead) return;
    s.steps = json.value("steps", 0);
    for (const auto& t : json["teams"]) {
        TeamView v;
        v.step = t.value("step", 0);
        v.stage = t.value("stage", "");
        v.rank = t.value("rank", 0);
        v.onMap = t.contains("position") && t["position"].is_object();
        s.service[t.value("name", "")] = v;
    }
}

// The cards' and markers' data attributes, as the page's script wrote them.
const char* const kReadPage =
    "JSON.stringify({cards: [...document.querySelectorAll('.team')].map(e => ({team: e.dataset.team, "
    "step: e.dataset.step, stage: e.dataset.stage, rank: e.dataset.rank})), "
    "markers: [...document.querySelectorAll('.marker')].map(e => e.dataset.team)})";

std::map<std::string, TeamView> PageTeams(const nlohmann::json& value, bool& ok) {
    std::map<std::string, TeamView> teams;
    ok = false;
    if (!value.is_string()) return teams;
    const auto json = nlohmann::json::parse(value.get<std::string>(), nullptr, false);
    if (!json.is_object() || !json["cards"].is_array() || !json["markers"].is_array()) return teams;
    ok = true;
    for (const auto& c : json["cards"]) {
        TeamView v;
        v.step = std::atoi(c.value("step", "0").c_str());
        v.stage = c.value("stage", "");
        v.rank = std::atoi(c.value("rank", "0").c_str());
        teams[c.value("team", "")] = v;
    }
    for (const auto& m : json["markers"])
        if (m.is_string()) teams[m.get<std::string>()].onMap = true;
    return teams;
}

// Samples the service and the page on its own thread until stopped.
class Watcher {
public:
    Watcher(test::Browser& browser, std::uint16_t port, std::string statePath)
        : browser_(browser), port_(port), statePath_(std::move(statePath)) {}
    ~Watcher() { Stop(); }

    // `shot` runs once, on the watcher's thread, after the first sample `shotWhen` holds for.
    void Start(std::function<bool(const Sample&)> shotWhen, std::function<void()> shot) {
        shotWhen_ = std::move(shotWhen);
        shot_ = std::move(shot);
        begin_ = std::chrono::steady_clock::now();
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    // Waits until `done` holds on the latest sample, or `within` has passed.
    template <class Fn>
    bool WaitFor(std::chrono::milliseconds within, Fn done) {
        std::unique_lock lock(mutex_);
        return sampled_.wait_for(lock, within, [&] { return !samples_.empty() && done(samples_.back()); });
    }
    std::vector<Sample> samples() {
        std::lock_guard lock(mutex_);
        return samples_;
    }

private:
    void Run() {
        bool shotTaken = false;
        for (;;) {
            Sample s;
            const auto reply = test::Get(port_, statePath_);
            s.at = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
            if (reply.status == 200) ReadService(reply.body, s);
            s.page = PageTeams(browser_.Evaluate(kReadPage), s.pageRead);
            if (!shotTaken && shotWhen_(s)) {
                shotTaken = true;
                shot_();
            }
            std::unique_lock lock(mutex_);
            samples_.push_back(std::move(s));
            sampled_.notify_all();
            if (wake_.wait_for(lock, kSampleEvery, [this] { return stop_; })) return;
        }
    }

    test::Browser& browser_;
    std::uint16_t port_;
    std::string statePath_;
    std::function<bool(const Sample&)> shotWhen_;
    std::function<void()> shot_;
    std::chrono::steady_clock::time_point begin_;
    std::mutex mutex_;
    std::condition_variable wake_, sampled_;
    bool stop_ = false;
    std::vector<Sample> samples_;
    std::thread thread_;
};

// What the service held and when the page showed it: one row per change of a team's step, its
// finish, and its first position.
struct Follow {
    std::string team, what;
    double changed = 0;
    double shown = -1;  // -1: never
    bool exact = true;  // the page showed this very step, not only a later one
};

bool Finished(const TeamView& v) {
    return v.stage == "finished";
}

bool Started(const TeamView& v) {
    return v.stage != "waiting" && v.stage != "countdown";
}

std::vector<Follow> Follows(const std::vector<Sample>& samples, const std::vector<std::string>& teams) {
    std::vector<Follow> rows;
    for (const std::string& team : teams) {
        const auto service = [&](const Sample& s) -> const TeamView* {
            const auto it = s.service.find(team);
            return s.serviceRead && it != s.service.end() ? &it->second : nullptr;
        };
        const auto page = [&](const Sample& s) -> const TeamView* {
            const auto it = s.page.find(team);
            return s.pageRead && it != s.page.end() ? &it->second : nullptr;
        };
        // The first sample at or after `from` where the page `shows` it.
        const auto firstShown = [&](std::size_t from, auto shows) {
            for (std::size_t i = from; i < samples.size(); ++i)
                if (const auto* p = page(samples[i]); p && shows(*p, samples[i])) return samples[i].at;
            return -1.0;
        };
        int lastStep = 0;
        bool positioned = false, finished = false;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const TeamView* held = service(samples[i]);
            if (held == nullptr || !Started(*held)) continue;
            const double at = samples[i].at;
            if (held->step != lastStep && !Finished(*held)) {
                const int step = held->step;
                Follow row{team, "step " + std::to_string(step), at};
                row.shown = firstShown(
                    i, [&](const TeamView& p, const Sample&) { return (Started(p) && p.step >= step) || Finished(p); });
                const double exactly =
                    firstShown(i, [&](const TeamView& p, const Sample&) { return Started(p) && p.step == step; });
                row.exact = exactly >= 0 && (row.shown < 0 || exactly <= row.shown + 1e-9);
                rows.push_back(row);
                lastStep = step;
            }
            if (Finished(*held) && !finished) {
                finished = true;
                // With the rank the service holds then: a team finishing later may still come first.
                Follow row{team, "finished", at};
                row.shown = firstShown(i, [&](const TeamView& p, const Sample& s) {
                    const TeamView* now = service(s);
                    return Finished(p) && now != nullptr && p.rank == now->rank;
                });
                rows.push_back(row);
            }
            if (held->onMap && !positioned) {
                positioned = true;
                Follow row{team, "on the map", at};
                row.shown = firstShown(i, [](const TeamView& p, const Sample&) { return p.onMap; });
                rows.push_back(row);
            }
        }
    }
    return rows;
}

std::string Describe(const std::vector<Follow>& rows) {
    std::string text;
    char line[160];
    for (const auto& r : rows) {
        if (r.shown < 0)
            std::snprintf(line, sizeof line, "  %-12s %-20s service %6.2f s  page never\n", r.team.c_str(),
                          r.what.c_str(), r.changed);
        else
            std::snprintf(line, sizeof line, "  %-12s %-20s service %6.2f s  page %.2f s later\n", r.team.c_str(),
                          r.what.c_str(), r.changed, r.shown - r.changed);
        text += line;
    }
    return text;
}

std::string SamplePath(const std::string& link, const std::string& page) {
    const auto query = link.find('?');
    return query == std::string::npos ? std::string() : "/organiser/" + page + link.substr(query);
}

TEST(OrganiserWatch, ThePageFollowsAGameTheSimulatedPhonesPlay) {
    test::DemoBackend::Options options;
    options.clockSpeed = kSpeed;
    options.serviceFlags = {"--position-flush-ms", "500"};
    test::DemoBackend backend(options);
    std::vector<std::string> booked;
    const std::string problem = test::StartDemo(backend, booked);
    ASSERT_TRUE(problem.empty()) << problem;
    ASSERT_GE(booked.size(), 3u);

    // The organiser's link, as the operator makes it.
    const char* admin = std::getenv("OMB_ADMIN_BIN");
    const std::string base = "http://127.0.0.1:" + std::to_string(backend.servicePort());
    const test::ToolRun made = test::RunTool({admin ? admin : "ombravela-admin", "--db", backend.database(),
                                              "organiser-link", "DEMO1", "--base", base + "/"});
    ASSERT_EQ(made.status, 0) << made.output;
    ASSERT_EQ(made.output.rfind(base + "/organiser/?booking=DEMO1&token=", 0), 0u) << made.output;
    const std::string link = made.output.substr(0, made.output.find_first_of("\r\n"));
    const std::string state = SamplePath(link.substr(base.size()), "state");

    test::Browser browser;
    std::string error;
    ASSERT_TRUE(browser.Start(error)) << error;
    ASSERT_TRUE(browser.Open(link, error)) << error;

    const std::vector<std::string> playing = {booked[0], booked[1]};
    const std::string idle = booked[2];  // in the booking, nobody plays it
    const char* dir = std::getenv("OMB_ORGANISER_SHOTS");
    const std::string shotPath = std::string(dir ? dir : ".") + "/organiser-watch-midgame.png";
    bool shotOk = false;
    Watcher watcher(browser, backend.servicePort(), state);
    watcher.Start(
        [&](const Sample& s) {
            for (const auto& team : playing) {
                const auto it = s.page.find(team);
                if (it == s.page.end() || !it->second.onMap || it->second.step < 3) return false;
            }
            return true;
        },
        [&] { shotOk = browser.Screenshot(shotPath, 1280, 800, 1, false, error); });

    SystemClock system;
    ScaledClock clock(system, kSpeed);
    sim::GameOptions game = test::DemoGameOptions(backend, kSpeed);
    game.teams = playing;
    game.phonesPerTeam = kPhones;
    game.seed = 5;
    const sim::GameResult result = sim::PlayGame(clock, game, {});
    const sim::Summary summary = sim::Summarise(result);
    const std::string figures = sim::Text(result, summary);
    ASSERT_TRUE(result.reachedUntil && summary.ok()) << figures;

    // The last change is on the page within the budget, or the rows below say which was not.
    watcher.WaitFor(std::chrono::milliseconds(static_cast<int>(kBudget * 1000) + 500), [&](const Sample& s) {
        for (const auto& team : playing) {
            const auto shown = s.page.find(team);
            const auto held = s.service.find(team);
            if (shown == s.page.end() || held == s.service.end() || !Finished(shown->second) ||
                shown->second.rank != held->second.rank)
                return false;
        }
        return true;
    });
    watcher.Stop();
    const std::vector<Sample> samples = watcher.samples();
    ASSERT_FALSE(samples.empty());
    const std::vector<Follow> rows = Follows(samples, playing);
    const std::string table = Describe(rows);
    if (std::getenv("OMB_SHOW_LOG")) std::printf("%s%s\n", table.c_str(), figures.c_str());

    std::vector<double> lags;
    int stepsSeen = 0, stepsExact = 0;
    for (const std::string& team : playing) {
        SCOPED_TRACE(team);
        std::vector<std::string> held;
        for (const auto& r : rows)
            if (r.team == team) held.push_back(r.what);
        // The service went through the demo's five steps and the finish, the team was placed on
        // the map, and the watcher saw each of them.
        ASSERT_EQ(std::count_if(held.begin(), held.end(), [](const auto& w) { return w.rfind("step ", 0) == 0; }), 5)
            << table;
        EXPECT_EQ(std::count(held.begin(), held.end(), "on the map"), 1) << table;
        EXPECT_EQ(std::count(held.begin(), held.end(), "finished"), 1) << table;
    }
    std::set<int> ranks;
    for (const auto& r : rows) {
        EXPECT_GE(r.shown, 0) << r.team << " " << r.what << " never on the page\n" << table;
        if (r.shown < 0) continue;
        const double lag = r.shown - r.changed;
        EXPECT_LE(lag, kBudget) << r.team << " " << r.what << " on the page " << lag << " s after the service\n"
                                << table;
        lags.push_back(lag);
        if (r.what.rfind("step ", 0) == 0) {
            ++stepsSeen;
            stepsExact += r.exact ? 1 : 0;
        }
    }
    // At the end: every team finished with the service's rank, the two of them first and second
    // (or both first when their times tie); the team nobody played is listed, waiting, off the map.
    const Sample& last = samples.back();
    EXPECT_EQ(last.steps, 5) << "the demo's route has five steps";
    for (const std::string& team : playing) {
        ASSERT_TRUE(last.page.count(team) && last.service.count(team)) << team;
        const TeamView& shown = last.page.at(team);
        EXPECT_TRUE(Finished(shown)) << team << ": " << shown.stage;
        EXPECT_EQ(shown.rank, last.service.at(team).rank) << team;
        ranks.insert(shown.rank);
    }
    EXPECT_TRUE(ranks == std::set<int>({1, 2}) || ranks == std::set<int>({1}));
    ASSERT_TRUE(last.page.count(idle)) << idle << " is not listed";
    EXPECT_EQ(last.page.at(idle).stage, "waiting");
    EXPECT_FALSE(last.page.at(idle).onMap);
    EXPECT_TRUE(shotOk) << "no screenshot mid-game: " << error;

    std::printf(
        "page behind the service (%zu changes, %d of %d steps shown as such): p50 %.2f s, max %.2f s; "
        "game %.1f s real\n",
        lags.size(), stepsExact, stepsSeen, sim::Percentile(lags, 50), sim::Percentile(lags, 100), result.realSeconds);

    // A wrong token: neither the page nor its data, and the browser shows nothing of the game.
    const std::string path = link.substr(base.size());
    const std::string wrong = path.substr(0, path.size() - 1) + (path.back() == '0' ? "1" : "0");
    EXPECT_EQ(test::Get(backend.servicePort(), wrong).status, 403);
    EXPECT_EQ(test::Get(backend.servicePort(), SamplePath(wrong, "state")).status, 403);
    EXPECT_EQ(test::Get(backend.servicePort(), path).status, 200) << "the right token still opens it";
    ASSERT_TRUE(browser.Open(base + wrong, error)) << error;
    nlohmann::json refused;
    for (int i = 0; i < 50; ++i) {
        refused = browser.Evaluate(
            "document.readyState === 'complete' ? document.body.innerText.trim() + '|' + "
            "document.querySelectorAll('.team').length : ''");
        if (refused == "Error: no autorizado|0") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(refused, "Error: no autorizado|0");
}

}  // namespace
}  // namespace omb

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);  // the phones' transport lives in its event loop
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
