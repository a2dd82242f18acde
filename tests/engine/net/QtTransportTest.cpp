/*
 * Drives the transport against the local server and checks how each kind of ending is reported,
 * what a form looks like on the wire, how download progress arrives, and that a dropped exchange
 * stays silent. Replies come through the event loop, so each test starts an exchange, keeps the
 * returned object alive and spins the loop with RunUntil or RunFor. Server and client share one
 * thread, which means that a blocking wait in a test would stop both.
 */
#include "engine/net/QtTransport.h"

#include "tests/engine/net/LocalHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace omb::net {
namespace {

using test::LocalHttpServer;

class QtTransportTest : public ::testing::Test {
protected:
    // Runs the event loop until `done` holds or `ms` pass; false on time-out.
    static bool RunUntil(const std::function<bool()>& done, int ms = 5000) {
        // The condition is tested before the clock, so one that already holds succeeds without
        // running the loop. Between tests the loop runs for about 5 ms, so a time-out can
        // overshoot `ms` by about that much.
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done()) {
            if (elapsed.elapsed() > ms) return false;
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }
    static void RunFor(int ms) {
        // The condition never holds, so this always ends by time-out and the false result means
        // nothing.
        RunUntil([] { return false; }, ms);
    }

    // A loopback port with nobody listening.
    static std::string RefusedUrl() {
        // Listening for a moment makes the system hand out a free port; once the probe is closed,
        // a connection to that port is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const auto port = probe.serverPort();
        probe.close();
        return "http://127.0.0.1:" + std::to_string(port) + "/ok";
    }

    // Order matters: QCoreApplication keeps references to argc_ and argv_, so they come first, and
    // the server and transport need the application. Destruction runs the other way, with the
    // transport going first.
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
    LocalHttpServer server;
    QtTransport transport;
};

TEST_F(QtTransportTest, EachOutcomeClass) {
    ASSERT_TRUE(server.Listening());
    struct Case {
        const char* name;
        std::string url;
        bool post;
        std::optional<double> limit;
        Outcome outcome;
        int status;
        QByteArray body;
        const char* errorFragment;
    };
    const Case cases[] = {
        {"200 with body", server.Url("/ok"), false, std::nullopt, Outcome::Success, 200, "hola ñ", ""},
        {"200 empty", server.Url("/empty"), true, 5.0, Outcome::Success, 200, "", ""},
        {"500", server.Url("/fail"), true, std::nullopt, Outcome::ProtocolError, 500, "Error", "HTTP 500"},
        {"404", server.Url("/missing"), false, std::nullopt, Outcome::ProtocolError, 404, "", "HTTP 404"},
        {"refused", RefusedUrl(), true, std::nullopt, Outcome::ConnectionError, 0, "", "refused"},
        {"unknown host", "http://no-such-host.invalid/", false, 5.0, Outcome::ConnectionError, 0, "", ""},
        {"no answer within limit", server.Url("/silent"), true, 0.3, Outcome::ConnectionError, 0, "",
         "time limit of 0.3 s reached"},
        {"truncated body", server.Url("/truncated"), false, std::nullopt, Outcome::DataProcessingError, 200, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Reply> reply;
        int calls = 0;
        std::unique_ptr<Exchange> exchange;
        auto done = [&](Reply r) {
            ++calls;
            reply = std::move(r);
            // This destroys the exchange while its own callback is running, so each case also
            // checks that the transport copes with that.
            exchange.reset();  // a handler may drop its own exchange
        };
        QElapsedTimer elapsed;
        elapsed.start();
        exchange = c.post ? transport.PostForm(c.url, {{"functionName", "ComprobarConexion"}}, c.limit, done)
                          : transport.Get(c.url, c.limit, done);
        // The exchange is assigned only when the call returns. A reply delivered inside the call
        // would reset a still empty pointer, and the finished exchange would be stored afterwards.
        EXPECT_FALSE(reply) << "delivered inside the call";
        // Ten seconds, not the default five, because two cases have a limit of 5 s and must be
        // able to reach it.
        ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }, 10000));
        EXPECT_EQ(reply->outcome, c.outcome) << OutcomeName(reply->outcome) << ": " << reply->error;
        EXPECT_EQ(reply->httpStatus, c.status);
        // How much of a broken-off body is handed over is left open; only the outcome and the
        // status are fixed.
        if (c.outcome != Outcome::DataProcessingError) {
            EXPECT_EQ(reply->body, c.body);
        }
        EXPECT_NE(reply->error.find(c.errorFragment), std::string::npos) << reply->error;
        if (c.outcome == Outcome::Success) {
            EXPECT_EQ(reply->error, "");
        }
        if (std::string(c.errorFragment).starts_with("time limit")) {
            // The limit is 300 ms; 10 ms of slack allows for timer rounding while still catching a
            // limit that fires far too early.
            EXPECT_GE(elapsed.elapsed(), 290);
        }
        // Gives a second, unwanted callback the chance to show up before the count is checked.
        RunFor(20);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(QtTransportTest, PostSendsExactlyTheEncodedForm) {
    std::optional<Reply> reply;
    auto exchange = transport.PostForm(server.Url("/echo"),
                                       {{"functionName", "Login"}, {"usuario", "Ana María"}, {"password", "a&b=c+d"}},
                                       std::nullopt, [&](Reply r) { reply = std::move(r); });
    ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
    EXPECT_TRUE(exchange->Done());
    // A space becomes '+', so a real '+' has to be sent as %2B. The & and = inside the password
    // are escaped too, or the server would read them as field borders; í is sent as its two UTF-8
    // bytes.
    const QByteArray expected = "functionName=Login&usuario=Ana+Mar%C3%ADa&password=a%26b%3Dc%2Bd";
    EXPECT_EQ(reply->body, expected);
    ASSERT_EQ(server.Requests().size(), 1u);
    const auto& request = server.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.headers.count("cookie"), 0u);
}

TEST_F(QtTransportTest, DownloadReportsProgress) {
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    std::optional<Reply> reply;
    auto exchange = transport.Download(
        server.Url("/big"), [&](std::int64_t received, std::int64_t total) { progress.emplace_back(received, total); },
        [&](Reply r) { reply = std::move(r); });
    ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
    ASSERT_TRUE(reply->Ok()) << reply->error;
    EXPECT_EQ(reply->body.size(), LocalHttpServer::kBigSize);
    ASSERT_GE(progress.size(), 2u) << "progress seen before the end";
    // Received counts may repeat but must not go back.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].first, progress[i - 1].first);
    EXPECT_EQ(progress.back().first, LocalHttpServer::kBigSize);
    EXPECT_EQ(progress.back().second, LocalHttpServer::kBigSize);
    // The first report must come before the end, or the progress would be of no use to a progress
    // bar.
    EXPECT_LT(progress.front().first, LocalHttpServer::kBigSize);
}

TEST_F(QtTransportTest, DestroyedExchangeNeverCallsBack) {
    int calls = 0;
    // Dropped at once, dropped while waiting for a late answer, dropped mid-download, and one
    // with a time limit whose timer must die with it.
    transport.PostForm(server.Url("/ok"), {{"functionName", "A"}}, std::nullopt, [&](Reply) { ++calls; }).reset();
    auto late = transport.Get(server.Url("/late"), std::nullopt, [&](Reply) { ++calls; });
    auto limited = transport.Get(server.Url("/silent"), 0.2, [&](Reply) { ++calls; });
    bool started = false;
    std::unique_ptr<Exchange> download;
    download = transport.Download(
        server.Url("/big"),
        [&](std::int64_t, std::int64_t) {
            // Set before the reset, which may destroy this handler together with the exchange that
            // holds it.
            started = true;
            download.reset();  // from inside its own progress handler
        },
        [&](Reply) { ++calls; });
    // Shorter than the 200 ms limit and the 300 ms answer, so both exchanges are still waiting
    // when they are dropped.
    RunFor(100);
    EXPECT_FALSE(late->Done());
    late.reset();
    limited.reset();
    EXPECT_TRUE(RunUntil([&] { return started; }));
    RunFor(600);  // past the late answer and the time limit
    EXPECT_EQ(calls, 0);
    // The late, silent and big requests must have arrived. The one dropped at once may or may not
    // have been sent, so it is not counted on.
    EXPECT_GE(server.Requests().size(), 3u);
}

}  // namespace
}  // namespace omb::net
