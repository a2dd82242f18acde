#pragma once
// What a simulated player decides once the game scene is open: find the street, walk to the
// target, solve the riddle or give it up, answer the quiz. Kept behind this interface so that the
// way the decisions reach the game (today the game scene's seams, later the trial, riddle and quiz
// screens themselves) can change without touching the bots around it.

#include <cstdint>
#include <memory>

namespace omb {
class App;
}

namespace omb::sim {

// How a player behaves, in seconds of the phone's clock and chances in [0, 1].
struct Habits {
    double streetThinkMin = 8, streetThinkMax = 40;   // from the main clue to choosing the street
    double riddleThinkMin = 10, riddleThinkMax = 50;  // from the riddle opening to its solution
    double giveUpChance = 0.15;                       // gives the riddle up instead of solving it
    double quizThinkMin = 3, quizThinkMax = 15;
    double rightAnswerChance = 0.7;
    double stopShortMin = 4, stopShortMax = 12;  // metres before the target where the walk ends
    double walkingSpeed = 1.4;                   // metres per second
    double readSeconds = 4;                      // an explanation is read this long, then closed
};

class Player {
public:
    virtual ~Player() = default;
    // Once per frame while the game scene is open.
    virtual void Play(App& app) = 0;
};

// A player that acts on the screens where it can: the street list's selector and validate button,
// the quiz's answer buttons, the map button and the simulated location for the walk; through
// seams for the rest: the word board's validation (its statistic and the gateway's stage 4) and
// the riddle report (`AcertijoResuelto`).
std::unique_ptr<Player> MakeSeamPlayer(std::uint32_t seed, Habits habits = {});

}  // namespace omb::sim
