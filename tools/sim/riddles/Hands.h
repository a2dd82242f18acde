#pragma once
// A bot's hands on the riddle screens: one small class per kind of riddle, each playing its
// screen as a finger would (drags on its touch surfaces, presses on its buttons) and reading only
// what the screen shows and the game's public state. The bot knows each answer, as a player who
// worked it out would. Also the word board of the trial screen, played the same way.

#include <memory>
#include <vector>

namespace omb {
class App;
class ControlPrueba;
class GameObject;
}  // namespace omb

namespace omb::sim {

class Fingers;

// What the player means to do with this step's riddle.
struct RiddleIntent {
    bool giveUp = false;      // waits for the give-up button and presses it
    bool wrongFirst = false;  // checks one wrong answer before the right one
};

class RiddleHand {
public:
    virtual ~RiddleHand() = default;
    // One frame on the riddle open on `app`, whose controller sits on `riddle` (the object
    // "ControladorJuego", or the picture search's "ControladorAR"), when it is this hand's kind;
    // false when it is not.
    virtual bool Play(App& app, GameObject& riddle, Fingers& fingers, const RiddleIntent& intent) = 0;
};

// One hand per kind the game has: the ring riddles (cryptex, two blanks), the jigsaw, and the
// camera riddle's two stages (the picture search, the 360-degree search).
std::vector<std::unique_ptr<RiddleHand>> MakeRiddleHands();
std::unique_ptr<RiddleHand> MakeRingHand();
std::unique_ptr<RiddleHand> MakeJigsawHand();
std::unique_ptr<RiddleHand> MakePictureSearchHand();
std::unique_ptr<RiddleHand> MakeSpotSearchHand();
// The object the open riddle's controller sits on; null when no riddle is open.
GameObject* OpenRiddle(App& app);

// One frame on the trial screen's word board: swaps two tiles until every row reads its word.
void PlayWordBoard(ControlPrueba& pantalla, Fingers& fingers);

// The riddle scenes as the app has them, without their views (a headless phone).
void RegisterRiddleScenes(App& app);

}  // namespace omb::sim
