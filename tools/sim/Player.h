#pragma once
// What a simulated player decides once the game scene is open: find the street, walk to the
// target, solve the riddle or give it up, answer the quiz. Kept behind this interface so that the
// bots around it do not depend on how the decisions reach the screens.

#include <cstdint>
#include <memory>

namespace omb {
class App;
}

namespace omb::sim {

// How a player behaves, in seconds of the phone's clock and chances in [0, 1].
struct Habits {
    double streetThinkMin = 8, streetThinkMax = 40;  // from the main clue to choosing the street
    double riddleThinkMin = 5, riddleThinkMax = 35;  // from the riddle opening to the first touch
    double giveUpChance = 0.15;                      // gives the riddle up instead of solving it
    double wrongCheckChance = 0.25;                  // a slow solver: checks one wrong answer first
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

// A player that acts on the screens: the street list's selector and validate button or the word
// board's tiles, the map button and the simulated location for the walk, the riddle's own screen
// (rings, pieces, the camera and the phone's turn, the give-up button), the quiz's answers.
std::unique_ptr<Player> MakeScreenPlayer(std::uint32_t seed, Habits habits = {});

}  // namespace omb::sim
