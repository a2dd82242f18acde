#pragma once
// The stages a phone shows, read from the app as the player sees them (the stored step and stage
// flags the team state writes, the trial screen, the end scene), each noted once with the phone's
// clock when it first appears: "1" (the trial of step 1 loaded), "1 street", "1 riddle",
// "1 quiz", "2" (moved on to step 2) ... "end" (the team state says the game is over), "fin" (the
// end screen).

#include <string>
#include <vector>

namespace omb {
class App;
}

namespace omb::sim {

struct Transition {
    std::string stage;
    double at = 0;  // seconds of the phone's clock (app time)
    int clock = 0;  // the game clock's total then ("TiempoTotalDePartida"), in game seconds
};

class StageWatch {
public:
    // Looks at the app once (every frame) and notes a stage that appeared, at time `at`.
    void Observe(App& app, double at);
    // The team state that says the game is over has reached the phone.
    void NoteEnd(double at, int clock) { Note("end", at, clock); }
    const std::vector<Transition>& transitions() const { return transitions_; }
    // The last stage noted; "" before the game.
    std::string current() const { return transitions_.empty() ? std::string() : transitions_.back().stage; }
    bool Saw(const std::string& stage) const;

private:
    void Note(const std::string& stage, double at, int clock);
    std::vector<Transition> transitions_;
};

// The stage names in game order, for sorting and for --until ("2", "2 street", "2 riddle",
// "2 quiz", "end", "fin"); -1 for a name that is not one.
int StageRank(const std::string& stage);

}  // namespace omb::sim
