#pragma once
// Puts a running app's services into its App context: stored preferences and the protected
// credential, the HTTP transport, the device services, the loaded content packages, and the
// saving of preferences (after a short quiet spell, and when the app pauses or closes).

#include <memory>
#include <string>

#include "engine/scene/App.h"

namespace omb {

namespace net {
class Transport;
}

struct DeviceChoice {
    // Desktop: simulated permissions (granted) and a simulated location the player can move;
    // phones and a desktop with a positioning plugin: the real location service.
    bool simulatedLocation = true;
    double startLatitude = 43.3236;  // where a simulated device starts
    double startLongitude = -1.9849;
};

// A device on this machine with its files under `dataDir` (created owner-only when missing).
void InstallDesktopServices(App& app, const std::string& dataDir, const DeviceChoice& devices = {});

// A headless device for tests and bots: in-memory stores, the given transport, simulated devices.
void InstallHeadlessServices(App& app, net::Transport& transport, const DeviceChoice& devices = {});

// Writes pending preference changes now (call when the app is paused or about to close).
void FlushPreferences(App& app);

}  // namespace omb
