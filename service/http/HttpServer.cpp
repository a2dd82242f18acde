#include "service/http/HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include "protocol/Replies.h"

namespace omb::service {

struct HttpServer::Connection {
    HttpServer* server = nullptr;
    MHD_Connection* connection = nullptr;
    HttpRequest request;
    std::optional<HttpResponse> early;  // answered before reading the body
    bool tooLarge = false;
    bool dispatched = false;
    bool counted = false;  // in the server's in-flight count; touched on the I/O thread only
    std::mutex mutex;
    std::optional<HttpResponse> response;  // set by the sink's completion
};

struct Callbacks {
    static MHD_Result Queue(HttpServer& server, MHD_Connection* connection, const HttpResponse& reply) {
        MHD_Response* response = MHD_create_response_from_buffer(
            reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
        if (response == nullptr) return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain; charset=utf-8");
        if (server.draining_.load()) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
        const MHD_Result result = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
        MHD_destroy_response(response);
        return result;
    }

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

    static HttpResponse Refusal(int status, std::string_view body) { return HttpResponse{status, std::string(body)}; }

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
            if (verb == MHD_HTTP_METHOD_GET && path == "/health") {
                conn->request.kind = HttpRequest::Kind::Health;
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
                if (end == length || declared > server.options_.maxBodyBytes)
                    conn->early = Refusal(MHD_HTTP_CONTENT_TOO_LARGE, protocol::reply::kTooLarge);
            }
            // Answering before the body is read makes the server close the connection afterwards.
            if (conn->early) return Queue(server, connection, *conn->early);
            return MHD_YES;
        }

        if (conn->early) {  // answered already; whatever else the client sends is dropped
            *uploadSize = 0;
            return MHD_YES;
        }
        if (*uploadSize != 0) {
            if (!conn->tooLarge) {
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

        if (conn->tooLarge)
            return Queue(server, connection, Refusal(MHD_HTTP_CONTENT_TOO_LARGE, protocol::reply::kTooLarge));

        if (!conn->dispatched) {
            conn->dispatched = true;
            conn->counted = true;
            server.inFlight_.fetch_add(1);
            MHD_suspend_connection(connection);
            server.sink_.Handle(std::move(conn->request), [conn](HttpResponse response) {
                {
                    std::lock_guard lock(conn->mutex);
                    conn->response = std::move(response);
                }
                MHD_resume_connection(conn->connection);
            });
            return MHD_YES;
        }

        std::optional<HttpResponse> reply;
        {
            std::lock_guard lock(conn->mutex);
            reply = std::move(conn->response);
            conn->response.reset();
        }
        if (!reply) return MHD_YES;  // resumed before the answer was stored; cannot happen, be safe
        const MHD_Result result = Queue(server, connection, *reply);
        conn->counted = false;
        server.inFlight_.fetch_sub(1);
        return result;
    }

    static void Completed(void* /*cls*/, MHD_Connection* /*connection*/, void** state,
                          MHD_RequestTerminationCode /*code*/) {
        auto* conn = static_cast<HttpServer::Connection*>(*state);
        *state = nullptr;
        if (conn == nullptr) return;
        if (conn->counted) conn->server->inFlight_.fetch_sub(1);
        delete conn;
    }

    static void Logger(void* cls, const char* format, va_list args) {
        auto& server = *static_cast<HttpServer*>(cls);
        char buffer[512];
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

bool HttpServer::Start(std::string& error) {
    sockaddr_storage address{};
    socklen_t addressLength = 0;
    unsigned flags =
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG | MHD_USE_TURBO;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET, options_.address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(options_.port);
        addressLength = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, options_.address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(options_.port);
        addressLength = sizeof(sockaddr_in6);
        flags |= MHD_USE_IPv6;
    } else {
        error = "not an IP address: " + options_.address;
        return false;
    }
    (void)addressLength;
    daemon_ = MHD_start_daemon(flags, options_.port, nullptr, nullptr, &Callbacks::Access, this,  //
                               MHD_OPTION_EXTERNAL_LOGGER, &Callbacks::Logger, this,              //
                               MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),       //
                               MHD_OPTION_THREAD_POOL_SIZE,
                               static_cast<unsigned>(options_.threads == 0 ? 1 : options_.threads),  //
                               MHD_OPTION_CONNECTION_LIMIT, options_.connectionLimit,                //
                               MHD_OPTION_LISTEN_BACKLOG_SIZE, options_.listenBacklog,               //
                               MHD_OPTION_CONNECTION_TIMEOUT, options_.clientTimeoutSeconds,         //
                               MHD_OPTION_CONNECTION_MEMORY_LIMIT, options_.connectionMemoryBytes,   //
                               MHD_OPTION_LISTENING_ADDRESS_REUSE, 1u,                               //
                               MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::Completed, this,             //
                               MHD_OPTION_END);
    if (daemon_ == nullptr) {
        error = "cannot listen on " + options_.address + ":" + std::to_string(options_.port);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info != nullptr ? info->port : options_.port;
    return true;
}

void HttpServer::StopAccepting() {
    draining_.store(true);
    if (daemon_ == nullptr) return;
    const MHD_socket listener = MHD_quiesce_daemon(daemon_);
    if (listener != MHD_INVALID_SOCKET) close(listener);
}

void HttpServer::Stop() {
    if (daemon_ == nullptr) return;
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

}  // namespace omb::service
