#pragma once
// Limits on sign-in attempts ("Login", "LoginPorID") and tutorial bookings
// ("CrearPartidaTutorial"): a token bucket per client address and one per name (the user name,
// the player id, the mail address), so a guessing run against one account is cut whatever
// addresses it comes from, and one address cannot try many accounts. A refused request is
// answered 429 "Error: ocupado", which the app takes as a failed exchange.
//
// The buckets live in the process: several service processes each keep their own, so the
// effective limit is the per-process one times the number of processes.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace omb::service {

struct Limit {
    double burst = 0;      // attempts at once; 0: no limit
    double perMinute = 0;  // attempts given back per minute
};

struct RateLimitOptions {
    // Many phones of a game day may share one address (a carrier's NAT), so the address limits
    // are generous; the name limits are what stops guessing.
    Limit loginAddress{60, 30};
    Limit loginName{6, 3};
    Limit reloginAddress{120, 60};
    Limit reloginName{10, 5};
    Limit tutorialAddress{10, 4};
    Limit tutorialName{3, 0.2};    // mails to one address: three, then one each 5 minutes
    std::size_t maxKeys = 200000;  // per bucket table; idle full buckets are forgotten first
};

// "BURST:PER_MINUTE" ("0" switches the limit off); false when it is not that.
bool ParseLimit(std::string_view text, Limit& out);

// The address a limit counts: an IPv4 address whole, an IPv6 address by its /64 network (one
// client holds a whole /64).
std::string AddressKey(std::string_view address);

class RateLimits {
public:
    explicit RateLimits(RateLimitOptions options) : options_(options) {}

    // True when the operation may run now (the attempt is counted). Operations without limits
    // always may. `name` empty: only the address counts. `nowSeconds` is monotonic time.
    bool Allow(std::string_view operation, std::string_view address, std::string_view name, double nowSeconds);

private:
    struct Bucket {
        double tokens = 0;
        double at = 0;
    };
    using Table = std::unordered_map<std::string, Bucket>;
    bool Take(Table& table, const Limit& limit, const std::string& key, double now, bool commit);
    void Forget(Table& table, const Limit& limit, double now);

    RateLimitOptions options_;
    std::mutex mutex_;
    std::map<std::string, Table, std::less<>> tables_;
};

}  // namespace omb::service
