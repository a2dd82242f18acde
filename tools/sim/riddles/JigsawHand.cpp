// The jigsaw: the loose piece drawn on top is dragged home and let go, until every piece is home.
#include "app/puzzles/jigsaw/ControladorPuzzle.h"
#include "engine/scene/GameObject.h"
#include "tests/fixtures/touch/Drags.h"
#include "tools/sim/riddles/Fingers.h"
#include "tools/sim/riddles/Hands.h"

namespace omb::sim {

namespace {

class JigsawHand final : public RiddleHand {
public:
    static constexpr int kMoves = 4;  // a quick drag

    bool Play(App&, GameObject& riddle, Fingers& fingers, const RiddleIntent& intent) override {
        auto* c = riddle.GetComponent<ControladorPuzzle>();
        if (!c) return false;
        // Nothing is pressed before the screen has started (its give-up timer runs from then).
        if (!c->tiempoAcertijo || c->Informado() || c->Completando() || c->resolviendoPuzzle || fingers.Busy())
            return true;
        if (intent.giveUp) {
            if (c->botonResolver && c->botonResolver->interactable()) c->botonResolver->Click();
            return true;
        }
        if (c->moviendoPieza || !c->tablero) return true;  // the start pieces glide home first
        // The top piece under its own centre is the one the finger picks there.
        Piezas* top = nullptr;
        for (auto* p : c->piezasDelRompecabezas)
            if (!p->InRightPosition && (!top || p->orden() > top->orden())) top = p;
        if (!top) return true;
        const auto& from = top->posicion();
        const auto& home = top->RightPosition;
        fingers.Start(*c->tablero, fixtures::DragOnBoard({from.x, from.y}, {home.x, home.y}, kMoves,
                                                         c->camera.Ancho() / 2, c->camera.Alto() / 2));
        return true;
    }
};

}  // namespace

std::unique_ptr<RiddleHand> MakeJigsawHand() {
    return std::make_unique<JigsawHand>();
}

}  // namespace omb::sim
