/*
 * Each frame, Update passes new presses to Pulsar, shows the solved text while Resuelto holds and
 * fires at most one due load. Pulsar remembers the first tapped segment in piezaSeleccionada and,
 * on the second, exchanges the turns of the two rings. Taps on pieces, the hint and the reset lead
 * to Comprobar, which queues a load time once every segment is upright. Uprightness is judged on
 * world turns, so turning a ring moves all its segments together.
 */
#include "app/puzzles/rings/MoverCirculo.h"

#include "app/puzzles/common/NivelesMinijuegos.h"
#include "app/puzzles/common/ToquesTablero.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

void AroCirculo::SetGiro(double grados) {
    giro_ = grados;
    if (auto* layout = gameObject().GetComponent<ui::Layout>()) layout->SetRotation(grados);
}

AroCirculo* SegmentoCirculo::Aro() const {
    auto* parent = gameObject().parent();
    return parent ? parent->GetComponent<AroCirculo>() : nullptr;
}

void SegmentoCirculo::SetGiroLocal(double grados) {
    local_ = grados;
    if (auto* layout = gameObject().GetComponent<ui::Layout>()) layout->SetRotation(grados);
}

double SegmentoCirculo::GiroMundo() const {
    const auto* aro = Aro();
    return (aro ? aro->giro() : 0.0) + local_;
}

// Solves for the segment's own turn and leaves the ring alone: on a ring at 120, a world turn of 0
// stores -120. The result holds only for the ring's present turn.
void SegmentoCirculo::SetGiroMundo(double grados) {
    const auto* aro = Aro();
    SetGiroLocal(grados - (aro ? aro->giro() : 0.0));
}

std::vector<SegmentoCirculo*> MoverCirculo::Todos() const {
    std::vector<SegmentoCirculo*> todos(aro1.begin(), aro1.end());
    todos.insert(todos.end(), aro2.begin(), aro2.end());
    todos.insert(todos.end(), aro3.begin(), aro3.end());
    return todos;
}

void MoverCirculo::Start() {
    for (auto [aro, originales] : {std::pair{&aro1, &originalRotationsAro1}, std::pair{&aro2, &originalRotationsAro2},
                                   std::pair{&aro3, &originalRotationsAro3}}) {
        originales->clear();
        for (const auto* s : *aro) originales->push_back(s->GiroMundo());
    }
    Marcar();
}

void MoverCirculo::Update(double) {
    if (tablero)
        for (const auto& t : TomarToques(*tablero, 1.0, 1.0, pulsado_))
            if (t.fase == ToqueTablero::Fase::Pulsa) Pulsar(t.x, t.y);
    if (resuelto) resuelto->gameObject().SetActive(Resuelto());
    // Times are queued in order with the same delay, so the front is the earliest. The small
    // margin absorbs rounding in the sum.
    if (!cargas_.empty() && cargas_.front() <= app().Now() + 1e-9) {
        cargas_.erase(cargas_.begin());
        NivelesMinijuegos::De(app()).Terminar(escenaPropia, escena);
    }
}

void MoverCirculo::Pulsar(double x, double y) {
    SegmentoCirculo* hit = nullptr;
    // The first match in ring order wins. A segment without the piece tag still takes the hit, and
    // the tap then does nothing.
    for (auto* s : Todos())
        if (!hit && s->gameObject().activeInHierarchy() && anillos::DentroDeSector(s->sector, s->GiroMundo(), x, y))
            hit = s;
    if (!hit || hit->gameObject().tag() != kEtiquetaPiezaCirculo) return;
    if (!piezaSeleccionada) {
        piezaSeleccionada = hit;
    } else {
        AroCirculo* a = piezaSeleccionada->Aro();
        AroCirculo* b = hit->Aro();
        if (!a || !b) {
            app().log().Warning("No tiene Parent esta pieza, pero deberia");
        } else {
            // Tapping the same segment, or two of one ring, makes a and b equal: no turn changes
            // and the selection is cleared.
            const double giroA = a->giro();
            a->SetGiro(b->giro());
            b->SetGiro(giroA);
        }
        piezaSeleccionada = nullptr;
    }
    Marcar();
    Comprobar();
}

void MoverCirculo::PistaReset() {
    const auto todos = Todos();
    if (todos.size() < 2) return;
    std::vector<SegmentoCirculo*> torcidos;
    for (auto* s : todos)
        if (torcidos.size() < 2 && !anillos::SegmentoDerecho(s->GiroMundo())) torcidos.push_back(s);
    // Crooked segments come first; the list is filled from the start of the rings when fewer than
    // two are crooked.
    if (torcidos.empty())
        torcidos = {todos[0], todos[1]};
    else if (torcidos.size() == 1)
        torcidos.push_back(todos[0]);
    for (auto* s : torcidos) s->SetGiroMundo(0);
    Comprobar();
}

void MoverCirculo::ResetearRotaciones() {
    for (auto* s : Todos()) s->SetGiroMundo(0);
    Comprobar();
}

bool MoverCirculo::Resuelto() const {
    const auto todos = Todos();
    for (const auto* s : todos)
        if (!anillos::SegmentoDerecho(s->GiroMundo())) return false;
    // With no segments the loop proves nothing, so an empty board counts as unsolved.
    return !todos.empty();
}

void MoverCirculo::Comprobar() {
    if (Resuelto()) cargas_.push_back(app().Now() + kMoverCirculoCargaSegundos);
}

// The view shows the selected segment's ring lit.
void MoverCirculo::Marcar() {
    for (auto* s : Todos())
        if (auto* panel = s->gameObject().GetComponent<ui::Image>())
            panel->SetColor(piezaSeleccionada && s->Aro() == piezaSeleccionada->Aro() ? QColor(255, 236, 170)
                                                                                      : QColor(Qt::white));
}

}  // namespace omb
