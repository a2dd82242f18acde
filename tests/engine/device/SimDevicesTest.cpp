/*
 * Checks the simulated devices that stand in for positioning, permission dialogs and link opening.
 * Nothing happens in the background: permission answers arrive when the test pumps or answers
 * them, and the location service moves on as the manual clock advances. The location service also
 * depends on the permission state, so its tests share one permissions object with it.
 */
#include "engine/device/sim/SimLocationService.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/device/sim/SimUrlOpener.h"

#include <gtest/gtest.h>

namespace omb::device {
namespace {

constexpr GeoPoint kPlaza{41.65606, -0.87734};
// About 111 m north of the plaza, then about 83 m east of that.
constexpr GeoPoint kNorth{41.65706, -0.87734};
constexpr GeoPoint kNorthEast{41.65706, -0.87634};

// One degree along a sphere of radius 6371 km is about 111195 m. Meridians converge away from the
// equator, so 0.001 degrees of longitude at this latitude is 111.2 × cos(41.66°), about 83.1 m.
TEST(Geo, DistanceMeters) {
    EXPECT_NEAR(DistanceMeters({0, 0}, {1, 0}), 111195, 1);
    EXPECT_NEAR(DistanceMeters(kPlaza, kNorth), 111.2, 0.2);
    EXPECT_NEAR(DistanceMeters(kNorth, kNorthEast), 83.1, 0.3);
    EXPECT_EQ(DistanceMeters(kPlaza, kPlaza), 0);
}

// Follows requests from asking to answer. Deny answers at the next Pump, while Wait leaves the
// dialog open until Answer is called.
TEST(SimPermissions, PoliciesAndOpenDialogs) {
    SimPermissions permissions;
    EXPECT_EQ(permissions.Status(Permission::Camera), PermissionStatus::NotAsked);
    permissions.SetPolicy(Permission::Camera, SimPermissions::Policy::Deny);
    permissions.SetPolicy(Permission::Location, SimPermissions::Policy::Wait);

    std::vector<std::string> answers;
    // The returned handle keeps the request alive and must be stored; destroying it drops the
    // callback.
    auto camera = permissions.Request(Permission::Camera, [&](PermissionStatus s) {
        answers.push_back("camera " + std::string(PermissionStatusName(s)));
    });
    auto location = permissions.Request(Permission::Location, [&](PermissionStatus s) {
        answers.push_back("location " + std::string(PermissionStatusName(s)));
    });
    auto dropped = permissions.Request(Permission::Location, [&](PermissionStatus) { answers.push_back("dropped"); });
    EXPECT_TRUE(answers.empty()) << "never answered inside the request";

    permissions.Pump();
    EXPECT_EQ(answers, (std::vector<std::string>{"camera Denied"}));
    EXPECT_EQ(permissions.Status(Permission::Camera), PermissionStatus::Denied);
    EXPECT_TRUE(camera->Answered());
    EXPECT_FALSE(location->Answered());
    // Both location requests are still open, as each one counts as its own dialog.
    EXPECT_EQ(permissions.OpenDialogs(), 2u);

    // After this the answer reaches only the remaining location callback. The dropped request
    // still counts in RequestCount, which records how often permission was asked for.
    dropped.reset();  // the screen that asked is gone
    permissions.Answer(Permission::Location, true);
    EXPECT_EQ(answers, (std::vector<std::string>{"camera Denied", "location Granted"}));
    EXPECT_EQ(permissions.Status(Permission::Location), PermissionStatus::Granted);
    EXPECT_EQ(permissions.RequestCount(Permission::Location), 2);
    EXPECT_EQ(permissions.OpenDialogs(), 0u);

    // Already granted: answered as granted whatever the dialog would say.
    permissions.SetPolicy(Permission::Location, SimPermissions::Policy::Deny);
    // A request may come without a callback; its handle still tells when it was answered.
    auto again = permissions.Request(Permission::Location, nullptr);
    permissions.Pump();
    EXPECT_TRUE(again->Answered());
    EXPECT_EQ(permissions.Status(Permission::Location), PermissionStatus::Granted);
}

// Starts each test with permission granted and the device at the plaza, but with the service
// stopped. `location` is declared last because it is built from the other two.
class SimLocationTest : public ::testing::Test {
protected:
    SimLocationTest() {
        permissions.SetStatus(Permission::Location, PermissionStatus::Granted);
        location.MoveTo(kPlaza);
    }
    ManualClock clock;
    SimPermissions permissions;
    SimLocationService location{clock, permissions};
};

// A position exists only while the service is running: there is none before Start, during the
// delay or after Stop.
TEST_F(SimLocationTest, StartsAfterItsDelay) {
    EXPECT_EQ(location.Status(), LocationStatus::Stopped);
    EXPECT_FALSE(location.LastFix());
    location.Start(1, 1);
    EXPECT_EQ(location.Status(), LocationStatus::Initializing);
    EXPECT_FALSE(location.LastFix());
    clock.Advance(1.0);
    EXPECT_EQ(location.Status(), LocationStatus::Running);
    ASSERT_TRUE(location.LastFix());
    EXPECT_EQ(location.LastFix()->latitude, kPlaza.latitude);
    EXPECT_EQ(location.LastFix()->horizontalAccuracy, 5.0);
    // The fix carries wall-clock time in seconds, while the clock gives milliseconds.
    EXPECT_DOUBLE_EQ(location.LastFix()->timestamp, static_cast<double>(clock.WallMillis()) / 1000.0);
    location.Stop();
    EXPECT_EQ(location.Status(), LocationStatus::Stopped);
    EXPECT_FALSE(location.LastFix());
}

// Each case breaks a single condition and sets all three, so nothing carries over from the case
// before.
TEST_F(SimLocationTest, FailsWithoutSwitchPermissionOrPositioning) {
    struct Case {
        const char* name;
        bool enabled;
        PermissionStatus permission;
        bool unavailable;
    };
    const Case cases[] = {
        {"switched off", false, PermissionStatus::Granted, false},
        {"permission denied", true, PermissionStatus::Denied, false},
        {"never asked", true, PermissionStatus::NotAsked, false},
        {"no positioning", true, PermissionStatus::Granted, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        location.SetEnabled(c.enabled);
        permissions.SetStatus(Permission::Location, c.permission);
        location.SetUnavailable(c.unavailable);
        // From the second case on, the service is still Failed here, so this also shows that Start
        // works again after a failure. The failure appears only once the delay has passed, not
        // inside Start.
        location.Start(1, 1);
        EXPECT_EQ(location.Status(), LocationStatus::Initializing);
        clock.Advance(1.0);
        EXPECT_EQ(location.Status(), LocationStatus::Failed);
        EXPECT_FALSE(location.LastFix());
    }
}

// Failure is kept: restoring the switch is not enough, and only a new Start brings the service
// back.
TEST_F(SimLocationTest, SwitchingOffWhileRunningFails) {
    location.Start(1, 1);
    clock.Advance(1.0);
    ASSERT_EQ(location.Status(), LocationStatus::Running);
    location.SetEnabled(false);
    EXPECT_EQ(location.Status(), LocationStatus::Failed);
    location.SetEnabled(true);
    EXPECT_EQ(location.Status(), LocationStatus::Failed) << "stays failed until started again";
    location.Start(1, 1);
    clock.Advance(1.0);
    EXPECT_EQ(location.Status(), LocationStatus::Running);
}

TEST_F(SimLocationTest, WalksARouteAndReportsByUpdateDistance) {
    location.SetStartDelay(0);
    // The second argument is the update distance: a new fix is given only after 10 m of movement
    // from the last one.
    location.Start(1, 10);
    location.FollowRoute({kPlaza, kNorth, kNorthEast}, 2.0);  // 111 m, then 83 m, at 2 m/s

    EXPECT_EQ(location.LastFix()->latitude, kPlaza.latitude);
    clock.Advance(4.0);  // 8 m walked: under the update distance, no new fix
    EXPECT_EQ(location.LastFix()->latitude, kPlaza.latitude);
    // Position() is where the device really is, so it has moved 8 m while the last fix still shows
    // the plaza.
    EXPECT_NEAR(DistanceMeters(kPlaza, location.Position()), 8.0, 0.05);
    clock.Advance(1.5);  // 11 m
    EXPECT_NEAR(DistanceMeters(kPlaza, {location.LastFix()->latitude, location.LastFix()->longitude}), 11.0, 0.05);

    clock.Advance(75.6);  // 81.1 s in all: 162.2 m walked, so about 51 m along the second leg
    const LocationFix fix = *location.LastFix();
    // The distance along the second leg is the total walked less the first leg: 162.2 - 111.2 = 51
    // m. The unchanged latitude confirms the walk has turned due east.
    EXPECT_NEAR(DistanceMeters(kNorth, {fix.latitude, fix.longitude}), 2.0 * 81.1 - 111.2, 0.5);
    EXPECT_NEAR(fix.latitude, kNorth.latitude, 1e-9);
    EXPECT_FALSE(location.AtRouteEnd());

    // By now 141.1 s would cover about 282 m, more than the route's 194 m, so the walk stops at
    // the last point and does not run past it.
    clock.Advance(60);
    EXPECT_TRUE(location.AtRouteEnd());
    EXPECT_EQ(location.LastFix()->latitude, kNorthEast.latitude);
    EXPECT_EQ(location.LastFix()->longitude, kNorthEast.longitude);

    location.MoveTo(kPlaza);  // by hand on the desktop map
    // The jump back is about 139 m, well over the update distance, so a new fix follows without
    // advancing the clock.
    EXPECT_EQ(location.LastFix()->longitude, kPlaza.longitude);
}

// Links are accepted by scheme, compared without regard to case, and need something after the
// colon: "https:" alone is refused, as are empty, relative and scheme-less text.
TEST(SimUrlOpener, OpensOnlyHandOffSchemes) {
    SimUrlOpener opener;
    const char* openable[] = {"https://ombravela.example/", "http://a.b/c?d=e", "tel:+34976000000",
                              "mailto:hola@ombravela.example", "geo:41.65,-0.87", "HTTPS://x.example",
                              "whatsapp://send?phone=34600000000&text=hola"};
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "content://x", "intent://x#Intent;end",
                             "", "https:", "relative/path", ":nothing"};
    for (const char* url : openable) EXPECT_TRUE(opener.Open(url)) << url;
    for (const char* url : refused) EXPECT_FALSE(opener.Open(url)) << url;
    // Each call is recorded in exactly one of the two lists, so their sizes match the two tables.
    EXPECT_EQ(opener.Opened().size(), std::size(openable));
    EXPECT_EQ(opener.Refused().size(), std::size(refused));
}

}  // namespace
}  // namespace omb::device
