/*
 * Plays scripted tours over a one-screen scene and checks when the player reports, acts, finishes
 * and fails. A tour is a list of steps, each with a name, a condition to wait for, an action and a
 * time limit. The tests start a player and then advance the simulated loop, since steps progress
 * only as frames run. Button presses and observer calls go into one shared list, so their order
 * and times can be compared directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Node.h"
#include "tests/fixtures/tour/Tour.h"
#include "tests/support/TestApp.h"

namespace omb {
namespace {

// A screen with a panel that appears after a while, holding a button and a text field.
struct TourFixture : ::testing::Test {
    testing::TestApp t;
    GameObject* panel = nullptr;
    ui::Button* button = nullptr;
    ui::InputField* field = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        // Loading the scene again builds new objects and points these members at them, so pointers
        // copied before a reload must not be used after it.
        t.scenes().Register("pantalla", [this](Scene& s) {
            auto& root = s.AddRoot("Canvas");
            panel = &root.AddChild("Panel", false);
            button = &panel->AddChild("Boton").AddComponent<ui::Button>();
            button->onClick.AddListener([this] { events.push_back("pressed at " + std::to_string(t.app().Now())); });
            field = &panel->AddChild("Campo").AddComponent<ui::InputField>();
        });
        t.scenes().Load("pantalla");
    }
};

TEST_F(TourFixture, WaitsForTheScreenLetsItSettleTellsTheObserverThenActs) {
    // The 0.5 is the settling time between a condition coming true and the step's report and
    // action.
    tour::Tour player(t.app(),
                      {{"panel", tour::Shown("Panel"), tour::Press("Panel/Boton"), 5.0},
                       {"typed", tour::Pressable("Panel/Boton"), tour::Type("Panel/Campo", "demo1 "), 5.0}},
                      tour::Tour::Options{0.5});
    player.OnScreen([this](const tour::Step& step, int index) {
        events.push_back(std::to_string(index) + " " + step.name + " at " + std::to_string(t.app().Now()));
    });
    player.Start();
    t.loop().RunFor(1.0, 0.25);
    EXPECT_TRUE(events.empty());  // nothing is pressed on a screen that is not there
    panel->SetActive(true);
    t.loop().RunFor(2.0, 0.25);
    ASSERT_TRUE(player.Done()) << player.failure();
    // Shown at 1.25 s, settled half a second later; the observer hears it before the press.
    ASSERT_GE(events.size(), 3u);
    // Text equality works for these times because frames of 0.25 s add up exactly in binary and
    // both sides are formatted by std::to_string.
    EXPECT_EQ(events[0], "0 panel at " + std::to_string(1.75));
    EXPECT_EQ(events[1], "pressed at " + std::to_string(1.75));
    EXPECT_EQ(events[2].rfind("1 typed at ", 0), 0u);
    // The trailing space survives: typed text is not trimmed.
    EXPECT_EQ(field->text(), "demo1 ");
    EXPECT_FALSE(player.Running());
}

// Each case sets up a screen on which the second step's condition cannot come true, and gives the
// reason expected at the end of the failure message.
TEST_F(TourFixture, AFailureNamesTheStepAndWhatItStillWaitedFor) {
    struct Case {
        const char* what;
        std::function<void(TourFixture&)> screen;
        tour::Wait wait;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"missing object", [](TourFixture&) {}, tour::Shown("Nada"), "\"Nada\" is missing"},
        {"hidden panel", [](TourFixture&) {}, tour::Pressable("Panel/Boton"), "\"Panel/Boton\" is hidden"},
        {"disabled button",
         [](TourFixture& f) {
             f.panel->SetActive(true);
             f.button->SetInteractable(false);
         },
         tour::Pressable("Panel/Boton"), "\"Panel/Boton\" cannot be pressed"},
        {"other text",
         [](TourFixture& f) {
             f.panel->SetActive(true);
             f.field->SetText("DEMO1");
         },
         tour::TextIs("Panel/Campo", "demo1"), "\"Panel/Campo\" shows \"DEMO1\", not \"demo1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene per case keeps an activated panel or a disabled button from leaking into
        // the next one. The frame comes before the callback, which writes through the fixture's
        // pointers.
        t.scenes().Load("pantalla");
        t.loop().RunFrames(1);
        c.screen(*this);
        // The first step is met at once and has no action, so the failure must come from the
        // second, whose limit is 2 s. At 1.5 s it is still waiting, and at 2.5 s the limit has
        // passed.
        tour::Tour player(t.app(), {{"first", tour::Shown("Canvas"), {}, 5.0}, {"second", c.wait, {}, 2.0}},
                          tour::Tour::Options{0.0});
        player.Start();
        t.loop().RunFor(1.5, 0.25);
        EXPECT_FALSE(player.Failed());  // still within the time limit
        t.loop().RunFor(1.0, 0.25);
        ASSERT_TRUE(player.Failed());
        EXPECT_EQ(player.failure(), "step 2 'second': not there within 2 s: " + c.failure);
        // current() counts from 0 while the message counts from 1, so index 1 is "step 2".
        EXPECT_EQ(player.current(), 1);
    }
}

// Shown is satisfied by a visible field even when it takes no input, so this step gets past its
// wait and fails in the action.
TEST_F(TourFixture, AControlThatRefusesThePlayerFailsTheStep) {
    panel->SetActive(true);
    field->SetInteractable(false);
    // `ok` starts as true so that the false checked below can only come from the callback.
    bool finished = false, ok = true;
    tour::Tour player(t.app(), {{"code", tour::Shown("Panel/Campo"), tour::Type("Panel/Campo", "x"), 5.0}});
    player.OnFinished([&](bool result) {
        finished = true;
        ok = result;
    });
    player.Start();
    t.loop().RunFor(1.0);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(ok);
    EXPECT_EQ(player.failure(), "step 1 'code': \"Panel/Campo\" refused the typing");
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "tour: " + player.failure()));
}

// Letters become lower case and inner spaces become dashes, while blanks and punctuation at the
// ends leave no dash behind.
TEST(TourSlug, FileNamePartOfAStepName) {
    EXPECT_EQ(tour::Slug("team choice"), "team-choice");
    EXPECT_EQ(tour::Slug("  Adventure cards!"), "adventure-cards");
}

}  // namespace
}  // namespace omb
