/*
 * Starts the desktop services twice on one data directory to check what a restart keeps:
 * preferences are saved after a quiet spell or on FlushPreferences, and the password stays in the
 * credential store. The first App closes before the second opens, so what the second reads came
 * from disk.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <sys/stat.h>

#include "app/boot/AppServices.h"
#include "engine/device/LocationService.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"

namespace omb {
namespace {

// mkdtemp replaces the X's in place, hence the writable array; the destructor deletes the whole
// tree.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char tmpl[] = "/tmp/omb-boot-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(AppServices, DesktopDeviceKeepsPreferencesAcrossRestartsAndTheCredentialApart) {
    int argc = 1;
    char name[] = "app_services_test";
    char* argv[] = {name, nullptr};
    QCoreApplication qt(argc, argv);  // the real transport lives in Qt's event loop
    TempDir dir;
    const std::string data = (dir.path / "data").string();
    {
        // Declared before the App that refers to them, so they are destroyed after it.
        ManualClock clock;
        MemoryLog log;
        App app(clock, log, 1);
        InstallDesktopServices(app, data);
        app.Get<Prefs>().SetString("Idioma", "Basque");
        app.Get<CredentialStore>().Write("password", "s3cret");
        app.loop().RunFor(0.5);
        EXPECT_TRUE(app.Get<Prefs>().Dirty());  // still inside the quiet spell
        app.loop().RunFor(1.5);
        EXPECT_FALSE(app.Get<Prefs>().Dirty());  // saved on its own
        // No loop time follows this change, so the delayed save gets no turn before the flush.
        app.Get<Prefs>().SetInt("Ciudad", 3);
        FlushPreferences(app);                    // the app pauses
        EXPECT_NE(app.TryGet<device::LocationService>(), nullptr);
    }
    ManualClock clock;
    MemoryLog log;
    App again(clock, log, 2);
    InstallDesktopServices(again, data);
    EXPECT_EQ(again.Get<Prefs>().GetString("Idioma", ""), "Basque");
    EXPECT_EQ(again.Get<Prefs>().GetInt("Ciudad", 0), 3);
    EXPECT_FALSE(again.Get<Prefs>().HasKey("password"));
    EXPECT_EQ(again.Get<CredentialStore>().Read("password").value_or(""), "s3cret");
    struct stat st {};
    ASSERT_EQ(::stat((dir.path / "data" / "secure").c_str(), &st), 0);
    // Masks the group and other bits: 0700 gives 0, 0750 would give 050.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

}  // namespace
}  // namespace omb
