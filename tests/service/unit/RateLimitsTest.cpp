// Sign-in and tutorial-booking limits, on a clock the test moves: a burst is cut, a normal
// player never is, and one client's burst leaves the others alone.
#include <gtest/gtest.h>

#include "protocol/Operations.h"
#include "service/main/Options.h"
#include "service/main/RateLimits.h"

namespace omb::service {
namespace {

namespace op = protocol::op;

// How many of `count` attempts, `gap` seconds apart from `start`, are let through.
int Allowed(RateLimits& limits, std::string_view operation, const std::string& address, const std::string& name,
            int count, double gap, double& now) {
    int allowed = 0;
    for (int i = 0; i < count; ++i, now += gap)
        if (limits.Allow(operation, address, name, now)) ++allowed;
    return allowed;
}

TEST(RateLimits, ABurstIsCutANormalPlayerIsNot) {
    struct Case {
        const char* what;
        std::string_view operation;
        int attempts;
        double gap;  // seconds between attempts
        int allowed;
    } const cases[] = {
        // A guessing run against one account: its burst of 6, then nothing within 20 s.
        {"password guessing", op::kLogin, 200, 0.01, 6},
        {"password guessing, slowly: 3 a minute after the burst", op::kLogin, 40, 5.0, 6 + 9},
        {"a player signing in now and then", op::kLogin, 30, 120.0, 30},
        {"a player mistyping 4 times, then right", op::kLogin, 5, 3.0, 5},
        {"re-login storm from one device", op::kLoginPorID, 100, 0.01, 10},
        {"an app starting every minute", op::kLoginPorID, 60, 60.0, 60},
        {"mail bombing one address", op::kCrearPartidaTutorial, 50, 0.5, 3},
        {"a tutorial every 10 minutes", op::kCrearPartidaTutorial, 12, 600.0, 12},
        {"other operations are not limited", op::kGetInfoJuego, 500, 0.001, 500},
    };
    for (const auto& c : cases) {
        RateLimits limits({});
        double now = 1000;
        EXPECT_EQ(Allowed(limits, c.operation, "203.0.113.7", "ana", c.attempts, c.gap, now), c.allowed) << c.what;
    }
}

TEST(RateLimits, AddressesAndNamesCountApart) {
    RateLimits limits({});
    double now = 50;
    // One address trying many names is cut at the address's burst.
    int allowed = 0;
    for (int i = 0; i < 200; ++i)
        if (limits.Allow(op::kLogin, "198.51.100.1", "user" + std::to_string(i), now)) ++allowed;
    EXPECT_EQ(allowed, 60);
    // Meanwhile a player elsewhere signs in, and a player from the busy address's neighbour too.
    EXPECT_TRUE(limits.Allow(op::kLogin, "198.51.100.2", "user3", now));
    EXPECT_TRUE(limits.Allow(op::kLogin, "192.0.2.9", "ana", now));
    // Re-login and tutorial limits are their own.
    EXPECT_TRUE(limits.Allow(op::kLoginPorID, "198.51.100.1", "0123", now));

    // Many addresses against one name: the name's burst.
    allowed = 0;
    for (int i = 0; i < 50; ++i)
        if (limits.Allow(op::kLogin, "10.0.0." + std::to_string(i), "victim", now)) ++allowed;
    EXPECT_EQ(allowed, 6);
    // A refused attempt does not use up the other bucket: the address may still sign in others.
    EXPECT_TRUE(limits.Allow(op::kLogin, "10.0.0.1", "someone", now));

    // One IPv6 client holds a /64: its addresses share a bucket, the next network does not.
    allowed = 0;
    for (int i = 0; i < 80; ++i)
        if (limits.Allow(op::kLogin, "2001:db8:1:2::" + std::to_string(i + 1), "n" + std::to_string(i), now)) ++allowed;
    EXPECT_EQ(allowed, 60);
    EXPECT_TRUE(limits.Allow(op::kLogin, "2001:db8:1:3::1", "other", now));
    EXPECT_EQ(AddressKey("2001:db8:1:2:aaaa:bbbb:cccc:dddd"), "2001:db8:1:2::/64");
    EXPECT_EQ(AddressKey("192.0.2.1"), "192.0.2.1");

    // Time gives attempts back.
    now += 60;
    EXPECT_TRUE(limits.Allow(op::kLogin, "10.0.0.40", "victim", now));
}

TEST(RateLimits, TheTableStaysBounded) {
    RateLimitOptions options;
    options.maxKeys = 100;
    options.loginAddress = {};  // only names count here
    RateLimits limits(options);
    double now = 0;
    for (int i = 0; i < 10000; ++i) EXPECT_TRUE(limits.Allow(op::kLogin, "192.0.2.1", std::to_string(i), now));
    // Forgetting never frees a name that is still locked out within the bound.
    for (int i = 0; i < 6; ++i) limits.Allow(op::kLogin, "192.0.2.1", "victim", now);
    EXPECT_FALSE(limits.Allow(op::kLogin, "192.0.2.1", "victim", now));
}

TEST(RateLimits, Settings) {
    Limit limit;
    EXPECT_TRUE(ParseLimit("10:2.5", limit));
    EXPECT_EQ(limit.burst, 10);
    EXPECT_EQ(limit.perMinute, 2.5);
    EXPECT_TRUE(ParseLimit("0", limit));
    EXPECT_EQ(limit.burst, 0);
    for (const char* bad : {"", "10", ":3", "10:", "0:1", "-1:2", "10:x", "1e9:1", "nan:1"})
        EXPECT_FALSE(ParseLimit(bad, limit)) << bad;

    // Off: nothing is cut.
    RateLimitOptions options;
    options.loginName = {};
    options.loginAddress = {};
    RateLimits off(options);
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(off.Allow(op::kLogin, "192.0.2.1", "ana", 0));

    CommandLine cl;
    std::string error;
    const char* args[] = {"ombravela-service", "--limit-login-name", "3:1", "--limit-tutorial", "0",
                          "--trusted-proxy",   "10.0.0.5,10.0.0.6"};
    ASSERT_TRUE(ParseCommandLine(
        7, args, [](const char*) { return nullptr; }, cl, error))
        << error;
    EXPECT_EQ(cl.service.limits.loginName.burst, 3);
    EXPECT_EQ(cl.service.limits.loginName.perMinute, 1);
    EXPECT_EQ(cl.service.limits.tutorialAddress.burst, 0);
    EXPECT_EQ(cl.service.limits.loginAddress.burst, 60) << "the others keep their defaults";
    EXPECT_EQ(cl.service.trustedProxies, (std::vector<std::string>{"10.0.0.5", "10.0.0.6"}));
    const char* bad[] = {"ombravela-service", "--limit-relogin", "many"};
    EXPECT_FALSE(ParseCommandLine(
        3, bad, [](const char*) { return nullptr; }, cl, error));
}

}  // namespace
}  // namespace omb::service
