#include "app/backend/Request.h"

#include "engine/loop/Signal.h"

namespace omb::backend {

Task<net::Reply> Post(net::Transport& transport, std::string url, net::Form form, PostOptions options) {
    if (options.waitFrame) co_await NextFrame();
    Signal<net::Reply> reply;
    const auto exchange = transport.PostForm(url, std::move(form), options.timeLimit, reply.Setter());
    co_return co_await reply;
}

Task<net::Reply> Get(net::Transport& transport, std::string url, std::optional<double> timeLimit) {
    Signal<net::Reply> reply;
    const auto exchange = transport.Get(url, timeLimit, reply.Setter());
    co_return co_await reply;
}

}  // namespace omb::backend
