/*
 * Builds the sliding-block scene from a level record and registers it with its QML view. The
 * builder reads the level, creates the GameManager and the board, adds one object per block, and
 * then the victory display and the two hint buttons. The manager is given references to the board,
 * its touch surface, the blocks and the victory display as they are created.
 */
#include "app/puzzles/escape/EscenaEscape.h"

#include <QUrl>

#include "app/menu/common/Construir.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "app/puzzles/escape/GameManager.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb::escape {

void ConstruirEscenaEscape(Scene& scene) {
    GameObject& root = boards::CrearRaiz(scene, "Escape", QStringLiteral("MinijuegoEscapeTitulo"));
    std::string problema;
    const auto level = boards::LeerNivel<Escape>(scene.app(), kTipoRegistro, LeerEscape, problema);
    // Without a readable level only the problem is shown; no manager, board or buttons are
    // created.
    if (!level) return boards::MostrarSinNivel(root, problema);

    auto& manager = root.AddChild("GameManager").AddComponent<GameManager>(*level);
    const auto tablero = boards::CrearTablero(root);
    manager.tablero = RefTo(tablero.layout);
    manager.superficie = RefTo(tablero.surface);
    // The way out: the right edge of the win block's row.
    auto& salida = tablero.object.AddChild("Salida").AddComponent<ui::Layout>();
    // Kept as a double so that the divisions below aren't integer ones, which would give 0 for the
    // lower edge.
    const double fila = level->WinPiece.Start.X;
    // Anchors are fractions of the board, and x above 1 lies outside it. On a 6 x 6 board with the
    // win block in row 2, the exit spans y 0.333 to 0.5 and sticks out half a column, to x 1.083.
    salida.SetAnchors({1.0, fila / level->Rows}, {1.0 + 0.5 / level->Columns, (fila + 1) / level->Rows});
    GameObject& bloques = tablero.object.AddChild("Bloques");
    const int total = 1 + static_cast<int>(level->pieces.size());
    for (int i = 0; i < total; ++i) {
        GameObject& bloque = bloques.AddChild("Bloque" + std::to_string(i));
        auto& layout = bloque.AddComponent<ui::Layout>();
        // Follows the order of Tablero's blocks, win block first, so the index given to
        // EscapePiezas names the same block there.
        const Piece& piece = i == 0 ? level->WinPiece : level->pieces[static_cast<std::size_t>(i - 1)];
        layout.SetStyle(i == 0             ? QStringLiteral("ganador")
                        : piece.IsVertical ? QStringLiteral("vertical")
                                           : QStringLiteral("horizontal"));
        auto& pieza = bloque.AddComponent<EscapePiezas>(i);
        pieza._piezaRender = RefTo(layout);
        manager.piezasEscape.push_back(RefTo(pieza));
    }
    manager.victoria = RefTo(boards::CrearVictoria(root));

    const Ref<EscapePista> pista = RefTo(root.AddChild("EscapePista").AddComponent<EscapePista>());
    boards::CrearBotones(root, menu::Accion(pista, &EscapePista::DeletePiece),
                         menu::Accion(pista, &EscapePista::DeleteAllPiece));
}

void RegisterEscapeScenes(App& app, QmlBridge& bridge) {
    RegistrarMinijuego(app, bridge, kEscenaEscape, ConstruirEscenaEscape,
                       QUrl(QStringLiteral("qrc:/views/puzzles/escape/JuegoEscape.qml")));
}

}  // namespace omb::escape
