// The ring riddles (cryptex, two blanks): each ring that does not show its letter is turned by a
// finger drag until it does, then the check button is pressed once its gauge is full.
#include <cmath>
#include <cstdlib>

#include "app/puzzles/common/AcertijoAnillos.h"
#include "engine/scene/GameObject.h"
#include "tests/fixtures/touch/Drags.h"
#include "tools/sim/riddles/Fingers.h"
#include "tools/sim/riddles/Hands.h"

namespace omb::sim {

namespace {

using puzzles::AcertijoAnillos;
using puzzles::ControladorAnillo;

// How far the finger moves the ring's content to put face `cara` on the centre band: the faces
// below the band come up as the content moves up.
double DragTo(const ControladorAnillo& aro, int cara) {
    return -aro.rueda().PosicionMundo(cara);
}

// The face showing the ring's letter nearest the band; -1 when the ring has none.
int FaceOfLetter(const ControladorAnillo& aro) {
    int best = -1;
    for (int k = 0; k < static_cast<int>(aro.letras.size()); ++k)
        if (aro.Letra(k) == aro.correcto && (best < 0 || std::abs(DragTo(aro, k)) < std::abs(DragTo(aro, best))))
            best = k;
    return best;
}

class RingHand final : public RiddleHand {
public:
    static constexpr int kMoves = 6;

    bool Play(App&, GameObject& riddle, Fingers& fingers, const RiddleIntent& intent) override {
        auto* c = riddle.GetComponent<AcertijoAnillos>();
        if (!c) return false;
        if (riddle_.get() != c) {
            riddle_ = RefTo(*c);
            checkedWrong_ = false;
        }
        // Nothing is pressed before the screen has started (its give-up timer runs from then).
        if (!c->tiempoAcertijo || c->Informado() || c->superado || c->Rendido() || c->MostrandoSolucion() ||
            fingers.Busy())
            return true;
        for (const auto* aro : c->arosCryptex)
            if (aro->Girando()) return true;  // still snapping to its face
        if (intent.giveUp) {
            if (c->botonResolver && c->botonResolver->interactable()) c->botonResolver->Click();
            return true;
        }
        std::size_t wrong = c->arosCryptex.size();
        for (std::size_t i = 0; i < c->arosCryptex.size() && wrong == c->arosCryptex.size(); ++i)
            if (!c->AroCorrecto(i) && !c->arosCryptex[i]->Bloqueado()) wrong = i;
        // A slow solver checks what the rings show before turning them right.
        if (intent.wrongFirst && !checkedWrong_ && wrong < c->arosCryptex.size()) {
            if (Press(*c)) checkedWrong_ = true;
            return true;
        }
        if (wrong == c->arosCryptex.size()) {
            Press(*c);
            return true;
        }
        ControladorAnillo& aro = *c->arosCryptex[wrong];
        const int cara = FaceOfLetter(aro);
        if (cara < 0 || !aro.superficie) return true;  // a ring without its letter cannot be turned right
        const double dy = DragTo(aro, cara);
        // One swift stroke: the wheel brings round as many faces as a move passes.
        fingers.Start(*aro.superficie, fixtures::Drag({10, 0}, {10, dy}, kMoves));
        return true;
    }

private:
    // The check button, taken only with its gauge full.
    static bool Press(AcertijoAnillos& c) { return c.botonComprobar && c.medidor.Lleno() && c.botonComprobar->Click(); }

    Ref<AcertijoAnillos> riddle_;
    bool checkedWrong_ = false;
};

}  // namespace

std::unique_ptr<RiddleHand> MakeRingHand() {
    return std::make_unique<RingHand>();
}

}  // namespace omb::sim
