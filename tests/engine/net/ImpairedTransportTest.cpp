// The poor-network transport: losses on either side of the server, delays and time limits on the
// device clock, one seed one sequence, and an abandoned exchange never answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/FakeTransport.h"
#include "engine/net/ImpairedTransport.h"

namespace omb::net {
namespace {

Form Ping(int n) {
    return {{"functionName", "Ping"}, {"n", std::to_string(n)}};
}

struct Bench {
    explicit Bench(NetworkConditions c, std::uint32_t seed = 7) : impaired(fake, clock, c, seed) {
        fake.SetDefault("Ping", FakeTransport::Answer("pong"));
    }
    // Sends `n` posts and runs the clock in steps of `dt` for `seconds`; the replies by index.
    std::vector<std::optional<Reply>> Run(int n, std::optional<double> limit, double seconds, double dt = 0.05) {
        std::vector<std::optional<Reply>> replies(static_cast<std::size_t>(n));
        std::vector<std::unique_ptr<Exchange>> open;
        for (int i = 0; i < n; ++i)
            open.push_back(impaired.PostForm("http://x/", Ping(i), limit, [&replies, i](Reply r) {
                replies[static_cast<std::size_t>(i)] = std::move(r);
            }));
        for (double t = 0; t < seconds; t += dt) {
            clock.Advance(dt);
            fake.Pump();
            impaired.Pump();
            if (t == 0) arrivedAfterFirstStep = CountArrived(replies);
        }
        return replies;
    }
    static int CountArrived(const std::vector<std::optional<Reply>>& replies) {
        int n = 0;
        for (const auto& r : replies) n += r.has_value();
        return n;
    }
    ManualClock clock;
    FakeTransport fake{clock};
    ImpairedTransport impaired;
    int arrivedAfterFirstStep = 0;
};

TEST(ImpairedTransport, LossesDelaysAndLimits) {
    struct Case {
        const char* name;
        NetworkConditions conditions;
        std::optional<double> limit;
        double runSeconds;
        int answered;       // replies that are the server's "pong"
        int failed;         // replies that are connection errors
        int reachedServer;  // requests the server saw
    } cases[] = {
        {"clear network", {0, 0, 10}, 3.0, 1.0, 40, 0, 40},
        {"every exchange lost, limit 3 s", {1, 0, 10}, 3.0, 3.2, 0, 40, -1},
        {"every exchange lost, no limit", {1, 0, 2}, std::nullopt, 2.2, 0, 40, -1},
        {"lost with no limit, not yet given up", {1, 0, 5}, std::nullopt, 2.0, 0, 0, -1},
        {"delays below the limit", {0, 1.5, 10}, 3.0, 1.7, 40, 0, 40},
        {"delays beyond a short limit", {0, 4, 10}, 0.5, 0.7, -1, -1, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b(c.conditions);
        const auto replies = b.Run(40, c.limit, c.runSeconds);
        int answered = 0, failed = 0;
        for (const auto& r : replies) {
            if (!r) continue;
            if (r->Ok() && r->body == "pong") ++answered;
            if (r->outcome == Outcome::ConnectionError) ++failed;
        }
        if (c.answered >= 0) {
            EXPECT_EQ(answered, c.answered);
        }
        if (c.failed >= 0) {
            EXPECT_EQ(failed, c.failed);
        }
        if (c.reachedServer >= 0) {
            EXPECT_EQ(static_cast<int>(b.fake.Posted().size()), c.reachedServer);
        }
        if (c.conditions.loss == 1) {
            // Both sides of the server lose some: some requests never reach it, some do.
            const auto seen = static_cast<int>(b.fake.Posted().size());
            EXPECT_GT(seen, 5);
            EXPECT_LT(seen, 35);
            EXPECT_EQ(b.impaired.counts().lostRequests + b.impaired.counts().lostAnswers, answered == 0 ? 40 : 0);
        }
        if (c.conditions.delaySeconds > 0 && c.limit && *c.limit > c.conditions.delaySeconds) {
            // Held back: not everything arrives in the first step.
            EXPECT_LT(b.arrivedAfterFirstStep, 40);
        }
        if (std::string(c.name) == "delays beyond a short limit") {
            EXPECT_EQ(answered + failed, 40);
            EXPECT_GT(failed, 20);  // most delays (uniform up to 4 s) pass the 0.5 s limit
            EXPECT_GT(answered, 0);
        }
    }
}

TEST(ImpairedTransport, OneSeedOneSequence) {
    auto pattern = [](std::uint32_t seed) {
        Bench b({0.3, 1.0, 10}, seed);
        std::string seen;
        for (const auto& r : b.Run(60, 2.0, 2.5)) seen += r && r->Ok() ? 'o' : 'x';
        return seen;
    };
    EXPECT_EQ(pattern(3), pattern(3));
    EXPECT_NE(pattern(3), pattern(4));
    const std::string p = pattern(3);
    const auto lost = std::count(p.begin(), p.end(), 'x');
    EXPECT_GT(lost, 6);  // about 30 % of 60
    EXPECT_LT(lost, 32);
}

TEST(ImpairedTransport, AnAbandonedExchangeIsNeverAnswered) {
    Bench b({0, 1.0, 10});
    bool called = false;
    auto exchange = b.impaired.PostForm("http://x/", Ping(1), 3.0, [&](Reply) { called = true; });
    b.clock.Advance(0.01);
    b.fake.Pump();  // the server has answered; the answer is held back
    exchange.reset();
    for (int i = 0; i < 100; ++i) {
        b.clock.Advance(0.05);
        b.fake.Pump();
        b.impaired.Pump();
    }
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace omb::net
