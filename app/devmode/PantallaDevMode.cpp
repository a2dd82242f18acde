/*
 * Builds the developer panel's objects and wires them to DevMode and ControlDevGeoloc.
 * BuildDevMode makes a full-size holder with both components, gives it the hidden control and the
 * panel, and fills the panel's sheet row by row with the helpers Interruptor and FilaHoja. The
 * controls a component reads are handed to it as Refs or pointers, and the buttons call back into
 * its methods. The Refs have to be set before DevMode::Start runs, because Start skips the ones
 * that are empty.
 */
#include "app/devmode/PantallaDevMode.h"

#include "app/devmode/ControlDevGeoloc.h"
#include "app/devmode/DevMode.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/GameObject.h"

namespace omb {

using namespace menu;  // NOLINT(google-build-using-namespace)

namespace {

// A switch with its label child "Texto".
ui::Toggle& Interruptor(GameObject& parent, std::string name, const QString& textKey, Caja caja) {
    auto& object = Objeto(parent, std::move(name), caja);
    auto& toggle = object.AddComponent<ui::Toggle>();
    toggle.SetStyle("devSwitch");
    Texto(object, kEtiquetaBoton, textKey, "devLabel", Caja{{0, 0}, {0.75, 1}}, 15);
    return toggle;
}

// Rows of the sheet, from the top: fractions of the sheet's height.
Caja FilaHoja(int fila, double izquierda = 0.04, double derecha = 0.96) {
    const double alto = 0.068;
    // Rows are 0.08 apart: row 0 spans 0.832 to 0.9 and row 7 ends at 0.272, just above the
    // readings box, whose top is 0.26. A row 8 would run into that box.
    const double top = 0.9 - fila * (alto + 0.012);
    return Caja{{izquierda, top - alto}, {derecha, top}};
}

}  // namespace

DevMode& BuildDevMode(GameObject& canvas, ui::Text* mensajeErrorDev) {
    auto& holder = Objeto(canvas, kObjetoDevMode, Caja{{0, 0}, {1, 1}});
    auto& dev = holder.AddComponent<DevMode>();
    // The menu's text is optional; without it Escribir and Anadir find an empty Ref and do
    // nothing.
    if (mensajeErrorDev) dev.mensajeErrorDev = RefTo(*mensajeErrorDev);
    const auto self = RefTo(dev);

    // The hidden control: the menu header's title, where nobody taps eight times by chance.
    Boton(holder, kControlOculto, "", "hiddenControl", Caja{{0.0, 0.93}, {0.45, 1.0}},
          Accion(self, &DevMode::ActivarModDev));

    // A sibling of the hidden control and not its parent, so the control still takes taps while
    // the panel is hidden. DevMode::Start shows or hides the panel by the stored mode.
    auto& panel = Objeto(holder, "panelDesarrollo", Caja{{0, 0}, {1, 1}}, false);
    dev.CanvasMenuPrincipal = &panel;
    auto& hoja = Panel(panel, "hoja", "devSheet", Caja{{0.03, 0.1}, {0.97, 0.86}}, false).gameObject();
    // Sits on the panel and not on the sheet, or folding the sheet would hide the control that
    // unfolds it.
    Boton(panel, "botonPlegar", "DevChip", "devChip", Caja{{0.8, 0.865}, {0.98, 0.92}},
          [&hoja, strip = mensajeErrorDev ? &mensajeErrorDev->gameObject() : nullptr] {
              // The unfolded sheet shows the developer text itself; the strip would cover it.
              hoja.SetActive(!hoja.activeSelf());
              // Reads the sheet's state after the change above, so the strip gets the opposite of
              // the new state.
              if (strip) strip->SetActive(!hoja.activeSelf());
          });

    Texto(hoja, "Titulo", "DevTitulo", "title", Caja{{0.04, 0.91}, {0.96, 0.98}}, 20);
    dev.CheckGPSActivado = RefTo(Interruptor(hoja, "CheckGPSActivado", "DevGPSActivado", FilaHoja(0, 0.04, 0.49)));
    dev.CheckAutoRefrescarMensaje =
        RefTo(Interruptor(hoja, "CheckAutoRefrescarMensaje", "DevAutoRefrescar", FilaHoja(0, 0.51, 0.96)));
    auto& fuera = Interruptor(hoja, "CheckFueraLimites", "DevFueraLimites", FilaHoja(1, 0.04, 0.49));
    fuera.onValueChanged.AddListener([self](bool on) {
        if (auto* d = self.get()) d->CambiarMostrarFueraLimites(on);
    });
    dev.CheckFueraLimites = RefTo(fuera);
    auto& prueba = Interruptor(hoja, "CheckModoPrueba", "DevModoPrueba", FilaHoja(1, 0.51, 0.96));
    prueba.onValueChanged.AddListener([self](bool on) {
        if (auto* d = self.get()) d->CambiarModoPrueba(on);
    });
    dev.CheckModoPrueba = RefTo(prueba);

    Boton(hoja, "botonGPSStart", "DevGPSStart", "secondary", FilaHoja(2, 0.04, 0.33),
          Accion(self, &DevMode::GPSPruebasStart));
    Boton(hoja, "botonGPSStop", "DevGPSStop", "secondary", FilaHoja(2, 0.355, 0.645),
          Accion(self, &DevMode::GPSPruebasStop));
    Boton(hoja, "botonGPSVer", "DevGPSVer", "secondary", FilaHoja(2, 0.67, 0.96),
          Accion(self, &DevMode::GPSPruebasVerMensajes));

    auto& clave = Campo(hoja, "textoClave", "DevClave", ui::InputField::ContentType::Standard, FilaHoja(3, 0.04, 0.5),
                        Limites{DevMode::kBytesClave, 0});
    clave.SetStyle("textField");
    dev.textoClave = RefTo(clave);
    // The longest 32-bit value, -2147483648, takes 11 characters, which is the limit used here.
    auto& valor = Campo(hoja, "campoValor", "DevValor", ui::InputField::ContentType::Integer, FilaHoja(3, 0.52, 0.72),
                        Limites{DevMode::kCaracteresValor, DevMode::kCaracteresValor});
    valor.SetStyle("textField");
    dev.campoValor = RefTo(valor);
    Boton(hoja, "botonGuardarPref", "DevGuardar", "primary", FilaHoja(3, 0.74, 0.96),
          Accion(self, &DevMode::GuardarPreferencia));

    Boton(hoja, "botonListarPrefs", "DevListar", "secondary", FilaHoja(4, 0.04, 0.49),
          Accion(self, &DevMode::ListarPreferencias));
    Boton(hoja, "botonLimpiarPrefs", "DevLimpiar", "danger", FilaHoja(4, 0.51, 0.96), Accion(self, &DevMode::Limpiar));

    auto& ventanas = Objeto(hoja, "dropdownVentanas", FilaHoja(5, 0.04, 0.66));
    auto& dropdown = ventanas.AddComponent<ui::Dropdown>();
    dropdown.SetStyle("devDropdown");
    // Left without options here; DevMode::Start fills it with the registered scene names.
    dev.dropdownVentanas = RefTo(dropdown);
    Boton(hoja, "botonAbrirVentana", "DevAbrirVentana", "primary", FilaHoja(5, 0.68, 0.96),
          Accion(self, &DevMode::AbrirVentana));

    // The test point's distance.
    auto& geoloc = holder.AddComponent<ControlDevGeoloc>();
    Boton(hoja, "botonGeoloc", "DevGeoloc", "secondary", FilaHoja(6),
          Accion(RefTo(geoloc), &ControlDevGeoloc::OnOffDevPanel));
    auto& panelGeo = Panel(hoja, "panelGeoloc", "devReadout", FilaHoja(7), false).gameObject();
    // OnOffDevPanel shows and hides this box, and Update writes the text inside it while
    // devActivado is set.
    geoloc.panelDev = &panelGeo;
    geoloc.txtDataGeoloc = RefTo(Texto(panelGeo, "txtDataGeoloc", "", "devMono", Caja{{0.03, 0}, {0.97, 1}}, 13));

    // Where the location readings and other developer messages appear.
    Panel(hoja, "lecturas", "devReadout", Caja{{0.04, 0.03}, {0.96, 0.26}});

    // Lies over the same area as the sheet but hangs from the panel, so it can be closed without
    // touching the sheet and goes away with the panel.
    auto& lista = Panel(panel, "panelListaPrefs", "devSheet", Caja{{0.03, 0.1}, {0.97, 0.86}}, false).gameObject();
    dev.panelListaPrefs = &lista;
    Texto(lista, "Titulo", "DevListaTitulo", "title", Caja{{0.04, 0.91}, {0.96, 0.98}}, 20);
    auto& scroll = Objeto(lista, "scrollRect", Caja{{0.04, 0.12}, {0.96, 0.9}});
    scroll.AddComponent<ui::ScrollView>().SetStyle("text");
    // ListarPreferencias fills this text before it shows the list, so a reopened list is up to
    // date.
    dev.textoListaPrefs = RefTo(Texto(scroll, "texto", "", "devMono", Caja{{0, 0}, {1, 1}}, 13));
    // Closing just hides the list; the object stays, as panelListaPrefs points at it for the next
    // listing.
    Boton(lista, "botonCerrar", "Cerrar", "primary", Caja{{0.25, 0.02}, {0.75, 0.1}},
          [&lista] { lista.SetActive(false); });
    return dev;
}

}  // namespace omb
