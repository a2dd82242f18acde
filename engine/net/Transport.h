#pragma once
// The app's HTTP client: form POSTs, GETs and downloads, each ending in exactly one Reply.
// Calls return at once; the reply arrives later on the app's one thread (from Qt's event loop for
// the real transport, from Pump() for the fake). Every call hands back an Exchange: destroying it
// abandons the exchange and its callback is never called afterwards, so a request dies with the
// component that started it.

#include "engine/net/Form.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace omb::net {

enum class Outcome {
    Success,              // completed with a 2xx status
    ConnectionError,      // no network, name not resolved, refused, time-out or time limit reached
    ProtocolError,        // the server answered with an error status (or a redirect not followed)
    DataProcessingError,  // the answer could not be received or decoded (cut short, broken transfer)
};

std::string_view OutcomeName(Outcome outcome);

// The error text of an exchange abandoned at its time limit: "time limit of 3 s reached".
std::string TimeLimitError(double seconds);

struct Reply {
    Outcome outcome = Outcome::ConnectionError;
    int httpStatus = 0;  // 0 when no status line arrived
    QByteArray body;
    std::string error;  // for the log; empty on success

    bool Ok() const { return outcome == Outcome::Success; }
    // The server refused the request itself (a 4xx status): sending it again gets the same answer,
    // unlike a connection error or a server failure (5xx), which may pass.
    bool Refused() const { return outcome == Outcome::ProtocolError && httpStatus >= 400 && httpStatus < 500; }
};

class Exchange {
public:
    virtual ~Exchange() = default;
    // True once the callback has been called.
    virtual bool Done() const = 0;
};

using ReplyHandler = std::function<void(Reply)>;
// Bytes received so far and the expected total (-1 when the server did not say).
using ProgressHandler = std::function<void(std::int64_t received, std::int64_t total)>;

class Transport {
public:
    virtual ~Transport() = default;

    // POSTs the form. With a time limit the exchange is abandoned as a ConnectionError once that
    // many seconds have passed since the call.
    [[nodiscard]] virtual std::unique_ptr<Exchange> PostForm(const std::string& url, Form form,
                                                             std::optional<double> timeLimitSeconds,
                                                             ReplyHandler done) = 0;
    [[nodiscard]] virtual std::unique_ptr<Exchange> Get(const std::string& url,
                                                        std::optional<double> timeLimitSeconds,
                                                        ReplyHandler done) = 0;
    // A GET that reports progress while the body arrives.
    [[nodiscard]] virtual std::unique_ptr<Exchange> Download(const std::string& url, ProgressHandler progress,
                                                             ReplyHandler done) = 0;
};

}  // namespace omb::net
