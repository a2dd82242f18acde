#pragma once
// Starts the real ombravela-service binary on a free loopback port, and stops or kills it. When the
// test that ran it has failed, its log (stderr) and how it ended are printed with the test's output.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace omb::test {

class ServiceProcess {
public:
    // `database`: a --db address. Extra flags are appended. `binary`: the service program (empty:
    // ServiceBinary()).
    ServiceProcess(std::string database, std::vector<std::string> extraFlags = {}, std::string binary = {});
    ~ServiceProcess();

    // False when the binary did not come up listening within a few seconds.
    bool Start();
    std::uint16_t port() const { return port_; }
    pid_t pid() const { return pid_; }
    // SIGTERM; returns the exit status (-1 when it died by a signal or had to be killed). Once
    // stopped, the status of that stop.
    int Stop(int waitMillis = 15000);
    void Kill();  // SIGKILL, no cleanup
    std::string LogText() const;
    // How the process ended, in words ("exit status 0", "killed by signal 6 (Aborted)", ...).
    const std::string& Ending() const { return ending_; }

private:
    std::string database_;
    std::vector<std::string> flags_;
    std::string binary_;
    std::string dir_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    int exitStatus_ = -1;
    std::string ending_ = "still running";
};

// The binary under test, from OMB_SERVICE_BIN.
std::string ServiceBinary();
std::string MakeTempDir(const std::string& prefix);
void RemoveTree(const std::string& path);

}  // namespace omb::test
