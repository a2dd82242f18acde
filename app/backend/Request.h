#pragma once
// The request step every backend operation follows: (optionally) wait one frame, POST the form to
// the endpoint, wait for the exchange without blocking the frame loop, hand back the reply. The
// exchange lives in the step's frame, so a step that dies with its component abandons it.
// Replies are judged by exact comparison with fixed words before anything reads them as JSON.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "engine/loop/Task.h"
#include "engine/net/Transport.h"

namespace omb {
class Log;

// Adds one field to a request form, in the operation's order; integers go in decimal.
inline void Campo(net::Form& form, std::string_view name, std::string value) {
    form.emplace_back(std::string(name), std::move(value));
}
inline void Campo(net::Form& form, std::string_view name, int value) {
    form.emplace_back(std::string(name), std::to_string(value));
}
inline void Campo(net::Form& form, std::string_view name, const QString& value) {
    form.emplace_back(std::string(name), value.toStdString());
}

}  // namespace omb

namespace omb::backend {

struct PostOptions {
    bool waitFrame = true;            // the one-frame wait after an operation is called
    std::optional<double> timeLimit;  // seconds; none: the HTTP client's default
};

Task<net::Reply> Post(net::Transport& transport, std::string url, net::Form form, PostOptions options = {});
Task<net::Reply> Get(net::Transport& transport, std::string url, std::optional<double> timeLimit);

// Every retrying policy ends on a refusal of the service (a 4xx: the same form gets the same
// answer); connection errors, server failures and unexpected words keep their retries. Logs the
// refusal as a warning naming the operation, and returns whether `reply` is one.
bool LogRefusal(Log& log, const net::Form& form, const net::Reply& reply);

// The body as sent, as text.
inline QString BodyText(const net::Reply& reply) {
    return QString::fromUtf8(reply.body);
}
// Exact, case-sensitive, untrimmed comparison with a fixed reply word.
inline bool Is(const net::Reply& reply, std::string_view word) {
    return reply.body.size() == static_cast<qsizetype>(word.size()) &&
           std::string_view(reply.body.constData(), static_cast<std::size_t>(reply.body.size())) == word;
}
inline bool Contains(const net::Reply& reply, std::string_view fragment) {
    return std::string_view(reply.body.constData(), static_cast<std::size_t>(reply.body.size())).find(fragment) !=
           std::string_view::npos;
}
inline std::string_view BodyView(const net::Reply& reply) {
    return {reply.body.constData(), static_cast<std::size_t>(reply.body.size())};
}

}  // namespace omb::backend
