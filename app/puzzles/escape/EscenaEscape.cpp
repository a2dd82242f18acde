#include "app/puzzles/escape/EscenaEscape.h"

#include <QUrl>

#include "app/menu/common/Construir.h"
#include "app/puzzles/escape/GameManager.h"
#include "engine/log/Log.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb::escape {

using menu::Caja;

void ConstruirEscenaEscape(Scene& scene) {
    GameObject& root = scene.AddRoot("Escape");
    boards::CrearAspecto(root);
    menu::Texto(root, "Titulo", QStringLiteral("MinijuegoEscapeTitulo"), QStringLiteral("title"),
                Caja{{0.05, 0.86}, {0.95, 0.94}}, 26);

    Escape level;
    std::string problema = "no level of type Escape is loaded";
    if (const PackageRecord* record = boards::BuscarNivel(scene.app(), kTipoRegistro)) {
        auto leido = LeerEscape(record->body);
        problema = leido.ok() ? "" : record->key + ": " + leido.error;
        if (leido.ok()) level = std::move(leido.level);
    }
    if (!problema.empty()) {
        scene.app().log().Warning("Escape sin nivel: " + problema);
        menu::Texto(root, "SinNivel", QStringLiteral("MinijuegoSinNivel"), QStringLiteral("body"),
                    Caja{{0.1, 0.4}, {0.9, 0.6}});
        return;
    }

    GameObject& gm = root.AddChild("GameManager");
    auto& manager = gm.AddComponent<GameManager>(level);
    GameObject& tablero = root.AddChild("Tablero");
    manager.tablero = RefTo(tablero.AddComponent<ui::Layout>());
    manager.superficie = RefTo(tablero.AddComponent<ui::TouchSurface>());
    // The way out: the right edge of the win block's row.
    auto& salida = tablero.AddChild("Salida").AddComponent<ui::Layout>();
    const double fila = level.WinPiece.Start.X;
    salida.SetAnchors({1.0, fila / level.Rows}, {1.0 + 0.5 / level.Columns, (fila + 1) / level.Rows});
    GameObject& bloques = tablero.AddChild("Bloques");
    const int total = 1 + static_cast<int>(level.pieces.size());
    for (int i = 0; i < total; ++i) {
        GameObject& bloque = bloques.AddChild("Bloque" + std::to_string(i));
        auto& layout = bloque.AddComponent<ui::Layout>();
        const Piece& piece = i == 0 ? level.WinPiece : level.pieces[static_cast<std::size_t>(i - 1)];
        layout.SetStyle(i == 0             ? QStringLiteral("ganador")
                        : piece.IsVertical ? QStringLiteral("vertical")
                                           : QStringLiteral("horizontal"));
        auto& pieza = bloque.AddComponent<EscapePiezas>(i);
        pieza._piezaRender = RefTo(layout);
        manager.piezasEscape.push_back(RefTo(pieza));
    }

    auto& victoria = menu::Texto(root, "Victoria", QStringLiteral("MinijuegoGanado"), QStringLiteral("victory"),
                                 Caja{{0.1, 0.75}, {0.9, 0.84}}, 30);
    manager.victoria = RefTo(victoria);
    victoria.gameObject().SetActive(false);

    auto& pista = root.AddChild("EscapePista").AddComponent<EscapePista>();
    const Ref<EscapePista> ref = RefTo(pista);
    menu::Boton(root, "Pista", QStringLiteral("MinijuegoPista"), QStringLiteral("secondary"),
                Caja{{0.06, 0.05}, {0.47, 0.12}}, menu::Accion(ref, &EscapePista::DeletePiece));
    menu::Boton(root, "Resolver", QStringLiteral("MinijuegoResolver"), QStringLiteral("primary"),
                Caja{{0.53, 0.05}, {0.94, 0.12}}, menu::Accion(ref, &EscapePista::DeleteAllPiece));
}

void RegisterEscapeScenes(App&, QmlBridge& bridge) {
    bridge.AddScene(kEscenaEscape, ConstruirEscenaEscape,
                    QUrl(QStringLiteral("qrc:/views/puzzles/escape/JuegoEscape.qml")));
}

}  // namespace omb::escape
