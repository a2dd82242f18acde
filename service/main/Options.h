#pragma once
// Command line and environment of ombravela-service.

#include <functional>
#include <string>

#include "engine/log/Log.h"
#include "service/main/Service.h"

namespace omb::service {

struct CommandLine {
    ServiceOptions service;
    LogLevel logLevel = LogLevel::Info;
    std::string portFile;     // when set, the bound port is written there once listening
    unsigned clockSpeed = 1;  // the service's clock runs this many times faster than real time
    bool help = false;
};

extern const char* const kUsage;

// `env` returns the value of an environment variable or nullptr.
bool ParseCommandLine(int argc, const char* const* argv, const std::function<const char*(const char*)>& env,
                      CommandLine& out, std::string& error);

}  // namespace omb::service
