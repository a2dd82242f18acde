#pragma once
// Headless Chromium driven over the DevTools protocol on a pipe (--remote-debugging-pipe): the
// browser reads commands on its descriptor 3 and writes answers and events on 4, each message
// JSON ended by a NUL byte. Enough to open a page, evaluate script in it and take screenshots.

#include <sys/types.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

namespace omb::test {

class Browser {
public:
    Browser();
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // False (with `error`) when Chromium is missing or does not answer.
    bool Start(std::string& error);
    // Opens a tab on `url` and attaches to it; later calls act on that tab.
    bool Open(const std::string& url, std::string& error);
    // The value of a script expression (a string, number or boolean), or null on failure.
    nlohmann::json Evaluate(const std::string& expression);
    // A PNG of the tab at this size (CSS pixels, device pixel ratio `scale`), written to `path`.
    bool Screenshot(const std::string& path, int width, int height, double scale, bool mobile, std::string& error);

private:
    nlohmann::json Call(const std::string& method, nlohmann::json params, bool inTab = true);
    bool Read(nlohmann::json& message, std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int toBrowser_ = -1;
    int fromBrowser_ = -1;
    std::string profile_;
    std::string pending_;
    std::string session_;
    int nextId_ = 1;
};

// Chromium as Debian installs it, or OMB_CHROMIUM.
std::string ChromiumBinary();

}  // namespace omb::test
