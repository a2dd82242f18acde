/*
 * Builds the ranking and library panels of an adventure card and connects them to their
 * controllers. Each builder finds or creates its holder object, has ConstruirMarco lay out the
 * common frame, then adds the controller and gives it the frame's objects. The row and popup
 * makers are passed as functions that the controllers call later, when a reply arrives or the
 * backend is unreachable. Everything a row shows is therefore created here but filled in by the
 * controllers.
 */
#include "app/results/PantallaResultados.h"

#include "app/backend/CartelAviso.h"
#include "app/menu/adventures/DatosBloqueAventura.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/common/Construir.h"
#include "app/results/ControladorBiblioteca.h"
#include "app/results/ControladorRanking.h"
#include "engine/scene/GameObject.h"
#include "protocol/Operations.h"

namespace omb {

using namespace menu;  // NOLINT(google-build-using-namespace)

namespace {

// A row object stacked below the live rows of `contenedor` (rows of an earlier reply may still
// wait for their end of frame).
GameObject& Fila(GameObject& contenedor, const char* name, double alto) {
    // Rows awaiting destruction are not counted, otherwise the new list would start below the old
    // one. The count is taken before the new row is added.
    double filas = 0;
    for (const auto& child : contenedor.children())
        if (!child->destroyPending()) ++filas;
    auto& object = contenedor.AddChild(name);
    auto& layout = object.AddComponent<ui::Layout>();
    // The row is fixed to the top edge across the full width, and offsets grow downwards as
    // negative numbers. With two live rows and a height of 50, the third runs from -100 to -150.
    layout.SetAnchors({0, 1}, {1, 1});
    layout.SetOffsetMin({0, -alto * (filas + 1)});
    layout.SetOffsetMax({0, -alto * filas});
    return object;
}

DatoRanking& ConstruirFilaRanking(GameObject& contenedor) {
    auto& object = Fila(contenedor, "DatoRanking", kAltoFilaRanking);
    auto& fila = object.AddComponent<DatoRanking>();
    auto& fondo = object.AddComponent<ui::Panel>();
    fondo.SetStyle("rankingRow");
    // This is the colour of the rows at even indices; CrearFila replaces it on the odd ones.
    fondo.SetColor(QColor(236, 224, 201));
    fila.fondo = RefTo(fondo);
    fila.fondoAmarillo = &Panel(object, "fondoAmarillo", "rankingMine", Caja{{0, 0}, {1, 1}}, false).gameObject();
    auto& trofeo = Imagen(object, "botMapa", "", "trophy", Caja{{0.02, 0.1}, {0.14, 0.9}});
    // The trophy stays hidden until CrearFila finds a position from 1 to 3.
    trofeo.gameObject().SetActive(false);
    fila.botMapa = RefTo(trofeo);
    // `cajaPosicion` and `cajaNombre` in ControladorRanking describe the boxes of these two texts
    // in pixels, so a change here calls for a matching change there.
    fila.txtUrl = RefTo(Texto(object, "txtUrl", "", "rankingPosition", Caja{{0.15, 0}, {0.27, 1}}, 20));
    fila.txtDato = RefTo(Texto(object, "txtDato", "", "rankingName", Caja{{0.28, 0}, {0.7, 1}}, 18));
    auto& texto2 = Objeto(object, "Texto2", Caja{{0.7, 0}, {0.98, 1}});
    fila.Texto2 = &texto2;
    fila.txtTexto2 = RefTo(Texto(texto2, "txtTexto2", "", "rankingTime", Caja{{0, 0}, {1, 1}}, 16));
    // The address button occupies the same box as `Texto2`, which is why a row must show only one
    // of them.
    fila.botURL = &Objeto(object, "botURL", Caja{{0.7, 0}, {0.98, 1}}, false);
    return fila;
}

DatoBiblioteca& ConstruirEntradaBiblioteca(GameObject& contenedor) {
    auto& object = Fila(contenedor, "DatoBiblioteca", kAltoEntradaBiblioteca);
    auto& fondo = object.AddComponent<ui::Panel>();
    fondo.SetStyle("libraryEntry");
    // Alpha 0 makes the background invisible, so entries at even indices show the panel behind
    // them.
    fondo.SetColor(QColor(255, 255, 255, 0));
    auto& entrada = object.AddComponent<DatoBiblioteca>();
    entrada.fondo = RefTo(fondo);
    // The buttons get a reference instead of a plain pointer, because entries are destroyed
    // whenever a new reply arrives.
    const auto self = RefTo(entrada);
    // The opening button covers the left 78% of the entry, under the title and text, and leaves
    // the right side free so that the map button receives its own taps.
    Boton(object, "botonVer", "", "libraryOpen", Caja{{0, 0}, {0.78, 1}},
          Accion(self, &DatoBiblioteca::abrirExplicacionGrande));
    entrada.txtTitulo = RefTo(Texto(object, "txtTitulo", "", "libraryTitle", Caja{{0.04, 0.55}, {0.76, 0.95}}, 17));
    entrada.txtDato = RefTo(Texto(object, "txtDato", "", "libraryText", Caja{{0.04, 0.05}, {0.76, 0.55}}, 14));
    entrada.botMapa = &Boton(object, "botMapa", "", "libraryMap", Caja{{0.8, 0.15}, {0.97, 0.85}},
                             Accion(self, &DatoBiblioteca::abrirMapa))
                           .gameObject();
    // The picture shares its box with the map button; DatoConstructor decides which of them is
    // visible.
    auto& imagen = Imagen(object, "objImagen", "", "libraryPicture", Caja{{0.8, 0.15}, {0.97, 0.85}});
    entrada.objImagen = RefTo(imagen);
    return entrada;
}

// The list frame shared by both panels: title, list, the nothing-here text and the spinner.
struct Marco {
    // These are plain pointers into the objects under `panel`; the struct only carries them from
    // ConstruirMarco to the panel builder.
    GameObject* panel = nullptr;
    GameObject* lista = nullptr;
    GameObject* contenedor = nullptr;
    GameObject* vacio = nullptr;
    GameObject* spinner = nullptr;
};
Marco ConstruirMarco(GameObject& panel, const QString& tituloKey, const QString& vacioKey, double techoLista) {
    Marco marco{&panel};
    Texto(panel, "Titulo", tituloKey, "panelTitle", Caja{{0.05, 0.9}, {0.95, 0.98}}, 22);
    // `techoLista` is the upper edge of the list as a fraction of the panel. The ranking passes
    // 0.78 to leave room for its search field between 0.8 and 0.88; the library has no such field
    // and passes 0.88.
    auto& lista = Objeto(panel, "panelLista", Caja{{0.03, 0.03}, {0.97, techoLista}}, false);
    lista.AddComponent<ui::ScrollView>().SetStyle("list");
    marco.lista = &lista;
    // Rows go into their own container, so the controllers can destroy all its children without
    // touching the scroll view or the rest of the frame.
    marco.contenedor = &Objeto(lista, "contenedor", Caja{{0, 0}, {1, 1}});
    marco.vacio = &Texto(panel, "txtVacio", vacioKey, "emptyText", Caja{{0.1, 0.4}, {0.9, 0.6}}, 17).gameObject();
    // The empty text and the spinner start hidden; from then on the controller switches them.
    marco.vacio->SetActive(false);
    marco.spinner = &Imagen(panel, "spinnerLoading", "", "spinner", Caja{{0.4, 0.45}, {0.6, 0.55}}).gameObject();
    marco.spinner->SetActive(false);
    return marco;
}

}  // namespace

ControladorRanking& BuildPanelRanking(GameObject& tarjeta, GameObject& canvasPrincipal) {
    auto* panel = tarjeta.Find("panelRanking");
    // A holder already on the card is reused; otherwise a new one covering the whole card is
    // created.
    auto& holder = panel ? *panel : Objeto(tarjeta, "panelRanking", Caja{{0, 0}, {1, 1}}, false);
    const Marco marco = ConstruirMarco(holder, "RankingTitulo", "RankingNoHay", 0.78);
    // The fields below must be filled before the panel's first request, which takes the adventure
    // from the card and needs the makers for its popup and rows.
    auto& ranking = holder.AddComponent<ControladorRanking>();
    ranking.canvasPrincipal = &canvasPrincipal;
    ranking.plantillaCartel = [](GameObject& parent) -> CartelAviso& { return CrearCartelAviso(parent, 0); };
    ranking.contenedor = marco.contenedor;
    ranking.plantillaFila = ConstruirFilaRanking;
    ranking.panelLista = marco.lista;
    ranking.txtNoHay = marco.vacio;
    ranking.spinnerLoading = marco.spinner;
    ranking.copaOro = QStringLiteral("trophy/gold");
    ranking.copaPlata = QStringLiteral("trophy/silver");
    ranking.copaBronce = QStringLiteral("trophy/bronze");
    // A card without this component leaves the reference empty, and the ranking then asks for
    // adventure 0.
    if (auto* ficha = tarjeta.GetComponent<LoadAssetBundle>()) ranking.loadAssetBundle = RefTo(*ficha);
    // The length limit is taken from the protocol's definition of the same field that
    // GetLeaderboard sends, so the input and the request share one source.
    auto& filtro = Campo(holder, "filtroNombreEquipo", "RankingBuscar", ui::InputField::ContentType::Standard,
                         Caja{{0.05, 0.8}, {0.95, 0.88}},
                         Limites{BytesDe(protocol::form::kObtenerRanking, protocol::field::kTeamName)});
    filtro.SetStyle("searchField");
    // The listener holds a reference and checks it, since the field could outlive the controller.
    filtro.onValueChanged.AddListener([self = RefTo(ranking)](const QString& texto) {
        if (auto* r = self.get()) r->BuscaEquipo(texto);
    });
    // The controller keeps the field as well, because a new request reads the team name from it.
    ranking.filtroNombreEquipo = RefTo(filtro);
    return ranking;
}

ControladorBiblioteca& BuildPanelBiblioteca(GameObject& tarjeta, GameObject& canvasPrincipal) {
    auto* panel = tarjeta.Find("panelBiblioteca");
    auto& holder = panel ? *panel : Objeto(tarjeta, "panelBiblioteca", Caja{{0, 0}, {1, 1}}, false);
    const Marco marco = ConstruirMarco(holder, "BibliotecaTitulo", "BibliotecaVacia", 0.88);
    auto& biblioteca = holder.AddComponent<ControladorBiblioteca>();
    biblioteca.canvasPrincipal = &canvasPrincipal;
    biblioteca.plantillaCartel = [](GameObject& parent) -> CartelAviso& { return CrearCartelAviso(parent, 0); };
    biblioteca.cartelExplicacion = [](GameObject& parent) -> CartelExplicacion& {
        return CrearCartelExplicacion(parent, 0);
    };
    biblioteca.contenedor = marco.contenedor;
    biblioteca.plantillaEntrada = ConstruirEntradaBiblioteca;
    biblioteca.panelLista = marco.lista;
    biblioteca.txtBibliotecaVacia = marco.vacio;
    biblioteca.spinnerLoading = marco.spinner;
    if (auto* ficha = tarjeta.GetComponent<LoadAssetBundle>()) biblioteca.loadAssetBundle = RefTo(*ficha);
    // Without this component the controller keeps its default maps address.
    if (auto* datos = tarjeta.GetComponent<DatosBloqueAventura>()) biblioteca.urlMapas = datos->ajustes.urlMapas;
    return biblioteca;
}

// Call this once per card: a second call would find the existing holders and add another frame and
// controller to each.
void EquiparFichaResultados(GameObject& tarjeta, GameObject& canvasPrincipal) {
    BuildPanelRanking(tarjeta, canvasPrincipal);
    BuildPanelBiblioteca(tarjeta, canvasPrincipal);
}

}  // namespace omb
