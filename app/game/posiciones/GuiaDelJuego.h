#pragma once
// `GuiaDelJuego`: tells the guided help bubble what moment of the game it is: a trial's
// introduction finished (its screen opened), a clue shown, a riddle opened, the street validated,
// a bonus quiz shown. Each moment announces its steps once per time it comes.

#include "app/tutorial/ControladorTutorial2.h"
#include "engine/scene/Component.h"

namespace omb {

class controlBaseJuego;

class GuiaDelJuego : public Component {
public:
    Ref<controlBaseJuego> baseJuego;
    Ref<ControladorTutorial2> tutorial;

protected:
    void Update(double dt) override;

private:
    bool prueba_ = false, acertijo_ = false, calle_ = false, quiz_ = false;
    int pistas_ = 0;
};

}  // namespace omb
