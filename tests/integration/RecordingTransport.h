#pragma once
// A transport that hands every exchange to another (the real one) and keeps what was asked and
// what came back, so a test against the real service can check the forms the app posted, field
// by field, and read the replies it acted on.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Transport.h"

namespace omb::test {

class RecordingTransport final : public net::Transport {
public:
    struct Exchange {
        std::string method;  // "POST", "GET" or "DOWNLOAD"
        std::string url;
        net::Form form;
        std::optional<net::Reply> reply;  // once it came
    };

    explicit RecordingTransport(net::Transport& real) : real_(real) {}

    std::unique_ptr<net::Exchange> PostForm(const std::string& url, net::Form form, std::optional<double> limit,
                                            net::ReplyHandler done) override {
        const std::size_t index = Add("POST", url, form);
        return real_.PostForm(url, std::move(form), limit, Keep(index, std::move(done)));
    }
    std::unique_ptr<net::Exchange> Get(const std::string& url, std::optional<double> limit,
                                       net::ReplyHandler done) override {
        const std::size_t index = Add("GET", url, {});
        return real_.Get(url, limit, Keep(index, std::move(done)));
    }
    std::unique_ptr<net::Exchange> Download(const std::string& url, net::ProgressHandler progress,
                                            net::ReplyHandler done) override {
        const std::size_t index = Add("DOWNLOAD", url, {});
        return real_.Download(url, std::move(progress), Keep(index, std::move(done)));
    }

    const std::vector<Exchange>& exchanges() const { return exchanges_; }
    // The posts of one operation, in order.
    std::vector<const Exchange*> Posted(std::string_view functionName) const {
        std::vector<const Exchange*> found;
        for (const auto& e : exchanges_)
            if (e.method == "POST" && net::FormValue(e.form, "functionName") == functionName) found.push_back(&e);
        return found;
    }

private:
    std::size_t Add(std::string method, const std::string& url, const net::Form& form) {
        exchanges_.push_back({std::move(method), url, form, std::nullopt});
        return exchanges_.size() - 1;
    }
    net::ReplyHandler Keep(std::size_t index, net::ReplyHandler done) {
        return [this, index, done = std::move(done)](net::Reply reply) {
            exchanges_[index].reply = reply;
            if (done) done(std::move(reply));
        };
    }

    net::Transport& real_;
    std::vector<Exchange> exchanges_;
};

}  // namespace omb::test
