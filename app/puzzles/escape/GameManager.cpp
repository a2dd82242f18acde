/*
 * Turns the player's finger on the board into presses, holds and releases on a Tablero, and draws
 * its blocks again each frame. Start registers one GameManager as the app's instance and builds
 * the Tablero from the level; until then Update does nothing. A release that wins sets
 * hasGameFinished, which stops further moves, shows the banner and starts the wait before the next
 * scene. The hint component finds the board through that same instance and passes its button
 * presses on to it.
 */
#include "app/puzzles/escape/GameManager.h"

#include "engine/log/Log.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace omb::escape {

void GameManager::Start() {
    // A second board marks itself and leaves before tablero_ is made, so its Update has nothing to
    // run on.
    if (auto* otro = app().Instance<GameManager>(); otro && otro != this) {
        segundo_ = true;
        gameObject().Destroy();
        return;
    }
    app().SetInstance<GameManager>(this);
    hasGameFinished = false;
    tablero_ = std::make_unique<Tablero>(level);
    camara_.orthographicSize = tablero_->OrthographicSize();
    camara_.x = tablero_->CentroCamara().x;
    camara_.y = tablero_->CentroCamara().y;
    // A scene name set before Start wins over the one in the level.
    if (escena.empty()) escena = level.escena;
    Pintar();
}

void GameManager::OnDestroy() {
    app().ClearInstance<GameManager>(this);
}

void GameManager::Update(double) {
    if (!tablero_) return;
    if (auto* surface = superficie.get()) {
        // The rectangle is the same one Pintar frames, so the finger arrives in cell units.
        const boards::Dedo dedo = boards::TomarDedo(*surface, 0, 0, level.Columns, level.Rows);
        if (!hasGameFinished) {
            const Punto p{dedo.x, dedo.y};
            switch (dedo.fase) {
                case boards::Dedo::Fase::Pulsa:
                    tablero_->Press(p);
                    break;
                case boards::Dedo::Fase::Mantiene:
                    tablero_->Hold(p);
                    break;
                case boards::Dedo::Fase::Suelta:
                    if (tablero_->Release()) {
                        // Set before the task starts, so no later release can start Ganar again.
                        hasGameFinished = true;
                        StartTask(Ganar());
                    }
                    break;
                case boards::Dedo::Fase::Ninguna:
                    break;
            }
        }
    }
    Pintar();
}

void GameManager::Pintar() {
    if (auto* banner = victoria.get()) banner->gameObject().SetActive(hasGameFinished);
    if (auto* layout = tablero.get())
        boards::Encuadrar(*layout, camara_, boards::LeerAspecto(gameObject()), 0, 0, level.Columns, level.Rows);
    const auto& bloques = tablero_->bloques();
    for (const auto& ref : piezasEscape)
        if (auto* pieza = ref.get(); pieza && pieza->index >= 0 && pieza->index < static_cast<int>(bloques.size()))
            pieza->Pintar(bloques[static_cast<std::size_t>(pieza->index)], level);
}

Task<void> GameManager::Ganar() {
    app().log().Info("Escape ganado");
    // The two waits add up to 1.5 seconds between the win and the scene change.
    co_await WaitSeconds(kEsperaVictoria);
    co_await WaitSeconds(kEsperaCarga);
    LoadScene();
}

Task<void> GameManager::CargarEn(double seconds) {
    co_await WaitSeconds(seconds);
    LoadScene();
}

void GameManager::LoadScene() {
    boards::Terminar(app(), gameObject().scene().name(), escena);
}

void GameManager::DeletePiece() {
    if (tablero_) tablero_->QuitarUno(app().random());
    Pintar();
}

void GameManager::DeleteAllPiece() {
    if (!tablero_) return;
    StartTask(CargarEn(kEsperaResolver));
    if (!tablero_->QuitarTodosYAvanzar())
        app().log().Info("No se puede mover en esa dirección debido a una obstrucción.");
    Pintar();
}

void EscapePiezas::Pintar(const Bloque& b, const Escape& level) {
    gameObject().SetActive(!b.quitado);
    auto* layout = _piezaRender.get();
    if (!layout) return;
    // posicionObjeto is the centre of the block's first cell, so half a cell back gives its
    // corner. On a 6 by 6 board, a horizontal block of size 2 at (0.5, 2.5) covers x 0 to 2 and y
    // 2 to 3, giving anchors (0, 0.33) to (0.33, 0.5).
    const double x0 = b.posicionObjeto.x - 0.5, y0 = b.posicionObjeto.y - 0.5;
    const double x1 = x0 + (b.IsVertical ? 1.0 : b.size), y1 = y0 + (b.IsVertical ? b.size : 1.0);
    layout->SetAnchors({x0 / level.Columns, y0 / level.Rows}, {x1 / level.Columns, y1 / level.Rows});
}

void EscapePista::Start() {
    if (auto* board = app().Instance<GameManager>()) gameManager = RefTo(*board);
}

void EscapePista::DeletePiece() {
    // The board may not have been registered when this component started, so it is looked up again
    // on demand.
    if (!gameManager) Start();
    if (auto* board = gameManager.get()) board->DeletePiece();
}

void EscapePista::DeleteAllPiece() {
    if (!gameManager) Start();
    if (auto* board = gameManager.get()) board->DeleteAllPiece();
}

void EscapePista::LoadScene() {
    if (auto* board = gameManager.get()) board->LoadScene();
}

}  // namespace omb::escape
