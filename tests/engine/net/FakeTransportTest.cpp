/*
 * Checks a scripted transport that answers requests without a network. A test scripts replies by
 * the functionName field for posts and by URL for gets and downloads, starts exchanges, then
 * advances a manual clock and calls Pump, which is where handlers run. The caller owns each
 * exchange, and destroying it cancels the reply. Queued scripts are used once and in order before
 * the repeating default, and a request with no script fails as a connection error.
 */
#include "engine/net/FakeTransport.h"

#include <gtest/gtest.h>

namespace omb::net {
namespace {

using Script = FakeTransport::Script;

constexpr const char* kUrl = "https://backend.test/endpoint";

class FakeTransportTest : public ::testing::Test {
protected:
    // Posts an operation and keeps its exchange and reply.
    struct Call {
        std::unique_ptr<Exchange> exchange;
        std::optional<Reply> reply;
        // Counted apart from the reply so that a second delivery shows up instead of merely
        // overwriting the first.
        int calls = 0;
    };
    std::unique_ptr<Call> Post(const std::string& functionName, std::optional<double> limit = std::nullopt,
                               Form extra = {}) {
        // The handler keeps a raw pointer to this Call, so it is allocated on the heap: returning
        // the unique_ptr leaves the address unchanged. The Call also owns the exchange, so
        // destroying it cancels the handler that points at it.
        auto call = std::make_unique<Call>();
        Form form{{"functionName", functionName}};
        form.insert(form.end(), extra.begin(), extra.end());
        call->exchange = transport.PostForm(kUrl, std::move(form), limit, [c = call.get()](Reply r) {
            ++c->calls;
            c->reply = std::move(r);
        });
        return call;
    }
    // Time moves before pumping, so whatever falls due at the new time arrives in this same step.
    // Step(0) delivers the replies that have no delay.
    void Step(double seconds) {
        clock.Advance(seconds);
        transport.Pump();
    }

    // Must come before the transport, which is built on it and is destroyed first.
    ManualClock clock;
    FakeTransport transport{clock};
};

TEST_F(FakeTransportTest, QueueThenRepeatingDefaultPerOperation) {
    transport.Queue("Login", FakeTransport::Answer("first"));
    transport.Queue("Login", FakeTransport::Answer("second"));
    transport.SetDefault("Login", FakeTransport::Answer("[]"));
    transport.SetDefault("MirarSiTengoEquipo", FakeTransport::Fail(Outcome::ProtocolError));

    std::vector<std::unique_ptr<Call>> calls;
    // Four posts against two queued answers: the queue serves the first two, the default "[]" the
    // rest.
    for (int i = 0; i < 4; ++i) calls.push_back(Post("Login"));
    calls.push_back(Post("MirarSiTengoEquipo"));
    Step(0);

    const char* expected[] = {"first", "second", "[]", "[]"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(calls[static_cast<std::size_t>(i)]->reply);
        EXPECT_EQ(calls[static_cast<std::size_t>(i)]->reply->body, expected[i]);
        EXPECT_TRUE(calls[static_cast<std::size_t>(i)]->reply->Ok());
    }
    EXPECT_EQ(calls[4]->reply->outcome, Outcome::ProtocolError);
    // The status comes from Fail itself, since the script gave only the outcome.
    EXPECT_EQ(calls[4]->reply->httpStatus, 500);
    EXPECT_TRUE(transport.Unscripted().empty());
}

TEST_F(FakeTransportTest, NothingIsDeliveredBeforePumpAndTheDelay) {
    transport.SetDefault("A", FakeTransport::Answer("a", 2.0));
    transport.SetDefault("B", FakeTransport::Answer("b"));
    auto a = Post("A");
    auto b = Post("B");
    EXPECT_FALSE(b->reply) << "a reply must never arrive inside the call";
    EXPECT_FALSE(b->exchange->Done());

    Step(0);
    EXPECT_TRUE(b->reply);
    EXPECT_TRUE(b->exchange->Done());
    EXPECT_FALSE(a->reply);
    // 1.99 s is still under the 2.0 s delay; the following 0.01 s reaches it exactly, and a reply
    // due at that instant is delivered.
    Step(1.99);
    EXPECT_FALSE(a->reply);
    Step(0.01);
    ASSERT_TRUE(a->reply);
    EXPECT_EQ(a->reply->body, "a");
    // Further pumping must not deliver the same reply again.
    Step(5);
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(transport.InFlight(), 0u);
}

TEST_F(FakeTransportTest, TimeLimitEndsSilentAndSlowExchanges) {
    transport.SetDefault("Silent", FakeTransport::NeverAnswers());
    transport.SetDefault("Slow", FakeTransport::Answer("late", 5.0));
    transport.SetDefault("InTime", FakeTransport::Answer("ok", 2.9));
    auto silent = Post("Silent", 3.0);
    auto slow = Post("Slow", 3.0);
    auto inTime = Post("InTime", 3.0);
    auto unlimited = Post("Silent");

    // At 2.95 s the 2.9 s answer is due but the 3.0 s limits are not. The next step reaches 3.0
    // and ends the other two limited exchanges.
    Step(2.95);
    EXPECT_TRUE(inTime->reply && inTime->reply->Ok());
    EXPECT_FALSE(silent->reply);
    EXPECT_FALSE(slow->reply);
    Step(0.05);
    for (auto* call : {silent.get(), slow.get()}) {
        ASSERT_TRUE(call->reply);
        EXPECT_EQ(call->reply->outcome, Outcome::ConnectionError);
        EXPECT_EQ(call->reply->error, "time limit of 3 s reached");
        EXPECT_TRUE(call->reply->body.isEmpty());
    }
    // Passes the 5 s at which the slow answer was scripted: the exchange already ended at its
    // limit, so calls stays 1. The silent post without a limit never ends and is the one left in
    // flight.
    Step(1000);
    EXPECT_FALSE(unlimited->reply);
    EXPECT_EQ(slow->calls, 1);
    EXPECT_EQ(transport.InFlight(), 1u);
}

TEST_F(FakeTransportTest, RecordsEveryRequestInOrder) {
    transport.SetDefault("Login", FakeTransport::Answer("x"));
    auto first = Post("Login", std::nullopt, {{"usuario", "ana"}, {"password", "p"}});
    clock.Advance(1.5);
    auto second = Post("EstoyListo", 5.0, {{"estoyListo", "1"}});
    // Neither this address nor EstoyListo has a script, which makes these two the unscripted
    // requests checked below.
    auto probe = transport.Get("https://probe.test/", 3.0, [](Reply) {});
    auto third = Post("Login", std::nullopt, {{"usuario", "bea"}});

    // No pump has run yet: requests are recorded when sent, stamped with the clock at that moment,
    // 0.0 for the first and 1.5 after the advance.
    const auto posted = transport.Posted();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].url, kUrl);
    EXPECT_EQ(posted[0].form, (Form{{"functionName", "Login"}, {"usuario", "ana"}, {"password", "p"}}));
    EXPECT_EQ(posted[0].sentAt, 0.0);
    EXPECT_EQ(posted[1].sentAt, 1.5);
    EXPECT_EQ(posted[1].timeLimitSeconds, 5.0);
    EXPECT_EQ(FormValue(posted[2].form, "usuario"), "bea");

    const auto logins = transport.PostedWith("Login");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(FormValue(logins[1].form, "usuario"), "bea");
    ASSERT_EQ(transport.Fetched().size(), 1u);
    EXPECT_EQ(transport.Fetched()[0].url, "https://probe.test/");
    EXPECT_EQ(transport.Requests().size(), 4u);

    // The unscripted ones fail as a lost connection, and are listed for the test to check.
    ASSERT_EQ(transport.Unscripted().size(), 2u);
    // Scripts are matched when the request is sent, so the misses are listed already, although
    // their failures arrive only with the pump below.
    EXPECT_EQ(FormValue(transport.Unscripted()[0].form, "functionName"), "EstoyListo");
    EXPECT_EQ(transport.Unscripted()[1].method, FakeTransport::Method::Get);
    Step(0);
    ASSERT_TRUE(second->reply);
    EXPECT_EQ(second->reply->outcome, Outcome::ConnectionError);
    EXPECT_EQ(second->reply->error, "no scripted reply for POST EstoyListo");
}

TEST_F(FakeTransportTest, AbandonedExchangeIsNeverAnswered) {
    transport.SetDefault("A", FakeTransport::Answer("a", 1.0));
    int calls = 0;
    auto kept = transport.PostForm(kUrl, {{"functionName", "A"}}, std::nullopt, [&](Reply) { ++calls; });
    // Dropped in the statement that creates it, whereas the next one is dropped at 0.5 s, halfway
    // through its delay. Adding 100 instead of 1 keeps a wrongly answered exchange distinct from a
    // repeated reply to the kept one.
    transport.PostForm(kUrl, {{"functionName", "A"}}, std::nullopt, [&](Reply) { calls += 100; }).reset();
    auto dropped = transport.PostForm(kUrl, {{"functionName", "A"}}, std::nullopt, [&](Reply) { calls += 100; });
    Step(0.5);
    dropped.reset();
    Step(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(transport.InFlight(), 0u);
}

TEST_F(FakeTransportTest, HandlersMayStartAndDropExchangesDuringPump) {
    transport.SetDefault("A", FakeTransport::Answer("a"));
    transport.SetDefault("B", FakeTransport::Answer("b"));
    std::vector<std::string> order;
    // Declared ahead of `first` because its handler captures them by reference and uses them while
    // the pump is running.
    std::unique_ptr<Exchange> chained, other;
    std::unique_ptr<Exchange> first = transport.PostForm(kUrl, {{"functionName", "A"}}, std::nullopt, [&](Reply r) {
        order.push_back(r.body.toStdString());
        // The handler goes on using its captures after this line, so the transport has to keep the
        // running closure alive although its exchange is gone.
        first.reset();  // a handler destroying its own exchange
        other.reset();  // and a sibling due in the same pump
        // Due at once, but held for the next pump. Delivering it in the current one would let
        // handlers that keep posting hold a single pump forever.
        chained = transport.PostForm(kUrl, {{"functionName", "B"}}, std::nullopt,
                                     [&](Reply r2) { order.push_back(r2.body.toStdString()); });
    });
    // Posted after `first`, so its reply is still undelivered when that handler drops it.
    other = transport.PostForm(kUrl, {{"functionName", "B"}}, std::nullopt, [&](Reply) { order.push_back("other"); });
    Step(0);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));  // the chained one waits for the next frame
    Step(0);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(FakeTransportTest, ScriptedGetAndDownloadWithProgress) {
    // Used up by the first get; the second falls through to the default. The failure takes 0.5 s
    // and the default has no delay, so the second request is answered first.
    transport.QueueGet("https://probe.test/", FakeTransport::Fail(Outcome::ConnectionError, 0.5));
    transport.SetDefaultGet("https://probe.test/", FakeTransport::Answer("<html>"));
    Script pack = FakeTransport::Answer(QByteArray(300, 'p'), 3.0);
    // Each entry is the time in seconds, the bytes received and the total. The last one matches
    // the 300-byte body and its 3.0 s delay.
    pack.progress = {{1.0, 100, 300}, {2.0, 200, 300}, {3.0, 300, 300}};
    transport.SetDefaultDownload("https://cdn.test/a.ombpack", pack);

    std::vector<Outcome> probes;
    auto p1 = transport.Get("https://probe.test/", 3.0, [&](Reply r) { probes.push_back(r.outcome); });
    auto p2 = transport.Get("https://probe.test/", 3.0, [&](Reply r) { probes.push_back(r.outcome); });
    std::vector<std::int64_t> seen;
    std::optional<Reply> done;
    auto download = transport.Download(
        "https://cdn.test/a.ombpack", [&](std::int64_t received, std::int64_t total) {
            EXPECT_EQ(total, 300);
            seen.push_back(received);
        },
        [&](Reply r) { done = std::move(r); });

    Step(0);
    EXPECT_EQ(probes, (std::vector<Outcome>{Outcome::Success}));
    Step(0.5);
    EXPECT_EQ(probes, (std::vector<Outcome>{Outcome::Success, Outcome::ConnectionError}));
    // The clock is now at 1.5 s, past the first progress entry only.
    Step(1.0);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{100}));
    EXPECT_FALSE(done);
    // At 3.5 s a single pump catches up: it reports 200 and 300 in order, not just the latest, and
    // completes the download.
    Step(2.0);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{100, 200, 300}));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->body.size(), 300);
}

TEST_F(FakeTransportTest, ExchangesMayOutliveTheTransport) {
    auto transport2 = std::make_unique<FakeTransport>(clock);
    transport2->SetDefault("A", FakeTransport::Answer("a"));
    bool called = false;
    auto exchange = transport2->PostForm(kUrl, {{"functionName", "A"}}, std::nullopt, [&](Reply) { called = true; });
    transport2.reset();
    // The exchange outlives its transport, so neither asking its state nor destroying it may reach
    // back into the freed object. The pending reply is dropped, not delivered at destruction.
    EXPECT_FALSE(exchange->Done());
    exchange.reset();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace omb::net
