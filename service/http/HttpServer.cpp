/*
 * Runs the HTTP side of the service: one thread accepts sockets and hands them to libmicrohttpd,
 * whose threads read each request and call Access. The request goes to the sink, and the
 * connection waits suspended until the sink's completion stores an answer and resumes it. Refusals
 * decided from the headers skip the sink, and one more thread drains bodies still arriving for
 * them. A Connection carries one request's state from the first Access call to Completed, which
 * frees it. Shutdown goes from the outside in: accept thread, daemon, then lingering sockets.
 */
#include "service/http/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "protocol/Replies.h"

namespace omb::service {

// State of one request, kept in libmicrohttpd's per-request pointer. `mutex` guards `response` and
// `suspended`, which the sink's completion may touch from another thread; the other fields belong
// to the I/O thread.
struct HttpServer::Connection {
    HttpServer* server = nullptr;
    MHD_Connection* connection = nullptr;
    // Filled while headers and body arrive, then moved to the sink, so it must not be read after
    // dispatch.
    HttpRequest request;
    std::optional<HttpResponse> early;  // answered before reading the body
    // Set once the body passes the limit; the rest is read and dropped, and the refusal goes out
    // at the end.
    bool tooLarge = false;
    bool dispatched = false;
    bool counted = false;  // in the server's in-flight count; touched on the I/O thread only
    int linger = -1;       // a second descriptor of the socket, for a lingering close
    std::mutex mutex;
    std::optional<HttpResponse> response;  // set by the sink's completion
    bool suspended = false;                // waiting for the completion to resume it
};

// Reads and drops what clients send after an early refusal, then closes. Each socket gets its write
// side shut at once, and is closed at the client's end of input, after `maxBytes`, or after `maxTime`.
class HttpServer::Lingerer {
public:
    // The thread starts in the body, after all members are initialised, because Run uses them at
    // once. Without an eventfd there is no thread, and Add closes what it is given.
    Lingerer(std::chrono::milliseconds maxTime, std::size_t maxBytes, Log& log)
        : maxTime_(maxTime), maxBytes_(maxBytes), log_(log), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        if (wake_ >= 0) thread_ = std::thread(&Lingerer::Run, this);
    }
    // Run closes the sockets it has already taken over; those still in `added_` are closed here,
    // after the join, when nobody else can touch the list.
    ~Lingerer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        Wake();
        if (thread_.joinable()) thread_.join();
        for (const auto& e : added_) close(e.fd);
        if (wake_ >= 0) close(wake_);
    }
    Lingerer(const Lingerer&) = delete;
    Lingerer& operator=(const Lingerer&) = delete;

    // Takes the descriptor over.
    void Add(int fd) {
        // Sends end of stream after the bytes already queued, so the client still gets the refusal
        // and learns that nothing more will come.
        shutdown(fd, SHUT_WR);
        {
            std::lock_guard lock(mutex_);
            // Checked under the lock, so a socket is either queued before the stop, and closed by
            // the thread or the destructor, or not queued at all and closed below.
            if (!stopping_ && thread_.joinable() && count_ < kMaxSockets) {
                ++count_;
                added_.push_back({fd, std::chrono::steady_clock::now() + maxTime_, maxBytes_});
                fd = -1;
            }
        }
        if (fd >= 0)
            close(fd);  // too many at once: closed without lingering
        else
            Wake();
    }

private:
    // Bounds the sockets waiting in `added_` and those being drained together.
    static constexpr std::size_t kMaxSockets = 1024;
    struct Entry {
        int fd;
        // Fixed when the socket is added. Data that arrives later doesn't extend it, so a slow
        // sender can't keep the socket open.
        std::chrono::steady_clock::time_point until;
        // Bytes that may still be read and dropped before the socket is closed.
        std::size_t left;
    };

    void Wake() {
        const std::uint64_t one = 1;
        // An eventfd stays readable until it is read, so a wake-up sent before Run reaches poll
        // isn't lost. A failed write is ignored: it can only mean the counter is full, and then
        // the descriptor is readable anyway.
        if (wake_ >= 0) (void)!write(wake_, &one, sizeof one);
    }

    // True when the socket is done with: input ended, failed, or over its budget.
    static bool Drain(Entry& e) {
        char buffer[16 * 1024];
        for (;;) {
            // Must not block, since one thread serves all lingering sockets.
            const ssize_t n = recv(e.fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                const auto got = static_cast<std::size_t>(n);
                // Reaching the budget ends it as well: with 100 bytes left, a read of 100 closes
                // the socket.
                if (got >= e.left) return true;
                e.left -= got;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // "Nothing to read yet" is the one case that keeps the socket. End of input (0) and
            // real errors count as done.
            return !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
        }
    }

    // Each round takes over new sockets, sleeps until data, a wake-up or the nearest deadline,
    // then drains and closes what is finished. `active` belongs to this thread alone and needs no
    // lock.
    void Run() {
        std::vector<Entry> active;
        std::vector<pollfd> fds;
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                active.insert(active.end(), added_.begin(), added_.end());
                added_.clear();
            }
            const auto now = std::chrono::steady_clock::now();
            // With no socket to watch, poll waits without a limit until Wake.
            int timeout = -1;
            for (const auto& e : active) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(e.until - now).count();
                // The cast to milliseconds rounds down, so 1 is added: with 0.4 ms left poll
                // sleeps 1 ms instead of returning at once and spinning until the deadline.
                const int wait = static_cast<int>(std::max<long long>(0, ms)) + 1;
                timeout = timeout < 0 ? wait : std::min(timeout, wait);
            }
            fds.clear();
            // The wake-up descriptor takes slot 0, so the socket in active[i] is found at fds[i +
            // 1].
            fds.push_back({wake_, POLLIN, 0});
            for (const auto& e : active) fds.push_back({e.fd, POLLIN, 0});
            // After EINTR the `revents` fields are still the zeros set above, so the round goes on
            // and just checks deadlines.
            if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
                log_.Warning(std::string("http: lingering close: ") + std::strerror(errno));
                break;
            }
            if (fds[0].revents != 0) {
                // Resets the counter; otherwise the next poll would return at once.
                std::uint64_t ignored = 0;
                (void)!read(wake_, &ignored, sizeof ignored);
            }
            const auto after = std::chrono::steady_clock::now();
            std::size_t kept = 0;
            for (std::size_t i = 0; i < active.size(); ++i) {
                Entry& e = active[i];
                // The deadline is checked whether or not data came, so a client that keeps sending
                // is cut off too.
                const bool done = (fds[i + 1].revents != 0 && Drain(e)) || after >= e.until;
                if (done)
                    close(e.fd);
                else
                    active[kept++] = e;
            }
            // Kept entries were moved to the front in order, so the tail can be cut off.
            const std::size_t closed = active.size() - kept;
            active.resize(kept);
            if (closed > 0) {
                // Add reads the count on other threads. It drops only after the sockets are
                // closed, so the limit covers descriptors really open.
                std::lock_guard lock(mutex_);
                count_ -= closed;
            }
        }
        for (const auto& e : active) close(e.fd);
    }

    const std::chrono::milliseconds maxTime_;
    const std::size_t maxBytes_;
    Log& log_;
    // eventfd that ends the poll in Run when a socket is added or the thread has to stop.
    const int wake_;
    std::mutex mutex_;
    // Sockets handed over by Add and not yet seen by Run; guarded by `mutex_`, as are `count_` and
    // `stopping_`.
    std::vector<Entry> added_;
    std::size_t count_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// The functions libmicrohttpd calls, with their helpers. Access and Completed bracket each
// request's Connection.
struct Callbacks {
    static MHD_Result Queue(HttpServer& server, MHD_Connection* connection, const HttpResponse& reply,
                            bool close = false) {
        // The body is copied because `reply` is often a temporary that is gone before
        // libmicrohttpd sends it.
        MHD_Response* response = MHD_create_response_from_buffer(
            reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
        if (response == nullptr) return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                                reply.contentType.empty() ? "text/plain; charset=utf-8" : reply.contentType.c_str());
        for (const auto& [name, value] : reply.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
        // While draining, each answer also asks for the connection to close, so clients with a
        // kept-alive connection go elsewhere for their next request.
        if (close || server.draining_.load()) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
        const MHD_Result result = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
        // Drops this function's own reference; a queued response is kept alive by libmicrohttpd
        // until it is sent.
        MHD_destroy_response(response);
        return result;
    }

    // Compares the media type alone, ignoring case and parameters:
    // "Application/X-WWW-Form-Urlencoded ; charset=UTF-8" is cut at ";", loses the trailing space
    // and matches.
    static bool IsFormType(const char* contentType) {
        if (contentType == nullptr) return false;
        std::string_view type(contentType);
        const auto semicolon = type.find(';');
        type = type.substr(0, semicolon);
        while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
        constexpr std::string_view kForm = "application/x-www-form-urlencoded";
        if (type.size() != kForm.size()) return false;
        for (std::size_t i = 0; i < kForm.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(type[i])) != kForm[i]) return false;
        return true;
    }

    // An absent argument and one without a value both give empty text.
    static std::string Argument(MHD_Connection* connection, const char* name) {
        const char* value = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, name);
        return value != nullptr ? std::string(value) : std::string();
    }

    // Empty when the address is unknown or neither IPv4 nor IPv6. This is the socket's peer; a
    // forwarded address is kept apart from it in the request.
    static std::string PeerAddress(MHD_Connection* connection) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        if (info == nullptr || info->client_addr == nullptr) return {};
        char text[INET6_ADDRSTRLEN] = {};
        const sockaddr* address = info->client_addr;
        if (address->sa_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
        else if (address->sa_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
        return text;
    }

    static HttpResponse Refusal(int status, std::string_view body) {
        HttpResponse r;
        r.status = status;
        r.body = std::string(body);
        return r;
    }

    // A chunked body has no length up front, so the Transfer-Encoding header by itself counts as a
    // body.
    static bool DeclaresBody(MHD_Connection* connection) {
        if (MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING) != nullptr)
            return true;
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
        return length != nullptr && std::string_view(length) != "0";
    }

    // Keeps the socket open past libmicrohttpd's own close, which would otherwise reset it while
    // the client's body is still unread.
    static int SecondDescriptor(MHD_Connection* connection) {
        // A duplicate refers to the same socket, which stays open until both descriptors are
        // closed. On failure the result is -1 and Completed has nothing to linger on.
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        return info != nullptr ? fcntl(info->connect_fd, F_DUPFD_CLOEXEC, 0) : -1;
    }

    // libmicrohttpd calls this several times per request: first with the headers, while *state is
    // null; then for each piece of the body; then with no data left, when the request goes to the
    // sink; and again after a resume, when the answer is ready. The Connection records how far the
    // request has come.
    static MHD_Result Access(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char* /*version*/, const char* uploadData, size_t* uploadSize, void** state) {
        auto& server = *static_cast<HttpServer*>(cls);
        auto* conn = static_cast<HttpServer::Connection*>(*state);
        if (conn == nullptr) {
            conn = new HttpServer::Connection();
            conn->server = &server;
            conn->connection = connection;
            *state = conn;
            const std::string_view path(url);
            const std::string_view verb(method);
            conn->request.peer = PeerAddress(connection);
            if (const char* forwarded = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Forwarded-For"))
                conn->request.forwardedFor = forwarded;
            if (verb == MHD_HTTP_METHOD_GET && path == "/health") {
                conn->request.kind = HttpRequest::Kind::Health;
            } else if (verb == MHD_HTTP_METHOD_GET &&
                       (path.starts_with(kOrganiserPrefix) ||
                        path == kOrganiserPrefix.substr(0, kOrganiserPrefix.size() - 1))) {
                conn->request.kind = HttpRequest::Kind::Organiser;
                // The prefix by itself, or without its last character, leaves the request's path
                // as it was constructed.
                if (path.size() > kOrganiserPrefix.size()) conn->request.path = path.substr(kOrganiserPrefix.size());
                conn->request.booking = Argument(connection, "booking");
                conn->request.token = Argument(connection, "token");
            } else if (path != server.options_.path) {
                conn->early = Refusal(MHD_HTTP_NOT_FOUND, protocol::reply::kNotFound);
            } else if (verb != MHD_HTTP_METHOD_POST) {
                conn->early = Refusal(MHD_HTTP_METHOD_NOT_ALLOWED, protocol::reply::kNotFound);
            } else if (!IsFormType(
                           MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE))) {
                conn->early = Refusal(MHD_HTTP_UNSUPPORTED_MEDIA_TYPE, protocol::reply::kWrongMediaType);
            } else if (const char* length =
                           MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH)) {
                char* end = nullptr;
                const unsigned long long declared = std::strtoull(length, &end, 10);
                // strtoull gives its largest value on overflow, so an absurd length is refused
                // too, and so is text that isn't a number.
                if (end == length || declared > server.options_.maxBodyBytes)
                    conn->early = Refusal(MHD_HTTP_CONTENT_TOO_LARGE, protocol::reply::kTooLarge);
            }
            // Answering before the body is read closes the connection afterwards; a body on its
            // way is then drained by a lingering close (see Completed).
            if (conn->early) {
                // Duplicated before the answer is queued, while libmicrohttpd's own descriptor is
                // surely still open.
                if (DeclaresBody(connection)) conn->linger = SecondDescriptor(connection);
                return Queue(server, connection, *conn->early, true);
            }
            return MHD_YES;
        }

        if (conn->early) {  // answered already; whatever else the client sends is dropped
            *uploadSize = 0;
            return MHD_YES;
        }
        if (*uploadSize != 0) {
            if (!conn->tooLarge) {
                // The declared length was checked before, but a chunked body declares none, so the
                // real size is measured here. Once over, the collected part is freed at once and
                // not when the request ends.
                if (conn->request.body.size() + *uploadSize > server.options_.maxBodyBytes) {
                    conn->tooLarge = true;
                    conn->request.body.clear();
                    conn->request.body.shrink_to_fit();
                } else {
                    conn->request.body.append(uploadData, *uploadSize);
                }
            }
            *uploadSize = 0;
            return MHD_YES;
        }

        // The body has been read to its end by now, so unlike an early refusal this one needs no
        // forced close and no lingering.
        if (conn->tooLarge)
            return Queue(server, connection, Refusal(MHD_HTTP_CONTENT_TOO_LARGE, protocol::reply::kTooLarge));

        // Passed once per request: the call after a resume finds `dispatched` set and goes
        // straight to the answer.
        if (!conn->dispatched) {
            conn->dispatched = true;
            // Counted before the check: the drain waits for the count after it stops taking
            // requests, so a request either sees the stop or is waited for.
            server.inFlight_.fetch_add(1);
            if (server.refusing_.load()) {
                server.inFlight_.fetch_sub(1);
                return MHD_NO;  // closes the connection unanswered
            }
            // From here on the count is given back exactly once: below when the answer is queued,
            // or in Completed when the connection ends before that.
            conn->counted = true;
            // The completion may run inside Handle or later on another thread. If it isn't
            // suspended, the I/O thread may send the answer and free `conn` as soon as the lock is
            // released, so after that only the local flag is read.
            server.sink_.Handle(std::move(conn->request), [conn](HttpResponse response) {
                bool resume = false;
                {
                    std::lock_guard lock(conn->mutex);
                    conn->response = std::move(response);
                    resume = conn->suspended;
                }
                if (resume) MHD_resume_connection(conn->connection);
            });
            // An answer given at once (a refusal while busy or stopping) goes out now; otherwise the
            // connection waits, suspended, for the completion to resume it.
            {
                // The answer check and the suspension share one lock with the completion. Either
                // the answer is already here and is sent now, or the completion sees `suspended`
                // and resumes. Without the lock the answer could arrive between the two steps, and
                // the connection would wait forever.
                std::lock_guard lock(conn->mutex);
                if (!conn->response) {
                    conn->suspended = true;
                    MHD_suspend_connection(connection);
                    return MHD_YES;
                }
            }
        }

        std::optional<HttpResponse> reply;
        {
            std::lock_guard lock(conn->mutex);
            reply = std::move(conn->response);
            conn->response.reset();
            conn->suspended = false;
        }
        if (!reply) return MHD_YES;  // resumed before the answer was stored; cannot happen, be safe
        const MHD_Result result = Queue(server, connection, *reply);
        conn->counted = false;
        server.inFlight_.fetch_sub(1);
        return result;
    }

    // Runs at the end of each request, answered or broken off, and is the one place that frees the
    // Connection.
    static void Completed(void* /*cls*/, MHD_Connection* /*connection*/, void** state,
                          MHD_RequestTerminationCode code) {
        auto* conn = static_cast<HttpServer::Connection*>(*state);
        *state = nullptr;
        if (conn == nullptr) return;
        // Still counted means that no answer was queued, for example because the client went away.
        if (conn->counted) conn->server->inFlight_.fetch_sub(1);
        if (conn->linger >= 0) {
            // On daemon shutdown the socket is closed at once, so stopping doesn't wait for
            // clients that are still sending.
            if (code != MHD_REQUEST_TERMINATED_DAEMON_SHUTDOWN && conn->server->lingerer_)
                conn->server->lingerer_->Add(conn->linger);
            else
                close(conn->linger);
        }
        delete conn;
    }

    static void Logger(void* cls, const char* format, va_list args) {
        auto& server = *static_cast<HttpServer*>(cls);
        char buffer[512];
        // Longer messages are cut to 511 characters, and the trailing line breaks are removed
        // below because the log gets one line per call.
        std::vsnprintf(buffer, sizeof buffer, format, args);
        std::string_view line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        server.log_.Warning(std::string("http: ").append(line));
    }
};

HttpServer::HttpServer(HttpOptions options, RequestSink& sink, Log& log)
    : options_(std::move(options)), sink_(sink), log_(log) {}

HttpServer::~HttpServer() {
    Stop();
}

// Opens the listening socket and records its port. On failure the socket may stay open in
// `listener_`; Start then calls Stop, which closes it.
bool HttpServer::Listen(std::string& error) {
    sockaddr_storage address{};
    socklen_t length = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    // The text is tried as IPv4 first, then as IPv6. Host names are not looked up.
    if (inet_pton(AF_INET, options_.address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(options_.port);
        length = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, options_.address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(options_.port);
        length = sizeof(sockaddr_in6);
    } else {
        error = "not an IP address: " + options_.address;
        return false;
    }
    const std::string where = options_.address + ":" + std::to_string(options_.port);
    listener_ = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        return false;
    }
    const int on = 1;
    // Lets a restarted service bind again while connections of the previous run are still in
    // TIME_WAIT.
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (options_.reusePort && setsockopt(listener_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0) {
        error = std::string("cannot share the port: ") + std::strerror(errno);
        return false;
    }
    // Without this a socket on "::" could take IPv4 clients as well and clash with a separate IPv4
    // listener on the same port.
    if (address.ss_family == AF_INET6) setsockopt(listener_, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, static_cast<int>(options_.listenBacklog)) != 0) {
        error = "cannot listen on " + where + ": " + std::strerror(errno);
        return false;
    }
    // With port 0 the system picks a free port, so the real one is read back from the socket.
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    if (getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &boundLength) != 0) {
        error = std::string("cannot read the bound address: ") + std::strerror(errno);
        return false;
    }
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return true;
}

// The order matters: the daemon and the lingerer must exist before the accept thread, which brings
// in the first client. On failure everything opened so far is undone through Stop.
bool HttpServer::Start(std::string& error) {
    if (!Listen(error)) {
        Stop();
        return false;
    }
    // The daemon gets no listening socket, since Accept feeds it. ITC gives it a channel through
    // which other threads can wake it for new sockets and resumed connections.
    const unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME |
                           MHD_USE_ERROR_LOG | MHD_USE_TURBO | MHD_USE_NO_LISTEN_SOCKET | MHD_USE_ITC;
    // One thread is the polling thread alone: libmicrohttpd warns about a pool of one.
    MHD_OptionItem pool[] = {{options_.threads > 1 ? MHD_OPTION_THREAD_POOL_SIZE : MHD_OPTION_END,
                              static_cast<intptr_t>(options_.threads), nullptr},
                             {MHD_OPTION_END, 0, nullptr}};
    // The logger comes first so that problems with the later options are already reported through
    // it.
    daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, &Callbacks::Access, this,                //
                               MHD_OPTION_EXTERNAL_LOGGER, &Callbacks::Logger, this,                //
                               MHD_OPTION_ARRAY, pool,                                              //
                               MHD_OPTION_CONNECTION_LIMIT, options_.connectionLimit,               //
                               MHD_OPTION_CONNECTION_TIMEOUT, options_.clientTimeoutSeconds,        //
                               MHD_OPTION_CONNECTION_MEMORY_LIMIT, options_.connectionMemoryBytes,  //
                               MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::Completed, this,            //
                               MHD_OPTION_END);
    acceptWake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (daemon_ == nullptr || acceptWake_ < 0) {
        error = "cannot start the HTTP threads";
        Stop();
        return false;
    }
    lingerer_ =
        std::make_unique<Lingerer>(std::chrono::milliseconds(options_.lingerMillis), options_.lingerBytes, log_);
    // Last, because requests can arrive from here on and Completed may need the lingerer.
    acceptThread_ = std::thread(&HttpServer::Accept, this);
    return true;
}

// Waits for clients or the stop signal. Nothing here reads the wake-up descriptor, so once
// signalled it stays readable and whichever poll comes next sees it.
void HttpServer::Accept() {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {acceptWake_, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            log_.Error(std::string("http: accept loop: ") + std::strerror(errno));
            return;
        }
        if (fds[1].revents != 0) return;
        // Take the whole queue at once: under load one wake-up finds many clients waiting.
        for (;;) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            const int fd =
                accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                // libmicrohttpd owns the socket from here, and closes it itself when it cannot take it.
                MHD_add_connection(daemon_, fd, reinterpret_cast<sockaddr*>(&peer), length);
                continue;
            }
            // The client gave up while queued, or a signal came in between; neither says anything
            // about the next client.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            // Out of descriptors or memory: wait a little rather than spin on a queue that stays ready.
            log_.Warning(std::string("http: accept: ") + std::strerror(errno));
            // The pause watches the stop signal alone, as the listening socket would be ready at
            // once. A stop therefore doesn't have to wait out the 100 ms.
            if (poll(&fds[1], 1, 100) > 0) return;
            break;
        }
    }
}

// Can be called again at no cost: after the first call the thread is no longer joinable and the
// listener is -1. StopAccepting and Stop both rely on that.
void HttpServer::StopAcceptThread() {
    if (acceptThread_.joinable()) {
        const std::uint64_t one = 1;
        (void)!write(acceptWake_, &one, sizeof one);
        // The socket is closed only after this, or the thread could be polling a descriptor number
        // that has been given to something else.
        acceptThread_.join();
    }
    // Only now: nothing uses the listening socket any more, and new clients are refused.
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
}

// First half of a graceful stop: new clients are turned away while requests on open connections
// are still served. The flag is set first, so answers given during the join already ask for a
// close.
void HttpServer::StopAccepting() {
    draining_.store(true);
    StopAcceptThread();
}

// Full stop, also used after a failed Start and by the destructor, so each step copes with parts
// that were never made or are already gone. libmicrohttpd wants suspended connections resumed
// before it is stopped, so answers still owed by the sink have to come first.
void HttpServer::Stop() {
    StopAcceptThread();
    if (daemon_ != nullptr) MHD_stop_daemon(daemon_);  // answers nothing more; Completed runs for all
    daemon_ = nullptr;
    // After the daemon, because Completed may hand sockets to the lingerer until the daemon has
    // stopped.
    lingerer_.reset();
    if (acceptWake_ >= 0) close(acceptWake_);
    acceptWake_ = -1;
}

}  // namespace omb::service
