/*
 * Puts a TableroCalculo on screen and keeps the drawing in step with it. The scene builder reads
 * the level, creates the nodes and gives CalcMinigame references to those it must repaint. Start
 * then creates the board, and Update passes it the pointer, advances its glides and repaints from
 * its state. The hint and solve buttons act on the same board, so their effect shows at the next
 * repaint.
 */
#include "app/puzzles/calc/CalcScene.h"

#include <QUrl>

#include "app/menu/common/Construir.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "engine/log/Log.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace omb::calc {

namespace {

void Colocar(ui::Layout& layout, Punto centro, double lado) {
    boards::ColocarCentro(layout, centro.x, centro.y, lado, kAncho, kAlto);
}

// These names go to the layout as its style, so they must agree with what the view expects. The
// empty string is reached only by a value outside the enum.
QString Forma(TYPE t) {
    switch (t) {
        case TYPE::CIRCLE:
            return QStringLiteral("CIRCLE");
        case TYPE::SQUARE:
            return QStringLiteral("SQUARE");
        case TYPE::TRIANGLE:
            return QStringLiteral("TRIANGLE");
        case TYPE::CROSS:
            return QStringLiteral("CROSS");
    }
    return {};
}

}  // namespace

// The board exists only from here on, which is why the other methods test board_ first.
void CalcMinigame::Start() {
    board_ = std::make_unique<TableroCalculo>(level);
    Pintar();
}

// Input comes first, then the glides, then the painting, so a frame shows the drag and movement it
// has just handled.
void CalcMinigame::Update(double dt) {
    if (!board_) return;
    if (auto* surface = superficie.get()) {
        const boards::Dedo dedo = boards::TomarDedo(*surface, 0, 0, kAncho, kAlto);
        boards::Arrastrar<TableroCalculo, Punto>(*board_, dedo);
    }
    board_->Avanzar(dt);
    Pintar();
}

void CalcMinigame::Pintar() {
    if (!board_) return;
    // victorias() is a running count; remembering the last one seen logs a win once instead of on
    // every frame.
    if (board_->victorias() > victoriasVistas_) {
        victoriasVistas_ = board_->victorias();
        app().log().Info("You win!");
    }
    boards::EncajarAncho(tablero.get(), boards::LeerAspecto(gameObject()), kAncho / kAlto);
    const auto& all = board_->pieces();
    // A piece finds its state by index, so references that are empty or beyond the board's list
    // are skipped.
    for (const auto& ref : pieces)
        if (auto* piece = ref.get(); piece && piece->index < static_cast<int>(all.size()))
            piece->Pintar(all[static_cast<std::size_t>(piece->index)], board_->arrastrada() == piece->index);
    // Position k in sumas is also line k of the board, so the texts must be added in
    // requiredResults order.
    for (std::size_t k = 0; k < sumas.size(); ++k)
        if (auto* text = sumas[k].get())
            text->SetStyle(board_->LineaBien(static_cast<int>(k)) ? QStringLiteral("ok") : QStringLiteral("sum"));
    if (auto* banner = victoria.get()) banner->gameObject().SetActive(board_->solved());
}

void CalcMinigame::hint() {
    if (board_) board_->hint();
}

void CalcMinigame::resolve() {
    if (board_) board_->resolve();
}

void CalcPiece::Pintar(const Pieza& pieza, bool arrastrada) {
    if (auto* l = layout.get()) {
        Colocar(*l, pieza.posicion, kLadoPieza);
        l->SetScale(arrastrada ? 1.12 : 1.0);
    }
}

// Without a readable level the scene shows the problem and stops, before any game component
// exists.
void ConstruirEscenaCalculo(Scene& scene) {
    GameObject& root = boards::CrearRaiz(scene, "Sumas", QStringLiteral("MinijuegoSumasTitulo"));
    std::string problema;
    const auto level = boards::LeerNivel<NivelCalculo>(scene.app(), kTipoRegistro, LeerNivelCalculo, problema);
    if (!level) return boards::MostrarSinNivel(root, problema);

    auto& juego = root.AddChild("CalcMinigame").AddComponent<CalcMinigame>(*level);
    const auto tablero = boards::CrearTablero(root);
    juego.tablero = RefTo(tablero.layout);
    juego.superficie = RefTo(tablero.surface);
    GameObject& huecos = tablero.object.AddChild("Huecos");
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            GameObject& hueco = huecos.AddChild("Hueco" + std::to_string(x) + std::to_string(y));
            // CentroHueco is static, so the holes can be placed before Start has created the
            // board.
            Colocar(hueco.AddComponent<ui::Layout>(), TableroCalculo::CentroHueco({x, y}), kLadoHueco);
            hueco.AddComponent<CalcHole>(Celda{x, y});
        }
    GameObject& sumas = tablero.object.AddChild("Sumas");
    for (int k = 0; k < 6; ++k) {
        // For k = 4 the text goes under column 4 - 3 = 1; for k = 1 it goes beside row 1.
        GameObject& suma = sumas.AddChild("Suma" + std::to_string(k));
        // The y lines' sums stand right of their row, the x lines' under their column.
        const Punto donde = k < 3 ? Punto{4.35, TableroCalculo::CentroHueco({0, k}).y}
                                  : Punto{TableroCalculo::CentroHueco({k - 3, 0}).x, 2.65};
        Colocar(suma.AddComponent<ui::Layout>(), donde, 0.8);
        auto& text = suma.AddComponent<ui::Text>();
        text.SetText(QString::number(level->requiredResults[static_cast<std::size_t>(k)]));
        juego.sumas.push_back(RefTo(text));
    }
    GameObject& piezas = tablero.object.AddChild("Piezas");
    for (std::size_t i = 0; i < level->pieces.size(); ++i) {
        GameObject& pieza = piezas.AddChild("Pieza" + std::to_string(i));
        auto& layout = pieza.AddComponent<ui::Layout>();
        layout.SetStyle(Forma(level->pieces[i].type));
        // The index given here is the one Pintar uses to look the piece up in the board.
        auto& piece = pieza.AddComponent<CalcPiece>(static_cast<int>(i));
        piece.layout = RefTo(layout);
        juego.pieces.push_back(RefTo(piece));
    }
    juego.victoria = RefTo(boards::CrearVictoria(root));
    const Ref<CalcMinigame> ref = RefTo(juego);
    boards::CrearBotones(root, menu::Accion(ref, &CalcMinigame::hint), menu::Accion(ref, &CalcMinigame::resolve));
}

void RegisterCalcScenes(App& app, QmlBridge& bridge) {
    RegistrarMinijuego(app, bridge, kEscenaCalculo, ConstruirEscenaCalculo,
                       QUrl(QStringLiteral("qrc:/views/puzzles/calc/JuegoSumas.qml")));
}

}  // namespace omb::calc
