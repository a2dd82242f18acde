// Tutorial booking codes by e-mail: queued in the outbox, sent through the SMTP relay once,
// failures kept with their reason.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "service/main/Mailer.h"
#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

// A relay that speaks just enough SMTP and keeps what it is given. Recipients containing
// "rechazo" are refused with 550.
class FakeRelay {
public:
    FakeRelay() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still zero here, so the kernel picks a free one and getsockname below reads
        // back which.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listener_, 16);
        // The thread starts last because Serve uses listener_ at once.
        thread_ = std::thread([this] { Serve(); });
    }
    // Shutting the listener down wakes an accept blocked in Serve, which then returns on the
    // negative descriptor. The join must come before the members are destroyed, since the thread
    // uses the mutex and the message list.
    ~FakeRelay() {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    std::uint16_t port() const { return port_; }
    // Returns a copy made under the lock, so a test can search it while the relay thread may still
    // be adding.
    std::vector<std::string> Messages() {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    // Clients are served one after another on this thread; a second one waits in the listen
    // backlog until Talk returns.
    void Serve() {
        while (!stop_) {
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            Talk(fd);
            close(fd);
        }
    }
    void Talk(int fd) {
        const auto say = [&](const std::string& line) { send(fd, line.data(), line.size(), MSG_NOSIGNAL); };
        // Bytes received but not yet used stay here between lines, as one recv can bring half a
        // line or several.
        std::string buffer;
        const auto readLine = [&](std::string& line) {
            for (;;) {
                const auto end = buffer.find("\r\n");
                if (end != std::string::npos) {
                    line = buffer.substr(0, end);
                    // From "EHLO a\r\nMAIL" the line is "EHLO a"; the + 2 drops the CR LF too, and
                    // "MAIL" waits for its remainder.
                    buffer.erase(0, end + 2);
                    return true;
                }
                char chunk[1024];
                const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) return false;
                buffer.append(chunk, static_cast<std::size_t>(n));
            }
        };
        say("220 fake relay\r\n");
        std::string line;
        while (readLine(line)) {
            if (line.rfind("EHLO", 0) == 0)
                say("250-fake\r\n250 OK\r\n");
            else if (line.rfind("MAIL FROM:", 0) == 0)
                say("250 OK\r\n");
            else if (line.rfind("RCPT TO:", 0) == 0)
                say(line.find("rechazo") != std::string::npos ? "550 no such user\r\n" : "250 OK\r\n");
            else if (line == "DATA") {
                say("354 go on\r\n");
                // Lines are joined with "\n" instead of CR LF, and doubled dots are kept as they
                // came, so the tests see the sender's escaping.
                std::string message;
                while (readLine(line) && line != ".") message += line + "\n";
                {
                    std::lock_guard lock(mutex_);
                    // Stored before the "250 queued" reply, so a client that has seen its mail
                    // accepted will find it in Messages().
                    messages_.push_back(message);
                }
                say("250 queued\r\n");
            } else if (line == "QUIT") {
                say("221 bye\r\n");
                return;
            } else
                say("500 what\r\n");
        }
    }

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

class Mail : public ServiceFixture {
protected:
    std::vector<std::string> ServiceFlags() const override {
        return {"--smtp", "127.0.0.1:" + std::to_string(relay_.port()), "--mail-from", "reservas@ombravela.example"};
    }
    // Being a member, the relay is already listening when ServiceFlags names its port.
    mutable FakeRelay relay_;
};

TEST_P(Mail, TutorialCodesGoOutThroughTheRelayOnce) {
    Vars vars;
    RunTable(port(),
             {{"asked with an address",
               std::string(op::kCrearPartidaTutorial),
               {{"id_aventura", "3"}, {"email", "ana@example.com"}},
               200,
               "done",
               {}},
              {"an address the relay refuses",
               std::string(op::kCrearPartidaTutorial),
               {{"id_aventura", "3"}, {"email", "rechazo@example.com"}},
               200,
               "done",
               {}}},
             vars);
    // The background sender runs every couple of seconds.
    std::vector<std::vector<std::string>> outbox;
    for (int i = 0; i < 100; ++i) {
        outbox = db_->Open()->OutboxTable(10);
        // The size test comes first so the indexes hold. Column 4 fills when a mail is sent and
        // column 6 holds the reason of a failure. After 100 rounds of 100 ms, about 10 s, the loop
        // just ends and the checks below tell what is missing.
        if (outbox.size() == 3 && !outbox[2][4].empty() && outbox[1][6] != "") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Two mails make three rows here: the mails are rows 1 and 2, and row 0 comes ahead of both.
    ASSERT_EQ(outbox.size(), 3u);
    // Newest first: the refused one, then ana's.
    EXPECT_EQ(outbox[2][2], "ana@example.com");
    EXPECT_FALSE(outbox[2][4].empty()) << "ana's mail was not sent";
    EXPECT_EQ(outbox[1][2], "rechazo@example.com");
    EXPECT_TRUE(outbox[1][4].empty());
    EXPECT_NE(outbox[1][6].find("550"), std::string::npos) << outbox[1][6];

    const auto messages = relay_.Messages();
    // The address refused at RCPT TO must not get as far as DATA, and a second copy of ana's mail
    // would also break this count.
    ASSERT_EQ(messages.size(), 1u);
    const std::string& m = messages[0];
    EXPECT_NE(m.find("From: reservas@ombravela.example\n"), std::string::npos) << m;
    EXPECT_NE(m.find("To: ana@example.com\n"), std::string::npos) << m;
    const auto at = m.find("tutorial: ");
    ASSERT_NE(at, std::string::npos) << m;
    // "tutorial: " is 10 characters long, and the code is the 8 that follow.
    const std::string code = m.substr(at + 10, 8);
    RunTable(port(),
             {{"the mailed code is a booking",
               std::string(op::kComprobarCodigoReserva),
               {{"IdReserva", code}},
               200,
               std::nullopt,
               Records<DataComprobarCodigoReserva>(1)}},
             vars);
}

// Calls SendMail directly, without the outbox. A line with a lone "." would end the message early
// at the relay, so "." has to travel as ".." and ".oculta" as "..oculta".
TEST_P(Mail, LinesStartingWithADotAreEscaped) {
    service::MailerOptions options;
    options.relayHost = "127.0.0.1";
    options.relayPort = relay_.port();
    std::string error;
    ASSERT_TRUE(service::SendMail(options, {1, "bea@example.com", "hola", "primera\n.\n.oculta\nfin", 0}, error))
        << error;
    service::OutboxMail forged{2, "bea@example.com\r\nBcc: todos@example.com", "x", "y", 0};
    EXPECT_FALSE(service::SendMail(options, forged, error));  // no header injection through the address
    const auto messages = relay_.Messages();
    // Still one message, so the forged mail left nothing at the relay.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("\nprimera\n..\n..oculta\nfin\n"), std::string::npos) << messages[0];
}

OMB_SERVICE_BACKENDS(Mail);

}  // namespace
}  // namespace omb::test
