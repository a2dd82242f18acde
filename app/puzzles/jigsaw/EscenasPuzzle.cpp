/*
 * Builds the two jigsaw scenes and registers them with their views. Both lay out a touch board
 * with a faint guide picture and pieces cut to the same TableroPuzzle, so guide, pieces and
 * touches share one set of units. The riddle knows its picture only once its controller starts, so
 * its cutting is left in a callback; the stand-alone scene reads its level first and cuts while
 * building.
 */
#include "app/puzzles/jigsaw/EscenasPuzzle.h"

#include <QUrl>

#include "app/menu/common/Construir.h"
#include "app/puzzles/common/ConstruirMinijuego.h"
#include "app/puzzles/jigsaw/ControladorPuzzle.h"
#include "app/puzzles/jigsaw/JonDragAndDrop.h"
#include "app/puzzles/jigsaw/NivelPuzzle.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/Scene.h"

namespace omb {

using menu::Caja;

namespace {

// A button with a fill picture "Relleno" that shows its gauge.
ui::Image& BotonConRelleno(GameObject& parent, std::string name, const QString& key, const QString& style, Caja caja,
                           std::function<void()> onClick) {
    // The fill starts empty and is what the caller gets back; the button itself is reached as its
    // parent.
    auto& boton = menu::Boton(parent, std::move(name), key, style, caja, std::move(onClick));
    auto& relleno = menu::Imagen(boton.gameObject(), "Relleno", {}, "fill", Caja{});
    relleno.SetFillAmount(0);
    return relleno;
}

// The faint whole picture where the pieces belong: centred, as large as the cells together.
void ColocarGuia(ui::Image& guia, const TableroPuzzle& t) {
    auto* layout = guia.gameObject().GetComponent<ui::Layout>();
    const auto celda = t.Celda();
    // These offsets carry a centre and a size, as in Piezas::SetPosicion, not two corners. Four
    // columns of cells 1.5 wide make a guide 6 wide around the board's centre.
    layout->SetOffsetMin({0, 0});
    layout->SetOffsetMax({celda.x * t.columnas, celda.y * t.filas});
}

}  // namespace

// Wires the riddle's objects to its controller by pointer. Nothing is cut here: the pieces appear
// when ControladorPuzzle::Start calls crearPiezas.
void ConstruirPuzzle(Scene& scene) {
    AsegurarDiccionarioMinijuego(scene.app());
    auto& canvas = scene.AddRoot("CanvasPuzzle");
    canvas.AddComponent<ui::Layout>();
    auto& objeto = menu::Objeto(canvas, kObjetoControladorJuego);
    auto& puzzle = objeto.AddComponent<ControladorPuzzle>();
    auto& tablero = menu::Objeto(canvas, "Tablero", Caja{{0.03, 0.16}, {0.97, 0.86}});
    puzzle.tablero = &tablero.AddComponent<ui::TouchSurface>();
    auto& escalador = menu::Objeto(tablero, "Escalador");
    puzzle.puzzleScaler = &escalador.AddComponent<PuzzleScaler>();
    // Points at the controller's own camera, so scale, drag and cutting all work from the same
    // view.
    puzzle.puzzleScaler->camera = &puzzle.camera;
    auto& guia = menu::Imagen(escalador, "Guia", {}, "guide", Caja{});
    // Hidden until ControladorPuzzle::Start has a picture. Start shows the scaler's first child,
    // so the guide must stay first under "Escalador".
    guia.gameObject().SetActive(false);
    auto& piezas = menu::Objeto(tablero, "Piezas");
    // The captures are references to objects of this scene, so the callback must not be called
    // once they are gone.
    puzzle.crearPiezas = [&piezas, &puzzle, &guia](const QImage& imagen) {
        TableroPuzzle t;
        t.camara = puzzle.camera;
        // The cast comes before the division: 1600 by 900 gives 1.78, where whole numbers would
        // give 1. Without a picture the default aspect stays, which also avoids dividing by a zero
        // height.
        if (!imagen.isNull()) t.aspectoImagen = static_cast<double>(imagen.width()) / imagen.height();
        guia.SetSprite(ui::MakeSprite(imagen));
        ColocarGuia(guia, t);
        return CrearPiezas(piezas, t, imagen);
    };
    menu::Texto(canvas, "Titulo", "TituloPuzzle", "title", Caja{{0.05, 0.88}, {0.95, 0.96}}, 24);
    puzzle.resuelto =
        &menu::Texto(canvas, "Resuelto", "MinijuegoResuelto", "title", Caja{{0.1, 0.45}, {0.9, 0.55}}, 34);
    // Stays hidden until Completar shows it.
    puzzle.resuelto->gameObject().SetActive(false);
    puzzle.botonAyudaFill =
        &BotonConRelleno(canvas, "BotonAyuda", "Pista", "secondary", Caja{{0.06, 0.04}, {0.48, 0.12}},
                         menu::Accion(RefTo(puzzle), &ControladorPuzzle::ColocarPista));
    // The fill sits directly under its button, so one step up reaches the button that the
    // controller enables and disables.
    puzzle.botonAyuda = puzzle.botonAyudaFill->gameObject().parent()->GetComponent<ui::Button>();
    puzzle.botonResolverFill =
        &BotonConRelleno(canvas, "BotonResolver", "Rendirse", "danger", Caja{{0.52, 0.04}, {0.94, 0.12}},
                         menu::Accion(RefTo(puzzle), &ControladorPuzzle::pulsarBotonResolver));
    puzzle.botonResolver = puzzle.botonResolverFill->gameObject().parent()->GetComponent<ui::Button>();
}

// Builds the free game around two components on one root: JonDragAndDrop handles dragging and the
// win, Pista the start pieces, hint and solve. They share no pointer to each other, just the same
// pieces.
void ConstruirPuzzleLibre(Scene& scene) {
    App& app = scene.app();
    const NivelPuzzle nivel = LeerNivelElegido<NivelPuzzle>(app, kTipoNivelPuzzle, LeerNivelPuzzle);
    auto& root = RaizMinijuego(scene, kEscenaPuzzleLibre, "TituloPuzzle");
    auto& juego = root.AddComponent<JonDragAndDrop>();
    juego.escena = nivel.escena;
    // Relies on RaizMinijuego having made a child called "Resuelto" that holds a text.
    juego.resuelto = root.Find("Resuelto")->GetComponent<ui::Text>();
    const QImage imagen = NivelesMinijuegos::De(app).Imagen(nivel.imagen);
    juego.imagenPuzzle = ui::MakeSprite(imagen);
    auto& tablero = menu::Objeto(root, "Tablero", Caja{{0.03, 0.16}, {0.97, 0.86}});
    juego.tablero = &tablero.AddComponent<ui::TouchSurface>();
    auto& guia = menu::Imagen(tablero, "Guia", {}, "guide", Caja{});
    guia.SetSprite(juego.imagenPuzzle);
    TableroPuzzle t;
    // The drag helper reads touches with this same camera, so cells and finger positions agree.
    t.camara = juego.camera;
    t.columnas = nivel.columnas;
    t.filas = nivel.filas;
    if (!imagen.isNull()) t.aspectoImagen = static_cast<double>(imagen.width()) / imagen.height();
    ColocarGuia(guia, t);
    auto& pista = root.AddComponent<Pista>();
    // Pista is handed the list directly, while JonDragAndDrop collects the same pieces from the
    // scene when it starts.
    pista.piezas = CrearPiezas(menu::Objeto(tablero, "Piezas"), t, imagen);
    pista.cantidadPiezasCorrectasAlInicio = nivel.cantidadPiezasCorrectasAlInicio;
    BotonesPistaResolver(root, 0.04, 0.12, menu::Accion(RefTo(pista), &Pista::ColocarPista),
                         menu::Accion(RefTo(pista), &Pista::ResolverPuzzle));
}

void RegisterJigsawScenes(App& app, QmlBridge& bridge) {
    // The riddle is added straight to the bridge; the free game goes through the mini-games' own
    // registration, which also receives the app.
    bridge.AddScene(kEscenaPuzzle, ConstruirPuzzle, QUrl(QStringLiteral("qrc:/views/puzzles/jigsaw/Puzzle.qml")));
    RegistrarMinijuego(app, bridge, kEscenaPuzzleLibre, ConstruirPuzzleLibre,
                       QUrl(QStringLiteral("qrc:/views/puzzles/jigsaw/PuzzleLibre.qml")));
}

}  // namespace omb
