/*
 * Plays the pipes game: a press that Tuberias accepts starts a short wait, after which the flow is
 * recomputed and the win checked. The first win is latched, shows the banner and starts a second
 * wait that ends in LoadScene. Tuberias holds the cells' state and Pintar copies it to the Pipe
 * components. CheckPipesButton changes that state from outside, finding the manager through the
 * instance registered in Start.
 */
#include "app/puzzles/pipes/PipeGameManager.h"

#include "engine/log/Log.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace omb::pipes {

namespace {
const QColor kAgua(0x2E, 0x9C, 0xE8);
const QColor kSeco(0xB8, 0xAE, 0x9C);
}  // namespace

void PipeGameManager::Start() {
    app().SetInstance<PipeGameManager>(this);
    hasGameFinished = false;
    tuberias_ = std::make_unique<Tuberias>(_level, app().random());
    camara_.orthographicSize = tuberias_->OrthographicSize();
    camara_.x = tuberias_->CamaraX();
    camara_.y = tuberias_->CamaraY();
    // A scene name already set on the component takes precedence over the level's.
    if (escena.empty()) escena = _level.escena;
    // The starting board goes through the same delayed flow and win check as a tap.
    StartTask(ActualizarFlujo());
    Pintar();
}

void PipeGameManager::OnDestroy() {
    app().ClearInstance<PipeGameManager>(this);
}

void PipeGameManager::Update(double) {
    if (!tuberias_) return;
    if (auto* surface = superficie.get()) {
        const boards::Dedo dedo = boards::TomarDedo(*surface, 0, 0, _level.Column, _level.Row);
        // Each accepted tap starts its own task, so quick taps leave several waiting; each works
        // on the board as it stands when it wakes.
        if (dedo.fase == boards::Dedo::Fase::Pulsa && tuberias_->Tap(dedo.x, dedo.y)) StartTask(ActualizarFlujo());
    }
    Pintar();
}

Task<void> PipeGameManager::ActualizarFlujo() {
    co_await WaitSeconds(kEsperaFlujo);
    tuberias_->ActualizarFlujo();
    Pintar();
    ComprobarVictoria();
}

void PipeGameManager::ComprobarVictoria() {
    if (!tuberias_ || ganado_ || !tuberias_->Ganado()) return;
    // One load is enough: later wins before it happens change nothing.
    ganado_ = true;
    app().log().Info("Tuberias ganado");
    StartTask(CargarEn(kEsperaCarga));
    Pintar();
}

Task<void> PipeGameManager::CargarEn(double seconds) {
    co_await WaitSeconds(seconds);
    LoadScene();
}

void PipeGameManager::LoadScene() {
    boards::Terminar(app(), gameObject().scene().name(), escena);
}

void PipeGameManager::Pintar() {
    if (!tuberias_) return;
    if (auto* layout = tablero.get())
        boards::Encuadrar(*layout, camara_, boards::LeerAspecto(gameObject()), 0, 0, _level.Column, _level.Row);
    if (auto* banner = victoria.get()) banner->gameObject().SetActive(ganado_);
    const auto& celdas = tuberias_->celdas();
    for (const auto& ref : pipes)
        if (auto* pipe = ref.get(); pipe && pipe->index >= 0 && pipe->index < static_cast<int>(celdas.size()))
            pipe->Pintar(celdas[static_cast<std::size_t>(pipe->index)], _level);
}

void Pipe::Pintar(const Celda& celda, const LevelData& level) {
    if (auto* layout = currentPipe.get()) {
        // On a board of 4 columns and 2 rows, the cell at column 1, row 1 spans (0.25, 0.5) to
        // (0.5, 1).
        layout->SetAnchors(
            {static_cast<double>(celda.column) / level.Column, static_cast<double>(celda.row) / level.Row},
            {(celda.column + 1.0) / level.Column, (celda.row + 1.0) / level.Row});
        layout->SetRotation(celda.rotation * 90.0);
    }
    if (auto* panel = agua.get()) panel->SetColor(celda.IsFilled && celda.PipeType != Vacio ? kAgua : kSeco);
}

PipeGameManager* CheckPipesButton::Manager() {
    // Looked up on first use and again whenever the Ref is empty; the result is null while no
    // manager is registered.
    if (!gameManager)
        if (auto* board = app().Instance<PipeGameManager>()) gameManager = RefTo(*board);
    return gameManager.get();
}

void CheckPipesButton::Pista() {
    if (auto* m = Manager(); m && m->board()) {
        m->board()->Pista();
        m->Pintar();
    }
}

void CheckPipesButton::Resolve() {
    if (auto* m = Manager(); m && m->board()) {
        m->board()->Resolver();
        m->Pintar();
        // Checked directly, because no tap has started the delayed task that otherwise does it.
        m->ComprobarVictoria();
    }
}

void CheckPipesButton::LoadScene() {
    if (auto* m = Manager()) m->LoadScene();
}

}  // namespace omb::pipes
