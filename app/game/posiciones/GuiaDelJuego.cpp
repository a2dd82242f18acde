/*
 * Turns changes in the game's state into steps of the guided tutorial. Every update compares the
 * trial screen, the clues shown, the riddle, the street and the quiz with what the last update
 * saw, and announces steps only when one of them begins or a higher clue appears.
 */
#include "app/game/posiciones/GuiaDelJuego.h"

#include "app/game/ControlPrueba.h"
#include "app/game/IAcertijo.h"
#include "app/game/controlBaseJuego.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace omb {

void GuiaDelJuego::Update(double) {
    auto* base = baseJuego.get();
    auto* t = tutorial.get();
    // The remembered state is left alone here, so a moment that begins while either reference is
    // empty is announced once both are set, if it still lasts.
    if (!base || !t) return;
    using P = ePasosTutorial;

    auto* control = app().scenes().Find<ControlPrueba>(kObjetoControladorPrueba);
    if (control && !prueba_) {
        t->TutorialPaso(P::Hola, 2, 0);
        if (const auto* prueba = base->pruebaEscritableActual) {
            if (prueba->tipoJuego == TipoJuego::Palabras) t->TutorialPaso(P::OrdenaLetras, 15, 10);
            if (prueba->tipoJuego == TipoJuego::Lista) t->TutorialPaso(P::DondeIr, 15, 10);
        }
        t->TutorialPaso(P::NoSeleccionarDestino, 40, 10);
    }
    prueba_ = control != nullptr;

    const int pistas = control ? control->pistaMaxMostrada : 0;
    // Going from one clue to two announces again; without a trial screen the count returns to 0,
    // ready for the next trial.
    if (pistas > pistas_) {
        t->TutorialPaso(P::ApareceranPistas, 0, 10);
        t->TutorialPaso(P::TerceraPista, 60, 10);
    }
    pistas_ = pistas;

    const bool acertijo = app().scenes().Find(kObjetoControladorJuego) != nullptr;
    if (acertijo && !acertijo_) t->TutorialPaso(P::BuscaEntorno, 1, 10);
    acertijo_ = acertijo;

    const bool calle = base->puedoVerMarcasEnMapa;
    if (calle && !calle_) {
        t->TutorialPaso(P::Mapa, 0, 10);
        t->TutorialPaso(P::Equipos, 10, 10);
        t->TutorialPaso(P::DosUltimasIguales, 120, 10);
    }
    calle_ = calle;

    const bool quiz = base->n.panelQuiz && base->n.panelQuiz->activeSelf();
    if (quiz && !quiz_) t->TutorialPaso(P::Bonus, 0, 10);
    quiz_ = quiz;
}

}  // namespace omb
