/*
 * Runs the jigsaw riddle from loading to its report. Start takes the trial from the game scene,
 * has crearPiezas cut the pieces, scatters them and starts the give-up timer; Update then feeds
 * touches to the drag helper and fills both button gauges. Pieces get home by a drop, a hint glide
 * or Resolver, and the first two check whether the whole picture is done. completando_ and
 * informado_ are shared by the finished and the given-up paths, so the result goes to the game
 * scene once.
 */
#include "app/puzzles/jigsaw/ControladorPuzzle.h"

#include <algorithm>
#include <random>

#include "app/game/BaseDeDatosInGame.h"
#include "app/game/controlBaseJuego.h"
#include "app/puzzles/common/ControlAcertijo.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

void PuzzleScaler::UpdatePuzzleScale() {
    if (!camera) return;
    escala = jigsaw::EscalaTablero(*camera, puzzleWidth, originalAspectRatio);
    // The layout takes a single factor, so the x scale stands for both axes.
    if (auto* layout = gameObject().GetComponent<ui::Layout>()) layout->SetScale(escala.x);
}

controlBaseJuego* ControladorPuzzle::baseJuego() const {
    return baseJuego_.get();
}

void ControladorPuzzle::Start() {
    if (!audioSource.salida) audioSource.salida = app().TryGet<juego::Sonidos>();
    auto* base = app().scenes().Find<controlBaseJuego>(kObjetoControlBaseJuego);
    if (base) baseJuego_ = RefTo(*base);
    // A trial assigned beforehand is kept; otherwise it comes from the game scene.
    if (!miJuego && base) {
        miJuego = puzzles::JuegoDeLaPrueba(*base);
    }
    if (miJuego) cantidadPiezasCorrectasAlInicio = miJuego->cantidadPiezasCorrectasAlInicio;
    QImage imagen;
    if (miJuego && !miJuego->imagen.IsEmpty())
        if (auto leida = miJuego->imagen.Image()) imagen = *leida;
    if (!imagen.isNull() && puzzleScaler) {
        puzzleScaler->UpdatePuzzleScale();
        if (!puzzleScaler->gameObject().children().empty())
            puzzleScaler->gameObject().children().front()->SetActive(true);
    }
    // Called even when there is no picture: the null image still yields pieces that can be
    // dragged, just without a drawing.
    if (crearPiezas) piezasDelRompecabezas = crearPiezas(imagen);
    // The pieces scatter as they become active.
    for (auto* p : piezasDelRompecabezas)
        p->SetPosicion(jigsaw::Dispersar(app().random(), camera, p->escala[0], p->escala[1], p->posicion().z));
    // The give-up timer, always: the record's time, or the game's.
    const int segundos = puzzles::TiempoSuperarAuto(miJuego, base ? base->tiempoSuperarAuto : 0);
    tiempoAcertijo.emplace(app().clock(), segundos);
    botonResolverMaxTime = static_cast<float>(segundos);
    if (botonResolver) botonResolver->SetInteractable(false);
    if (botonAyuda) botonAyuda->SetInteractable(false);
    if (base) Estadistica(kTipoCargadoPuzzle, 0, 0, {});
    // From here pulsarBotonResolver may act, since the timer and the game reference are set.
    iniciado_ = true;
    StartTask(PiezasIniciales());
}

Task<> ControladorPuzzle::PiezasIniciales() {
    co_await WaitSeconds(0.8);
    const auto orden = jigsaw::OrdenInicial(static_cast<int>(piezasDelRompecabezas.size()), app().random());
    // Capped, as the record may ask for more start pieces than were cut.
    const int n = std::min(cantidadPiezasCorrectasAlInicio, static_cast<int>(orden.size()));
    for (int i = 0; i < n; ++i) {
        Piezas* p = piezasDelRompecabezas[static_cast<std::size_t>(orden[static_cast<std::size_t>(i)])];
        // Locked before it glides, so the player can't pick it up on the way and it already counts
        // as placed.
        p->PiezaEnPosicionCorrecta();
        StartTask(Pista(p, PistaDuracion));
    }
}

Task<> ControladorPuzzle::Pista(Piezas* pieza, float duracion) {
    moviendoPieza = true;
    // Several start pieces glide at once, so they are counted: with three of them, moviendoPieza
    // drops when the third arrives, not the first.
    ++deslizando_;
    co_await Deslizar(*this, pieza, pieza->RightPosition, duracion);
    if (--deslizando_ == 0) moviendoPieza = false;
    // Locks a hint piece on arrival; start pieces are locked already and pass through unchanged.
    pieza->ComprobarposicionPiezaCorrecta();
    if (TodasColocadas() && !completando_) StartTask(Completar());
}

bool ControladorPuzzle::TodasColocadas() const {
    // True for an empty list too, but both callers get here after handling a piece.
    return std::all_of(piezasDelRompecabezas.begin(), piezasDelRompecabezas.end(),
                       [](const Piezas* p) { return p->InRightPosition; });
}

void ControladorPuzzle::Update(double dt) {
    if (activeTime < maxTimeAyuda) {
        // The last step can overshoot, hence the clamp. With the default 10 seconds, 2.5 seconds
        // of waiting fill a quarter of the gauge.
        activeTime += static_cast<float>(dt);
        if (botonAyudaFill) botonAyudaFill->SetFillAmount(std::clamp(activeTime / maxTimeAyuda, 0.0f, 1.0f));
    } else {
        if (botonAyudaFill) botonAyudaFill->SetFillAmount(1);
        if (botonAyuda) botonAyuda->SetInteractable(true);
    }
    puzzles::ActualizarRendirse(tiempoAcertijo ? &*tiempoAcertijo : nullptr, botonResolverMaxTime, botonResolverFill,
                                botonResolver);
    if (!tablero) return;
    const auto coger = [this] { audioSource.PlayOneShot(audioClip, app().random()); };
    // Procesar has already tried to lock the piece it returns, so the check below sees the new
    // state. The drop sound plays whether or not the piece locked.
    if (arrastre.Procesar(*tablero, camera, piezasDelRompecabezas, true, coger)) {
        audioSource.PlayOneShot(audioClip2, app().random());
        if (TodasColocadas() && !completando_) StartTask(Completar());
    }
}

void ControladorPuzzle::ColocarPista() {
    activeTime = 0;
    if (botonAyudaFill) botonAyudaFill->SetFillAmount(0);
    if (botonAyuda) botonAyuda->SetInteractable(false);
    if (moviendoPieza) return;
    std::vector<Piezas*> sueltas;
    for (auto* p : piezasDelRompecabezas)
        if (!p->InRightPosition) sueltas.push_back(p);
    if (sueltas.empty()) return;  // already solved: completion is under way
    // Both bounds are inclusive, hence the minus one; with an empty list it would wrap around, so
    // the return above must come first.
    std::uniform_int_distribution<std::size_t> cual(0, sueltas.size() - 1);
    Piezas* p = sueltas[cual(app().random())];
    // Takes the piece out of the player's hand, or the drag and the glide would both move it.
    if (p == arrastre.selectedPieza) arrastre.Soltar();
    StartTask(Pista(p, PistaDuracion));
}

void ControladorPuzzle::Blanquear() {
    for (auto* p : piezasDelRompecabezas) p->Tenir(Qt::white);
}

// Spreads the ending over about five seconds after the last piece: statistics and notice after
// one, whitened pieces and banner after three, the report after five.
Task<> ControladorPuzzle::Completar() {
    completando_ = true;
    co_await WaitSeconds(1);
    Estadistica(kTipoPuzzle, 1, 0, QStringLiteral("PUZZLE RESUELTO"));
    puzzles::AvisoCorrecto(baseJuego(), 2);
    co_await WaitSeconds(2);
    Blanquear();
    if (resuelto) resuelto->gameObject().SetActive(true);
    co_await WaitSeconds(2);
    co_await NextFrame();
    co_await Informar(false);
}

void ControladorPuzzle::pulsarBotonResolver() {
    // Not before the riddle has started: its give-up timer and the game are not there yet.
    if (!iniciado_ || informado_ || completando_) return;
    if (botonResolver && !botonResolver->interactable()) return;
    Estadistica(kTipoPuzzle, 1, 1, QStringLiteral("SUPERADA POR TIEMPO"));
    // Keeps a last drop from starting Completar while the give-up is being reported.
    completando_ = true;
    // The controller is passed as an argument because a coroutine keeps its parameters, while a
    // lambda's captures would go away with the temporary lambda.
    StartTask([](ControladorPuzzle* self) -> Task<> {
        co_await NextFrame();
        co_await self->Informar(true);
    }(this));
}

Task<> ControladorPuzzle::Informar(bool superadaPorTiempo) {
    if (informado_) co_return;
    informado_ = true;
    if (auto* base = baseJuego()) base->AcertijoResuelto(superadaPorTiempo, QString::fromStdString(escena));
}

// Slides the loose pieces home one after another, half a second each by default, so 12 loose
// pieces take about 6 seconds. The interval argument is ignored, and neither Completar nor
// Informar is started from here.
Task<> ControladorPuzzle::Resolver(double, bool mostrarExplicacion) {
    resolviendoPuzzle = true;
    for (auto* p : piezasDelRompecabezas) {
        if (p->InRightPosition) continue;
        p->selected = false;
        co_await Deslizar(*this, p, p->RightPosition, ResolverDuracion);
        // Locks directly, without the distance test, because the slide ends exactly at home.
        p->PiezaEnPosicionCorrecta();
    }
    arrastre.Soltar();
    resolviendoPuzzle = false;
    Blanquear();
    co_await WaitSeconds(2);
    if (mostrarExplicacion) co_await puzzles::MostrarExplicacion(app(), baseJuego(), miJuego);
}

void ControladorPuzzle::Estadistica(const char* tipo, int ok, int autom, const QString& respuesta) {
    puzzles::GuardarEstadistica(baseJuego(), tipo, ok, autom, respuesta, 0);
}

}  // namespace omb
