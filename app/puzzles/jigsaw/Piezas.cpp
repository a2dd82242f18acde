/*
 * Cuts a picture into jigsaw pieces and moves them. CrearPiezas builds one object per cell,
 * already at home, with an outline used both to clip its drawing and to test touches.
 * ArrastrePiezas turns touches into picking, dragging and dropping, and a drop near home locks the
 * piece for good. Positions are piece centres in board units with y upwards, while picture pixels
 * run downwards, so the cutting code flips y.
 */
#include "app/puzzles/jigsaw/Piezas.h"

#include <QPainter>
#include <QPainterPath>

#include "app/puzzles/common/ToquesTablero.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

void Piezas::SetPosicion(const jigsaw::Vec3& p) {
    posicion_ = p;
    if (auto* layout = gameObject().GetComponent<ui::Layout>()) {
        // The first offset carries the centre and the second the size, not two corners; z stays in
        // posicion_ alone.
        layout->SetOffsetMin({p.x, p.y});
        layout->SetOffsetMax({escala[0], escala[1]});
    }
}

void Piezas::SetOrden(int orden) {
    orden_ = orden;
    // The drawing order travels to the view as the panel's style text.
    if (auto* panel = gameObject().GetComponent<ui::Panel>()) panel->SetStyle(QString::number(orden));
}

void Piezas::Tenir(QColor color) {
    if (auto* hijo = gameObject().Find("Imagen"))
        if (auto* imagen = hijo->GetComponent<ui::Image>()) imagen->SetColor(color);
}

bool Piezas::Contiene(double x, double y) const {
    // Brings the point into cell units around the piece's centre, the units of the outline. With
    // cells 1.5 wide and the centre at x = 2, a touch at 2.6 becomes 0.4. A locked piece has no
    // collider and is never hit.
    return colisionador &&
           jigsaw::DentroDePoligono(contorno, (x - posicion_.x) / escala[0], (y - posicion_.y) / escala[1]);
}

void Piezas::ComprobarposicionPiezaCorrecta() {
    // A held piece is refused, so the caller has to clear selected before asking.
    if (selected || InRightPosition || !jigsaw::CercaDeCasa(posicion_, RightPosition)) return;
    SetPosicion(RightPosition);
    PiezaEnPosicionCorrecta();
}

// Changes state and looks but not the position, so callers may lock a piece before or after
// gliding it home.
void Piezas::PiezaEnPosicionCorrecta() {
    InRightPosition = true;
    Tenir(QColor::fromRgba(kTinteBloqueada));
    SetOrden(0);
    colisionador = false;
}

jigsaw::Punto TableroPuzzle::Celda() const {
    // The picture keeps its shape: as wide as 0.9 of the board, unless 0.6 of its height bounds it.
    const double ancho = std::min(0.9 * camara.Ancho(), 0.6 * camara.Alto() * aspectoImagen);
    // On a board 10 wide and 20 high, a picture of aspect 1.5 gets min(9, 18) = 9 units of width;
    // cut 4 by 3, its cells are 2.25 by 2.
    return {ancho / columnas, ancho / aspectoImagen / filas};
}

jigsaw::Vec3 TableroPuzzle::Casa(int c, int r) const {
    const jigsaw::Punto celda = Celda();
    // Counts cells from the middle of the grid. With 4 columns, column 0 is 1.5 cells to the left;
    // with 3 rows, row 0 is one cell up, because rows count downwards and y grows upwards.
    return {(c - (columnas - 1) / 2.0) * celda.x, ((filas - 1) / 2.0 - r) * celda.y, 0};
}

QImage CortarPieza(const QImage& imagen, const TableroPuzzle& tablero, int c, int r) {
    const double px = static_cast<double>(imagen.width()) / tablero.columnas;
    const double py = static_cast<double>(imagen.height()) / tablero.filas;
    // The frame is kMarcoPieza cells wide and high, rounded up so a fraction of a pixel is not cut
    // off.
    const int ancho = static_cast<int>(std::ceil(kMarcoPieza * px)),
              alto = static_cast<int>(std::ceil(kMarcoPieza * py));
    QImage out(ancho, alto, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    // Cell units to this picture's pixels: the cell's centre in the middle, y down.
    auto aPixel = [&](const jigsaw::Punto& p) { return QPointF(ancho / 2.0 + p.x * px, alto / 2.0 - p.y * py); };
    QPainterPath camino;
    const auto contorno = jigsaw::Contorno(c, r, tablero.columnas, tablero.filas, tablero.semilla);
    camino.moveTo(aPixel(contorno.front()));
    for (const auto& p : contorno) camino.lineTo(aPixel(p));
    camino.closeSubpath();
    painter.setClipPath(camino);
    // Draws the whole picture, shifted so this cell's centre falls in the middle of the frame; the
    // clip keeps the piece. With cells of 100 pixels and a frame 200 wide, column 1 is shifted by
    // -50, which brings its centre from 150 to 100.
    painter.drawImage(QPointF(ancho / 2.0 - (c + 0.5) * px, alto / 2.0 - (r + 0.5) * py), imagen);
    // With the clip still on, the outer half of the edge line would be lost.
    painter.setClipping(false);
    // Board-game finish: a dark edge and a light bevel inside it.
    painter.setBrush(Qt::NoBrush);
    // The edge grows with the cell: 4 pixels for a cell 180 wide, and never under 2.
    painter.setPen(QPen(QColor(30, 20, 10, 210), std::max(2.0, px / 45.0)));
    painter.drawPath(camino);
    painter.setPen(QPen(QColor(255, 255, 255, 90), std::max(1.0, px / 90.0)));
    // Moves the light line right and down by its own width, so it shows beside the dark edge
    // instead of over it.
    painter.translate(std::max(1.0, px / 90.0), std::max(1.0, px / 90.0));
    painter.drawPath(camino);
    return out;
}

std::vector<Piezas*> CrearPiezas(GameObject& parent, const TableroPuzzle& tablero, const QImage& imagen) {
    std::vector<Piezas*> piezas;
    const jigsaw::Punto celda = tablero.Celda();
    for (int r = 0; r < tablero.filas; ++r)
        for (int c = 0; c < tablero.columnas; ++c) {
            // Numbered row by row: with 4 columns, row 1 and column 2 give "Pieza6".
            auto& objeto = parent.AddChild("Pieza" + std::to_string(piezas.size()));
            objeto.SetTag(kEtiquetaPiezaPuzzle);
            objeto.AddComponent<ui::Layout>();
            objeto.AddComponent<ui::Panel>();
            auto& pieza = objeto.AddComponent<Piezas>();
            pieza.escala[0] = celda.x;
            pieza.escala[1] = celda.y;
            // Same arguments as in CortarPieza, seed included, so the area that answers to touch
            // is the shape that is drawn.
            pieza.contorno = jigsaw::Contorno(c, r, tablero.columnas, tablero.filas, tablero.semilla);
            // Tenir finds this child by its name.
            auto& hijo = objeto.AddChild("Imagen");
            hijo.AddComponent<ui::Layout>();
            auto& dibujo = hijo.AddComponent<ui::Image>();
            if (!imagen.isNull()) {
                const QImage corte = CortarPieza(imagen, tablero, c, r);
                dibujo.SetSprite(ui::MakeSprite(corte));
                // Its silhouette: the shadow of a lifted piece, and what a tinted piece is darkened on.
                QImage silueta = corte.convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < silueta.height(); ++y) {
                    auto* fila = reinterpret_cast<QRgb*>(silueta.scanLine(y));
                    // Turns the colour black and keeps the alpha, so the soft edge of the cut
                    // survives.
                    for (int x = 0; x < silueta.width(); ++x) fila[x] = qRgba(0, 0, 0, qAlpha(fila[x]));
                }
                auto& sombra = objeto.AddChild("Sombra");
                sombra.AddComponent<ui::Layout>();
                sombra.AddComponent<ui::Image>().SetSprite(ui::MakeSprite(std::move(silueta)));
            }
            pieza.RightPosition = tablero.Casa(c, r);
            // Pieces are handed over at home; the game components scatter them in their Start.
            pieza.SetPosicion(pieza.RightPosition);
            pieza.SetOrden(0);
            piezas.push_back(&pieza);
        }
    return piezas;
}

// Applies the waiting touches in order and returns the last piece dropped, or null if none was.
// One piece is held at a time, and it stays in selectedPieza between calls.
Piezas* ArrastrePiezas::Procesar(ui::TouchSurface& tablero, const jigsaw::Camara& camara,
                                 const std::vector<Piezas*>& piezas, bool probarCasa,
                                 const std::function<void()>& alCoger) {
    Piezas* soltada = nullptr;
    for (const auto& t : TomarToques(tablero, camara.Ancho() / 2, camara.Alto() / 2, pulsado)) {
        if (t.fase == ToqueTablero::Fase::Pulsa) {
            Piezas* hit = nullptr;
            for (auto* p : piezas)
                if (p->Contiene(t.x, t.y) && (!hit || p->orden() > hit->orden())) hit = p;
            if (!hit || hit->gameObject().tag() != kEtiquetaPiezaPuzzle || hit->InRightPosition) continue;
            if (alCoger) alCoger();
            selectedPieza = hit;
            hit->selected = true;
            // The counter goes up with each pick, so the latest piece lies above those picked
            // before it.
            hit->SetOrden(OrderInGroup++);
        }
        if (!selectedPieza) continue;
        selectedPieza->SetPosicion({t.x, t.y, 0});
        if (t.fase == ToqueTablero::Fase::Suelta) {
            soltada = selectedPieza;
            // Must come before the home test, which turns away selected pieces.
            soltada->selected = false;
            if (probarCasa) soltada->ComprobarposicionPiezaCorrecta();
            selectedPieza = nullptr;
        }
    }
    return soltada;
}

// Lets go without the home test, leaving the piece where it is for whoever moves it next.
void ArrastrePiezas::Soltar() {
    if (selectedPieza) selectedPieza->selected = false;
    selectedPieza = nullptr;
}

void FuenteSonido::PlayOneShot(const std::string& clip, std::mt19937& rng) {
    pitch = jigsaw::TonoSonido(rng);
    if (salida) salida->Reproducir(clip, pitch);
}

// Moves by elapsed time rather than by frame, so the pace doesn't depend on the frame rate. The
// piece must outlive the glide.
Task<> Deslizar(Component& owner, Piezas* pieza, jigsaw::Vec3 hasta, double duracion) {
    App& app = owner.app();
    const jigsaw::Vec3 desde = pieza->posicion();
    const double inicio = app.Now();
    while (app.Now() - inicio < duracion) {
        pieza->SetPosicion(jigsaw::Deslizar(desde, hasta, app.Now() - inicio, duracion));
        co_await NextFrame();
    }
    // The loop's last position falls short of the target, so this lands on it exactly; with a
    // duration of zero it is the whole move.
    pieza->SetPosicion(hasta);
}

}  // namespace omb
