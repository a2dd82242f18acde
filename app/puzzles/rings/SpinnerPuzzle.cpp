/*
 * A press picks a ring, and later touches turn it through OnMouseDrag until the release.
 * PistaSpinner changes the same rings through SetGiro, so dragged and hinted turns meet in giro_,
 * which Resuelto reads. SpinnerPuzzle::Update queues load times while the picture is whole and
 * passes the due ones to NivelesMinijuegos, at most one a frame. ImagenCirculo gives each ring its
 * part of the picture with CortarAnillo, using the ring's radii as they stand at its Start.
 */
#include "app/puzzles/rings/SpinnerPuzzle.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <random>

#include "app/puzzles/common/NivelesMinijuegos.h"
#include "app/puzzles/common/ToquesTablero.h"
#include "app/puzzles/rings/AnillosMath.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

bool SpinnerPuzzle::Resuelto() const {
    std::vector<double> giros;
    for (const auto* p : piezas) giros.push_back(p->giro());
    // A board without rings is never solved.
    return !giros.empty() && anillos::SpinnerResuelto(giros);
}

void SpinnerPuzzle::Update(double) {
    if (tablero) {
        for (const auto& t : TomarToques(*tablero, 1.0, 1.0, pulsado_)) {
            if (t.fase == ToqueTablero::Fase::Pulsa) {
                // Each press starts afresh, so one outside every ring leaves nothing to drag. If
                // several rings contain the point, the last in piezas wins.
                arrastrado_ = nullptr;
                for (auto* p : piezas)
                    if (p->Contiene(t.x, t.y)) arrastrado_ = p;
                if (arrastrado_) arrastrado_->OnMouseDown(t.x, t.y);
            } else if (arrastrado_) {
                // The release also moves the ring before letting go, so its final point counts.
                arrastrado_->OnMouseDrag(t.x, t.y);
                if (t.fase == ToqueTablero::Fase::Suelta) arrastrado_ = nullptr;
            }
        }
    }
    const double now = app().Now();
    // Every frame while solved asks for the load 1.6 s later; the first due one leaves.
    if (Resuelto()) cargas_.push_back(now + kSpinnerCargaSegundos);
    if (resuelto) resuelto->gameObject().SetActive(Resuelto());
    if (!cargas_.empty() && cargas_.front() <= now + 1e-9) {
        cargas_.erase(cargas_.begin());
        NivelesMinijuegos::De(app()).Terminar(escenaPropia, escena);
    }
}

void circularPuzzles::Awake() {
    std::uniform_real_distribution<double> angulo(0.0, 360.0);
    // If the object has no Layout yet, the random turn is kept in giro_ but not drawn by this
    // call.
    SetGiro(angulo(app().random()));
}

void circularPuzzles::SetGiro(double grados) {
    giro_ = grados;
    if (auto* layout = gameObject().GetComponent<ui::Layout>()) layout->SetRotation(grados);
}

bool circularPuzzles::Contiene(double x, double y) const {
    const double r = std::hypot(x, y);
    // The band is half open, so a point at radius 0.5 between rings 0.25 to 0.5 and 0.5 to 0.75
    // belongs to the outer one alone.
    return r >= radioMin && r < radioMax;
}

void circularPuzzles::OnMouseDown(double x, double y) {
    mZCoord = 0;  // the rings lie in the board's plane
    mOffset[0] = -x;
    mOffset[1] = -y;
}

void circularPuzzles::OnMouseDrag(double x, double y) {
    // The new turn depends on the pointer's current angle and the snap tolerance, not on the
    // ring's previous turn or the point where it was grabbed.
    SetGiro(anillos::GiroArrastre(anillos::AnguloPuntero(x, y), casiBienPuestaPieza));
}

void ImagenCirculo::Start() {
    auto* circulo = gameObject().GetComponent<circularPuzzles>();
    auto* imagen = gameObject().GetComponent<ui::Image>();
    if (!managerimagen || !managerimagen->imagenPuzzle2 || !circulo || !imagen) return;
    imagen->SetSprite(
        ui::MakeSprite(CortarAnillo(*managerimagen->imagenPuzzle2, circulo->radioMin, circulo->radioMax)));
}

void PistaSpinner::PistaSpinnerPuzzle() {
    if (!spinnerPuzzleScript || spinnerPuzzleScript->piezas.empty()) return;
    const auto& piezas = spinnerPuzzleScript->piezas;
    std::uniform_int_distribution<std::size_t> cual(0, piezas.size() - 1);
    circularPuzzles* p = piezas[cual(app().random())];
    // A ring already turning is not added again; a second entry would make it turn twice per
    // frame.
    if (std::find(girando_.begin(), girando_.end(), p) == girando_.end()) girando_.push_back(p);
}

void PistaSpinner::ResolverPuzzleBoton() {
    if (!spinnerPuzzleScript) return;
    for (auto* p : spinnerPuzzleScript->piezas)
        if (std::find(girando_.begin(), girando_.end(), p) == girando_.end()) girando_.push_back(p);
}

void PistaSpinner::Update(double dt) {
    for (auto it = girando_.begin(); it != girando_.end();) {
        circularPuzzles* p = *it;
        if (anillos::Alineado(p->giro(), 0.0)) {
            // erase returns the next element, so the loop must skip its own increment. A ring
            // leaves the list on the frame after the step that aligned it.
            it = girando_.erase(it);
            continue;
        }
        p->SetGiro(anillos::GirarHacia(p->giro(), 0.0, rotationSpeed * dt));
        ++it;
    }
}

QImage CortarAnillo(const QImage& imagen, double radioMin, double radioMax) {
    // The largest centred square is used: from 800 by 600, the 600 wide part starting at x 100.
    // Half its side is 300, so radii 0.25 to 0.5 cover 75 to 150 pixels.
    const int lado = std::min(imagen.width(), imagen.height());
    QImage out(lado, lado, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    const double c = lado / 2.0;
    QPainterPath banda;
    banda.addEllipse(QPointF(c, c), radioMax * c, radioMax * c);
    if (radioMin > 0) banda.addEllipse(QPointF(c, c), radioMin * c, radioMin * c);
    // Under the odd-even rule the inner disc, covered by both ellipses, falls outside the clip and
    // stays transparent.
    banda.setFillRule(Qt::OddEvenFill);
    painter.setClipPath(banda);
    painter.drawImage(QPointF(0, 0), imagen,
                      QRectF((imagen.width() - lado) / 2.0, (imagen.height() - lado) / 2.0, lado, lado));
    return out;
}

}  // namespace omb
