/*
 * Runs the service as a child process. Start forks it and waits for the port file it writes, Stop
 * asks it to end and collects its status, and Kill forces the end. A pid_ above zero means a child
 * that has not been reaped; reaping sets it to -1, so a recycled process id is not signalled. The
 * port file and the log live in a temporary folder that goes with the object.
 */
#include "tests/service/common/ServiceProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace omb::test {

std::string ServiceBinary() {
    const char* path = std::getenv("OMB_SERVICE_BIN");
    // execv does not search PATH, so the fallback name is looked up in the current directory.
    return path ? path : "ombravela-service";
}

std::string MakeTempDir(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp writes the real name over the X's in place, so pattern must be a writable string. An
    // empty result means failure.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void RemoveTree(const std::string& path) {
    // The error_code overload reports a failed removal instead of throwing, which matters as
    // destructors call this.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

ServiceProcess::ServiceProcess(std::string database, std::vector<std::string> extraFlags, std::string binary)
    : database_(std::move(database)),
      flags_(std::move(extraFlags)),
      binary_(binary.empty() ? ServiceBinary() : std::move(binary)),
      dir_(MakeTempDir("omb-service")) {}

ServiceProcess::~ServiceProcess() {
    // The child is ended first so that the log is complete when printed, and the folder goes last
    // because the log is in it.
    if (pid_ > 0) Kill();
    if (::testing::Test::HasFailure())
        std::cerr << "---- service log (" << ending_ << ") ----\n" << LogText() << "---- end of service log ----\n";
    RemoveTree(dir_);
}

namespace {
std::string Describe(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "ended with wait status " + std::to_string(status);
}
}  // namespace

bool ServiceProcess::Start() {
    const std::string portFile = dir_ + "/port";
    // A port file left by an earlier Start would be taken for this one's answer.
    std::remove(portFile.c_str());
    const std::string logFile = dir_ + "/log";
    std::vector<std::string> args = {binary_,       "--db",        database_, "--listen",
                                     "127.0.0.1:0", "--port-file", portFile,  "--threads",
                                     "2",           "--workers",   "4"};
    args.insert(args.end(), flags_.begin(), flags_.end());
    // The pointers lead into the strings of args, which must not change from here on. Building
    // them before the fork spares the child any allocation.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls between fork and exec: tests fork from threaded processes.
        const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) dup2(fd, 2);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and stream buffers copied
        // from the parent, which then sees "exit status 127".
        _exit(127);
    }
    if (pid_ < 0) return false;
    // 1000 rounds of 10 ms give the service about ten seconds.
    for (int i = 0; i < 1000; ++i) {
        std::ifstream in(portFile);
        unsigned port = 0;
        // A missing or still empty file fails the read, and the wait goes on.
        if (in >> port && port != 0) {
            port_ = static_cast<std::uint16_t>(port);
            return true;
        }
        int status = 0;
        // A child that has already ended is reaped here, so a bad start fails early instead of
        // using up the wait.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            ending_ = Describe(status);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child still runs and pid_ is kept, so Stop or the destructor can end it.
    return false;
}

int ServiceProcess::Stop(int waitMillis) {
    if (pid_ <= 0) return exitStatus_;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMillis);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            ending_ = Describe(status);
            return exitStatus_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    // Set after Kill, which writes its own text into ending_.
    ending_ = "killed: no exit within " + std::to_string(waitMillis) + " ms of SIGTERM";
    return -1;
}

void ServiceProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    // Waiting without WNOHANG reaps the child, so no zombie stays behind. exitStatus_ is left as
    // it was.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    ending_ = "killed by the test";
}

std::string ServiceProcess::LogText() const {
    std::ifstream in(dir_ + "/log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace omb::test
