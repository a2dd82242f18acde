/*
 * Builds a board of letter slots, lets a finger swap their tiles, and reports the answer once each
 * tile's text equals its slot's expected letter. Inicializar must run first: it fills
 * huecosCasillas, whose order is the reading order that checking, drop tests and the demonstration
 * all use. Which tile a slot holds is stored nowhere but in the scene tree, so reparenting a tile
 * is what moves it on the board. Each frame Toques turns touches into OnDrag and OnEndDrag on one
 * tile, and a drop ends in ComprobarJuego. The demonstration and the automatic solve start from
 * flags that Update reads and that are cleared once acted on.
 */
#include "app/puzzles/palabras/JuegoPalabras.h"

#include "app/menu/common/Construir.h"
#include "engine/scene/App.h"
#include "engine/scene/SceneManager.h"

namespace omb::palabras {

namespace {

constexpr double kEsperaEjemplo = 5;   // s after building before the demonstration
constexpr double kEsperaResolver = 3;  // s the solved letters show before reporting
constexpr double kFinTramo = 0.001;    // a demonstration leg ends this close to its target
// Both the largest size tried for a letter and the starting value of the search for the smallest
// fit.
constexpr int kTamanoMaximo = 300;
constexpr const char* kObjetoBaseJuego = "controlBaseJuego";

// Node offsets for a w × h box centred `p` world units from its parent's centre.
void Caja(ui::Layout* layout, Punto p, double w, double h) {
    // Both anchors sit at the parent's centre, so the offsets alone give place and size. A 1 × 1.2
    // box at (0, 0) gets offsets (-50, -60) and (50, 60).
    if (!layout) return;
    const double k = kPixelesPorUnidad;
    layout->SetAnchors({0.5, 0.5}, {0.5, 0.5});
    layout->SetOffsetMin({(p.x - w / 2) * k, (p.y - h / 2) * k});
    layout->SetOffsetMax({(p.x + w / 2) * k, (p.y + h / 2) * k});
}

}  // namespace

// ---- slot ---------------------------------------------------------------------------------------

void ComprobarCasillas::CargarValor(const QString& letra) {
    // The expected letter is kept even when it is not shown, because ComprobarJuego and Resolver
    // compare against it.
    ValorCasilla = letra;
    if (!esPosicion && TextoCasilla) TextoCasilla->SetText(letra);
}

void ComprobarCasillas::Colocar(Punto p, double w, double h) {
    posicion_ = p;
    Caja(layout, p, w, h);
}

// Looks at direct children only and returns the first tile found, so a tile nested deeper would
// not count.
Casilla* ComprobarCasillas::casilla() const {
    for (const auto& child : gameObject().children())
        if (auto* c = child->GetComponent<Casilla>()) return c;
    return nullptr;
}

// ---- tile ---------------------------------------------------------------------------------------

ComprobarCasillas* Casilla::hueco() const {
    auto* parent = gameObject().parent();
    return parent ? parent->GetComponent<ComprobarCasillas>() : nullptr;
}

// A tile stores its place relative to its slot. Without a slot the local place is taken as the
// board place.
Punto Casilla::PosicionMundo() const {
    const auto* h = hueco();
    const Punto base = h ? h->posicion() : Punto{};
    return {base.x + posicion_.x, base.y + posicion_.y};
}

// The one place where posicion_ changes, so the stored point and the drawn box stay in step. The
// tile takes the board's slot size, or 1 × 1 without a board.
void Casilla::ColocarLocal(Punto p) {
    posicion_ = p;
    const auto* c = controladorJuegoPalabras;
    Caja(layout, p, c ? c->centerToCompare.ancho : 1, c ? c->centerToCompare.alto : 1);
}

// The edges count as inside, so a point on the border of two touching tiles lies in both;
// CasillaEn then takes the one in the earlier slot.
bool Casilla::Contiene(Punto mundo) const {
    const auto* c = controladorJuegoPalabras;
    const double w = c ? c->centerToCompare.ancho : 1, h = c ? c->centerToCompare.alto : 1;
    const Punto p = PosicionMundo();
    return std::abs(mundo.x - p.x) <= w / 2 && std::abs(mundo.y - p.y) <= h / 2;
}

void Casilla::Start() {
    posicionAnterior = posicion_;
}

void Casilla::OnDrag(Punto puntero) {
    if (mostrarComoFunciona || bloqueada) return;
    auto* h = hueco();
    if (!h) return;
    // Only the first call of a drag records the way back; later calls would overwrite it with a
    // point along the drag.
    if (!agarrada_) posicionAnterior = posicion_;
    // The pointer is a board point and the tile is placed relative to its slot: with the slot at
    // (2, 1), a pointer at (3, 1) gives the local place (1, 0).
    ColocarLocal({puntero.x - h->posicion().x, puntero.y - h->posicion().y});
    // Last sibling: drawn above the other tiles.
    if (auto* tablero = h->gameObject().parent()) h->gameObject().SetParent(*tablero);
    // cogerCasilla stays set until the drop, so the sound is asked for once per pick and not on
    // each move.
    if (!cogerCasilla) {
        if (controlPrueba) controlPrueba->audioScrollCryptex();
        cogerCasilla = true;
    }
    agarrada_ = true;
}

void Casilla::OnEndDrag() {
    // Leaving here also keeps a locked tile's colisionador off, which the end of this method would
    // turn on again.
    if (bloqueada) return;
    agarrada_ = false;
    cogerCasilla = false;
    if (controlPrueba) controlPrueba->audioScrollCryptex();
    colisionador = false;
    // The drop is tested at the tile's own centre, where the last OnDrag put it.
    Casilla* otra = controladorJuegoPalabras ? controladorJuegoPalabras->CasillaEn(PosicionMundo(), this) : nullptr;
    if (!otra) {
        ColocarLocal(posicionAnterior);
    } else {
        // Both slots and both resting places are read before anything moves: hueco() follows the
        // parent, so after the first SetParent it would give the other slot. Each tile then takes
        // the resting place the other had, normally (0, 0), the centre of the slot.
        ComprobarCasillas* mio = hueco();
        ComprobarCasillas* suyo = otra->hueco();
        const Punto miAnterior = posicionAnterior, suAnterior = otra->posicionAnterior;
        if (mio && suyo) {
            gameObject().SetParent(suyo->gameObject());
            ColocarLocal(suAnterior);
            otra->gameObject().SetParent(mio->gameObject());
            otra->ColocarLocal(miAnterior);
            posicionAnterior = posicion_;
            otra->posicionAnterior = otra->posicion_;
        }
    }
    colisionador = true;
    if (controladorJuegoPalabras) controladorJuegoPalabras->ComprobarJuego(false);
}

void Casilla::Update(double dt) {
    if (mostrarComoFunciona && huecoDestino) SiguienteTramo(dt);
}

// Takes the tile round in three legs: off its row by moverY, across to the target's column, then
// onto the target's row. From (-1, 0) to (1, 0) with moverY 1 the corners are (-1, 1), (1, 1) and
// (1, 0). The tile stays a child of its old slot until the end, so each board point is turned back
// into a place relative to that slot.
void Casilla::SiguienteTramo(double dt) {
    auto* h = hueco();
    if (!h) return;
    const Punto p = PosicionMundo();
    const Punto destino = huecoDestino->posicion();
    Punto objetivo;
    switch (PasoResolver) {
        case 0:
            objetivo = {p.x, h->posicion().y + moverY};
            break;
        case 1:
            objetivo = {destino.x, p.y};
            break;
        default:
            objetivo = {p.x, destino.y};
            break;
    }
    const Punto nueva = MoverHacia(p, objetivo, speed * dt);
    ColocarLocal({nueva.x - h->posicion().x, nueva.y - h->posicion().y});
    if (Distancia(nueva, objetivo) >= kFinTramo) return;
    if (PasoResolver < 2) {
        ++PasoResolver;
        return;
    }
    // Arrival: the tile changes parent and is set exactly on the slot's centre, which removes the
    // remainder that kFinTramo allows. huecoDestino is cleared only after SetParent has used it.
    mostrarComoFunciona = false;
    PasoResolver = 0;
    gameObject().SetParent(huecoDestino->gameObject());
    huecoDestino = nullptr;
    ColocarLocal({0, 0});
    posicionAnterior = {0, 0};
}

// ---- board --------------------------------------------------------------------------------------

void ControladorJuegoPalabras::Inicializar() {
    baseJuego = app().scenes().Find(kObjetoBaseJuego);
    // The lists hold plain pointers to the slots and their texts, so they are emptied together
    // with the slots. With no trial or no slot template the method stops below with an empty
    // board.
    for (auto* hueco : huecosCasillas) hueco->gameObject().Destroy();
    huecosCasillas.clear();
    textosACambiar.clear();
    superado = false;
    const PruebaSO* prueba = controlPrueba ? controlPrueba->PruebaPalabras() : nullptr;
    if (!prueba || !huecoCasilla) return;
    const double w = centerToCompare.ancho, h = centerToCompare.alto;
    std::vector<int> largos;
    for (const auto& palabra : prueba->solucionPalabras) largos.push_back(static_cast<int>(palabra.size()));
    const auto posiciones = DisponerHuecos(largos, centerToCompare.centro, w, h);
    // k counts slots across all the words while i restarts with each one: after a three-letter
    // word, the next word's first letter has k = 3 and i = 0.
    std::size_t k = 0;
    for (std::size_t r = 0; r < largos.size(); ++r) {
        const QString& solucion = prueba->solucionPalabras[static_cast<qsizetype>(r)];
        const QString secuencia = r < static_cast<std::size_t>(prueba->secuenciaPalabras.size())
                                      ? prueba->secuenciaPalabras[static_cast<qsizetype>(r)]
                                      : QString();
        for (qsizetype i = 0; i < solucion.size(); ++i, ++k) {
            ComprobarCasillas& hueco = huecoCasilla(gameObject());
            hueco.gameObject().SetName("Hueco" + std::to_string(k));
            hueco.Colocar(posiciones[k], w, h);
            hueco.CargarValor(solucion.mid(i, 1));
            // A scrambled word shorter than its solution leaves blank tiles (an authoring error
            // the package check reports); the board stays playable but cannot be completed.
            const QString letra = i < secuencia.size() ? secuencia.mid(i, 1) : QString();
            if (Casilla* casilla = hueco.casilla()) {
                casilla->controladorJuegoPalabras = this;
                casilla->controlPrueba = controlPrueba;
                casilla->ColocarLocal({0, 0});
                casilla->posicionAnterior = {0, 0};
                if (casilla->texto) {
                    casilla->texto->SetText(letra);
                    textosACambiar.push_back(casilla->texto);
                }
                // A locked space can be neither dragged nor dropped on, so it stays in the slot
                // where the scrambled word put it.
                if (BloquearEspacios && letra == QStringLiteral(" ")) {
                    casilla->bloqueada = true;
                    casilla->colisionador = false;
                }
            }
            huecosCasillas.push_back(&hueco);
        }
    }
    if (prueba->mostrarEjemplo) StartTask(EjemploTrasEspera());
    Change();
}

Task<> ControladorJuegoPalabras::EjemploTrasEspera() {
    co_await WaitSeconds(kEsperaEjemplo);
    mostrarComoFunciona = true;
}

void ControladorJuegoPalabras::OnEnable() {
    Change();
}

// Does nothing while inactive; OnEnable calls it again, so texts changed in the meantime are
// fitted then.
void ControladorJuegoPalabras::Change() {
    if (!IsActiveAndEnabled()) return;
    StartTask(AjustarFuente());
}

Task<> ControladorJuegoPalabras::AjustarFuente() {
    // A newer fitting (the board rebuilt, Change again) replaces this one.
    const int vez = ++ajustes_;
    actualSize = 0;
    sizeTexto = kTamanoMaximo;
    co_await NextFrame();
    if (vez != ajustes_) co_return;
    mejorAjuste_.assign(textosACambiar.size(), true);
    const double ancho = centerToCompare.ancho * kPixelesPorUnidad, alto = centerToCompare.alto * kPixelesPorUnidad;
    // Finds the smallest of the letters' fitting sizes, so that one size suits the whole board:
    // fits of 120, 90 and 110 take sizeTexto from 300 to 120 to 90. A result of 0 or less is
    // ignored and cannot pull the size down.
    for (std::size_t i = 0; i < textosACambiar.size(); ++i) {
        const int elegido = TamanoAjustado(textosACambiar[i]->text(), ancho, alto, 1, kTamanoMaximo);
        if (elegido > 0 && elegido < sizeTexto) {
            mejorAjuste_[i] = false;
            sizeTexto = elegido;
        }
    }
    co_await NextFrame();
    // The counts are compared as well because a rebuild while inactive does not raise ajustes_:
    // Change returns before starting a new fitting. Without this, mejorAjuste_ could be indexed
    // past its end.
    if (vez != ajustes_ || mejorAjuste_.size() != textosACambiar.size()) co_return;
    actualSize = sizeTexto;
    for (std::size_t i = 0; i < textosACambiar.size(); ++i) {
        mejorAjuste_[i] = false;
        textosACambiar[i]->SetFontSize(actualSize);
    }
}

void ControladorJuegoPalabras::Update(double) {
    Toques();
    if (mostrarComoFunciona) {
        mostrarComoFunciona = false;
        Demostracion();
    }
    if (AutoResolver) Resolver();
}

// Sends the first and last tiles to each other's slots. Opposite moverY values take one above its
// row and the other below, so in a single row they do not cross. While its flag is set a tile also
// ignores OnDrag.
void ControladorJuegoPalabras::Demostracion() {
    if (huecosCasillas.size() < 2) return;
    ComprobarCasillas* primero = huecosCasillas.front();
    ComprobarCasillas* ultimo = huecosCasillas.back();
    Casilla* a = primero->casilla();
    Casilla* b = ultimo->casilla();
    if (!a || !b) return;
    a->huecoDestino = ultimo;
    a->moverY = 1;
    b->huecoDestino = primero;
    b->moverY = -1;
    for (Casilla* c : {a, b}) {
        c->PasoResolver = 0;
        c->mostrarComoFunciona = true;
    }
}

// Solves by rewriting the letters of the tiles where they lie; no tile changes slot.
void ControladorJuegoPalabras::Resolver() {
    for (auto* hueco : huecosCasillas)
        if (Casilla* c = hueco->casilla(); c && c->texto && c->texto->text() != hueco->ValorCasilla)
            c->texto->SetText(hueco->ValorCasilla);
    AutoResolver = false;
    StartTask(ResolverPorTiempo());
}

Task<> ControladorJuegoPalabras::ResolverPorTiempo() {
    co_await WaitSeconds(kEsperaResolver);
    if (superado) co_return;
    // Set before reporting, so a second timed solve still waiting ends without another report.
    // Inicializar resets it.
    superado = true;
    ComprobarJuego(true);
}

void ControladorJuegoPalabras::ComprobarJuego(bool superadaPorTiempo) {
    QString respuesta;
    for (auto* hueco : huecosCasillas) {
        const Casilla* c = hueco->casilla();
        // Letters are compared, not tiles, so the two A tiles of CASA may stand in either place.
        // One mismatch or a slot without a tile ends the check silently.
        if (!c || !c->texto || c->texto->text() != hueco->ValorCasilla) return;
        respuesta += hueco->ValorCasilla;
    }
    if (controlPrueba) controlPrueba->Superar(respuesta, superadaPorTiempo);
}

Casilla* ControladorJuegoPalabras::CasillaEn(Punto mundo, const Casilla* excepto) const {
    for (auto* hueco : huecosCasillas) {
        Casilla* c = hueco->casilla();
        if (c && c != excepto && c->colisionador && c->Contiene(mundo)) return c;
    }
    return nullptr;
}

// True means that both slots hold a tile, not that they were swapped: a locked tile ignores the
// drag and the result is still true.
bool ControladorJuegoPalabras::ArrastrarSobre(std::size_t de, std::size_t a) {
    if (de >= huecosCasillas.size() || a >= huecosCasillas.size()) return false;
    Casilla* ficha = huecosCasillas[de]->casilla();
    Casilla* destino = huecosCasillas[a]->casilla();
    if (!ficha || !destino) return false;
    const Punto p = destino->PosicionMundo();
    // Picked up a little off the target, then dropped on it.
    ficha->OnDrag({p.x + centerToCompare.ancho / 4, p.y - centerToCompare.alto / 4});
    ficha->OnDrag(p);
    ficha->OnEndDrag();
    return true;
}

void ControladorJuegoPalabras::SonidoScroll() {
    if (controlPrueba) controlPrueba->audioScrollCryptex();
}

QString ControladorJuegoPalabras::Lectura() const {
    QString lectura;
    double fila = huecosCasillas.empty() ? 0 : huecosCasillas.front()->posicion().y;
    for (auto* hueco : huecosCasillas) {
        // Rows are told apart by an exact comparison of heights, so the slots of a row must share
        // the very same y. Rows AB and CD read as AB/CD.
        if (hueco->posicion().y != fila) {
            lectura += QLatin1Char('/');
            fila = hueco->posicion().y;
        }
        const Casilla* c = hueco->casilla();
        lectura += c && c->texto ? c->texto->text() : QStringLiteral("?");
    }
    return lectura;
}

// Moves the origin from the area's bottom-left corner to its centre: in a 1000 × 600 area, pixel
// (600, 300) is the board point (1, 0). PixelesDe does the reverse.
Punto ControladorJuegoPalabras::MundoDe(ui::Vec2 pixeles) const {
    return {(pixeles.x - areaPixeles.x / 2) / kPixelesPorUnidad, (pixeles.y - areaPixeles.y / 2) / kPixelesPorUnidad};
}

ui::Vec2 ControladorJuegoPalabras::PixelesDe(Punto mundo) const {
    return {mundo.x * kPixelesPorUnidad + areaPixeles.x / 2, mundo.y * kPixelesPorUnidad + areaPixeles.y / 2};
}

void ControladorJuegoPalabras::Toques() {
    if (!superficie) return;
    for (const auto& dedo : superficie->TakeTouches()) {
        const Punto p = MundoDe({dedo.x, dedo.y});
        // The first finger to land on a tile owns the drag until it lifts; others are skipped by
        // their id. Its first touch goes on to OnDrag below, so the tile centres on the finger at
        // once.
        if (dedo.phase == ui::TouchSurface::Phase::Began && !arrastrada_) {
            arrastrada_ = CasillaEn(p);
            dedo_ = dedo.id;
        }
        if (!arrastrada_ || dedo.id != dedo_) continue;
        if (dedo.phase == ui::TouchSurface::Phase::Ended) {
            // The lifting touch's own point is not passed on: the tile drops where the last OnDrag
            // left it.
            arrastrada_->OnEndDrag();
            arrastrada_ = nullptr;
            dedo_ = -1;
        } else {
            arrastrada_->OnDrag(p);
        }
    }
}

// ---- the game's slot design ---------------------------------------------------------------------

ComprobarCasillas& CrearHuecoCasilla(GameObject& tablero) {
    auto& objeto = tablero.AddChild("Hueco");
    auto& hueco = objeto.AddComponent<ComprobarCasillas>();
    hueco.layout = &objeto.AddComponent<ui::Layout>();
    auto& pozo = menu::Panel(objeto, "Pozo", QStringLiteral("letterWell"));
    (void)pozo;
    hueco.TextoCasilla = &menu::Texto(objeto, "TextoCasilla", {}, QStringLiteral("letterHint"));
    // Added after the well and the hint so that it is drawn over them, and directly under the slot
    // because casilla() searches no deeper. Its links to the board and the trial screen are set
    // later, by Inicializar.
    auto& ficha = objeto.AddChild("Casilla");
    auto& casilla = ficha.AddComponent<Casilla>();
    casilla.layout = &ficha.AddComponent<ui::Layout>();
    ficha.AddComponent<ui::Panel>().SetStyle(QStringLiteral("letterTile"));
    casilla.texto = &menu::Texto(ficha, "Letra", {}, QStringLiteral("letterTile"), {}, 48);
    return hueco;
}

}  // namespace omb::palabras
