// The screen design of the trial screen "Prueba", drawn over the game screen between the
// character panel and the map button row: the main clue card, the street selector or the word
// board, the clue panel, and the row with the clue button, the validate gauge and the reveal.
#include "app/game/ControlPrueba.h"
#include "app/game/PantallaJuego.h"
#include "app/game/prueba/ListaCalles.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/Scene.h"

namespace omb {

using menu::Boton;
using menu::Caja;
using menu::Imagen;
using menu::Objeto;
using menu::Panel;
using menu::Texto;

namespace {

// Used both for the rows' spacing and as the selector's page size, so page i brings row i to the
// middle. The band is shorter than a page, 46 against 54, so two rows cannot be in it together;
// while the list moves there are 8 pixels of travel per row in which none is.
constexpr double kPagina = 54;  // one street row, pixels
constexpr double kBanda = 46;
const QColor kTintaCalle(0x8A, 0x7A, 0x68);

// Rows hang from the vertical middle of the container and go downwards, y pointing up. Row 2 runs
// from -135 to -81, its centre at -108, so a list position of 108 puts it in the band, which is
// what `CentroFila` computes.
GameObject& FilaCalle(GameObject& contenedor, int fila) {
    auto& objeto = contenedor.AddChild("Fila" + std::to_string(fila));
    auto& layout = objeto.AddComponent<ui::Layout>();
    layout.SetAnchors({0, 0.5}, {1, 0.5});
    layout.SetOffsetMin({0, -fila * kPagina - kPagina / 2});
    layout.SetOffsetMax({0, -fila * kPagina + kPagina / 2});
    auto& texto = Texto(objeto, "Nombre", {}, QStringLiteral("streetRow"), {{0.04, 0}, {0.96, 1}}, 22);
    texto.SetColor(kTintaCalle);
    // Added with its default fields: neither the row number nor the pointers are set in this
    // template.
    objeto.AddComponent<ButtonTextColorChange>();
    return objeto;
}

}  // namespace

// Builds the whole node tree and gathers in `n` the pointers the controller works with. Anchors
// are fractions of the parent's box, counted from the bottom.
void ConstruirEscenaPrueba(Scene& scene) {
    NodosPrueba n;
    auto& root = scene.AddRoot(kObjetoControladorPrueba);
    root.AddComponent<ui::Layout>();
    auto& pantalla = Objeto(root, "Pantalla", {}, false);
    n.pantalla = &pantalla;

    // The main clue: one line, several lines, or a picture with its caption.
    auto& tarjeta = Panel(pantalla, "TarjetaPista", QStringLiteral("clueCard"), {{0.04, 0.475}, {0.96, 0.61}});
    n.pistaPrincipal = &Texto(tarjeta.gameObject(), "PistaPrincipal", {}, QStringLiteral("clueMain"),
                              {{0.05, 0.08}, {0.95, 0.92}}, 20);
    auto& multilinea = Objeto(tarjeta.gameObject(), "PistaMultilinea", {{0.05, 0.06}, {0.95, 0.94}}, false);
    auto& lista = multilinea.AddComponent<ListaPistas>();
    lista.scroll = &multilinea.AddComponent<ui::ScrollView>();
    lista.anchoLinea = 320;
    lista.altoLinea = 26;
    lista.plantillaLinea = [](GameObject& contenedor, int linea) -> ui::Text& {
        const double alto = 1.0 / 4;
        const double y = 1 - (linea + 1) * alto;
        return Texto(contenedor, "Linea" + std::to_string(linea), {}, QStringLiteral("clueLine"),
                     {{0, y}, {1, y + alto}}, 18);
    };
    n.pistaMultilinea = &lista;
    auto& imagen = Objeto(tarjeta.gameObject(), "ImagenPista", {{0.03, 0.06}, {0.97, 0.94}}, false);
    n.imagenPista = &imagen;
    n.fotoPista = &Imagen(imagen, "Foto", {}, QStringLiteral("cluePicture"), {{0, 0}, {0.36, 1}});
    n.piePista = &Texto(imagen, "Pie", {}, QStringLiteral("clueCaption"), {{0.4, 0}, {1, 1}}, 18);
    // A child of the screen rather than of the clue card, so its anchors can span 0.12 to 0.6 of
    // the screen while the card itself covers only 0.475 to 0.61.
    auto& ampliada =
        Imagen(pantalla, "FotoAmpliada", {}, QStringLiteral("cluePictureLarge"), {{0.04, 0.12}, {0.96, 0.6}});
    ampliada.gameObject().SetActive(false);
    n.fotoAmpliada = &ampliada;
    // A tap on the clue picture enlarges it; a tap on the enlarged one puts it away.
    imagen.AddComponent<ui::Button>().onClick.AddListener(
        [objeto = &ampliada.gameObject()] { objeto->SetActive(!objeto->activeSelf()); });
    ampliada.gameObject().AddComponent<ui::Button>().onClick.AddListener(
        [objeto = &ampliada.gameObject()] { objeto->SetActive(false); });

    // The street selector: one row per page, the centre band marks the chosen street.
    auto& calles = Panel(pantalla, "PantallaCalles", QStringLiteral("selectorCard"), {{0.04, 0.245}, {0.96, 0.46}});
    n.pantallaCalles = &calles.gameObject();
    // Both vertical anchors are 0.5, so the band has no height of its own: the two offsets give
    // it, from -23 to 23 pixels around the middle.
    Panel(calles.gameObject(), "CentroRemarcar", QStringLiteral("selectorBand"), {{0.02, 0.5}, {0.98, 0.5}})
        .gameObject()
        .GetComponent<ui::Layout>()
        ->SetOffsetMin({0, -kBanda / 2});
    // Looks the band up by the name given just above; the two must stay the same, as the result is
    // used without a null check.
    calles.gameObject().Find("CentroRemarcar")->GetComponent<ui::Layout>()->SetOffsetMax({0, kBanda / 2});
    auto& area = Objeto(calles.gameObject(), "Selector", {{0, 0}, {0.86, 1}});
    auto& contenido = Objeto(area, "Contenido");
    auto& selector = area.AddComponent<ScrollSnapRectNEW>();
    // The rows are children of this node, so moving its layout scrolls them all together while the
    // band, a child of the card, stays still.
    selector.contenido = contenido.GetComponent<ui::Layout>();
    selector.superficie = &area.AddComponent<ui::TouchSurface>();
    // Replaces the default of 150 and must match the spacing in `FilaCalle`; otherwise the list
    // would come to rest with rows off centre.
    selector.tamanoPagina = kPagina;
    selector.altoBanda = kBanda;
    // A swipe must be longer than this and shorter than a page, so the default of 100 could never
    // be met with pages of 54. With 24, a quick drag of 25 pixels moves one row, where rounding 25
    // / 54 would fall back to the same one.
    selector.ajustes.fastSwipeThresholdDistance = 24;  // a flick on rows this short
    selector.botonAnterior =
        &Boton(calles.gameObject(), "Anterior", {}, QStringLiteral("selectorUp"), {{0.87, 0.52}, {0.98, 0.95}});
    selector.botonSiguiente =
        &Boton(calles.gameObject(), "Siguiente", {}, QStringLiteral("selectorDown"), {{0.87, 0.05}, {0.98, 0.48}});
    n.selector = &selector;
    auto& listaCalles = contenido.AddComponent<ListaCalles>();
    listaCalles.selector = &selector;
    listaCalles.plantillaFila = FilaCalle;
    // The box the longest street name is fitted to; its height stays below the 54 pixels of a row.
    listaCalles.anchoFila = 270;
    listaCalles.altoFila = 34;
    n.listaCalles = &listaCalles;

    // The word board.
    auto& letras =
        Panel(pantalla, "PantallaLetras", QStringLiteral("selectorCard"), {{0.04, 0.245}, {0.96, 0.46}}, false);
    // Has the same anchors as the street selector, so the two take the same place on the screen.
    n.pantallaLetras = &letras.gameObject();
    auto& tablero = Objeto(letras.gameObject(), "Tablero", {{0.02, 0.04}, {0.98, 0.96}});
    auto& juego = tablero.AddComponent<palabras::ControladorJuegoPalabras>();
    juego.huecoCasilla = palabras::CrearHuecoCasilla;
    juego.superficie = &tablero.AddComponent<ui::TouchSurface>();
    juego.centerToCompare = {{0, 0}, 0.8, 1.0};
    n.juegoPalabras = &juego;

    // The clues, over the selector while shown.
    auto& pistas = Panel(pantalla, "Pistas", QStringLiteral("cluesCard"), {{0.04, 0.245}, {0.96, 0.46}}, false);
    n.pista = &pistas.gameObject();
    for (std::size_t i = 0; i < 3; ++i) {
        // Bottom edges are 0.68, 0.37 and 0.06; with a height of 0.29 that leaves a gap of 0.02
        // between clues.
        const double y = 0.68 - static_cast<double>(i) * 0.31;
        n.textosPista[i] = &Texto(pistas.gameObject(), "Pista" + std::to_string(i + 1), {}, QStringLiteral("clue"),
                                  {{0.05, y}, {0.95, y + 0.29}}, 16);
    }

    // The action row.
    auto& fila = Objeto(pantalla, "Acciones", {{0.04, 0.115}, {0.96, 0.225}});
    n.botonPista = &Boton(fila, "BotonPista", {}, QStringLiteral("clueButton"), {{0, 0.05}, {0.2, 0.95}}, {}, false);
    // Groups the gauge and the button, so both can be shown or hidden through this one node.
    auto& validar = Objeto(fila, "Validar", {{0.23, 0.05}, {0.77, 0.95}});
    n.objetoValidar = &validar;
    n.validarSlider = &Imagen(validar, "Gauge", {}, QStringLiteral("validateGauge"));
    n.botonValidar = &Boton(validar, "BotonValidar", QStringLiteral("Validar"), QStringLiteral("validate"), {});
    // Both verdict panels have the anchors of `Validar`, so a verdict appears exactly where the
    // button was.
    n.panelCorrecto =
        &Panel(fila, "Correcto", QStringLiteral("rightStreet"), {{0.23, 0.05}, {0.77, 0.95}}, false).gameObject();
    Texto(*n.panelCorrecto, "Texto", QStringLiteral("Correcto"), QStringLiteral("verdict"));
    n.panelIncorrecto =
        &Panel(fila, "Incorrecto", QStringLiteral("wrongStreet"), {{0.23, 0.05}, {0.77, 0.95}}, false).gameObject();
    Texto(*n.panelIncorrecto, "Texto", QStringLiteral("Incorrecto"), QStringLiteral("verdict"));
    n.botonMostrarRespuesta =
        &Boton(fila, "BotonMostrarRespuesta", {}, QStringLiteral("revealButton"), {{0.8, 0.05}, {1, 0.95}});
    // Starts out of reach and with an empty fill.
    n.botonMostrarRespuesta->SetInteractable(false);
    n.rellenoMostrarRespuesta =
        &Imagen(n.botonMostrarRespuesta->gameObject(), "Relleno", {}, QStringLiteral("revealFill"));
    n.rellenoMostrarRespuesta->SetFillAmount(0);

    // Created after all the nodes, because it receives `n`, which is local to this function and
    // has to be filled by then. The street list and the word board exist before it, so they get
    // their pointer to it only now.
    auto& control = root.AddComponent<ControlPrueba>(n);
    listaCalles.controlPrueba = &control;
    juego.controlPrueba = &control;
    const auto ref = RefTo(control);
    n.botonValidar->onClick.AddListener(menu::Accion(ref, &ControlPrueba::ValidarCalle));
    n.botonPista->onClick.AddListener(menu::Accion(ref, &ControlPrueba::MostrarPistaActual));
    n.botonMostrarRespuesta->onClick.AddListener(menu::Accion(ref, &ControlPrueba::MostrarRespuesta));
}

}  // namespace omb
