/*
 * Starts an HTTP exchange and suspends the calling task on a local `Signal` until the transport
 * sets the reply; also logs the replies that count as refusals.
 */
#include "app/backend/Request.h"

#include "engine/log/Log.h"
#include "engine/loop/Signal.h"
#include "protocol/Fields.h"

namespace omb::backend {

Task<net::Reply> Post(net::Transport& transport, std::string url, net::Form form, PostOptions options) {
    if (options.waitFrame) co_await NextFrame();
    Signal<net::Reply> reply;
    // The named local keeps the exchange for as long as the task is suspended below.
    const auto exchange = transport.PostForm(url, std::move(form), options.timeLimit, reply.Setter());
    co_return co_await reply;
}

Task<net::Reply> Get(net::Transport& transport, std::string url, std::optional<double> timeLimit) {
    Signal<net::Reply> reply;
    const auto exchange = transport.Get(url, timeLimit, reply.Setter());
    co_return co_await reply;
}

bool LogRefusal(Log& log, const net::Form& form, const net::Reply& reply) {
    if (!reply.Refused()) return false;
    std::string operation = "request";
    // Without such a field the log says "request"; with several, the last one wins.
    for (const auto& [name, value] : form)
        if (name == protocol::field::kFunctionName) operation = value;
    log.Warning(operation + " refused by the service (HTTP " + std::to_string(reply.httpStatus) +
                "), not sent again: " + std::string(BodyView(reply).substr(0, 200)));
    return true;
}

}  // namespace omb::backend
