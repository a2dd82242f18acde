#pragma once
// A scripted player. A tour is a list of steps; each waits on the frame loop until its screen is
// shown, then presses, types or chooses through the same node calls the views use for a player's
// input (a hidden or disabled control refuses, as it would refuse a finger). Every step has a time
// limit, and a failure names the step and what it was still waiting for. The app's tour mode and
// the integration tests drive the same steps; an observer hears each screen once it has settled,
// before the player acts on it (the app saves a screenshot there).

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/FrameLoop.h"

namespace omb {
class App;
class GameObject;
}  // namespace omb

namespace omb::tour {

// Node paths as the tour names them: the first name is an object looked up by name in the open
// scenes (active or not), the rest a path below it: "panelCondiciones/Tarjeta/botonAceptar".
GameObject* FindObject(App& app, std::string_view path);

// What a step waits for: "" once its screen is there, else what is still missing (said in the
// failure message when the time runs out).
using Wait = std::function<std::string(App&)>;
// What the player does there: "" when done, else why the screen refused.
using Act = std::function<std::string(App&)>;

// Conditions.
Wait Shown(std::string path);   // the object is shown (active, and every parent too)
Wait Hidden(std::string path);  // missing or not shown
Wait Pressable(std::string path);
Wait TextIs(std::string path, QString text);  // a text or input field holds exactly `text`
Wait HasOption(std::string dropdown, QString option);
Wait Selected(std::string dropdown, QString option);
Wait AllOf(std::vector<Wait> waits);

// A player's actions.
Act Press(std::string path);
Act Type(std::string path, QString text);  // types into the field, then leaves it
Act Choose(std::string dropdown, QString option);
Act TickOn(std::string toggle);  // ticks a box that is not ticked yet
Act Sequence(std::vector<Act> acts);

struct Step {
    std::string name;  // says in messages which screen this is ("team choice")
    Wait ready;
    Act act;                  // empty: the screen is only looked at
    double timeLimit = 20.0;  // seconds of app time, counted from the end of the previous step
};

// The name as a file-name part: lower case, words joined by '-' ("team choice" -> "team-choice").
std::string Slug(std::string_view name);

class Tour {
public:
    struct Options {
        // How long a screen must stay ready before the player acts (lets a view draw it).
        double settleSeconds = 0.2;
    };
    // A step's screen is shown and has settled; the player acts right after the call.
    using Observer = std::function<void(const Step& step, int index)>;
    using Finished = std::function<void(bool ok)>;

    Tour(App& app, std::vector<Step> steps, Options options);
    Tour(App& app, std::vector<Step> steps) : Tour(app, std::move(steps), Options{}) {}
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    void OnScreen(Observer observer) { onScreen_ = std::move(observer); }
    void OnFinished(Finished finished) { onFinished_ = std::move(finished); }

    // Runs from the next frame on, one check per frame.
    void Start();
    bool Running() const { return tick_ != nullptr; }
    bool Done() const { return done_; }
    bool Failed() const { return !failure_.empty(); }
    // "step 3 'booking code': ..." once failed, else "".
    const std::string& failure() const { return failure_; }
    // Index of the step being waited for (the number of steps once done).
    int current() const { return current_; }
    const std::vector<Step>& steps() const { return steps_; }

private:
    void Frame();
    void Fail(const std::string& why);
    void Finish(bool ok);

    App& app_;
    std::vector<Step> steps_;
    Options options_;
    Observer onScreen_;
    Finished onFinished_;
    std::unique_ptr<FrameLoop::Registration> tick_;
    int current_ = 0;
    double stepStart_ = 0.0;
    double readySince_ = -1.0;
    bool done_ = false;
    std::string failure_;
};

}  // namespace omb::tour
