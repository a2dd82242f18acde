#include "app/boot/AppServices.h"

#include <filesystem>

#include "app/content/cache/PackageCache.h"
#include "engine/device/qt/QtBackKey.h"
#include "engine/device/qt/QtCameraServices.h"
#include "engine/device/qt/QtLocationService.h"
#include "engine/device/qt/QtSystemLanguage.h"
#include "engine/device/qt/QtUrlOpener.h"
#include "engine/device/sim/SimBackKey.h"
#include "engine/device/sim/SimCameraServices.h"
#include "engine/device/sim/SimLocationService.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/device/sim/SimUrlOpener.h"
#include "engine/net/QtTransport.h"
#include "engine/package/PackageSet.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"

namespace omb {

namespace {

// Saves the preferences once they have been left unchanged for a moment, so a burst of writes
// (a state reply storing a dozen keys) costs one file write, and a crash loses at most that moment.
class PrefsAutosave {
public:
    static constexpr double kQuietSeconds = 1.5;

    explicit PrefsAutosave(App& app) : app_(app) {
        tick_ = app.loop().OnUpdate([this] { Tick(); });
    }

private:
    void Tick() {
        auto& prefs = app_.Get<Prefs>();
        if (!prefs.Dirty()) {
            dirtySince_ = -1;
            return;
        }
        const double now = app_.Now();
        if (dirtySince_ < 0) dirtySince_ = now;
        if (now - dirtySince_ >= kQuietSeconds) {
            prefs.SaveIfDirty();
            dirtySince_ = -1;
        }
    }
    App& app_;
    double dirtySince_ = -1;
    std::unique_ptr<FrameLoop::Registration> tick_;
};

// The simulated system dialogs: a permission request is answered at the next frame by its
// policy (granted unless a test or bot sets another), as a player tapping "Allow" would. Without
// this a request would wait for ever and the screens that ask would never move on.
class SimPermissionDialogs {
public:
    SimPermissionDialogs(App& app, device::SimPermissions& permissions)
        : tick_(app.loop().OnUpdate([&permissions] { permissions.Pump(); })) {}

private:
    std::unique_ptr<FrameLoop::Registration> tick_;
};

void InstallDevices(App& app, const DeviceChoice& choice, bool headless) {
    auto owned = std::make_unique<device::SimPermissions>();
    auto& simPermissions = *owned;
    auto& permissions = app.Own<device::Permissions>(std::move(owned));
    app.Provide(simPermissions);  // tests and bots set the dialogs' answers
    app.Own(std::make_unique<SimPermissionDialogs>(app, simPermissions));
    if (choice.simulatedLocation || headless) {
        auto location = std::make_unique<device::SimLocationService>(app.clock(), permissions);
        location->MoveTo({choice.startLatitude, choice.startLongitude});
        auto& sim = *location;
        app.Own<device::LocationService>(std::move(location));
        app.Provide(sim);  // the desktop map and the bots move it by hand
    } else {
        app.Own<device::LocationService>(std::make_unique<device::QtLocationService>(permissions));
    }
    // Motion sensors: simulated off the phone (a desktop has none; tests and bots turn it by hand).
    auto motion = std::make_unique<device::SimMotionSensors>();
    app.Provide(*motion);
    app.Own<device::MotionSensors>(std::move(motion));
    if (headless) {
        auto cameras = std::make_unique<device::SimCameras>();
        app.Provide(*cameras);
        app.Own<device::Cameras>(std::move(cameras));
        auto screen = std::make_unique<device::SimScreenCapture>();
        app.Provide(*screen);
        app.Own<device::ScreenCapture>(std::move(screen));
        auto share = std::make_unique<device::SimShareSheet>();
        app.Provide(*share);
        app.Own<device::ShareSheet>(std::move(share));
        auto microphone = std::make_unique<device::SimMicrophone>();  // tests and bots set the level
        app.Provide(*microphone);
        app.Own<device::Microphone>(std::move(microphone));
    } else {
        // The window's capture is put in by the shell once the window exists.
        app.Own<device::Cameras>(std::make_unique<device::QtCameras>());
        app.Own<device::PhotoGallery>(std::make_unique<device::QtPhotoGallery>());
        app.Own<device::ShareSheet>(std::make_unique<device::QtShareSheet>());
        app.Own<device::Microphone>(std::make_unique<device::QtMicrophone>());
    }
    if (headless) {
        auto back = std::make_unique<device::SimBackKey>();
        app.Provide(*back);  // tests and bots press it
        app.Own<device::BackKey>(std::move(back));
        auto opener = std::make_unique<device::SimUrlOpener>();
        app.Provide(*opener);
        app.Own<device::UrlOpener>(std::move(opener));
        auto language = std::make_unique<device::SimSystemLanguage>();
        app.Provide(*language);
        app.Own<device::SystemLanguage>(std::move(language));
    } else {
        app.Own<device::BackKey>(std::make_unique<device::QtBackKey>());  // the app's key events
        app.Own<device::UrlOpener>(std::make_unique<device::QtUrlOpener>());
        app.Own<device::SystemLanguage>(std::make_unique<device::QtSystemLanguage>());
    }
}

}  // namespace

void InstallDesktopServices(App& app, const std::string& dataDir, const DeviceChoice& devices) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(dataDir) / "secure", ec);
    fs::permissions(dataDir, fs::perms::owner_all, ec);
    fs::permissions(fs::path(dataDir) / "secure", fs::perms::owner_all, ec);

    app.Own(std::make_unique<Prefs>(Prefs::Open((fs::path(dataDir) / "prefs.dat").string(), app.log())));
    app.Own<CredentialStore>(
        std::make_unique<FileCredentialStore>((fs::path(dataDir) / "secure" / "credentials.dat").string(), app.log()));
    app.Own<net::Transport>(std::make_unique<net::QtTransport>());
    app.Own(std::make_unique<PackageSet>());
    app.Own(std::make_unique<PackageCache>(QString::fromStdString(dataDir), app.log()));
    InstallDevices(app, devices, false);
    app.Own(std::make_unique<PrefsAutosave>(app));
}

void InstallHeadlessServices(App& app, net::Transport& transport, const DeviceChoice& devices) {
    app.Own(std::make_unique<Prefs>());
    app.Own<CredentialStore>(std::make_unique<MemoryCredentialStore>());
    app.Provide(transport);
    app.Own(std::make_unique<PackageSet>());
    InstallDevices(app, devices, true);
}

void FlushPreferences(App& app) {
    if (auto* prefs = app.TryGet<Prefs>()) prefs->SaveIfDirty();
}

}  // namespace omb
