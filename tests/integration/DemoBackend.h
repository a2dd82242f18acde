#pragma once
// The demo's backend for integration tests, as a deployment runs it: a temporary SQLite database
// created and seeded by ombravela-admin from content/demo/seed, the real ombravela-service on a
// free loopback port, and the configuration package (made by ombravela-pack from the app's
// language file) served read-only from another loopback port. The connectivity probe address of
// the seed is the service's GET /health, so nothing leaves the machine.
//
// Binaries come from OMB_SERVICE_BIN, OMB_ADMIN_BIN and OMB_PACK_BIN; sources from OMB_SOURCE_DIR.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/integration/StaticFiles.h"
#include "tests/service/common/ServiceProcess.h"

namespace omb::test {

struct ToolRun {
    int status = -1;
    std::string output;  // standard output and error
};
// Runs a program with its arguments (no shell) and waits for it.
ToolRun RunTool(const std::vector<std::string>& argv);

class DemoBackend {
public:
    DemoBackend();
    ~DemoBackend();
    DemoBackend(const DemoBackend&) = delete;
    DemoBackend& operator=(const DemoBackend&) = delete;

    // "" when everything is up, else what failed (with the tool's output).
    std::string Start();
    // Serves a copy of a built file (an adventure package) under its own name from the package
    // address; "" when it is served, else why not.
    std::string Serve(const std::string& file);

    std::string endpoint() const;  // the backend address the app posts to
    std::string probe() const;     // the service's health address
    // The settings the demo seed was loaded with (its addresses point at this machine).
    std::map<std::string, std::string> SeedSettings() const;
    std::uint16_t servicePort() const { return service_ ? service_->port() : 0; }
    StaticFiles& files() { return *files_; }
    std::string ServiceLog() const { return service_ ? service_->LogText() : std::string(); }

private:
    std::string dir_;
    std::unique_ptr<StaticFiles> files_;
    std::unique_ptr<ServiceProcess> service_;
};

std::string SourcePath(const std::string& relative);

}  // namespace omb::test
