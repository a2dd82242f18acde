/*
 * Matches each POST, GET or download with a scripted reply and hands that reply over later, by the
 * clock. Start picks the script, logs the request and puts a shared Pending in pending_, while the
 * caller gets an Exchange holding the same record. Pump walks those records by end time, plays the
 * progress steps that are due and calls the reply handler. The finished and abandoned flags in the
 * shared record tell both sides that nothing more may be delivered.
 */
#include "engine/net/FakeTransport.h"

#include <algorithm>
#include <limits>

namespace omb::net {

// Owned jointly by pending_ and the FakeExchange, so it survives whichever goes first. nextStep is
// the first progress step not yet played.
struct FakeTransport::Pending {
    std::uint64_t seq = 0;
    double sentAt = 0;
    std::optional<double> timeLimit;
    Script script;
    ProgressHandler progress;
    ReplyHandler done;
    std::size_t nextStep = 0;
    bool finished = false;
    bool abandoned = false;

    // When the exchange ends: its answer or its time limit, whichever comes first.
    double EndsAt() const {
        // Sent at 10 with a delay of 5 and a limit of 3, it ends at 13; without the limit, at 15.
        // With neither answer nor limit the end is infinity, which Pump never finds due.
        double end = script.answers ? sentAt + script.delaySeconds : std::numeric_limits<double>::infinity();
        if (timeLimit && sentAt + *timeLimit < end) end = sentAt + *timeLimit;
        return end;
    }
    // The comparison is strict, so the answer wins a tie: delay 3 with limit 3 is a reply, delay 3
    // with limit 2 a timeout.
    bool TimesOut() const {
        return timeLimit && (!script.answers || *timeLimit < script.delaySeconds);
    }
    bool Live() const { return !finished && !abandoned; }
};

namespace {

class FakeExchange final : public Exchange {
public:
    explicit FakeExchange(std::shared_ptr<FakeTransport::Pending> pending) : pending_(std::move(pending)) {}
    ~FakeExchange() override {
        // Dropping the handle cancels the exchange: Live turns false and the next Pump erases the
        // record. Clearing the handlers releases whatever they captured at once.
        if (!pending_->finished) pending_->abandoned = true;
        pending_->done = nullptr;
        pending_->progress = nullptr;
    }
    bool Done() const override { return pending_->finished; }

private:
    std::shared_ptr<FakeTransport::Pending> pending_;
};

}  // namespace

FakeTransport::Script FakeTransport::Answer(QByteArray body, double delaySeconds) {
    Script script;
    script.body = std::move(body);
    script.delaySeconds = delaySeconds;
    return script;
}

FakeTransport::Script FakeTransport::Fail(Outcome outcome, double delaySeconds) {
    Script script;
    script.outcome = outcome;
    // Outcomes other than these two carry status 0, as no HTTP status belongs to them.
    script.httpStatus = outcome == Outcome::ProtocolError ? 500 : outcome == Outcome::Success ? 200 : 0;
    script.error = "scripted " + std::string(OutcomeName(outcome));
    script.delaySeconds = delaySeconds;
    return script;
}

FakeTransport::Script FakeTransport::Status(int httpStatus, QByteArray body) {
    Script script;
    script.httpStatus = httpStatus;
    script.body = std::move(body);
    // 204 keeps the default Success; 199 and 300 both become protocol errors.
    if (httpStatus < 200 || httpStatus >= 300) {
        script.outcome = Outcome::ProtocolError;
        script.error = "HTTP " + std::to_string(httpStatus);
    }
    return script;
}

FakeTransport::Script FakeTransport::NeverAnswers() {
    Script script;
    script.answers = false;
    return script;
}

FakeTransport::~FakeTransport() {
    // Exchanges may outlive the transport; they must not call into a dead test.
    for (auto& pending : pending_) {
        pending->abandoned = true;
        pending->done = nullptr;
        pending->progress = nullptr;
    }
}

void FakeTransport::Add(ScriptBook& book, std::string name, Script script, bool asDefault) {
    // The entry is created on first use, so a name may have a queue, a default or both. A second
    // default replaces the first, while queued scripts add up.
    auto& scripts = book[std::move(name)];
    if (asDefault)
        scripts.fallback = std::move(script);
    else
        scripts.queue.push_back(std::move(script));
}

void FakeTransport::Queue(std::string functionName, Script script) {
    Add(posts_, std::move(functionName), std::move(script), false);
}
void FakeTransport::SetDefault(std::string functionName, Script script) {
    Add(posts_, std::move(functionName), std::move(script), true);
}
void FakeTransport::QueueGet(std::string url, Script script) { Add(gets_, std::move(url), std::move(script), false); }
void FakeTransport::SetDefaultGet(std::string url, Script script) {
    Add(gets_, std::move(url), std::move(script), true);
}
void FakeTransport::QueueDownload(std::string url, Script script) {
    Add(downloads_, std::move(url), std::move(script), false);
}
void FakeTransport::SetDefaultDownload(std::string url, Script script) {
    Add(downloads_, std::move(url), std::move(script), true);
}

std::unique_ptr<Exchange> FakeTransport::Start(Method method, ScriptBook& book, std::string_view name,
                                               Request request, ProgressHandler progress, ReplyHandler done) {
    auto pending = std::make_shared<Pending>();
    pending->seq = nextSeq_++;
    pending->sentAt = request.sentAt;
    pending->timeLimit = request.timeLimitSeconds;
    pending->progress = std::move(progress);
    pending->done = std::move(done);

    // The book compares with std::less<>, so the string_view is looked up without building a
    // string.
    const auto found = book.find(name);
    if (found != book.end() && !found->second.queue.empty()) {
        // A queued script serves one request, so it is moved out and its emptied slot removed.
        pending->script = std::move(found->second.queue.front());
        found->second.queue.erase(found->second.queue.begin());
    } else if (found != book.end() && found->second.fallback) {
        // Copied, not moved, because the default has to serve later requests too.
        pending->script = *found->second.fallback;
    } else {
        // Even this failure goes through pending_ with zero delay, so the caller hears of it from
        // Pump and not inside Start.
        pending->script = Fail(Outcome::ConnectionError);
        const char* verb = method == Method::Post ? "POST " : method == Method::Get ? "GET " : "download ";
        pending->script.error = "no scripted reply for " + std::string(verb) + std::string(name);
        // This copy has to come before the request is moved into requests_ below.
        unscripted_.push_back(request);
    }
    requests_.push_back(std::move(request));
    pending_.push_back(pending);
    return std::make_unique<FakeExchange>(std::move(pending));
}

std::unique_ptr<Exchange> FakeTransport::PostForm(const std::string& url, Form form,
                                                  std::optional<double> timeLimitSeconds, ReplyHandler done) {
    // The name has to be read before the form is moved into the request.
    const std::string name = FormValue(form, "functionName").value_or("");
    Request request{Method::Post, url, std::move(form), timeLimitSeconds, clock_.MonotonicSeconds()};
    return Start(Method::Post, posts_, name, std::move(request), nullptr, std::move(done));
}

std::unique_ptr<Exchange> FakeTransport::Get(const std::string& url, std::optional<double> timeLimitSeconds,
                                             ReplyHandler done) {
    Request request{Method::Get, url, {}, timeLimitSeconds, clock_.MonotonicSeconds()};
    return Start(Method::Get, gets_, url, std::move(request), nullptr, std::move(done));
}

std::unique_ptr<Exchange> FakeTransport::Download(const std::string& url, ProgressHandler progress,
                                                  ReplyHandler done) {
    // Downloads have no time limit, so one scripted to never answer stays in flight until its
    // handle or the transport goes.
    Request request{Method::Download, url, {}, std::nullopt, clock_.MonotonicSeconds()};
    return Start(Method::Download, downloads_, url, std::move(request), std::move(progress), std::move(done));
}

void FakeTransport::Pump() {
    if (pumping_) return;  // a handler that pumps again would reorder deliveries
    pumping_ = true;
    // Read once, so that every exchange in this pump is judged against the same instant.
    const double now = clock_.MonotonicSeconds();

    // Only what was in flight when this pump began, earliest end first.
    std::vector<std::shared_ptr<Pending>> due = pending_;
    // Equal end times fall back to seq, so two replies both due at 13 go out in the order they
    // were started.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->EndsAt() != b->EndsAt() ? a->EndsAt() < b->EndsAt() : a->seq < b->seq;
    });

    for (const auto& pending : due) {
        const double ends = pending->EndsAt();
        const bool ending = ends <= now;
        // TimesOut only says that the limit will win, not that it has been reached, hence the
        // check of ending as well.
        const bool timedOut = ending && pending->TimesOut();
        // Progress up to now; when the reply itself arrives, whatever steps remain come first.
        auto& steps = pending->script.progress;
        // Live is tested before each step because a progress handler may drop its own exchange.
        while (pending->Live() && pending->nextStep < steps.size()) {
            const auto& step = steps[pending->nextStep];
            const double at = pending->sentAt + step.afterSeconds;
            // Sent at 10 with a limit of 3, a timed-out exchange plays steps up to 13 and loses
            // later ones. One still running plays steps up to now, and one whose reply is due
            // plays all that remain. The walk stops at the first step not yet due, so steps have
            // to be listed in time order.
            if (timedOut ? at > ends : (!ending && at > now)) break;
            ++pending->nextStep;
            // The local copy keeps the function alive if the handler drops the exchange, which
            // clears pending->progress.
            if (const ProgressHandler progress = pending->progress) progress(step.received, step.total);
        }
        // Live is checked again since the last progress step may have abandoned the exchange.
        if (!pending->Live() || !ending) continue;

        Reply reply;
        if (timedOut) {
            reply.outcome = Outcome::ConnectionError;
            reply.error = TimeLimitError(*pending->timeLimit);
        } else {
            reply.outcome = pending->script.outcome;
            reply.httpStatus = pending->script.httpStatus;
            reply.body = pending->script.body;
            reply.error = pending->script.error;
        }
        // Set before the handler runs, so Done() is already true inside it and dropping the handle
        // there doesn't count as abandoning.
        pending->finished = true;
        pending->progress = nullptr;
        // Moved to a local so that dropping the exchange inside the handler can't destroy the
        // function being run.
        const ReplyHandler done = std::move(pending->done);
        pending->done = nullptr;
        if (done) done(std::move(reply));
    }

    // Removal waits until the loop is over. Exchanges that handlers started meanwhile are live and
    // stay for the next Pump.
    std::erase_if(pending_, [](const auto& pending) { return !pending->Live(); });
    pumping_ = false;
}

std::size_t FakeTransport::InFlight() const {
    // The size of pending_ would be too high, as abandoned records stay in it until the next Pump.
    return static_cast<std::size_t>(
        std::count_if(pending_.begin(), pending_.end(), [](const auto& pending) { return pending->Live(); }));
}

std::vector<FakeTransport::Request> FakeTransport::Posted() const {
    std::vector<Request> out;
    for (const auto& request : requests_)
        if (request.method == Method::Post) out.push_back(request);
    return out;
}

std::vector<FakeTransport::Request> FakeTransport::PostedWith(std::string_view functionName) const {
    std::vector<Request> out;
    // A POST without the field yields nullopt, which equals no name, so it is left out.
    for (const auto& request : requests_)
        if (request.method == Method::Post && FormValue(request.form, "functionName") == functionName)
            out.push_back(request);
    return out;
}

std::vector<FakeTransport::Request> FakeTransport::Fetched() const {
    std::vector<Request> out;
    for (const auto& request : requests_)
        if (request.method != Method::Post) out.push_back(request);
    return out;
}

void FakeTransport::ClearRecords() {
    // Only the logs are emptied; scripts and exchanges in flight carry on.
    requests_.clear();
    unscripted_.clear();
}

}  // namespace omb::net
