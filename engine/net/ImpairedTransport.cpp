/*
 * Wraps another transport and, by seeded random draws, delays or loses its exchanges. Start draws
 * a fate for each one: the request is never sent, or it is sent and its answer is dropped or held
 * back. The inner reply only updates a shared Pending; the caller's handler runs from Pump, so
 * Pump has to be called regularly for exchanges to end.
 */
#include "engine/net/ImpairedTransport.h"

#include <algorithm>

namespace omb::net {

struct ImpairedTransport::Pending {
    ReplyHandler done;
    std::unique_ptr<Exchange> inner;
    double sentAt = 0;
    std::optional<double> limit;  // seconds after sentAt
    // Stays negative unless something was lost, and Pump takes a negative value as no give-up
    // time.
    double giveUpAt = -1;         // lost: when it ends as a connection error
    std::optional<Reply> reply;   // arrived, waiting for its delay
    double deliverAt = 0;
    double delay = 0;
    bool loseAnswer = false;
    bool finished = false;  // handed over, or abandoned by its owner
};

class ImpairedTransport::Handle final : public Exchange {
public:
    explicit Handle(std::shared_ptr<Pending> pending) : pending_(std::move(pending)) {}
    ~Handle() override {
        // Touches only the shared record, not the transport. Pump skips a finished record and then
        // erases it.
        pending_->finished = true;
        pending_->inner.reset();
        pending_->done = nullptr;
    }
    bool Done() const override { return pending_->finished; }

private:
    std::shared_ptr<Pending> pending_;
};

ImpairedTransport::ImpairedTransport(Transport& inner, const Clock& clock, NetworkConditions conditions,
                                     std::uint32_t seed)
    : inner_(inner), clock_(clock), random_(seed) {
    // Goes through the setter so the first conditions are clamped like later ones.
    SetConditions(conditions);
}

void ImpairedTransport::SetConditions(NetworkConditions conditions) {
    conditions_ = conditions;
    // Draws lie below 1, so a loss of 1 loses every exchange and a loss of 0 none.
    conditions_.loss = std::clamp(conditions_.loss, 0.0, 1.0);
    conditions_.delaySeconds = std::max(0.0, conditions_.delaySeconds);
}

ImpairedTransport::~ImpairedTransport() {
    // The inner handlers capture this, and a Handle can keep a Pending alive longer, so the inner
    // exchanges are dropped here.
    for (auto& p : pending_) p->inner.reset();
}

ImpairedTransport::Fate ImpairedTransport::Draw(double& delay) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // All three values are drawn whatever the fate, so with the same seed a changed loss rate
    // doesn't shift the draws of later exchanges.
    const double lossDraw = unit(random_);
    const double sideDraw = unit(random_);
    delay = unit(random_) * conditions_.delaySeconds;
    // With loss 0.2, a lossDraw of 0.5 delivers. A lossDraw of 0.1 loses the request if sideDraw
    // is 0.3, or the answer if it is 0.7.
    if (lossDraw >= conditions_.loss) return Fate::Deliver;
    return sideDraw < 0.5 ? Fate::LoseRequest : Fate::LoseAnswer;
}

std::unique_ptr<Exchange> ImpairedTransport::Start(std::optional<double> limit, ReplyHandler done,
                                                   const std::function<std::unique_ptr<Exchange>(ReplyHandler)>& send) {
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    pending->sentAt = clock_.MonotonicSeconds();
    pending->limit = limit;
    ++counts_.exchanges;
    double delay = 0;
    const Fate fate = Draw(delay);
    pending->delay = delay;
    if (fate == Fate::LoseRequest) {
        ++counts_.lostRequests;
        pending->giveUpAt = pending->sentAt + (limit ? *limit : conditions_.lostAfterSeconds);
    } else {
        pending->loseAnswer = fate == Fate::LoseAnswer;
        // Pending owns the inner exchange, which may hold this handler; a shared pointer here
        // could keep both alive in a cycle.
        std::weak_ptr<Pending> weak = pending;
        // The real exchange keeps its own time limit on the real network's clock; this clock only
        // times what is simulated here (a held-back answer, a loss).
        pending->inner = send([this, weak](Reply reply) {
            auto p = weak.lock();
            if (!p || p->finished || p->reply) return;
            if (p->loseAnswer) {
                ++counts_.lostAnswers;
                // Counted from the send time, not from the arrival of the dropped answer.
                p->giveUpAt = p->sentAt + (p->limit ? *p->limit : conditions_.lostAfterSeconds);
                return;
            }
            // The delay is added on top of the time the inner transport took.
            p->deliverAt = clock_.MonotonicSeconds() + p->delay;
            p->reply = std::move(reply);
        });
    }
    pending_.push_back(pending);
    return std::make_unique<Handle>(std::move(pending));
}

std::unique_ptr<Exchange> ImpairedTransport::PostForm(const std::string& url, Form form,
                                                      std::optional<double> timeLimitSeconds, ReplyHandler done) {
    // Capturing by reference works because Start calls send before it returns, or not at all when
    // the request is lost.
    return Start(timeLimitSeconds, std::move(done), [&](ReplyHandler handler) {
        return inner_.PostForm(url, std::move(form), timeLimitSeconds, std::move(handler));
    });
}

std::unique_ptr<Exchange> ImpairedTransport::Get(const std::string& url, std::optional<double> timeLimitSeconds,
                                                 ReplyHandler done) {
    return Start(timeLimitSeconds, std::move(done),
                 [&](ReplyHandler handler) { return inner_.Get(url, timeLimitSeconds, std::move(handler)); });
}

std::unique_ptr<Exchange> ImpairedTransport::Download(const std::string& url, ProgressHandler progress,
                                                      ReplyHandler done) {
    // Progress goes straight to the inner transport, so only the final reply is delayed.
    return Start(std::nullopt, std::move(done),
                 [&](ReplyHandler handler) { return inner_.Download(url, std::move(progress), std::move(handler)); });
}

void ImpairedTransport::Pump() {
    const double now = clock_.MonotonicSeconds();
    // Handlers may start new exchanges (appended to pending_): walk a copy.
    const auto due = pending_;
    for (const auto& p : due) {
        if (p->finished) continue;
        std::optional<Reply> handOver;
        // Sent at 0 with limit 10, a reply held until 12 ends as a timeout at 10; one held until
        // exactly 10 is still delivered.
        const bool heldPastLimit = p->reply && p->limit && p->deliverAt > p->sentAt + *p->limit;
        if (heldPastLimit && now >= p->sentAt + *p->limit) {
            ++counts_.timeLimits;
            handOver = Reply{Outcome::ConnectionError, 0, {}, TimeLimitError(*p->limit)};
        } else if (p->reply && !heldPastLimit && now >= p->deliverAt) {
            handOver = std::move(p->reply);
        } else if (p->giveUpAt >= 0 && now >= p->giveUpAt) {
            handOver = Reply{Outcome::ConnectionError, 0, {}, "lost on the way (simulated network)"};
        }
        if (!handOver) continue;
        // Closed before the handler runs, so Done() is true inside it and a late inner reply is
        // ignored.
        p->finished = true;
        p->inner.reset();
        if (auto done = std::move(p->done)) done(std::move(*handOver));
    }
    std::erase_if(pending_, [](const auto& p) { return p->finished; });
}

}  // namespace omb::net
