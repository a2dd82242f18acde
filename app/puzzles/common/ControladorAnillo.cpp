/*
 * Turns a list of letters into a ring of tiles that a finger can drag. Loading the letters creates
 * the tiles, sizes the wheel and starts a delayed task that picks the first letter or locks the
 * ring on its solution. After that, Update feeds touches to the drag calls and advances the wheel
 * while it moves, and Colocar copies the wheel's positions onto the tile layouts. The index of a
 * tile in `letras` is also its face number on the wheel, so both must be rebuilt together.
 */
#include "app/puzzles/common/ControladorAnillo.h"

#include <cmath>

#include "app/menu/common/Construir.h"
#include "engine/scene/GameObject.h"

namespace omb::puzzles {

// The special list wins even when it lacks the solution letter. Empty pieces stay as blank tiles:
// "A//B" gives "A", "" and "B". Otherwise, with the groups "X|Y" and "A|B|C" and the letter "B",
// the second group gives three letters. The match is case-sensitive, so "b" would find neither.
QStringList LetrasDelAnillo(const QString& especial, const QString& caracter, const QStringList& listaLetras) {
    if (!especial.isEmpty()) return especial.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (listaLetras.isEmpty() || caracter.isEmpty()) return {};
    for (const QString& grupo : listaLetras)
        if (grupo.contains(caracter, Qt::CaseSensitive)) return grupo.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    return {};
}

// Rebuilding the wheel for the new height loses its position, so the centred tile is noted first
// and turned to again afterwards; -1 means that no tile has been centred yet. A height of zero or
// less becomes 1, which keeps the tile spacing positive.
void ControladorAnillo::TamanoCaras(double ancho, double alto) {
    ancho_ = ancho;
    alto_ = alto > 0 ? alto : 1;
    const int cara = closestLetter;
    rueda_.Construir(static_cast<int>(letras.size()), alto_);
    if (cara >= 0) rueda_.IrA(cara);
    Colocar();
}

void ControladorAnillo::cargarAnillo(const QString& listaLetrasEspecial, const QString& caracter,
                                     const QString& caracterInicial) {
    correcto = caracter;
    for (auto* tile : letras) tile->Destroy();
    letras.clear();
    // With -1 here, `LetraMostrada` returns an empty text until the first turn, instead of reading
    // a tile of the old ring.
    closestLetter = -1;
    letraSeleccionada.clear();
    bloqueado_ = false;
    if (contenedor) {
        const QStringList lista = LetrasDelAnillo(listaLetrasEspecial, caracter, listaLetras);
        for (const QString& letra : lista) {
            auto& fondo = menu::Panel(*contenedor, "Letra", QStringLiteral("ringTile"), {{0, 0.5}, {1, 0.5}});
            fondo.SetColor(colorFondo);
            auto& texto =
                menu::Texto(fondo.gameObject(), menu::kEtiquetaBoton, {}, QStringLiteral("ringLetter"), {}, 30);
            texto.SetText(letra);
            texto.SetColor(colorIni);
            letras.push_back(&fondo.gameObject());
        }
    }
    // `CenterOnCorrect` switches the surface off, so a ring that was locked before must get it
    // back to be turned again.
    if (superficie) superficie->gameObject().SetActive(true);
    rueda_.Construir(static_cast<int>(letras.size()), alto_);
    Colocar();
    StartTask(GiroInicial(caracter, caracterInicial));
}

// The texts are taken by value because the coroutine goes on after the caller's references may
// have gone. The build number drops stale turns: if two loads follow within 0.1 s, the first task
// wakes holding 1 while `carga_` is 2, and ends without touching the newer ring. A ring whose
// initial letter is already the solution starts locked.
Task<> ControladorAnillo::GiroInicial(QString caracter, QString caracterInicial) {
    const int carga = ++carga_;
    co_await WaitSeconds(kEsperaGiroInicial);
    if (carga != carga_) co_return;
    if (caracter == caracterInicial)
        CenterOnCorrect();
    else
        CenterOnFirstIndex();
}

QString ControladorAnillo::Letra(int tile) const {
    if (tile < 0 || tile >= static_cast<int>(letras.size())) return {};
    auto* texto = letras[static_cast<std::size_t>(tile)]->Find(menu::kEtiquetaBoton);
    auto* t = texto ? texto->GetComponent<ui::Text>() : nullptr;
    return t ? t->text() : QString();
}

QString ControladorAnillo::LetraMostrada() const {
    return Letra(closestLetter);
}

// The wheel decides first: if it refuses the tile, the centred index and letter stay as they were.
// Once it accepts, both name the target tile at once, without waiting for Update to finish the
// turn.
void ControladorAnillo::MoverA(int tile) {
    if (!rueda_.IrA(tile)) return;
    closestLetter = tile;
    letraSeleccionada = Letra(tile);
}

// Searches in the wheel's order, not in that of `letras`, so among repeated letters the first in
// that order is taken. Without a match the ring stays where it is.
void ControladorAnillo::CenterOnLetter(const QString& letra) {
    for (int i : rueda_.Orden())
        if (Letra(i) == letra) {
            MoverA(i);
            return;
        }
}

// Here `i` is a place in the wheel's order, which `Orden` translates into a tile index; a place
// outside the ring is ignored.
void ControladorAnillo::CenterOnIndex(int i) {
    if (i >= 0 && i < rueda_.Caras()) MoverA(rueda_.Orden()[static_cast<std::size_t>(i)]);
}

void ControladorAnillo::CenterOnFirstIndex() {
    CenterOnIndex(0);
}

// Locking stops the finger but not this turn, since `MoverA` does not look at `bloqueado_`.
// Clearing the drag flag keeps a finger still down from snapping the ring elsewhere when it lifts.
void ControladorAnillo::CenterOnCorrect() {
    bloqueado_ = true;
    arrastrando_ = false;
    if (superficie) superficie->gameObject().SetActive(false);
    for (auto* tile : letras)
        if (auto* fondo = tile->GetComponent<ui::Panel>()) fondo->SetColor(colorBloqueado);
    CenterOnLetter(correcto);
}

void ControladorAnillo::SnapToCenter() {
    arrastrando_ = false;
    if (bloqueado_) return;
    MoverA(rueda_.MasCercana());
}

void ControladorAnillo::EmpezarArrastre(double y) {
    if (bloqueado_) return;
    arrastrando_ = true;
    rueda_.EmpezarArrastre(y);
}

void ControladorAnillo::Arrastrar(double y) {
    if (bloqueado_ || !arrastrando_) return;
    rueda_.Arrastrar(y);
    Colocar();
}

void ControladorAnillo::Update(double dt) {
    // Touches come before the wheel's advance, so a snap begun by a lifted finger can start moving
    // in the same frame.
    if (superficie)
        for (const auto& f : superficie->TakeTouches()) {
            if (f.id != 0) continue;  // one finger turns a ring
            switch (f.phase) {
                case ui::TouchSurface::Phase::Began:
                    EmpezarArrastre(f.y);
                    break;
                case ui::TouchSurface::Phase::Moved:
                    // A move may arrive with no drag under way, for instance after a lock
                    // cancelled it and a new load unlocked the ring. The start is then worked back
                    // from the step: at y 120 with dy 5 the drag begins at 115, so those 5 pixels
                    // still count.
                    if (!arrastrando_) EmpezarArrastre(f.y - f.dy);
                    Arrastrar(f.y);
                    break;
                case ui::TouchSurface::Phase::Ended:
                    if (arrastrando_) TerminarArrastre();
                    break;
                case ui::TouchSurface::Phase::Stationary:
                    break;
            }
        }
    if (rueda_.Moviendo()) {
        rueda_.Avanzar(dt);
        Colocar();
    }
}

// The tiles are anchored at mid-height, so `y` is the distance from the centre. With a height of
// 60, a tile at 0 spans -30 to 30 and is on the band, while one at 60 spans 30 to 90 and is off
// it. The limit is inclusive: tiles at -30 and 30 are both highlighted. Without `activarColor` the
// tiles still move, but their text style is left alone.
void ControladorAnillo::Colocar() {
    for (int i = 0; i < static_cast<int>(letras.size()) && i < rueda_.Caras(); ++i) {
        auto* tile = letras[static_cast<std::size_t>(i)];
        const double y = rueda_.PosicionMundo(i);
        if (auto* layout = tile->GetComponent<ui::Layout>()) {
            layout->SetOffsetMin({0, y - alto_ / 2});
            layout->SetOffsetMax({0, y + alto_ / 2});
        }
        auto* nodo = tile->Find(menu::kEtiquetaBoton);
        auto* texto = nodo ? nodo->GetComponent<ui::Text>() : nullptr;
        if (!texto || !activarColor) continue;
        const bool enBanda = std::abs(y) <= alto_ / 2;
        texto->SetColor(enBanda ? QColor(Qt::black) : colorIni);
        texto->SetStyle(enBanda ? QStringLiteral("ringLetterOn") : QStringLiteral("ringLetter"));
    }
}

// The ring comes back wired but empty: the caller sets `listaLetras` if needed and then calls
// `cargarAnillo`, which makes no tiles unless `contenedor` is set.
ControladorAnillo& CrearAnillo(GameObject& parent, const std::string& nombre) {
    auto& aro = menu::Objeto(parent, nombre);
    auto& superficie = menu::Objeto(aro, "Superficie");
    auto& touch = superficie.AddComponent<ui::TouchSurface>();
    auto& contenido = menu::Objeto(aro, "Contenido");
    menu::Objeto(aro, "CentroRemarcar", {{0, 0.5}, {1, 0.5}});
    auto& anillo = aro.AddComponent<ControladorAnillo>();
    anillo.contenedor = &contenido;
    anillo.superficie = &touch;
    return anillo;
}

}  // namespace omb::puzzles
