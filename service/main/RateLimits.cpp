/*
 * Counts sign-in attempts and tutorial bookings in token buckets and refuses an attempt that finds
 * less than one token. Allow picks a pair of limits by operation, then under mutex_ asks Take
 * about both keys before charging either. Take refills a bucket from the time passed since it was
 * last stored, so no timer runs and the caller's clock must not go back. Forget keeps a table
 * within options_.maxKeys when a new key arrives.
 */
#include "service/main/RateLimits.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "protocol/Operations.h"

namespace omb::service {

namespace op = protocol::op;

// Writes out only on success, so a refused text leaves the caller's limit as it was. "6:3" gives a
// burst of 6 and 3 a minute; "0.5:1" is refused, because a bucket that cannot hold one whole token
// would never let anything through.
bool ParseLimit(std::string_view text, Limit& out) {
    const auto number = [](std::string_view part, double& value) {
        const auto r = std::from_chars(part.data(), part.data() + part.size(), value);
        return !part.empty() && r.ec == std::errc() && r.ptr == part.data() + part.size() && std::isfinite(value) &&
               value >= 0 && value <= 1e6;
    };
    if (text == "0") {
        out = {};
        return true;
    }
    const auto colon = text.find(':');
    Limit limit;
    if (colon == std::string_view::npos || !number(text.substr(0, colon), limit.burst) ||
        !number(text.substr(colon + 1), limit.perMinute) || limit.burst < 1)
        return false;
    out = limit;
    return true;
}

std::string AddressKey(std::string_view address) {
    const std::string text(address);
    unsigned char bytes[16];
    if (text.find(':') != std::string::npos && inet_pton(AF_INET6, text.c_str(), bytes) == 1) {
        // Clearing the last eight bytes gives all addresses of one /64 the same key.
        std::fill(bytes + 8, bytes + 16, 0);
        char out[INET6_ADDRSTRLEN] = {};
        inet_ntop(AF_INET6, bytes, out, sizeof out);
        return std::string(out) + "/64";
    }
    return text;
}

bool RateLimits::Take(Table& table, const Limit& limit, const std::string& key, double now, bool commit) {
    if (limit.burst <= 0) return true;
    auto it = table.find(key);
    // An unseen key starts with a full bucket. This is a copy: nothing is remembered until it is
    // written back below.
    Bucket bucket = it != table.end() ? it->second : Bucket{limit.burst, now};
    // With 3 per minute, 20 seconds give back 1 token; the cap keeps a long pause from saving up
    // more than one burst.
    bucket.tokens = std::min(limit.burst, bucket.tokens + (now - bucket.at) * limit.perMinute / 60.0);
    bucket.at = now;
    if (bucket.tokens < 1) {
        if (it != table.end()) it->second = bucket;
        return false;
    }
    if (commit) {
        bucket.tokens -= 1;
        if (it == table.end()) {
            if (table.size() >= options_.maxKeys) Forget(table, limit, now);
            table.emplace(key, bucket);
        } else {
            it->second = bucket;
        }
    }
    return true;
}

// Drops the buckets that have filled up again (nothing to remember); when that is not enough,
// all of them: the table never grows past its bound, at the price of a fresh start.
void RateLimits::Forget(Table& table, const Limit& limit, double now) {
    for (auto it = table.begin(); it != table.end();) {
        // A bucket that would be full by now behaves just like an absent one, so dropping it
        // changes no later answer.
        const double tokens = it->second.tokens + (now - it->second.at) * limit.perMinute / 60.0;
        it = tokens >= limit.burst ? table.erase(it) : std::next(it);
    }
    if (table.size() >= options_.maxKeys) table.clear();
}

bool RateLimits::Allow(std::string_view operation, std::string_view address, std::string_view name, double nowSeconds) {
    const Limit* byAddress = nullptr;
    const Limit* byName = nullptr;
    if (operation == op::kLogin) {
        byAddress = &options_.loginAddress, byName = &options_.loginName;
    } else if (operation == op::kLoginPorID) {
        byAddress = &options_.reloginAddress, byName = &options_.reloginName;
    } else if (operation == op::kCrearPartidaTutorial) {
        byAddress = &options_.tutorialAddress, byName = &options_.tutorialName;
    } else {
        return true;
    }
    // Held over both checks and both charges, so no other thread can spend a token between them.
    std::lock_guard lock(mutex_);
    // Each operation has its own tables, so Forget can measure a whole table against one limit.
    auto& addresses = tables_[std::string(operation) + "/address"];
    auto& names = tables_[std::string(operation) + "/name"];
    const std::string addressKey = AddressKey(address);
    const std::string nameKey(name);
    // Both must have room before either is charged: a refused attempt costs nothing more.
    const bool addressOk = Take(addresses, *byAddress, addressKey, nowSeconds, false);
    const bool nameOk = name.empty() || Take(names, *byName, nameKey, nowSeconds, false);
    if (!addressOk || !nameOk) return false;
    Take(addresses, *byAddress, addressKey, nowSeconds, true);
    if (!name.empty()) Take(names, *byName, nameKey, nowSeconds, true);
    return true;
}

}  // namespace omb::service
