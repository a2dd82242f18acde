#pragma once
// The real transport, on QNetworkAccessManager. Never blocks: replies arrive through Qt's event
// loop on the thread that made the call. No cookies are kept or sent (operations carry who they
// act for in their fields), and no headers are added beyond the form's Content-Type.

#include "engine/net/Transport.h"

#include <memory>

class QNetworkAccessManager;

namespace omb::net {

class QtTransport final : public Transport {
public:
    QtTransport();
    ~QtTransport() override;

    std::unique_ptr<Exchange> PostForm(const std::string& url, Form form, std::optional<double> timeLimitSeconds,
                                       ReplyHandler done) override;
    std::unique_ptr<Exchange> Get(const std::string& url, std::optional<double> timeLimitSeconds,
                                  ReplyHandler done) override;
    std::unique_ptr<Exchange> Download(const std::string& url, ProgressHandler progress, ReplyHandler done) override;

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace omb::net
