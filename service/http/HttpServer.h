#pragma once
// The HTTP front end: libmicrohttpd with its own pool of epoll threads. It reads one request,
// refuses what is too large, of the wrong kind or at the wrong place, and hands the rest to a
// RequestSink. The sink answers later, from any thread; the connection is suspended meanwhile,
// so no I/O thread ever waits for the database.
//
// The listening socket is ours, served by one accept thread that hands every connection to the
// pool: stopping to accept is then closing it after that thread ended, which libmicrohttpd's own
// quiescing cannot do safely while its epoll threads run. A refusal sent before the body was read
// closes lingering: the write side is shut, and what the client still sends is read and dropped
// for a bounded time and size, so the client reads the refusal instead of a reset.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

struct MHD_Daemon;

namespace omb::service {

struct HttpOptions {
    std::string address = "127.0.0.1";  // IPv4 or IPv6 literal
    std::uint16_t port = 8080;          // 0 picks a free port
    std::string path = "/";             // where forms are posted
    unsigned threads = 2;               // I/O threads
    unsigned connectionLimit = 20000;
    unsigned listenBacklog = 4096;
    // Several processes listen on one port (each holds its own share of the connections: one
    // process's open-file limit need not hold them all).
    bool reusePort = false;
    unsigned clientTimeoutSeconds = 30;  // an idle or slow client is dropped after this
    std::size_t maxBodyBytes = 64 * 1024;
    // Per-connection buffer for headers and I/O; libmicrohttpd clears it for every request, so
    // it is kept small (forms and reply headers are small; bodies are not kept in it).
    std::size_t connectionMemoryBytes = 8 * 1024;
    // Lingering close after an early refusal: at most this long and this much input.
    unsigned lingerMillis = 5000;
    std::size_t lingerBytes = 4 * 1024 * 1024;
};

// GETs under this prefix are the organiser's page and its data.
inline constexpr std::string_view kOrganiserPrefix = "/organiser/";

struct HttpRequest {
    enum class Kind { Form, Health, Organiser };
    Kind kind = Kind::Form;
    std::string body;
    std::string peer;          // the client's address, as text
    std::string forwardedFor;  // its X-Forwarded-For header, believed only from a trusted proxy
    // Organiser: the path below the prefix and the query's booking and token.
    std::string path;
    std::string booking;
    std::string token;
};

struct HttpResponse {
    HttpResponse() = default;
    HttpResponse(int code, std::string text) : status(code), body(std::move(text)) {}
    int status = 200;
    std::string body;
    std::string contentType;  // empty: plain text
    std::vector<std::pair<std::string, std::string>> headers;
};

class RequestSink {
public:
    virtual ~RequestSink() = default;
    // Called on an I/O thread; must not block. `complete` must be called exactly once, from any
    // thread.
    virtual void Handle(HttpRequest request, std::function<void(HttpResponse)> complete) = 0;
};

class HttpServer {
public:
    HttpServer(HttpOptions options, RequestSink& sink, Log& log);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool Start(std::string& error);
    std::uint16_t Port() const { return port_; }
    // Closes the listening socket (new clients are refused); requests already received are still
    // answered, and every answer from now on asks the client to close the connection.
    void StopAccepting();
    // From now on a new request on a connection still open closes that connection unanswered (the
    // client reconnects and is refused), so nothing reaches the sink once it stops taking work;
    // requests handed over before are still answered.
    void StopTakingRequests() { refusing_.store(true); }
    // Requests handed to the sink and not yet answered.
    std::size_t InFlight() const { return inFlight_.load(); }
    // Closes every connection. Call after InFlight() has dropped to 0.
    void Stop();

    struct Connection;  // per-request state, internal
    class Lingerer;     // lingering closes, internal

private:
    friend struct Callbacks;
    bool Listen(std::string& error);
    void Accept();
    void StopAcceptThread();

    HttpOptions options_;
    RequestSink& sink_;
    Log& log_;
    MHD_Daemon* daemon_ = nullptr;
    int listener_ = -1;
    int acceptWake_ = -1;  // eventfd that ends the accept thread
    std::thread acceptThread_;
    std::unique_ptr<Lingerer> lingerer_;
    std::uint16_t port_ = 0;
    std::atomic<std::size_t> inFlight_{0};
    std::atomic<bool> draining_{false};
    std::atomic<bool> refusing_{false};
};

}  // namespace omb::service
