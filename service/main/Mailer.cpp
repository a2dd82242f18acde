/*
 * Delivers queued mails in a blocking SMTP dialogue, one connection per message. SendPendingMail
 * takes the pending mails from the Store, claims each one, passes it to SendMail and records the
 * outcome in the Store. SendMail drives a Socket through greeting, EHLO, sender, recipient and
 * DATA, and gives up at the first unexpected reply, except that a refused EHLO is followed by
 * HELO.
 */
#include "service/main/Mailer.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>

namespace omb::service {

namespace {

class Socket {
public:
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    // Tries the resolved addresses in order and keeps the first that connects. A failed one is
    // closed and fd_ goes back to -1, which tells the code after the loop and the destructor that
    // no socket is open.
    bool Connect(const std::string& host, std::uint16_t port, unsigned timeoutSeconds, std::string& error) {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const std::string service = std::to_string(port);
        if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
            error = "cannot resolve " + host;
            return false;
        }
        for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
            fd_ = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
            if (fd_ < 0) continue;
            timeval tv{static_cast<time_t>(timeoutSeconds), 0};
            // Set before connect, because on Linux the send timeout bounds connect too. The limit
            // holds for each call, not for the whole dialogue.
            setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            if (connect(fd_, a->ai_addr, a->ai_addrlen) == 0) break;
            close(fd_);
            fd_ = -1;
        }
        freeaddrinfo(found);
        if (fd_ < 0) error = "cannot connect to " + host + ":" + service;
        return fd_ >= 0;
    }
    bool Send(const std::string& text) {
        std::size_t sent = 0;
        while (sent < text.size()) {
            // MSG_NOSIGNAL makes a closed connection an error return instead of a SIGPIPE, which
            // by default ends the process.
            const ssize_t n = send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Reads one reply (all its lines) and returns its three-digit code, or 0.
    int Reply(std::string& text) {
        text.clear();
        for (;;) {
            const auto end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                const std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                text += line + "\n";
                if (line.size() < 4) return 0;
                // "250-relay" followed by "250 OK" is one reply: both lines go into `text` and the
                // last one gives 250. Bytes after it stay in buffer_ for the next call.
                if (line[3] == '-') continue;  // more lines follow
                return std::atoi(line.substr(0, 3).c_str());
            }
            char chunk[512];
            const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0 || buffer_.size() > 64 * 1024) return 0;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_ = -1;
    std::string buffer_;
};

// Lines starting with "." get another one; bare line feeds become CRLF.
std::string DataBody(const std::string& body) {
    std::string out;
    bool lineStart = true;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // A line holding only "." would end the message early, hence the doubling: "a\n.b" becomes
        // "a\r\n..b\r\n".
        if (lineStart && c == '.') out.push_back('.');
        if (c == '\n' && (i == 0 || body[i - 1] != '\r')) out.push_back('\r');
        out.push_back(c);
        lineStart = c == '\n';
    }
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
    return out;
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

bool SendMail(const MailerOptions& options, const OutboxMail& mail, std::string& error) {
    if (HasLineBreak(mail.to) || HasLineBreak(mail.subject) || HasLineBreak(options.from)) {
        error = "line break in an address or subject";
        return false;
    }
    Socket socket;
    if (!socket.Connect(options.relayHost, options.relayPort, options.timeoutSeconds, error)) return false;
    std::string text;
    // Sends one command and checks the reply by its first digit, so 251 passes where 250 is
    // expected and 0, a lost or malformed reply, fails. An empty command only reads, which is how
    // the relay's greeting is awaited.
    const auto step = [&](const std::string& command, int expected) {
        if (!command.empty() && !socket.Send(command + "\r\n")) {
            error = "relay closed the connection";
            return false;
        }
        const int code = socket.Reply(text);
        if (code / 100 != expected / 100) {
            error = "relay answered " + (text.empty() ? std::string("nothing") : text.substr(0, text.find('\n')));
            return false;
        }
        return true;
    };
    if (!step("", 220)) return false;
    if (!step("EHLO " + options.heloName, 250) && !step("HELO " + options.heloName, 250)) return false;
    if (!step("MAIL FROM:<" + options.from + ">", 250)) return false;
    if (!step("RCPT TO:<" + mail.to + ">", 250)) return false;
    if (!step("DATA", 354)) return false;
    const std::string message = "From: " + options.from + "\r\nTo: " + mail.to + "\r\nSubject: " + mail.subject +
                                "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                                "Content-Transfer-Encoding: 8bit\r\n\r\n" +
                                DataBody(mail.body) + ".";
    // DataBody ends in CRLF, the message adds "." and step adds CRLF: together the mark that ends
    // DATA.
    if (!step(message, 250)) return false;
    // The result is ignored: the relay has accepted the mail by now, and reporting a failure would
    // have it recorded as not sent.
    step("QUIT", 221);
    return true;
}

int SendPendingMail(const MailerOptions& options, Store& store, std::int64_t now, Log& log) {
    if (options.relayHost.empty()) return 0;
    int sent = 0;
    for (const auto& mail : store.PendingMail(20, options.maxAttempts)) {
        // Claimed before sending, so a mail that another process got first is skipped here and
        // counts neither as sent nor as failed.
        if (!store.ClaimMail(mail.id, mail.attempts)) continue;
        std::string error;
        if (SendMail(options, mail, error)) {
            store.MailSent(mail.id, now);
            ++sent;
        } else {
            store.MailFailed(mail.id, error);
            log.Warning("mail " + std::to_string(mail.id) + " not sent: " + error);
        }
    }
    return sent;
}

}  // namespace omb::service
