/*
 * Runs a headless Chromium as a child process and exchanges NUL-terminated JSON with it over two
 * pipes. Start forks the browser and checks that it answers, and Open makes a tab and keeps its
 * session id, which later commands carry. Each command goes through Call, which writes it under a
 * new id and then reads until the answer with that id arrives, dropping events on the way. Bytes
 * read past one message wait in pending_ for the next read. Start has to succeed before Open, and
 * Open before Evaluate or Screenshot, which are meant for a tab.
 */
#include "tests/service/organiser/Browser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "tests/service/common/ServiceProcess.h"

namespace omb::test {

namespace {

// Collects six bits per character and emits a byte whenever eight are there. For "TWFu", T is 19
// and W is 22, so value is 1238 with 12 bits; shifted right by 4 that gives 77, "M", and 4 bits
// stay for the next byte.
std::string Base64Decode(const std::string& text) {
    std::string out;
    int bits = 0;
    unsigned value = 0;
    for (const char c : text) {
        int v = -1;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        // Skips "=" padding and line breaks. Leftover bits, fewer than eight at the end, are never
        // emitted.
        if (v < 0) continue;
        // Old bits are not cleared: the mask below hides them, and unsigned shifting lets them
        // fall off the top.
        value = (value << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xff);
        }
    }
    return out;
}

}  // namespace

std::string ChromiumBinary() {
    const char* bin = std::getenv("OMB_CHROMIUM");
    return bin != nullptr ? bin : "/usr/bin/chromium";
}

Browser::Browser() = default;

// The order matters: close the pipes, reap the browser, then remove the profile, so that the
// process does not write into a directory being deleted. The wait is at most 50 rounds of 100 ms,
// about 5 s, before SIGKILL.
Browser::~Browser() {
    if (toBrowser_ >= 0) close(toBrowser_);
    if (fromBrowser_ >= 0) close(fromBrowser_);
    if (pid_ > 0) {
        // The browser ends when its command pipe closes; a stuck one is killed.
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                // The child is reaped and its number may be reused, so this keeps the kill below
                // from hitting another process.
                pid_ = -1;
                break;
            }
            usleep(100 * 1000);
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (!profile_.empty()) RemoveTree(profile_);
}

bool Browser::Start(std::string& error) {
    const std::string bin = ChromiumBinary();
    if (access(bin.c_str(), X_OK) != 0) {
        error = "no Chromium at " + bin + " (scripts/setup installs Debian's chromium)";
        return false;
    }
    profile_ = MakeTempDir("omb-chromium");
    int commands[2], answers[2];
    // Close-on-exec keeps the browser from inheriting the write end of its own command pipe;
    // holding that, it would never see the pipe close in the destructor.
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) {
        error = "cannot make pipes";
        return false;
    }
    const std::vector<std::string> args = {bin,
                                           "--headless=new",
                                           "--no-sandbox",  // the tests may run as root
                                           "--disable-gpu",
                                           "--no-first-run",
                                           "--no-default-browser-check",
                                           "--disable-extensions",
                                           "--disable-background-networking",
                                           "--disable-component-update",
                                           "--disable-sync",
                                           "--hide-scrollbars",
                                           "--mute-audio",
                                           "--remote-debugging-pipe",
                                           "--user-data-dir=" + profile_,
                                           "--window-size=1280,800",
                                           "about:blank"};
    pid_ = fork();
    if (pid_ < 0) {
        error = "cannot fork";
        return false;
    }
    if (pid_ == 0) {
        // Descriptors 3 and 4 are the protocol's; the rest of the output is not the test's.
        dup2(commands[0], 3);
        dup2(answers[1], 4);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output that
        // the child copied from the test process.
        _exit(127);
    }
    close(commands[0]);
    // With this copy left open, Read would not see the end of the pipe when the browser dies and
    // would wait out its whole deadline.
    close(answers[1]);
    toBrowser_ = commands[1];
    fromBrowser_ = answers[0];
    // Sent without a session, as there is no tab yet. A failed Call gives null, for which contains
    // is false.
    const auto version = Call("Browser.getVersion", nlohmann::json::object(), false);
    if (!version.contains("product")) {
        error = "Chromium does not answer on its DevTools pipe";
        return false;
    }
    return true;
}

// Takes one message off the pipe. It returns false on timeout, closed pipe, read error or text
// that is not JSON.
bool Browser::Read(nlohmann::json& message, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto end = pending_.find('\0');
        if (end != std::string::npos) {
            message = nlohmann::json::parse(pending_.substr(0, end), nullptr, false);
            // Unparsable text is removed as well, so the next call starts at the following
            // message.
            pending_.erase(0, end + 1);
            return !message.is_discarded();
        }
        // Worked out again on each round, so a message arriving in many pieces cannot stretch the
        // wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{fromBrowser_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
        char buffer[65536];
        const ssize_t n = read(fromBrowser_, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

// Returns the "result" member, or null when the write fails, the browser reports an error or no
// answer comes in time.
nlohmann::json Browser::Call(const std::string& method, nlohmann::json params, bool inTab) {
    const int id = nextId_++;
    nlohmann::json command = {{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (inTab && !session_.empty()) command["sessionId"] = session_;
    std::string text = command.dump();
    // dump() escapes control characters, so this is the only NUL in the text and marks its end.
    text += '\0';
    // A pipe may accept only part of a long command, so the rest is sent in further writes.
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = write(toBrowser_, text.data() + sent, text.size() - sent);
        if (n <= 0) return nullptr;
        sent += static_cast<std::size_t>(n);
    }
    // One limit for the whole wait, however many events come in between.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    nlohmann::json message;
    while (Read(message, deadline)) {
        // Events have no id and read as 0, which never matches because nextId_ starts at 1.
        if (message.value("id", 0) != id) continue;  // an event, or an answer nobody waits for
        if (message.contains("result")) return message["result"];
        return nullptr;
    }
    return nullptr;
}

bool Browser::Open(const std::string& url, std::string& error) {
    const auto target = Call("Target.createTarget", {{"url", url}}, false);
    if (!target.is_object() || !target.contains("targetId")) {
        error = "cannot open " + url;
        return false;
    }
    // "flatten" lets tab commands use the same pipe, told apart by the sessionId that Call adds.
    const auto attached = Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, false);
    if (!attached.is_object() || !attached.contains("sessionId")) {
        error = "cannot attach to the tab";
        return false;
    }
    session_ = attached["sessionId"].get<std::string>();
    return true;
}

// Promises are awaited, which Screenshot relies on. An expression that yields undefined has no
// "value" and gives null, just like a failure.
nlohmann::json Browser::Evaluate(const std::string& expression) {
    const auto result =
        Call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
    if (!result.is_object() || result.contains("exceptionDetails") || !result.contains("result")) return nullptr;
    return result["result"].value("value", nlohmann::json());
}

bool Browser::Screenshot(const std::string& path, int width, int height, double scale, bool mobile,
                         std::string& error) {
    // The size stays in force for the tab until the next Screenshot sets another.
    Call("Emulation.setDeviceMetricsOverride",
         {{"width", width}, {"height", height}, {"deviceScaleFactor", scale}, {"mobile", mobile}});
    // Give the page a frame to lay itself out at the new size.
    Evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))");
    const auto shot = Call("Page.captureScreenshot", {{"format", "png"}});
    if (!shot.is_object() || !shot.contains("data")) {
        error = "no screenshot";
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out << Base64Decode(shot["data"].get<std::string>());
    if (!out) error = "cannot write " + path;
    return static_cast<bool>(out);
}

}  // namespace omb::test
