// Two teams of three phones play the demo adventure from a fresh install to the end screen
// against the real service, the service and the phones on one clock sped up 40 times. Every phone
// of a team must go through the same stages (trial loaded, street validated, riddle, quiz where
// the trial has one, next step ... game over, end screen), and each stage must reach every member
// with the state reply that follows the first member's: within one poll interval plus the reply
// time of the first. That is counted in state replies, not in seconds, so a busy machine that
// stretches the sped-up clock cannot make it fail or pass.
// OMB_SHOW_LOG=1 prints the figures after the run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/json/JsonHelper.h"
#include "engine/loop/Clock.h"
#include "protocol/Records.h"
#include "tests/fixtures/backend/DemoBackend.h"
#include "tests/service/common/HttpClient.h"
#include "tools/sim/Game.h"
#include "tools/sim/Report.h"

namespace omb {
namespace {

constexpr unsigned kSpeed = 40;
constexpr int kPhones = 3;

// The demo's five trials, the first and third with a bonus quiz.
const std::vector<std::string> kRoad = {"1", "1 street", "1 riddle", "1 quiz", "2",  "2 street", "2 riddle",
                                        "3", "3 street", "3 riddle", "3 quiz", "4",  "4 street", "4 riddle",
                                        "5", "5 street", "5 riddle", "end",    "fin"};

std::vector<std::string> Stages(const sim::PhoneResult& phone) {
    std::vector<std::string> names;
    for (const auto& t : phone.transitions) names.push_back(t.stage);
    return names;
}

double At(const sim::PhoneResult& phone, const std::string& stage) {
    for (const auto& t : phone.transitions)
        if (t.stage == stage) return t.at;
    return -1;
}

// The state replies the phone received after `since` up to and including `until`.
int RepliesBetween(const sim::PhoneResult& phone, double since, double until) {
    return static_cast<int>(std::count_if(phone.stateReplies.begin(), phone.stateReplies.end(),
                                          [&](double t) { return t > since && t <= until; }));
}

TEST(GameTogether, TwoTeamsOfThreePhonesMoveThroughEveryStageTogether) {
    test::DemoBackend::Options options;
    options.clockSpeed = kSpeed;
    test::DemoBackend backend(options);
    const std::string problem = backend.Start();
    ASSERT_TRUE(problem.empty()) << problem;
    const char* package = std::getenv("OMB_DEMO_PACKAGE");
    ASSERT_TRUE(package && *package) << "OMB_DEMO_PACKAGE names the built demo package";
    ASSERT_EQ(backend.Serve(package), "");
    const auto booking =
        test::Post(backend.servicePort(), {{"functionName", "ComprobarCodigoReserva"}, {"IdReserva", "DEMO1"}});
    const auto entries = json::FromJson<protocol::DataComprobarCodigoReserva>(booking.body);
    ASSERT_TRUE(entries.ok() && entries.items.size() >= 2) << booking.body;

    SystemClock system;
    ScaledClock clock(system, kSpeed);
    sim::GameOptions game;
    game.backend = {backend.endpoint(), backend.probe()};
    game.teams = {entries.items[0].NombreEquipo, entries.items[1].NombreEquipo};
    game.phonesPerTeam = kPhones;
    game.seed = 3;
    // Generous against a busy machine: only a stop for a hang.
    game.launchStepSeconds = 60.0 * kSpeed;
    game.stuckSeconds = 30.0 * kSpeed;
    game.stalledSeconds = 60.0 * kSpeed;
    game.limitSeconds = 240.0 * kSpeed;
    const sim::GameResult result = sim::PlayGame(clock, game, {});
    const sim::Summary summary = sim::Summarise(result);
    const std::string figures = sim::Text(result, summary);
    if (std::getenv("OMB_SHOW_LOG")) std::printf("%s\n", figures.c_str());

    ASSERT_EQ(result.phones.size(), 2u * kPhones);
    for (const auto& phone : result.phones) {
        SCOPED_TRACE("phone " + std::to_string(phone.number) + " of " + phone.team);
        EXPECT_FALSE(phone.stuck) << phone.failure << "\n" << phone.logTail << figures;
        EXPECT_EQ(Stages(phone), kRoad) << figures;
    }
    EXPECT_TRUE(summary.ok()) << figures;

    // Every stage but the end screen (shown after the game-over popup and video) reaches the
    // other members with the state reply after the first member's, or the one after it when a
    // query was already on its way.
    for (const std::string& team : game.teams)
        for (const std::string& stage : kRoad) {
            if (stage == "fin") continue;
            double first = -1;
            for (const auto& p : result.phones)
                if (p.team == team && At(p, stage) >= 0 && (first < 0 || At(p, stage) < first)) first = At(p, stage);
            for (const auto& p : result.phones) {
                if (p.team != team || At(p, stage) < 0) continue;
                EXPECT_LE(RepliesBetween(p, first, At(p, stage)), 2)
                    << team << " \"" << stage << "\": phone " << p.number << " showed it at " << At(p, stage)
                    << " s, the first at " << first << " s\n"
                    << figures;
            }
        }
}

}  // namespace
}  // namespace omb

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);  // the real transport and the package server live in its event loop
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
