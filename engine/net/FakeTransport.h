#pragma once
// A transport with no network and no event loop, for unit tests and bots. Replies are scripted:
// POSTs by the value of their "functionName" field, GETs and downloads by URL. Each name has a
// queue of scripts used once each in order, then a default that repeats. Replies are delivered
// only from Pump() (the frame loop calls it once per frame), once the clock has reached the send
// time plus the script's delay; never from inside the call that started the exchange.
// Anything unscripted is answered with a ConnectionError and listed in Unscripted().

#include "engine/loop/Clock.h"
#include "engine/net/Transport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb::net {

class FakeTransport final : public Transport {
public:
    struct ProgressStep {
        double afterSeconds;  // since the request was sent
        std::int64_t received;
        std::int64_t total;
    };

    struct Script {
        Outcome outcome = Outcome::Success;
        int httpStatus = 200;
        QByteArray body;
        std::string error;
        double delaySeconds = 0;
        bool answers = true;  // false: never answers; only a time limit ends the exchange
        std::vector<ProgressStep> progress;
    };

    // 200 with this body.
    static Script Answer(QByteArray body, double delaySeconds = 0);
    // A failure of the given class (ProtocolError carries status 500).
    static Script Fail(Outcome outcome, double delaySeconds = 0);
    // An answer with this status and body: a success for 2xx, otherwise a protocol error.
    static Script Status(int httpStatus, QByteArray body = {});
    static Script NeverAnswers();

    enum class Method { Post, Get, Download };

    struct Request {
        Method method;
        std::string url;
        Form form;  // empty for GETs and downloads
        std::optional<double> timeLimitSeconds;
        double sentAt;  // clock seconds
    };

    explicit FakeTransport(const Clock& clock) : clock_(clock) {}
    ~FakeTransport() override;

    void Queue(std::string functionName, Script script);
    void SetDefault(std::string functionName, Script script);
    void QueueGet(std::string url, Script script);
    void SetDefaultGet(std::string url, Script script);
    void QueueDownload(std::string url, Script script);
    void SetDefaultDownload(std::string url, Script script);

    std::unique_ptr<Exchange> PostForm(const std::string& url, Form form, std::optional<double> timeLimitSeconds,
                                       ReplyHandler done) override;
    std::unique_ptr<Exchange> Get(const std::string& url, std::optional<double> timeLimitSeconds,
                                  ReplyHandler done) override;
    std::unique_ptr<Exchange> Download(const std::string& url, ProgressHandler progress, ReplyHandler done) override;

    // Delivers every progress step and reply that is due. Exchanges started by the handlers it
    // calls are looked at from the next Pump on.
    void Pump();

    // Exchanges neither answered nor abandoned yet.
    std::size_t InFlight() const;

    // Every request in the order it was made.
    const std::vector<Request>& Requests() const { return requests_; }
    std::vector<Request> Posted() const;
    std::vector<Request> PostedWith(std::string_view functionName) const;
    // GETs and downloads.
    std::vector<Request> Fetched() const;
    const std::vector<Request>& Unscripted() const { return unscripted_; }
    void ClearRecords();

    struct Pending;

private:
    struct Scripts {
        std::vector<Script> queue;  // front is next
        std::optional<Script> fallback;
    };
    using ScriptBook = std::map<std::string, Scripts, std::less<>>;

    static void Add(ScriptBook& book, std::string name, Script script, bool asDefault);
    std::unique_ptr<Exchange> Start(Method method, ScriptBook& book, std::string_view name, Request request,
                                    ProgressHandler progress, ReplyHandler done);

    const Clock& clock_;
    ScriptBook posts_, gets_, downloads_;
    std::vector<std::shared_ptr<Pending>> pending_;
    std::vector<Request> requests_;
    std::vector<Request> unscripted_;
    std::uint64_t nextSeq_ = 0;
    bool pumping_ = false;
};

}  // namespace omb::net
