#pragma once
// Runs the admin tool (OMB_ADMIN_BIN, else ombravela-admin on the path) as a separate process and
// collects its exit status and everything it printed.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace omb::test {

struct AdminOutput {
    int status = -1;
    std::string text;
};

// Arguments are test-made (temporary paths, fixed words): no quoting needed.
inline AdminOutput Admin(const std::string& arguments) {
    const char* bin = std::getenv("OMB_ADMIN_BIN");
    const std::string command = std::string(bin ? bin : "ombravela-admin") + " " + arguments + " 2>&1";
    AdminOutput out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.text.append(buffer, n);
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace omb::test
