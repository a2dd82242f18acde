/*
 * Builds the menu's object tree and connects its controls to controller methods. Two tables pair
 * an object name and a text key with a method, and loops turn them into the support links and the
 * tabs. The controller component is added first, so that the button actions can hold a reference
 * to it, and its object fields are filled in as the parts come into being. The second builder does
 * the same for the positioner of the adventure panel and its error panel.
 */
#include "app/menu/hub/PantallaMenuPrincipal.h"

#include <array>

#include "app/backend/CartelAviso.h"
#include "app/menu/common/Construir.h"
#include "app/menu/hub/CambiarImagenBoton.h"

namespace omb {

// The building blocks of every screen design.
using namespace menu;  // NOLINT(google-build-using-namespace)

namespace {

// A button of the menu: its object, its label and what it does.
struct BotonMenu {
    const char* objeto;
    const char* textKey;
    void (ScriptUIMenuPrincipal::*accion)();
};

// The order is a contract: entry i takes icon i of the settings and becomes child i + 1 of the
// bar, which is its Pestana number. BotonAventuras at index 2 is therefore kAventuras = 3.
constexpr std::array<BotonMenu, 5> kPestanas{{
    {"BotonAjustes", "MenuTabAjustes", &ScriptUIMenuPrincipal::PulsarAjustesNew},
    {"BotonEquipo", "MenuTabEquipo", &ScriptUIMenuPrincipal::PulsarEquipoNew},
    {"BotonAventuras", "MenuTabAventuras", &ScriptUIMenuPrincipal::PulsarPlayNew},
    {"BotonRanking", "MenuTabRanking", &ScriptUIMenuPrincipal::PulsarRankingNew},
    {"BotonBiblioteca", "MenuTabBiblioteca", &ScriptUIMenuPrincipal::PulsarBiblioNew},
}};

constexpr std::array<BotonMenu, 6> kEnlaces{{
    {"BotonWeb", "MenuEnlaceWeb", &ScriptUIMenuPrincipal::AbrirPaginaWeb},
    {"BotonMapa", "MenuEnlaceMapa", &ScriptUIMenuPrincipal::AbrirMapa},
    {"BotonLlamada", "MenuEnlaceLlamar", &ScriptUIMenuPrincipal::PulsarLlamada},
    {"BotonWhatsApp", "MenuEnlaceWhatsApp", &ScriptUIMenuPrincipal::PulsarWhatsApp},
    {"BotonTerminos", "MenuEnlaceTerminos", &ScriptUIMenuPrincipal::IrATerminos},
    {"BotonPoliticas", "MenuEnlacePoliticas", &ScriptUIMenuPrincipal::IrAPoliticas},
}};

GameObject& Insignia(GameObject& tab, const char* name) {
    auto& badge = menu::Panel(tab, name, "badge", Caja{{0.64, 0.62}, {0.9, 0.92}}, false).gameObject();
    return badge;
}

}  // namespace

ScriptUIMenuPrincipal& BuildMenuPrincipal(GameObject& canvas, AjustesMenuPrincipal ajustes) {
    auto& object = canvas.AddChild("controladorMenuPrincipal");
    // Copied, not moved: the tab loop below still reads the icon names from `ajustes`.
    auto& menuUi = object.AddComponent<ScriptUIMenuPrincipal>(ajustes);
    const auto self = RefTo(menuUi);
    menuUi.canvasPrincipal = &canvas;
    menuUi.plantillaCartel = [](GameObject& parent) -> CartelAviso& { return CrearCartelAviso(parent, 0); };

    // Header with the support sheet.
    auto& header = menu::Panel(canvas, "Cabecera", "header", Caja{{0, 0.93}, {1, 1}}).gameObject();
    Texto(header, "Titulo", "MenuTitulo", "title", Caja{{0.05, 0}, {0.8, 1}});
    auto& sheet = menu::Panel(canvas, "panelSoporte", "sheet", Caja{{0.05, 0.12}, {0.95, 0.88}}, false).gameObject();
    const auto sheetRef = &sheet;
    Boton(header, "BotonSoporte", "", "iconButton", Caja{{0.84, 0.1}, {0.96, 0.9}},
          [sheetRef] { sheetRef->SetActive(true); });
    Texto(sheet, "Titulo", "MenuSoporteTitulo", "title", Caja{{0.08, 0.86}, {0.92, 0.96}});
    double top = 0.82;
    // Each of the six links is 0.09 high with a gap of 0.02: the first spans 0.73 to 0.82, the
    // last 0.18 to 0.27, which stays above the close button's top at 0.12.
    for (const auto& link : kEnlaces) {
        Boton(sheet, link.objeto, link.textKey, "secondary", Caja{{0.08, top - 0.09}, {0.92, top}},
              Accion(self, link.accion));
        top -= 0.11;
    }
    Boton(sheet, "BotonCerrar", "Cerrar", "primary", Caja{{0.25, 0.04}, {0.75, 0.12}},
          [sheetRef] { sheetRef->SetActive(false); });

    // Tab bar: the highlight first, then the five tabs (laid out by MoverBotonera).
    auto& bar = menu::Panel(canvas, "panelBotonera", "tabBar", Caja{{0, 0}, {1, 0.09}}).gameObject();
    menuUi.panelBotonera = &bar;
    // Has to be the bar's first child, because MoverBotonera takes child 0 as the highlight and
    // children 1 to 5 as the tabs.
    menu::Panel(bar, "Resaltado", "tabHighlight", Caja{{0, 0}, {ScriptUIMenuPrincipal::kAnchoNormal, 1}});
    for (std::size_t i = 0; i < kPestanas.size(); ++i) {
        const auto& tab = kPestanas[i];
        auto& tabObject = Objeto(bar, tab.objeto);
        tabObject.AddComponent<ui::Button>().SetStyle("tab");
        tabObject.GetComponent<ui::Button>()->onClick.AddListener(Accion(self, tab.accion));
        auto& look = tabObject.AddComponent<CambiarImagenBoton>();
        look.imgNormal = ajustes.iconosNormales[i];
        look.imgSelecionada = ajustes.iconosSeleccionados[i];
        // The icon goes in before the label and the badge, since PintarBotonEquipo tints the tab's
        // first child.
        look.Icono = &menu::Imagen(tabObject, "Icono", look.imgNormal, "tabIcon", Caja{{0.1, 0.05}, {0.9, 0.95}});
        look.Text = &Texto(tabObject, "Texto", tab.textKey, "tabLabel", Caja{{0, 0.02}, {1, 0.3}});
        // Called once Icono and Text are set, as it skips null ones. The tabs stay unselected
        // until the controller's Start picks one.
        look.CambiarImagen(false);
    }
    menuUi.botonEquipo = bar.Find("BotonEquipo");
    // The result of Find is dereferenced unchecked, so these names have to match entries of
    // kPestanas.
    menuUi.NotifRanking = &Insignia(*bar.Find("BotonRanking"), "NotifRanking");
    menuUi.NotifBiblio = &Insignia(*bar.Find("BotonBiblioteca"), "NotifBiblio");
    return menuUi;
}

ScriptUIPartida& BuildPosicionadorPartida(GameObject& screen, GameObject& panelSelectorNivel,
                                          AjustesMenuPrincipal ajustes) {
    // Runs from the tab bar's top edge at 0.09 to the header's bottom edge at 0.93, so a change to
    // either has to be repeated here.
    auto& place = Objeto(screen, "posicionSelectorNivel", Caja{{0, 0.09}, {1, 0.93}});
    auto& error = menu::Panel(screen, "panelError", "card", Caja{{0.08, 0.35}, {0.92, 0.65}}, false).gameObject();
    Texto(error, "Texto", "MenuErrorPartida", "body", Caja{{0.06, 0.35}, {0.94, 0.9}});
    auto& positioner = screen.AddComponent<ScriptUIPartida>(std::move(ajustes));
    positioner.panelSelectorNivel = &panelSelectorNivel;
    positioner.posicionSelectorNivel = &place;
    positioner.panelError = &error;
    // Added after the positioner, because the button's action needs a reference to it.
    Boton(error, "BotonCerrar", "Cerrar", "primary", Caja{{0.25, 0.08}, {0.75, 0.3}},
          Accion(RefTo(positioner), &ScriptUIPartida::DesactivarPanelError));
    return positioner;
}

}  // namespace omb
