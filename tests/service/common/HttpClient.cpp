/*
 * Talks HTTP over one blocking loopback socket. A request is sent in full or as far as the server
 * takes it, then one response is read into buffer_ and cut out of it. Bytes past that response
 * stay in buffer_ for the next exchange, which is what makes keep-alive work. Failures come back
 * as status 0, not as exceptions, and the free functions wrap a single exchange in a connection of
 * its own.
 */
#include "tests/service/common/HttpClient.h"

#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace omb::test {

HttpConnection::HttpConnection(std::uint16_t port, int timeoutMillis) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    // 2500 ms becomes 2 s and 500000 µs. A timeout of 0 would make the socket wait without limit.
    timeval tv{timeoutMillis / 1000, (timeoutMillis % 1000) * 1000};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    int one = 1;
    // Sends small requests at once instead of holding them back until earlier data is
    // acknowledged.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        // With -1 the destructor does not close the descriptor a second time, and Exchange returns
        // a default result.
        fd_ = -1;
    }
}

HttpConnection::~HttpConnection() {
    if (fd_ >= 0) close(fd_);
}

HttpResult HttpConnection::Exchange(const std::string& request) {
    HttpResult result;
    if (fd_ < 0) return result;
    std::size_t sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would
        // end the whole test program.
        const ssize_t n = send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server may answer (413) before reading everything
        sent += static_cast<std::size_t>(n);
    }
    result.sentAll = sent == request.size();
    // ReadResponse may have set the status before the body broke off, so it is put back to 0. The
    // headers read so far are kept.
    if (!ReadResponse(result)) result.status = 0;
    return result;
}

HttpResult HttpConnection::Post(const protocol::FormPairs& form, const std::string& path) {
    return PostBody(protocol::EncodeForm(form), "application/x-www-form-urlencoded", path);
}

HttpResult HttpConnection::PostBody(const std::string& body, const std::string& contentType, const std::string& path) {
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + contentType +
                          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    return Exchange(request);
}

// Bytes left over from the last response already count as more bytes, so buffer_ must be empty
// before the socket is asked.
bool HttpConnection::EndsInOrder() {
    if (fd_ < 0 || !buffer_.empty()) return false;
    char chunk[512];
    for (;;) {
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n == 0) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

bool HttpConnection::ReadResponse(HttpResult& out) {
    const auto fill = [&] {
        char chunk[16384];
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    };
    std::size_t headerEnd;
    // The search covers the whole buffer again after each read, because the blank line may be
    // split between two reads.
    while ((headerEnd = buffer_.find("\r\n\r\n")) == std::string::npos)
        if (!fill()) return false;
    out.headers = buffer_.substr(0, headerEnd);
    // "HTTP/1.1 200" is 12 characters long and its status starts at index 9.
    if (out.headers.rfind("HTTP/1.", 0) != 0 || out.headers.size() < 12) return false;
    out.status = std::atoi(out.headers.c_str() + 9);
    std::size_t length = 0;
    std::string lower = out.headers;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Without this header the length stays 0 and the body is empty. The 15 skips
    // "content-length:", and strtoull skips the blank after it.
    if (const auto at = lower.find("content-length:"); at != std::string::npos)
        length = std::strtoull(lower.c_str() + at + 15, nullptr, 10);
    // With 100 bytes of headers and a length of 4, the response is complete at 108 bytes, the
    // blank line's 4 included.
    while (buffer_.size() < headerEnd + 4 + length)
        if (!fill()) return false;
    out.body = buffer_.substr(headerEnd + 4, length);
    buffer_.erase(0, headerEnd + 4 + length);
    return true;
}

HttpResult Post(std::uint16_t port, const protocol::FormPairs& form) {
    HttpConnection connection(port);
    return connection.Post(form);
}

HttpResult Get(std::uint16_t port, const std::string& path) {
    HttpConnection connection(port);
    return connection.Exchange("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

}  // namespace omb::test
