/*
 * Builds the pipes scene from a level record and registers it with its QML view. One object is
 * made per entry of Data and handed to PipeGameManager, which runs the game and positions and
 * colours the cells. The buttons reach that manager through CheckPipesButton, which looks it up
 * itself.
 */
#include "app/puzzles/pipes/EscenaTuberias.h"

#include <QUrl>

#include "app/menu/common/Construir.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "app/puzzles/pipes/PipeGameManager.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb::pipes {

void ConstruirEscenaTuberias(Scene& scene) {
    GameObject& root = boards::CrearRaiz(scene, "Tuberias", QStringLiteral("MinijuegoTuberiasTitulo"));
    std::string problema;
    const auto level = boards::LeerNivel<LevelData>(scene.app(), kTipoRegistro, LeerLevelData, problema);
    if (!level) return boards::MostrarSinNivel(root, problema);

    auto& manager = root.AddChild("PipeGameManager").AddComponent<PipeGameManager>(*level);
    const auto tablero = boards::CrearTablero(root);
    manager.tablero = RefTo(tablero.layout);
    manager.superficie = RefTo(tablero.surface);
    GameObject& celdas = tablero.object.AddChild("Celdas");
    for (std::size_t i = 0; i < level->Data.size(); ++i) {
        GameObject& celda = celdas.AddChild("Celda" + std::to_string(i));
        auto& layout = celda.AddComponent<ui::Layout>();
        // The last digit alone picks the style: a value of 23 gives t3. Position and rotation are
        // set at each repaint, not here.
        layout.SetStyle(QStringLiteral("t%1").arg(level->Data[i] % 10));
        auto& agua = celda.AddComponent<ui::Panel>();
        // PipeGameManager::Pintar uses this index to pick the pipe's cell, so it must follow the
        // order of Data.
        auto& pipe = celda.AddComponent<Pipe>(static_cast<int>(i));
        pipe.currentPipe = RefTo(layout);
        pipe.agua = RefTo(agua);
        manager.pipes.push_back(RefTo(pipe));
    }
    manager.victoria = RefTo(boards::CrearVictoria(root));

    const Ref<CheckPipesButton> botones = RefTo(root.AddChild("CheckPipesButton").AddComponent<CheckPipesButton>());
    boards::CrearBotones(root, menu::Accion(botones, &CheckPipesButton::Pista),
                         menu::Accion(botones, &CheckPipesButton::Resolve));
}

void RegisterPipesScenes(App& app, QmlBridge& bridge) {
    RegistrarMinijuego(app, bridge, kEscenaTuberias, ConstruirEscenaTuberias,
                       QUrl(QStringLiteral("qrc:/views/puzzles/pipes/JuegoTuberias.qml")));
}

}  // namespace omb::pipes
