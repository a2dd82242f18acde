/*
 * Puts a looping scroll on a column of letter objects, and opens a lock when a row of such wheels
 * shows the right word. `Start` makes one object per letter and configures the scroll; each update
 * then feeds it the finger, advances it and moves the letters to match. The lock only reads the
 * wheels, through the letter in the window and whether they are at rest. Once they all match it
 * locks them, waits and ends the game.
 */
#include "app/puzzles/rings/CircularScroll.h"

#include <algorithm>

#include "app/menu/common/Construir.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

namespace {

const QColor kTinta(0x2B, 0x1D, 0x10);
const QColor kTintaApagada(0x6E, 0x5A, 0x40);

}  // namespace

// `content`, `plantilla` and the letters must be set before this runs; without the first two the
// wheel stays empty.
void CircularScroll::Start() {
    if (!content || !plantilla) return;
    textos_.clear();
    for (const QString& letra : letters) {
        GameObject& copia = plantilla(*content);
        // Only the first copy is measured, so all letters are taken to have its height. Offsets of
        // -30 and 30 give 60.
        if (textos_.empty())
            if (const auto* layout = copia.GetComponent<ui::Layout>())
                itemHeight = static_cast<float>(layout->offsetMax().y - layout->offsetMin().y);
        auto* nodo = copia.Find(menu::kEtiquetaBoton);
        auto* texto = nodo ? nodo->GetComponent<ui::Text>() : nullptr;
        if (texto) texto->SetText(letra);
        // A null is stored too when the copy has no text, so that index i stays the same letter in
        // `textos_` and `letters`.
        textos_.push_back(texto);
    }
    // The scroll needs the number of items and their height before `YDe` can place the initial
    // letter.
    Reconstruir();
    const auto it = std::find(letters.begin(), letters.end(), letraInicial);
    if (it != letters.end()) scroll_.Poner(scroll_.YDe(static_cast<int>(it - letters.begin())));
    Colocar();
}

// Applies new heights and spacing to the letters that exist; it makes no new ones. Configuring
// also ends a glide in progress.
void CircularScroll::Reconstruir() {
    scroll_.Configurar(static_cast<int>(textos_.size()), itemHeight, spacing, altoVista);
    Colocar();
}

QString CircularScroll::Letra() const {
    const int i = scroll_.ItemEnVentana();
    return i >= 0 && i < static_cast<int>(letters.size()) ? letters[static_cast<std::size_t>(i)] : QString();
}

// Also false before `Start` has made the letters. If a letter occurs twice, the wheel goes to the
// first one.
bool CircularScroll::IrALetra(const QString& letra) {
    const auto it = std::find(letters.begin(), letters.end(), letra);
    if (it == letters.end() || textos_.empty()) return false;
    return scroll_.IrA(static_cast<int>(it - letters.begin()));
}

void CircularScroll::Bloquear(bool bloqueada) {
    bloqueada_ = bloqueada;
    if (superficie) superficie->gameObject().SetActive(!bloqueada);
}

void CircularScroll::Update(double dt) {
    if (superficie)
        for (const auto& f : superficie->TakeTouches()) {
            // Touches are still taken from the surface while locked, and then ignored.
            if (f.id != 0 || bloqueada_) continue;  // one finger turns a wheel
            using P = ui::TouchSurface::Phase;
            if (f.phase == P::Began) {
                scroll_.EmpezarArrastre();
            } else if (f.phase == P::Moved) {
                scroll_.Arrastrar(f.dy);
            } else if (f.phase == P::Ended) {
                // The release can carry a last movement, which must count before the snap chooses
                // its letter.
                if (f.dy != 0) scroll_.Arrastrar(f.dy);
                scroll_.Soltar();
            }
        }
    // Advancing after the touches lets a release begin its glide in the same frame.
    scroll_.Avanzar(dt);
    Colocar();
}

void CircularScroll::Colocar() {
    const int enVentana = scroll_.ItemEnVentana();
    const double medio = scroll_.ItemHeight() / 2;
    for (std::size_t i = 0; i < textos_.size(); ++i) {
        auto* texto = textos_[i];
        if (!texto || !texto->gameObject().parent()) continue;
        const double y = scroll_.PosicionItem(static_cast<int>(i));
        // The text's parent is the letter's tile, and that is what moves. At position -60 with a
        // height of 60 its offsets are -90 and -30.
        if (auto* layout = texto->gameObject().parent()->GetComponent<ui::Layout>()) {
            layout->SetOffsetMin({0, y - medio});
            layout->SetOffsetMax({0, y + medio});
        }
        // No letter is highlighted while the wheel is held or gliding, which matches the moment
        // the lock accepts it.
        const bool enLaVentana = static_cast<int>(i) == enVentana && Quieta();
        texto->SetColor(enLaVentana ? kTinta : kTintaApagada);
        texto->SetStyle(enLaVentana ? QStringLiteral("ringLetterOn") : QStringLiteral("ringLetter"));
    }
}

// The caller still has to set `plantilla` and `altoVista` before the wheel starts.
CircularScroll& CrearCircularScroll(GameObject& parent, const std::string& nombre) {
    auto& rueda = menu::Objeto(parent, nombre);
    auto& superficie = menu::Objeto(rueda, "Superficie");
    auto& touch = superficie.AddComponent<ui::TouchSurface>();
    auto& contenido = menu::Objeto(rueda, "Contenido");
    auto& scroll = rueda.AddComponent<CircularScroll>();
    scroll.content = &contenido;
    scroll.superficie = &touch;
    return scroll;
}

// Every wheel must be at rest, so a right letter that is only passing the window does not open the
// lock. An empty row, or one that differs in length from the word, never opens it.
bool CandadoLetras::Leido() const {
    if (ruedas.empty() || ruedas.size() != palabra.size()) return false;
    for (std::size_t i = 0; i < ruedas.size(); ++i)
        if (!ruedas[i]->Quieta() || ruedas[i]->Letra() != palabra[i]) return false;
    return true;
}

void CandadoLetras::Update(double) {
    if (!abierto_ && Leido()) {
        abierto_ = true;
        // The wait is kept as a point in the app's time, not as a count of frames.
        carga_ = app().Now() + kCircularScrollCargaSegundos;
        for (auto* rueda : ruedas) {
            rueda->Bloquear(true);
            if (rueda->content)
                for (const auto& letra : rueda->content->children())
                    if (auto* fondo = letra->GetComponent<ui::Panel>()) fondo->SetColor(QColor(0xCF, 0xE8, 0xB8));
        }
    }
    if (resuelto) resuelto->gameObject().SetActive(abierto_);
    if (abierto_ && carga_ >= 0 && carga_ <= app().Now() + 1e-9) {
        // Cleared before leaving, so the game is ended only once even if updates continue.
        carga_ = -1;
        NivelesMinijuegos::De(app()).Terminar(escenaPropia, escena);
    }
}

// One press moves one wheel. A wheel already showing its letter is passed over, so repeated
// presses work from left to right.
void CandadoLetras::Pista() {
    if (abierto_) return;
    for (std::size_t i = 0; i < ruedas.size() && i < palabra.size(); ++i)
        if (ruedas[i]->Letra() != palabra[i]) {
            ruedas[i]->IrALetra(palabra[i]);
            return;
        }
}

// Sends all wheels off together; the lock then opens through the normal check in `Update` when
// they come to rest.
void CandadoLetras::Resolver() {
    if (abierto_) return;
    for (std::size_t i = 0; i < ruedas.size() && i < palabra.size(); ++i) ruedas[i]->IrALetra(palabra[i]);
}

}  // namespace omb
