#pragma once
// A plain blocking HTTP/1.1 client for tests: form posts over loopback, keep-alive optional.

#include <cstdint>
#include <string>

#include "protocol/Form.h"

namespace omb::test {

struct HttpResult {
    int status = 0;  // 0: no answer (connection refused, reset, time-out)
    std::string body;
    std::string headers;
    bool sentAll = false;  // every byte of the request went out
};

class HttpConnection {
public:
    explicit HttpConnection(std::uint16_t port, int timeoutMillis = 10000);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // Sends raw bytes and reads one response.
    HttpResult Exchange(const std::string& request);
    HttpResult Post(const protocol::FormPairs& form, const std::string& path = "/");
    HttpResult PostBody(const std::string& body, const std::string& contentType = "application/x-www-form-urlencoded",
                        const std::string& path = "/");

    // After an answer that closes: true when the server ends the connection in order (its end of
    // input, nothing more), false on a reset, more bytes or a time-out.
    bool EndsInOrder();

private:
    bool ReadResponse(HttpResult& out);
    int fd_ = -1;
    std::string buffer_;
};

// One request on a fresh connection.
HttpResult Post(std::uint16_t port, const protocol::FormPairs& form);
HttpResult Get(std::uint16_t port, const std::string& path);

}  // namespace omb::test
