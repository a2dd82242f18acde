/*
 * Runs the two picture games as scenes, with manager components that drive the rules classes from
 * touch input. The Construir functions read the level, build the object tree and give the managers
 * references to what they must update. After Start has created the rules object, each Update takes
 * the finger, passes on a press and repaints from that object's state. Hints and solving change
 * the same object through PistaImage and show at the next repaint.
 */
#include "app/puzzles/pictures/PicturesScene.h"

#include <QUrl>
#include <cmath>

#include "app/menu/common/Construir.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "engine/log/Log.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace omb::pictures {

namespace {

// Adds the picture to parent and reports its width / height through aspecto. A null picture leaves
// aspecto as it was, so the caller's default stays in use.
ui::Image& Picture(GameObject& parent, App& app, const std::string& entry, double& aspecto) {
    auto& image = parent.AddComponent<ui::Image>();
    const QImage picture = NivelesMinijuegos::De(app).Imagen(entry);
    if (!picture.isNull()) {
        image.SetSprite(ui::MakeSprite(picture));
        aspecto = static_cast<double>(picture.width()) / picture.height();
    }
    // The image fills its whole rectangle, so spots anchored as fractions of the board fall on the
    // same fractions of the picture.
    image.SetPreserveAspect(false);
    return image;
}

}  // namespace

void ScoreManager::Start() {
    board_ = std::make_unique<BuscarPiezas>(level);
    Pintar();
}

void ScoreManager::Update(double) {
    if (!board_) return;
    if (auto* surface = superficie.get()) {
        // The area from 0 to 1 on both axes gives finger positions as fractions of the picture,
        // which is what Tocar expects.
        const boards::Dedo dedo = boards::TomarDedo(*surface, 0, 0, 1, 1);
        if (dedo.fase == boards::Dedo::Fase::Pulsa) board_->Tocar(dedo.x, dedo.y);
    }
    // At the target the next scene is on its way (once is enough).
    if (board_->score() >= board_->finalscore() && !programada_) {
        // Set before the task starts and not cleared afterwards: later Updates during the wait do
        // not start a second load, and a score that drops again does not cancel the first.
        programada_ = true;
        StartTask(Cargar());
    }
    Pintar();
}

Task<void> ScoreManager::Cargar() {
    co_await WaitSeconds(kEsperaCarga);
    boards::Terminar(app(), gameObject().scene().name(), escena);
}

void ScoreManager::GainPoints() {
    if (board_) board_->GainPoints();
}

void ScoreManager::LosePoints() {
    if (board_) board_->LosePoints();
}

void ScoreManager::Pintar() {
    boards::EncajarAncho(tablero.get(), boards::LeerAspecto(gameObject()), aspectoImagen);
    const auto& spots = board_->spots();
    // Mark i belongs to spot i; both sizes bound the loop because the two lists are filled
    // separately.
    for (std::size_t i = 0; i < piezas.size() && i < spots.size(); ++i)
        if (auto* l = piezas[i].get()) l->gameObject().SetActive(spots[i].shown);
    if (auto* t = marcador.get()) t->SetText(QStringLiteral("%1 / %2").arg(board_->score()).arg(board_->finalscore()));
    if (auto* banner = victoria.get()) banner->gameObject().SetActive(board_->score() >= board_->finalscore());
}

void PistaImage::Pista() {
    if (!scoreManager) return;
    auto* board = scoreManager->board();
    // A false result means nothing was left to reveal. A new mark and score appear when
    // ScoreManager next updates.
    if (board && !board->Pista(app().random())) app().log().Info("No hay piezas disponibles para la pista.");
}

void PistaImage::Resolver() {
    // ScoreManager's next Update compares the new score with the target, just as it does after a
    // tap.
    if (auto* board = scoreManager ? scoreManager->board() : nullptr) board->Resolver();
}

void PuzzleManager::Start() {
    board_ = std::make_unique<CuadroPiezas>(level);
    Pintar();
}

void PuzzleManager::Update(double dt) {
    if (!board_) return;
    if (auto* surface = superficie.get()) {
        const boards::Dedo dedo = boards::TomarDedo(*surface, 0, 0, 1, 1);
        if (dedo.fase == boards::Dedo::Fase::Pulsa) {
            // The tile under the finger: the last drawn whose place holds the point.
            const int fila = static_cast<int>(std::floor((1.0 - dedo.y) * board_->filas()));
            const int columna = static_cast<int>(std::floor(dedo.x * board_->columnas()));
            // Rows count from the top while y grows upwards, hence 1 - y above: on a 2 x 2 board a
            // press at (0.75, 0.25) is row 1, column 1, place 3. If no tile is there, hit stays -1
            // and Tocar ignores it.
            int hit = -1;
            for (std::size_t i = 0; i < board_->puzzlePieces().size(); ++i) {
                const auto& p = board_->puzzlePieces()[i];
                if (p.currentIndex == columna + fila * board_->columnas()) hit = static_cast<int>(i);
            }
            if (board_->Tocar(hit) && !avisado_) {
                // Limits the log line to the first solution; the banner, set in Pintar, still goes
                // away if a further tap breaks the solution.
                avisado_ = true;
                app().log().Info("¡Rompecabezas resuelto!");
            }
        }
    }
    board_->Avanzar(dt);
    Pintar();
}

void PuzzleManager::Pintar() {
    boards::EncajarAncho(tablero.get(), boards::LeerAspecto(gameObject()), aspectoImagen);
    const auto& pieces = board_->puzzlePieces();
    const double rows = board_->filas(), cols = board_->columnas();
    for (std::size_t i = 0; i < puzzlePieces.size() && i < pieces.size(); ++i)
        if (auto* l = puzzlePieces[i].get()) {
            // Place (x, z) is row x from the top, column z.
            const double top = 1.0 - pieces[i].x / rows;
            // Place 1 of a 2 x 2 board has x = 0 and z = 1, so its anchors run from (0.5, 0.5) to
            // (1, 1), the top right quarter. Reading x and z as whole rows and columns holds only
            // while kPieceSpacing is 1.
            l->SetAnchors({pieces[i].z / cols, top - 1.0 / rows}, {(pieces[i].z + 1) / cols, top});
        }
    if (auto* banner = victoria.get()) banner->gameObject().SetActive(board_->Resuelto());
}

void ConstruirEscenaBuscar(Scene& scene) {
    GameObject& root = boards::CrearRaiz(scene, "Buscar", QStringLiteral("MinijuegoBuscarTitulo"));
    std::string problema;
    const auto level = boards::LeerNivel<NivelBuscar>(scene.app(), kTipoBuscar, LeerNivelBuscar, problema);
    if (!level) return boards::MostrarSinNivel(root, problema);
    auto& score = root.AddChild("ScoreManager").AddComponent<ScoreManager>(*level);
    const auto tablero = boards::CrearTablero(root);
    score.tablero = RefTo(tablero.layout);
    score.superficie = RefTo(tablero.surface);
    Picture(tablero.object, scene.app(), level->imagen, score.aspectoImagen);
    GameObject& spots = tablero.object.AddChild("Piezas");
    for (std::size_t i = 0; i < level->spots.size(); ++i) {
        GameObject& spot = spots.AddChild("Pieza" + std::to_string(i));
        auto& l = spot.AddComponent<ui::Layout>();
        const Rect& r = level->spots[i];
        l.SetAnchors({r.x, r.y}, {r.x + r.w, r.y + r.h});
        // Added in level order, because Pintar pairs piezas[i] with spot i.
        score.piezas.push_back(RefTo(l));
    }
    score.marcador =
        RefTo(menu::Texto(root, "Marcador", {}, QStringLiteral("score"), menu::Caja{{0.3, 0.78}, {0.7, 0.84}}, 24));
    score.victoria = RefTo(boards::CrearVictoria(root));
    auto& pista = root.AddChild("PistaImage").AddComponent<PistaImage>();
    pista.scoreManager = RefTo(score);
    const Ref<PistaImage> ref = RefTo(pista);
    boards::CrearBotones(root, menu::Accion(ref, &PistaImage::Pista), menu::Accion(ref, &PistaImage::Resolver));
}

void ConstruirEscenaCuadro(Scene& scene) {
    GameObject& root = boards::CrearRaiz(scene, "Cuadro", QStringLiteral("MinijuegoCuadroTitulo"));
    std::string problema;
    const auto level = boards::LeerNivel<NivelPiezas>(scene.app(), kTipoPiezas, LeerNivelPiezas, problema);
    if (!level) return boards::MostrarSinNivel(root, problema);
    auto& manager = root.AddChild("PuzzleManager").AddComponent<PuzzleManager>(*level);
    const auto tablero = boards::CrearTablero(root);
    manager.tablero = RefTo(tablero.layout);
    manager.superficie = RefTo(tablero.surface);
    const QImage picture = NivelesMinijuegos::De(scene.app()).Imagen(level->imagen);
    if (!picture.isNull()) manager.aspectoImagen = static_cast<double>(picture.width()) / picture.height();
    // A null picture gives no tiles; the loop below still creates every object, just without a
    // sprite.
    const auto tiles = Cortar(picture, level->filas, level->columnas);
    GameObject& pieces = tablero.object.AddChild("Piezas");
    for (int i = 0; i < level->filas * level->columnas; ++i) {
        GameObject& tile =
            pieces.AddChild("Piece_" + std::to_string(i / level->columnas) + "_" + std::to_string(i % level->columnas));
        // Index i is the tile's own place, counted row by row as in CuadroPiezas and Cortar. The
        // three orders must agree, or a tile would show the wrong part of the picture.
        manager.puzzlePieces.push_back(RefTo(tile.AddComponent<ui::Layout>()));
        auto& image = tile.AddComponent<ui::Image>();
        image.SetPreserveAspect(false);
        if (static_cast<std::size_t>(i) < tiles.size())
            image.SetSprite(ui::MakeSprite(tiles[static_cast<std::size_t>(i)]));
    }
    manager.victoria = RefTo(boards::CrearVictoria(root));
}

void RegisterPicturesScenes(App& app, QmlBridge& bridge) {
    RegistrarMinijuego(app, bridge, kEscenaBuscar, ConstruirEscenaBuscar,
                       QUrl(QStringLiteral("qrc:/views/puzzles/pictures/JuegoBuscarPiezas.qml")));
    RegistrarMinijuego(app, bridge, kEscenaCuadro, ConstruirEscenaCuadro,
                       QUrl(QStringLiteral("qrc:/views/puzzles/pictures/JuegoPuzzleImagen.qml")));
}

}  // namespace omb::pictures
