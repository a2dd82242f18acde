/*
 * Builds a throwaway backend from real programs: each tool runs as a child process whose exit
 * status and output decide whether start-up goes on. One temporary folder holds both the database
 * and the served files, and lives as long as the object. Start must come before Serve and before
 * the addresses are used, because the folder www and both ports come from it.
 */
#include "tests/integration/DemoBackend.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <cstdlib>
#include <filesystem>

namespace omb::test {

namespace {

// A variable that is set but empty counts as unset, so the fallback applies to it too.
std::string Binary(const char* variable, const char* fallback) {
    const char* path = std::getenv(variable);
    return path && *path ? path : fallback;
}

}  // namespace

std::string SourcePath(const std::string& relative) {
    const char* root = std::getenv("OMB_SOURCE_DIR");
    return std::string(root && *root ? root : ".") + "/" + relative;
}

ToolRun RunTool(const std::vector<std::string>& argv) {
    ToolRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execv(args[0], args.data());
        // Reached only when execv fails, so a program that cannot be run shows up as status 127
        // with no output.
        _exit(127);
    }
    // While the parent holds a write end, read never reports end of file and the loop below would
    // hang.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return run;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after draining the pipe: a child blocked on a full pipe would never exit.
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, the same as a failed pipe or fork.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

DemoBackend::DemoBackend() : dir_(MakeTempDir("omb-integration")) {}

DemoBackend::~DemoBackend() {
    // The service and the file server go before the folder that holds their data.
    service_.reset();
    files_.reset();
    RemoveTree(dir_);
}

std::string DemoBackend::Start() {
    if (dir_.empty()) return "no temporary folder";
    const std::string www = dir_ + "/www";
    std::filesystem::create_directories(www);

    const ToolRun pack =
        RunTool({Binary("OMB_PACK_BIN", "ombravela-pack"), "build-config",
                 SourcePath("app/content/dictionary/texts/TextsFile.csv"), "-o", www + "/configuracion.ombpack"});
    if (pack.status != 0) return "ombravela-pack build-config failed: " + pack.output;

    files_ = std::make_unique<StaticFiles>(QString::fromStdString(www));
    if (!files_->Listen()) return "the package server could not listen";

    const std::string database = "sqlite:" + dir_ + "/game.sqlite";
    const std::string admin = Binary("OMB_ADMIN_BIN", "ombravela-admin");
    if (const ToolRun create = RunTool({admin, "--db", database, "create"}); create.status != 0)
        return "ombravela-admin create failed: " + create.output;

    // Seeding has to wait for this step: PROBE_URL contains the service's port, which reads as 0
    // until service_ exists.
    service_ = std::make_unique<ServiceProcess>(database, std::vector<std::string>{"--log-level", "warning"});
    if (!service_->Start()) return "the service did not start: " + service_->LogText();

    // The addresses the app is given by the remote configuration point at this machine only.
    std::vector<std::string> seedCommand{admin, "--db", database, "seed", SourcePath("content/demo/seed/seed.json")};
    for (const auto& [name, value] : SeedSettings()) {
        seedCommand.push_back("--set");
        seedCommand.push_back(name + "=" + value);
    }
    const ToolRun seed = RunTool(seedCommand);
    if (seed.status != 0) return "ombravela-admin seed failed: " + seed.output;
    return {};
}

std::string DemoBackend::Serve(const std::string& file) {
    const std::filesystem::path source(file);
    std::error_code error;
    // Only the last path component is kept, so build/demo.ombpack lands in www/demo.ombpack. The
    // error_code overload turns a failed copy into a returned message instead of an exception.
    std::filesystem::copy_file(source, std::filesystem::path(dir_) / "www" / source.filename(),
                               std::filesystem::copy_options::overwrite_existing, error);
    return error ? "cannot serve " + file + ": " + error.message() : std::string();
}

std::map<std::string, std::string> DemoBackend::SeedSettings() const {
    return {{"PACKAGE_BASE_URL", files_ ? files_->base().toStdString() : std::string()},
            {"PROBE_URL", probe()},
            {"WEB_URL", "http://127.0.0.1:9"}};
}

std::string DemoBackend::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(servicePort()) + "/";
}

std::string DemoBackend::probe() const {
    return "http://127.0.0.1:" + std::to_string(servicePort()) + "/health";
}

}  // namespace omb::test
