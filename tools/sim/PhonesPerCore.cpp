/*
 * Checks the options, turns them into environment variables and runs a bash script with them,
 * waiting for it to end. The build folder is cut out of the service binary's path, so the script
 * and the tools it needs are located and checked before anything is spawned. The child inherits
 * the standard streams, so its output appears as it is written. Its exit status comes back as 0 or
 * 1, and other outcomes of the run become 3.
 */
#include "tools/sim/PhonesPerCore.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <map>

// POSIX leaves this declaration to the program; no standard header has to provide it.
extern char** environ;

namespace omb::sim {

namespace {

// The regular file test matters because a directory with search permission also passes X_OK.
bool Executable(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Digits only (with at most one dot where a fraction makes sense): the values go into the
// script's environment, never into a shell command line.
bool Number(const std::string& text, bool fraction) {
    if (text.empty() || text.size() > 9) return false;
    int dots = 0;
    for (const char c : text) {
        // "12.5" passes with `fraction`; in "1.2.3" the second dot makes `dots` 2 and falls
        // through to the digit test, which refuses it.
        if (c == '.' && fraction && ++dots == 1) continue;
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Checks the characters and the length, not the ranges: "2,4-7" passes, "2, 4" fails on the space.
bool CoreList(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == ',' || c == '-')) return false;
    return true;
}

}  // namespace

int PhonesPerCore(const std::vector<std::string>& options, const std::string& sourceDir,
                  const std::string& serviceBinary) {
    struct Setting {
        const char* variable;
        bool (*valid)(const std::string&);
    };
    const std::map<std::string, Setting> known = {
        {"--core", {"CORE", [](const std::string& v) { return Number(v, false); }}},
        {"--client-cores", {"CLIENT_CPUS", CoreList}},
        {"--duration", {"DURATION", [](const std::string& v) { return Number(v, false) && v != "0"; }}},
        {"--max-p99", {"MAX_P99", [](const std::string& v) { return Number(v, true); }}},
        {"--start", {"START", [](const std::string& v) { return Number(v, false) && v != "0"; }}},
    };
    std::map<std::string, std::string> settings;
    for (std::size_t i = 0; i < options.size(); i += 2) {
        const auto found = known.find(options[i]);
        // The order of the tests counts: the bound on i + 1 must hold before the value is read. A
        // repeated option keeps its last value.
        if (found == known.end() || i + 1 >= options.size() || !found->second.valid(options[i + 1])) {
            std::cerr << "ombravela-sim: --phones-per-core takes --core N, --client-cores LIST, --duration S, "
                         "--max-p99 MS and --start PHONES\n";
            return 2;
        }
        settings[found->second.variable] = options[i + 1];
    }

    // The load tool and the service of this build.
    constexpr std::string_view kServiceIn = "/service/main/ombravela-service";
    // "/b/service/main/ombravela-service" gives the build folder "/b"; the size test refuses an
    // empty one.
    if (serviceBinary.size() <= kServiceIn.size() || !serviceBinary.ends_with(kServiceIn)) {
        std::cerr << "ombravela-sim: the service binary " << serviceBinary << " is not in a build folder\n";
        return 3;
    }
    const std::string build = serviceBinary.substr(0, serviceBinary.size() - kServiceIn.size());
    const std::string script = sourceDir + "/bench/service/phones-per-core.sh";
    for (const std::string& tool : {serviceBinary, build + "/bench/service/bench_phones", script})
        if (!Executable(tool)) {
            std::cerr << "ombravela-sim: " << tool << " is missing (build bench_phones and the service)\n";
            return 3;
        }

    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const auto name = entry.substr(0, entry.find('='));
        bool overridden = false;
        for (const auto& [variable, value] : settings) overridden = overridden || name == variable;
        // An inherited entry gives way to the setting, so that no name appears twice.
        if (!overridden) environment.push_back(entry);
    }
    for (const auto& [variable, value] : settings) environment.push_back(variable + "=" + value);
    std::vector<char*> envp;
    // Taken only once `environment` is complete: another push_back could move the strings and
    // leave these pointers dangling.
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string bash = "bash";
    std::string scriptArg = script;
    std::string buildArg = build;
    char* argv[] = {bash.data(), scriptArg.data(), buildArg.data(), nullptr};

    // Text still buffered here would otherwise come out after the child's.
    std::fflush(stdout);
    pid_t child = 0;
    if (posix_spawnp(&child, "bash", nullptr, nullptr, argv, envp.data()) != 0) {
        std::cerr << "ombravela-sim: cannot start " << script << "\n";
        return 3;
    }
    int status = 0;
    // A signal can interrupt the wait, which is then repeated.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return 3;
    if (!WIFEXITED(status)) return 3;
    // The script's own 2 also becomes 3, because 2 means a usage error to the caller.
    return WEXITSTATUS(status) <= 1 ? WEXITSTATUS(status) : 3;
}

}  // namespace omb::sim
