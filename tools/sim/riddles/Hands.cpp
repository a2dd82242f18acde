/*
 * Builds the list of riddle hands, finds the object of the open riddle and registers the riddle
 * scenes. Each hand's Play returns false for a riddle of another kind, so the list can be tried in
 * turn on the object OpenRiddle gives.
 */
#include "tools/sim/riddles/Hands.h"

#include "app/camera/ControladorAR.h"
#include "app/camera/PantallasCamara.h"
#include "app/game/IAcertijo.h"
#include "app/puzzles/cryptex/ControladorAcertijoCryptex.h"
#include "app/puzzles/jigsaw/ControladorPuzzle.h"
#include "app/puzzles/jigsaw/EscenasPuzzle.h"
#include "app/puzzles/twoblanks/GameTwoBlanks.h"
#include "engine/scene/App.h"

namespace omb::sim {

std::vector<std::unique_ptr<RiddleHand>> MakeRiddleHands() {
    std::vector<std::unique_ptr<RiddleHand>> hands;
    hands.push_back(MakeRingHand());
    hands.push_back(MakeJigsawHand());
    hands.push_back(MakePictureSearchHand());
    hands.push_back(MakeSpotSearchHand());
    return hands;
}

GameObject* OpenRiddle(App& app) {
    // The camera controller's object is looked for only when this one is not found.
    if (GameObject* riddle = app.scenes().Find(kObjetoControladorJuego)) return riddle;
    return app.scenes().Find(kObjetoControladorAR);
}

void RegisterRiddleScenes(App& app) {
    puzzles::RegistrarEscenaCryptex(app);
    puzzles::RegistrarEscenaDosHuecos(app);
    app.scenes().Register(kEscenaPuzzle, ConstruirPuzzle);
    RegistrarEscenasCamara(app);
}

}  // namespace omb::sim
