#pragma once
// A transport in front of another that behaves like a poor mobile network, timed by a Clock (the
// device's, so a sped-up clock speeds the network up with it): each exchange is lost with a given
// chance and its answer held back by up to a given delay. A loss is either the request never
// reaching the server or its answer never coming back (the server acted, the device does not
// know); both end as a ConnectionError at the exchange's time limit, or after `lostAfterSeconds`
// when it has none; an answer held back past the time limit ends there too. The real exchange
// keeps the limit on its own clock (the network is not sped up). Draws come from a seeded generator in
// call order, so one seed gives one sequence of losses and delays. Answers are handed over only
// from Pump(), never from inside the call that started the exchange.

#include <memory>
#include <random>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/net/Transport.h"

namespace omb::net {

struct NetworkConditions {
    double loss = 0;               // chance in [0, 1] that an exchange is lost
    double delaySeconds = 0;       // each answer waits a uniform draw in [0, delaySeconds]
    double lostAfterSeconds = 10;  // when a lost exchange without a time limit gives up
};

class ImpairedTransport final : public Transport {
public:
    ImpairedTransport(Transport& inner, const Clock& clock, NetworkConditions conditions, std::uint32_t seed);
    ~ImpairedTransport() override;
    ImpairedTransport(const ImpairedTransport&) = delete;
    ImpairedTransport& operator=(const ImpairedTransport&) = delete;

    std::unique_ptr<Exchange> PostForm(const std::string& url, Form form, std::optional<double> timeLimitSeconds,
                                       ReplyHandler done) override;
    std::unique_ptr<Exchange> Get(const std::string& url, std::optional<double> timeLimitSeconds,
                                  ReplyHandler done) override;
    std::unique_ptr<Exchange> Download(const std::string& url, ProgressHandler progress, ReplyHandler done) override;

    // From now on (exchanges started later) under these conditions.
    void SetConditions(NetworkConditions conditions);
    const NetworkConditions& conditions() const { return conditions_; }

    // Hands over every answer whose time has come, and ends exchanges at their time limits.
    void Pump();

    struct Counts {
        int exchanges = 0;
        int lostRequests = 0;  // never sent on
        int lostAnswers = 0;   // sent, answer dropped
        int timeLimits = 0;    // ended at their time limit
    };
    const Counts& counts() const { return counts_; }

private:
    struct Pending;
    class Handle;
    enum class Fate { Deliver, LoseRequest, LoseAnswer };
    Fate Draw(double& delay);
    std::unique_ptr<Exchange> Start(std::optional<double> limit, ReplyHandler done,
                                    const std::function<std::unique_ptr<Exchange>(ReplyHandler)>& send);

    Transport& inner_;
    const Clock& clock_;
    NetworkConditions conditions_;
    std::mt19937 random_;
    std::vector<std::shared_ptr<Pending>> pending_;
    Counts counts_;
};

}  // namespace omb::net
