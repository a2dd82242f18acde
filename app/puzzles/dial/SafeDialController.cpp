/*
 * Turns finger drags into a dial angle, and the angle into the number under the mark. Update feeds
 * SetAngulo, which refreshes selectedNum; addNum then writes that number into the next place of
 * the combination. A full entry starts either Salir, which ends the minigame after a pause, or
 * Vaciar, which empties the entry for another attempt. end() drops pending tasks and lets Resolver
 * enter the numbers through the same addNum.
 */
#include "app/puzzles/dial/SafeDialController.h"

#include <cmath>

#include "app/puzzles/common/NivelesMinijuegos.h"
#include "app/puzzles/common/ToquesTablero.h"
#include "app/puzzles/dial/DialMath.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

namespace {
constexpr double kRadAGrados = 57.29578;
}

void SafeDialController::Start() {
    load(desiredCombination);
}

// Taken by value, so Vaciar can pass desiredCombination itself and have it moved back in intact. A
// -1 marks a place not yet entered.
void SafeDialController::load(std::vector<int> combinacion) {
    desiredCombination = std::move(combinacion);
    combination.assign(desiredCombination.size(), -1);
    currentIndex = 0;
    if (combText) combText->SetText({});
}

void SafeDialController::SetAngulo(double grados) {
    z_ = grados;
    if (dial) dial->SetRotation(grados);
    selectedNum = dial::NumeroSeleccionado(grados);
    if (text) text->SetText(QString::number(selectedNum));
}

void SafeDialController::Update(double) {
    if (!col) return;
    for (const auto& t : TomarToques(*col, kCajaFuerteRadio, kCajaFuerteRadio, pulsado_)) {
        const double a = std::atan2(t.y, t.x) * kRadAGrados;
        switch (t.fase) {
            case ToqueTablero::Fase::Pulsa:
                if (std::hypot(t.x, t.y) > kCajaFuerteRadio) break;  // not on the dial
                screenPos[0] = 0;
                screenPos[1] = 0;
                // Keeps the dial from jumping to the finger: with the dial at 30 and the finger
                // landing at 50 the offset is -20, so dragging to 60 gives 40.
                angleOffset = z_ - a;
                Draggin = true;
                break;
            case ToqueTablero::Fase::Arrastra:
                if (Draggin && !isOver) SetAngulo(a + angleOffset);
                break;
            case ToqueTablero::Fase::Suelta:
                if (Draggin && !isOver) SetAngulo(a + angleOffset);
                Draggin = false;
                break;
        }
    }
}

bool SafeDialController::Completa() const {
    return !desiredCombination.empty() && combination == desiredCombination;
}

void SafeDialController::addNum() {
    if (abierta_ || vaciando_ || currentIndex >= static_cast<int>(desiredCombination.size())) return;
    combination[static_cast<std::size_t>(currentIndex)] = selectedNum;
    ++currentIndex;
    if (combText) {
        std::vector<int> entradas(combination.begin(), combination.begin() + currentIndex);
        combText->SetText(QString::fromStdString(dial::TextoCombinacion(entradas, desiredCombination.size())));
    }
    if (Completa()) {
        app().log().Info("NAH ID WIN");
        abierta_ = true;
        if (abierta) abierta->gameObject().SetActive(true);
        StartTask(Salir());
    } else if (currentIndex == static_cast<int>(desiredCombination.size())) {
        StartTask(Vaciar());
    }
}

// A full combination that does not open the safe is cleared after a moment, so the player can try again.
Task<> SafeDialController::Vaciar() {
    vaciando_ = true;
    co_await WaitSeconds(1.0);
    vaciando_ = false;
    load(desiredCombination);
}

Task<> SafeDialController::Salir() {
    co_await WaitSeconds(kCajaFuerteSalidaSegundos);
    NivelesMinijuegos::De(app()).Terminar(escenaPropia, escena);
}

void SafeDialController::nextNum() {
    if (currentIndex >= static_cast<int>(desiredCombination.size())) return;
    const int objetivo = desiredCombination[static_cast<std::size_t>(currentIndex)];
    SetAngulo(dial::AnguloDeNumero(objetivo, 0.1 * app().loop().DeltaTime()));
    if (hintText) hintText->SetText(QString::number(objetivo));
}

void SafeDialController::end() {
    if (abierta_) return;
    // Cancels a pending Vaciar, which would wipe the entries Resolver makes. A cancelled Vaciar
    // never clears vaciando_, so that is done by hand; left true, it would make addNum refuse
    // every number.
    StopAllTasks();
    vaciando_ = false;
    StartTask(Resolver());
}

Task<> SafeDialController::Resolver() {
    currentIndex = 0;
    combination.assign(desiredCombination.size(), -1);
    if (combText) combText->SetText({});
    isOver = true;  // the finger no longer turns the dial while it solves itself
    const std::vector<int> objetivos = desiredCombination;
    for (int objetivo : objetivos) {
        const double sentido = selectedNum < objetivo ? -1.0 : 1.0;
        double angulo = 0;
        for (;;) {
            if (selectedNum == objetivo) {
                addNum();
                co_await WaitSeconds(0.5);
                break;
            }
            // The sweep restarts at 0 for each number and moves 0.1 degrees a frame. selectedNum
            // is then worked out for the next angle, so the test at the top of the loop sees it
            // before that angle is drawn.
            SetAngulo(angulo);
            angulo += 0.1 * sentido;
            selectedNum = dial::NumeroSeleccionado(angulo);
            co_await NextFrame();
        }
    }
}

}  // namespace omb
