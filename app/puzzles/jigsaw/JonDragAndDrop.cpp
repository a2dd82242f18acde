/*
 * Plays the stand-alone jigsaw with two components that meet through the state of the pieces.
 * JonDragAndDrop scatters the pieces, moves them with the finger and looks at each frame whether
 * all are locked; Pista locks the start pieces and glides hints and solutions home. Because the
 * win is read from the pieces, it is noticed whichever component locked the last one.
 */
#include "app/puzzles/jigsaw/JonDragAndDrop.h"

#include <algorithm>
#include <random>

#include "app/puzzles/common/NivelesMinijuegos.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace omb {

std::vector<Piezas*> JonDragAndDrop::Piezas_() const {
    // Hands out a copy, empty until Start has collected the pieces.
    return piezas_;
}

void JonDragAndDrop::Start() {
    for (auto* fuente : {&audioSource, &audioSource2})
        if (!fuente->salida) fuente->salida = app().TryGet<juego::Sonidos>();
    // Every piece in the scene, scattered as it becomes active.
    gameObject().scene().GetComponents(piezas_);
    for (auto* p : piezas_)
        p->SetPosicion(jigsaw::Dispersar(app().random(), camera, p->escala[0], p->escala[1], p->posicion().z));
}

void JonDragAndDrop::Update(double) {
    // A released piece is tested for locking here too, so a player can place pieces by hand.
    const auto coger = [this] { audioSource.PlayOneShot(audioClip, app().random()); };
    if (tablero && arrastre.Procesar(*tablero, camera, piezas_, true, coger))
        audioSource2.PlayOneShot(audioClip2, app().random());
    // The empty test matters: all_of is true for an empty list, which would win the game with no
    // pieces.
    if (!puzzleCompletado && !piezas_.empty() &&
        std::all_of(piezas_.begin(), piezas_.end(), [](const Piezas* p) { return p->InRightPosition; })) {
        // Set before the task starts, as this test runs again next frame.
        puzzleCompletado = true;
        StartTask(Completar());
    }
}

Task<> JonDragAndDrop::Completar() {
    co_await WaitSeconds(1);
    for (auto* p : piezas_) p->Tenir(Qt::white);
    if (resuelto) resuelto->gameObject().SetActive(true);
    co_await WaitSeconds(2);
    NivelesMinijuegos::De(app()).Terminar(escenaPropia, escena);
}

void Pista::Start() {
    // Passed as a parameter, so the coroutine holds the pointer itself after the temporary lambda
    // is gone.
    StartTask([](Pista* self) -> Task<> {
        co_await WaitSeconds(0.8);
        const auto orden = jigsaw::OrdenInicial(static_cast<int>(self->piezas.size()), self->app().random());
        const int n = std::min(self->cantidadPiezasCorrectasAlInicio, static_cast<int>(orden.size()));
        for (int i = 0; i < n; ++i) {
            Piezas* p = self->piezas[static_cast<std::size_t>(orden[static_cast<std::size_t>(i)])];
            // Locked before the glide, so the player can't grab a start piece on its way.
            p->PiezaEnPosicionCorrecta();
            self->StartTask(self->Glide(p, self->PistaDuracion, false));
        }
    }(this));
}

Task<> Pista::Glide(Piezas* pieza, float duracion, bool bloquear) {
    moviendoPieza = true;
    co_await Deslizar(*this, pieza, pieza->RightPosition, duracion);
    moviendoPieza = false;
    // Start pieces are locked already and hints are left loose, so Resolver is the caller that
    // asks for this.
    if (bloquear) pieza->PiezaEnPosicionCorrecta();
}

void Pista::ColocarPista() {
    if (moviendoPieza || resolviendoPuzzle) return;
    std::vector<Piezas*> sueltas;
    // A piece in the player's hand is passed over, or finger and glide would both move it.
    for (auto* p : piezas)
        if (!p->InRightPosition && !p->selected) sueltas.push_back(p);
    if (sueltas.empty()) return;
    std::uniform_int_distribution<std::size_t> cual(0, sueltas.size() - 1);
    // Not locked at arrival: the player may still move it (home, it locks when dropped there).
    StartTask(Glide(sueltas[cual(app().random())], PistaDuracion, false));
}

void Pista::ResolverPuzzle() {
    if (resolviendoPuzzle) return;
    StartTask(Resolver());
}

Task<> Pista::Resolver() {
    resolviendoPuzzle = true;
    for (auto* p : piezas) {
        if (p->InRightPosition) continue;
        // Ends the hold mark before the glide; the lock on arrival then lets
        // JonDragAndDrop::Update see the finished picture.
        p->selected = false;
        co_await Glide(p, ResolverDuracion, true);
    }
    resolviendoPuzzle = false;
}

}  // namespace omb
