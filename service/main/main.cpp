// ombravela-service: see Options.cpp for its flags.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "service/auth/Secrets.h"
#include "service/main/Options.h"
#include "service/main/Service.h"

namespace {

// Thousands of phones keep connections open: take every descriptor the system allows.
void RaiseOpenFileLimit() {
    // Lifts the soft limit to the hard one, which needs no privileges. If either call fails, the
    // process goes on with the limit it had.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace omb::service;
    CommandLine cl;
    std::string error;
    // Exit codes: 2 for a bad command line, 1 when starting fails, 0 after help or an orderly
    // stop.
    if (!ParseCommandLine(
            argc, argv, [](const char* name) { return std::getenv(name); }, cl, error)) {
        std::cerr << "ombravela-service: " << error << "\n\n" << kUsage;
        return 2;
    }
    if (cl.help) {
        std::cout << kUsage;
        return 0;
    }
    omb::StderrLog log(cl.logLevel);
    if (!InitSecrets()) {
        log.Error("cannot start the random number source");
        return 1;
    }
    RaiseOpenFileLimit();

    // Signals are taken by sigwait below, never by a handler on some worker thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Must come before Start, because new threads inherit this mask. A signal that arrives during
    // the start stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the phone has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    // Both clocks and the log are declared before the service, so they are destroyed after it.
    omb::SystemClock systemClock;
    omb::ScaledClock scaledClock(systemClock, cl.clockSpeed);
    const omb::Clock& clock = cl.clockSpeed > 1 ? static_cast<const omb::Clock&>(scaledClock) : systemClock;
    if (cl.clockSpeed > 1)
        log.Warning("clock runs " + std::to_string(cl.clockSpeed) + " times faster than real time (--clock-speed)");
    Service service(cl.service, log, clock);
    if (!service.Start(error)) {
        log.Error("cannot start: " + error);
        return 1;
    }
    log.Info("listening on " + cl.service.http.address + ":" + std::to_string(service.Port()));
    if (!cl.portFile.empty()) {
        // Written aside and renamed once the inner block has closed the stream, so a reader
        // waiting for the file never sees it half written.
        const std::string temporary = cl.portFile + ".tmp";
        {
            std::ofstream out(temporary);
            out << service.Port() << "\n";
        }
        std::rename(temporary.c_str(), cl.portFile.c_str());
    }
    int received = 0;
    sigwait(&signals, &received);
    log.Info(received == SIGTERM ? "SIGTERM: stopping" : "SIGINT: stopping");
    service.Drain();
    return 0;
}
