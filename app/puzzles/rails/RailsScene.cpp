/*
 * Builds the rails puzzle scene and its level editor, and keeps the drawn pieces in step with the
 * board. A scene builder reads a level and hands it to a `RailGrid`, then fills in the grid's
 * links to the objects it draws. `Start` creates the board. After that each update passes the
 * finger to the board, advances it and copies its state onto the layouts, so the drawing holds no
 * game state of its own. The editor shares this path, but a chosen tool turns presses into edits,
 * and saving writes the board's edited level as a one-record file.
 */
#include "app/puzzles/rails/RailsScene.h"

#include <sys/stat.h>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

#include "app/menu/common/Construir.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "engine/log/Log.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/AtomicFile.h"

namespace omb::rails {

namespace {

// x is tested before y, so a diagonal would take its horizontal name; {0, 0} falls through to
// "abajo". A positive y means up.
QString Direccion(Celda d) {
    return d.x > 0   ? QStringLiteral("derecha")
           : d.x < 0 ? QStringLiteral("izquierda")
           : d.y > 0 ? QStringLiteral("arriba")
                     : QStringLiteral("abajo");
}

// A new level for the editor when the package has none.
NivelRailes NivelVacio() {
    NivelRailes level;
    level.ancho = level.alto = 6;
    // With 6 cells a side the indices run from 0 to 5, so the finish and the wagon start in
    // opposite corners.
    level.finish = {5, 5};
    level.wagon = {0, 0};
    return level;
}

}  // namespace

void RailGrid::Start() {
    // Until this line runs `board_` is null, which is why the other methods test it first. `level`
    // must be filled in before then.
    board_ = std::make_unique<TableroRailes>(level, inEditor);
    Pintar();
}

// The order matters: the finger acts before the board advances, and painting comes last so that
// the frame shows the result of both.
void RailGrid::Update(double dt) {
    if (!board_) return;
    board_->Deslizar();
    if (auto* surface = superficie.get()) {
        const boards::Dedo dedo = boards::TomarDedo(*surface, 0, 0, AnchoLienzo(), AltoLienzo());
        const Punto p{dedo.x, dedo.y};
        // A press edits only in the editor and with a tool chosen. In all other cases the finger
        // drags rails, so the editor can also move them before a tool is picked.
        if (inEditor && herramienta_ != Herramienta::Ninguna) {
            const Celda c = CeldaDe(p, level.cellSize);
            // The canvas is `kCeldasBandeja` columns wider than the grid, so a finger can be over
            // the tray. In a grid 6 wide, columns 6 to 9 are tray and are refused here.
            const bool dentro = c.x >= 0 && c.y >= 0 && c.x < level.ancho && c.y < level.alto;
            // Only the press counts, so holding or moving the finger does not repeat the edit on
            // other cells.
            if (dedo.fase == boards::Dedo::Fase::Pulsa && dentro) {
                switch (herramienta_) {
                    case Herramienta::Obstaculo:
                        board_->EditarObstaculo(c);
                        break;
                    case Herramienta::Meta:
                        board_->EditarMeta(c);
                        break;
                    case Herramienta::Vagon:
                        board_->EditarVagon(c);
                        break;
                    case Herramienta::Derecha:
                        board_->EditarRail(c, {1, 0});
                        break;
                    case Herramienta::Arriba:
                        board_->EditarRail(c, {0, 1});
                        break;
                    case Herramienta::Izquierda:
                        board_->EditarRail(c, {-1, 0});
                        break;
                    case Herramienta::Abajo:
                        board_->EditarRail(c, {0, -1});
                        break;
                    // The test above already excludes this value; the case keeps the switch
                    // complete for the enum.
                    case Herramienta::Ninguna:
                        break;
                }
            }
        } else {
            boards::Arrastrar<TableroRailes, Punto>(*board_, dedo);
        }
    }
    // Comparing the state before and after the advance logs the win once, on the step where it
    // happens, and not on every later frame.
    const bool antes = board_->ganado();
    board_->Avanzar(dt);
    if (board_->ganado() && !antes) app().log().Info("You win");
    Pintar();
}

// Both counters only grow. When the board has fewer pieces than before, the surplus objects stay
// and `Pintar` switches them off, ready to be used again.
void RailGrid::Dibujar() {
    // The editor adds and removes rails and obstacles: keep one drawn object per piece.
    const auto& rails = board_->rails();
    while (container && dibujados_ < rails.size()) {
        GameObject& r = container->AddChild("Rail" + std::to_string(dibujados_));
        r.AddComponent<ui::Layout>();
        // The increment comes after the name was built, so the object's name, its `Rails` index
        // and its place among the children are the same number.
        r.AddComponent<Rails>(static_cast<int>(dibujados_++));
    }
    const auto& obstacles = board_->level().obstaclesOutEditor;
    while (obstaculos && obstaculosDibujados_ < obstacles.size())
        obstaculos->AddChild("Obstaculo" + std::to_string(obstaculosDibujados_++)).AddComponent<ui::Layout>();
}

// Copies the whole board state onto the layouts, after `Dibujar` has made sure that every piece
// has an object. It can be called at any time, since it does nothing without a board.
void RailGrid::Pintar() {
    if (!board_) return;
    Dibujar();
    const double w = AnchoLienzo(), h = AltoLienzo(), s = level.cellSize;
    boards::EncajarAncho(tablero.get(), boards::LeerAspecto(gameObject()), w / h);
    // Turns canvas units into anchors, which are fractions of the board. In a grid 6 wide the
    // canvas has 10 columns, so a cell in column 5 spans 0.5 to 0.6 whatever the cell size.
    auto rect = [&](ui::Layout& l, double x, double y, double cw, double ch) {
        l.SetAnchors({x / w, y / h}, {(x + cw) / w, (y + ch) / h});
    };
    const auto& rails = board_->rails();
    // Child i stands for rail i, so nothing but the objects made in `Dibujar` may be added under
    // `container`. Each child also needs a `ui::Layout`, which is used below without a test.
    if (container)
        for (std::size_t i = 0; i < container->children().size(); ++i) {
            GameObject& object = *container->children()[i];
            object.SetActive(i < rails.size());
            if (i >= rails.size()) continue;
            const Rail& r = rails[i];
            // The drawn size is the box around the rail's cells, which are offsets from its
            // position. Cells (0,0), (1,0) and (2,0) give 3 by 1; a rail without cells still gets
            // 1 by 1.
            int cw = 1, ch = 1;
            for (Celda c : r.nivel.celdas) {
                cw = std::max(cw, c.x + 1);
                ch = std::max(ch, c.y + 1);
            }
            auto* l = object.GetComponent<ui::Layout>();
            // A rail's position is already in canvas units, so it can lie between cells during a
            // move; only its size is multiplied by the cell size. Obstacles and the finish are
            // stored as cells and need both scaled.
            rect(*l, r.posicion.x, r.posicion.y, cw * s, ch * s);
            l->SetStyle(Direccion(r.nivel.direccion));
            // The rail being dragged is drawn 8 % larger; the others return to normal size on the
            // next paint.
            l->SetScale(board_->arrastrado() == static_cast<int>(i) ? 1.08 : 1.0);
        }
    const auto& obstacles = board_->level().obstaclesOutEditor;
    if (obstaculos)
        for (std::size_t i = 0; i < obstaculos->children().size(); ++i) {
            GameObject& object = *obstaculos->children()[i];
            object.SetActive(i < obstacles.size());
            if (i < obstacles.size())
                rect(*object.GetComponent<ui::Layout>(), obstacles[i].x * s, obstacles[i].y * s, s, s);
        }
    // The finish is read from the board rather than from the `level` field, because the editor's
    // tools act on the board.
    if (auto* l = finish.get()) rect(*l, board_->level().finish.x * s, board_->level().finish.y * s, s, s);
    // Only the playing scene sets `victoria`; in the editor this reference stays empty and the
    // line does nothing.
    if (auto* banner = victoria.get()) banner->gameObject().SetActive(board_->ganado());
    if (auto* l = wagon.get()) {
        // The wagon's position is its centre, unlike a rail's. With cells of 100 and the wagon at
        // (50, 50), it is drawn from 10 to 90 on both axes.
        rect(*l, board_->wagon().x - s * 0.4, board_->wagon().y - s * 0.4, s * 0.8, s * 0.8);
        l->gameObject().SetActive(board_->wagonActivo());
    }
}

// This and the next two methods are button targets that pass the press on to the board. A press
// before `Start` has no effect.
void RailGrid::hint() {
    if (board_) board_->hint();
}

void RailGrid::SolvePuzzle() {
    if (board_) board_->SolvePuzzle();
}

void RailGrid::startGame() {
    if (board_) board_->startGame();
}

// Returns early without a board, and in that case neither logs nor touches the status text.
// Otherwise the status shows the path written, or a cross on failure.
std::string RailGrid::Guardar() {
    if (!board_) return {};
    std::string folder;
    // A `CarpetaEditor` registered with the app takes precedence over the data folder.
    if (const auto* carpeta = app().TryGet<CarpetaEditor>())
        folder = carpeta->path;
    else
        folder = (QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/editor_railes"))
                     .toStdString();
    QDir().mkpath(QString::fromStdString(folder));
    // The level's own fields come first, and the type and key that make it a package record are
    // added to the same object. The key and the file name are fixed, so a new save takes the place
    // of the previous one in that folder.
    nlohmann::json record = EscribirNivelRailes(board_->NivelEditado());
    record["type"] = kTipoRegistro;
    record["key"] = "railes_editor";
    // The inner braces around `record` make an array with one element, not a bare object.
    const nlohmann::json file = {{"format", 1}, {"name", kPaqueteMinijuegos}, {"records", {record}}};
    const std::string path = folder + "/" + kArchivoEditor;
    std::string error;
    // The mode lets the owner read and write the file and gives no rights to group or others.
    if (!WriteFileAtomically(path, file.dump(4) + "\n", S_IRUSR | S_IWUSR, error)) {
        app().log().Warning("No se pudo guardar el nivel: " + error);
        if (auto* t = estado.get()) t->SetText(QStringLiteral("✗"));
        return {};
    }
    app().log().Info("Nivel guardado: " + path);
    if (auto* t = estado.get()) t->SetText(QString::fromStdString(path));
    return path;
}

namespace {

// Shared by the game and the editor. The grid component comes first because it takes over `level`,
// and the canvas size used for the cells is then computed from it.
RailGrid& Construir(GameObject& root, NivelRailes level, bool editor) {
    auto& grid = root.AddChild("RailGrid").AddComponent<RailGrid>(std::move(level), editor);
    const auto tablero = boards::CrearTablero(root);
    grid.tablero = RefTo(tablero.layout);
    grid.superficie = RefTo(tablero.surface);
    // The grid area (left of the tray), as the view draws its cells.
    GameObject& celdas = tablero.object.AddChild("Rejilla");
    const double w = grid.AnchoLienzo(), h = grid.AltoLienzo(), s = grid.level.cellSize;
    // The cells are placed once and `Pintar` does not move them. They are fractions of the full
    // canvas, so with a grid 6 wide they end at 0.6 and leave the rest to the tray.
    for (int y = 0; y < grid.level.alto; ++y)
        for (int x = 0; x < grid.level.ancho; ++x)
            celdas.AddChild("Celda").AddComponent<ui::Layout>().SetAnchors({x * s / w, y * s / h},
                                                                           {(x + 1) * s / w, (y + 1) * s / h});
    grid.finish = RefTo(tablero.object.AddChild("Meta").AddComponent<ui::Layout>());
    // These are plain pointers, tested only for null when painting, so both objects must live as
    // long as the grid uses them.
    grid.obstaculos = &tablero.object.AddChild("Obstaculos");
    grid.container = &tablero.object.AddChild("Railes");
    auto& wagon = tablero.object.AddChild("Wagon");
    grid.wagon = RefTo(wagon.AddComponent<ui::Layout>());
    wagon.AddComponent<Wagon>();
    return grid;
}

}  // namespace

void ConstruirEscenaRailes(Scene& scene) {
    GameObject& root = boards::CrearRaiz(scene, "Railes", QStringLiteral("MinijuegoRailesTitulo"));
    std::string problema;
    const auto level = boards::LeerNivel<NivelRailes>(scene.app(), kTipoRegistro, LeerNivelRailes, problema);
    // Without a level the scene shows the reason and stops here: there is no grid, and no buttons
    // that would need one.
    if (!level) return boards::MostrarSinNivel(root, problema);
    auto& grid = Construir(root, *level, false);
    grid.victoria = RefTo(boards::CrearVictoria(root));
    const Ref<RailGrid> ref = RefTo(grid);
    boards::CrearBotones(root, menu::Accion(ref, &RailGrid::hint), menu::Accion(ref, &RailGrid::SolvePuzzle));
    menu::Boton(root, "Arrancar", QStringLiteral("MinijuegoArrancar"), QStringLiteral("primary"),
                menu::Caja{{0.3, 0.14}, {0.7, 0.2}}, menu::Accion(ref, &RailGrid::startGame));
}

void ConstruirEditorRailes(Scene& scene) {
    GameObject& root = boards::CrearRaiz(scene, "EditorRailes", QStringLiteral("MinijuegoEditorTitulo"));
    std::string problema;
    const auto level = boards::LeerNivel<NivelRailes>(scene.app(), kTipoRegistro, LeerNivelRailes, problema);
    // The level chosen in the package is edited; without one, a new yard.
    auto& grid = Construir(root, level ? *level : NivelVacio(), true);
    const Ref<RailGrid> ref = RefTo(grid);
    GameObject& paleta = root.AddChild("Paleta");
    using H = RailGrid::Herramienta;
    const std::pair<const char*, H> tools[] = {
        {"Obstaculo", H::Obstaculo}, {"Meta", H::Meta},           {"Vagon", H::Vagon}, {"Derecha", H::Derecha},
        {"Arriba", H::Arriba},       {"Izquierda", H::Izquierda}, {"Abajo", H::Abajo}};
    for (std::size_t i = 0; i < std::size(tools); ++i) {
        // Each button is 0.12 wide with a gap of 0.012. The seventh starts at 0.04 + 0.132 × 6 =
        // 0.832 and ends at 0.952, so one more would run past the edge.
        const double x = 0.04 + 0.132 * static_cast<double>(i);
        auto& boton = menu::Boton(paleta, tools[i].first, {}, QStringLiteral("secondary"),
                                  menu::Caja{{x, 0.14}, {x + 0.12, 0.2}}, [ref, tool = tools[i].second] {
                                      // The tool is captured by value because `tools` is gone when
                                      // the button is pressed, and the grid is looked up again
                                      // through the reference in case it no longer exists.
                                      if (auto* g = ref.get()) g->Elegir(tool);
                                  });
        boton.SetStyle(QStringLiteral("tool"));
    }
    menu::Boton(root, "Guardar", QStringLiteral("MinijuegoGuardar"), QStringLiteral("primary"),
                menu::Caja{{0.3, 0.05}, {0.7, 0.12}}, [ref] {
                    if (auto* g = ref.get()) g->Guardar();
                });
    grid.estado =
        RefTo(menu::Texto(root, "Estado", {}, QStringLiteral("caption"), menu::Caja{{0.05, 0.21}, {0.95, 0.25}}, 12));
}

// Both scenes use the same QML view; they differ in the builder that fills them.
void RegisterRailsScenes(App& app, QmlBridge& bridge) {
    RegistrarMinijuego(app, bridge, kEscenaRailes, ConstruirEscenaRailes,
                       QUrl(QStringLiteral("qrc:/views/puzzles/rails/JuegoRailes.qml")));
    RegistrarMinijuego(app, bridge, kEscenaEditor, ConstruirEditorRailes,
                       QUrl(QStringLiteral("qrc:/views/puzzles/rails/JuegoRailes.qml")));
}

}  // namespace omb::rails
