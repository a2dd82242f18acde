// Game-day load as phones make it: each connection is one phone holding a keep-alive connection
// and posting the state poll every 2.5 to 3.5 s (at random, so the phones do not move in step).
// One process drives thousands of connections with epoll; run several for a city.
//
//   bench_phones HOST PORT PHONES SECONDS BODY [SOURCE_ADDRESS]
//
// Prints one line: phones, connected, refused, polls, errors (a failed send, a closed connection,
// a refusal, or a poll unanswered for over a second at the end), p50/p99/max latency in ms.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Phone {
    int fd = -1;
    bool connected = false;
    bool waiting = false;  // a poll is out
    Clock::time_point sent;
    std::string in;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// True when `in` holds one whole response; removes it.
bool TakeResponse(std::string& in, bool& ok) {
    const auto end = in.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    std::size_t length = 0;
    const auto at = in.find("Content-Length: ");
    if (at != std::string::npos && at < end) length = std::strtoul(in.c_str() + at + 16, nullptr, 10);
    if (in.size() < end + 4 + length) return false;
    ok = in.compare(0, 12, "HTTP/1.1 200") == 0;
    in.erase(0, end + 4 + length);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: bench_phones HOST PORT PHONES SECONDS BODY [SOURCE_ADDRESS]\n");
        return 2;
    }
    const char* host = argv[1];
    const int port = std::atoi(argv[2]);
    const int phones = std::atoi(argv[3]);
    const double seconds = std::atof(argv[4]);
    const std::string body = argv[5];
    const char* source = argc > 6 ? argv[6] : nullptr;
    const std::string request =
        "POST / HTTP/1.1\r\nHost: " + std::string(host) +
        "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body;

    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, host, &server.sin_addr);
    const int epoll = epoll_create1(0);
    std::vector<Phone> all(static_cast<std::size_t>(phones));
    std::mt19937 random(static_cast<unsigned>(getpid()));
    std::uniform_real_distribution<double> period(2.5, 3.5);
    // Next poll time per phone.
    using Due = std::pair<Clock::time_point, int>;
    std::priority_queue<Due, std::vector<Due>, std::greater<>> due;
    long refused = 0, errors = 0, polls = 0;
    std::vector<double> latencies;
    const auto start = Clock::now();
    // Phones come online over the first 3 s, as a game day's do over minutes.
    for (int i = 0; i < phones; ++i) {
        Phone& p = all[static_cast<std::size_t>(i)];
        p.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (p.fd < 0) {
            ++refused;
            continue;
        }
        const int one = 1;
        setsockopt(p.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (source != nullptr) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, source, &local.sin_addr);
            bind(p.fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        if (connect(p.fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0 && errno != EINPROGRESS) {
            ++refused;
            close(p.fd);
            p.fd = -1;
            continue;
        }
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP;
        ev.data.u32 = static_cast<unsigned>(i);
        epoll_ctl(epoll, EPOLL_CTL_ADD, p.fd, &ev);
        due.push(
            {start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(3.0 * i / phones)), i});
    }
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // After everybody is online and has polled once: a phone's first poll after a connect storm of
    // tens of thousands in 3 s (game day spreads them over minutes) waits for the accept queue.
    const auto measureFrom = start + std::chrono::seconds(8);
    std::vector<epoll_event> events(1024);
    for (;;) {
        const auto now = Clock::now();
        if (now >= end) break;
        while (!due.empty() && due.top().first <= now) {
            const int i = due.top().second;
            due.pop();
            Phone& p = all[static_cast<std::size_t>(i)];
            if (p.fd < 0) continue;
            if (p.connected && !p.waiting) {
                if (send(p.fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
                    p.waiting = true;
                    p.sent = Clock::now();
                } else {
                    ++errors;
                }
            }
            due.push(
                {now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period(random))), i});
        }
        int timeout = 50;
        if (!due.empty()) timeout = std::clamp(static_cast<int>(Ms(due.top().first - Clock::now())), 0, 50);
        const int n = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), timeout);
        for (int k = 0; k < n; ++k) {
            Phone& p = all[events[static_cast<std::size_t>(k)].data.u32];
            const auto what = events[static_cast<std::size_t>(k)].events;
            if (p.fd < 0) continue;
            if ((what & EPOLLOUT) && !p.connected) {
                int error = 0;
                socklen_t length = sizeof error;
                getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &length);
                if (error != 0) {
                    ++refused;
                    close(p.fd);
                    p.fd = -1;
                    continue;
                }
                p.connected = true;
                epoll_event ev{};
                ev.events = EPOLLIN | EPOLLRDHUP;
                ev.data.u32 = events[static_cast<std::size_t>(k)].data.u32;
                epoll_ctl(epoll, EPOLL_CTL_MOD, p.fd, &ev);
            }
            if (what & (EPOLLIN | EPOLLRDHUP | EPOLLERR | EPOLLHUP)) {
                char buffer[16384];
                for (;;) {
                    const ssize_t got = recv(p.fd, buffer, sizeof buffer, 0);
                    if (got > 0) {
                        p.in.append(buffer, static_cast<std::size_t>(got));
                        continue;
                    }
                    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                        ++errors;  // the server closed a phone's connection
                        close(p.fd);
                        p.fd = -1;
                    }
                    break;
                }
                bool ok = false;
                while (p.fd >= 0 && TakeResponse(p.in, ok)) {
                    const auto now2 = Clock::now();
                    if (p.waiting && p.sent >= measureFrom) {
                        latencies.push_back(Ms(now2 - p.sent));
                        ++polls;
                        if (!ok) ++errors;
                    }
                    p.waiting = false;
                }
            }
        }
    }
    // A poll still out a second after it was sent at the end counts as lost, not as unmeasured.
    long connected = 0, unanswered = 0;
    const auto stopped = Clock::now();
    for (const auto& p : all) {
        connected += p.fd >= 0 && p.connected ? 1 : 0;
        unanswered += p.fd >= 0 && p.waiting && p.sent >= measureFrom && stopped - p.sent > std::chrono::seconds(1);
    }
    errors += unanswered;
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) {
        return latencies.empty()
                   ? 0.0
                   : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(q * latencies.size()))];
    };
    std::printf("RESULT phones=%d connected=%ld refused=%ld polls=%ld errors=%ld p50_ms=%.3f p99_ms=%.3f max_ms=%.3f\n",
                phones, connected, refused, polls, errors, at(0.5), at(0.99),
                latencies.empty() ? 0.0 : latencies.back());
    return 0;
}
