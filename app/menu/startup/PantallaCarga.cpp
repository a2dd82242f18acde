/*
 * Builds the loading window and the four notices that follow it, and wires their buttons.
 * BuildVentanaCarga has to run first, because BuildAvisos takes the controller it returns, reads
 * the web address from its settings and writes the notice panels into its fields. Handlers that
 * call a component resolve it at click time and do nothing when it is gone.
 */
#include "app/menu/startup/PantallaCarga.h"

#include "app/backend/CartelAviso.h"
#include "app/menu/common/Construir.h"
#include "app/menu/startup/AvisoCondiciones.h"
#include "app/menu/startup/BaseDeDatosInicio.h"
#include "engine/device/UrlOpener.h"
#include "engine/scene/App.h"

namespace omb {

using namespace menu;  // NOLINT(google-build-using-namespace)

namespace {

// One fifth of the bar is already filled before any progress is reported.
constexpr double kBarraInicial = 0.2;

// A notice card: a title, a body and the object to add buttons to.
GameObject& Aviso(GameObject& parent, const char* name, const QString& titulo, const QString& texto) {
    // The function returns the inner card, but the hidden object is the backdrop around it. To
    // show or hide a notice, callers must therefore use the card's parent(); switching the card
    // alone would leave the backdrop as it was.
    auto& aviso = Panel(parent, name, "noticeBackdrop", Caja{{0, 0}, {1, 1}}, false).gameObject();
    auto& tarjeta = Panel(aviso, "Tarjeta", "card", Caja{{0.06, 0.2}, {0.94, 0.8}}).gameObject();
    Texto(tarjeta, "Titulo", titulo, "title", Caja{{0.08, 0.78}, {0.92, 0.94}}, 24);
    Texto(tarjeta, "Texto", texto, "body", Caja{{0.08, 0.32}, {0.92, 0.76}}, 17);
    return tarjeta;
}

ui::Toggle& Casilla(GameObject& parent, const char* name, ui::Vec2 min, ui::Vec2 max, const QString& etiqueta) {
    auto& object = Objeto(parent, name, Caja{min, max});
    auto& toggle = object.AddComponent<ui::Toggle>();
    toggle.SetStyle("checkbox");
    // The label's object name comes from scrAvisoCondiciones, so the design and the notice share
    // one constant and a rename stays in step.
    Texto(object, scrAvisoCondiciones::kEtiqueta, etiqueta, "checkboxLabel", Caja{{0.16, 0}, {1, 1}}, 16);
    return toggle;
}

std::function<void()> AbrirPagina(App& app, std::string url) {
    // The address is moved into the closure, so it does not depend on the caller's string. The App
    // is held by reference and must outlive the button that keeps this function.
    return [&app, url = std::move(url)] {
        auto* opener = app.TryGet<device::UrlOpener>();
        if (!opener || !opener->Open(url)) app.log().Warning("no se pudo abrir " + url);
    };
}

std::string Pagina(const std::string& web, const char* path) {
    // Adds a slash only when the address does not end in one: "site" and "site/" both give
    // "site/page" for the path "page". The empty test comes first because back() on an empty
    // string is undefined.
    if (!web.empty() && web.back() == '/') return web + path;
    return web + "/" + path;
}

}  // namespace

ControladorCargarJuego& BuildVentanaCarga(GameObject& parent, AjustesInicio ajustes) {
    auto& window = Panel(parent, ControladorCargarJuego::kObjeto, "loadingWindow", Caja{{0, 0}, {1, 1}}).gameObject();
    Imagen(window, "logo", "", "logo", Caja{{0.15, 0.62}, {0.85, 0.86}}).SetSource("logo");

    auto& barPanel = Objeto(window, "panelBarraCarga", Caja{{0.12, 0.44}, {0.88, 0.5}});
    auto& bar = Imagen(barPanel, "imageCargando", "", "progress", Caja{{0, 0}, {1, 1}});
    bar.SetFillAmount(kBarraInicial);
    // Anchors outside 0 to 1 place the caption outside its parent: it lies below the bar, from 0.2
    // to 1.4 bar heights under the lower edge.
    Texto(barPanel, "textoCargando", "CARGANDO", "caption", Caja{{0, -1.4}, {1, -0.2}}, 14);

    // Dropdown and accept button start hidden and are shown together by MostrarEleccionIdioma. The
    // title is a child of the dropdown's object, so it appears and disappears with it.
    auto& dropdownObject = Objeto(window, "dListaIdiomas", Caja{{0.12, 0.3}, {0.88, 0.38}}, false);
    auto& dropdown = dropdownObject.AddComponent<ui::Dropdown>();
    dropdown.SetStyle("languages");
    Texto(dropdownObject, "Titulo", "ElegirIdioma", "title", Caja{{0, 1.1}, {1, 1.9}}, 22);

    auto& accept =
        Boton(window, "botonAceptarIdioma", "Aceptar", "primary", Caja{{0.25, 0.18}, {0.75, 0.26}}, {}, false);
    // Made as a button but used as an indicator, so it takes no clicks.
    auto& loading = Boton(window, "botonCargando", "", "spinner", Caja{{0.4, 0.18}, {0.6, 0.26}}, {}, false);
    loading.SetInteractable(false);

    // The settings are moved into the controller here, so `ajustes` must not be read below this
    // line. The controller also has to exist before the booking button, whose handler keeps a
    // reference to it.
    auto& controller = window.AddComponent<ControladorCargarJuego>(std::move(ajustes));
    auto& book = Boton(window, "botonReservarPartida", "ReservarPartidaWeb", "link", Caja{{0.2, 0.05}, {0.8, 0.11}});
    book.onClick.AddListener([self = RefTo(controller)] {
        if (auto* ventana = self.get()) ventana->PulsarReservarPartida();
    });

    controller.imageCargando = RefTo(bar);
    controller.dListaIdiomas = RefTo(dropdown);
    controller.botonAceptarIdioma = RefTo(accept);
    controller.panelBarraCarga = &barPanel;
    return controller;
}

void BuildAvisos(GameObject& parent, ControladorCargarJuego& ventana, EnlacesAvisos enlaces) {
    App& app = parent.app();
    // The area is looked up at each click and not while building, so the notices can be made
    // whether or not it is there yet.
    const auto inicio = [&app]() { return BaseDeDatosInicio::De(app); };

    // The notices are siblings made from the bottom up, so the terms, made last, lie over the
    // others. Changing this order changes which notice the player meets first.
    auto& camara = Aviso(parent, "panelAvisoCamara", "AvisoCamaraTitulo", "AvisoCamaraTexto");
    Boton(camara, "botonPermitirCamara", "PermitirCamara", "primary", Caja{{0.15, 0.06}, {0.85, 0.2}})
        .onClick.AddListener([inicio] {
            if (auto* area = inicio()) area->SolicitarPermisosCamara();
        });

    auto& gps = Aviso(parent, "panelAvisoGPS", "AvisoGPSTitulo", "AvisoGPSTexto");
    Boton(gps, "botonActivarUbicacion", "ActivarUbicacion", "primary", Caja{{0.15, 0.06}, {0.85, 0.2}})
        .onClick.AddListener([inicio] {
            if (auto* area = inicio()) area->SolicitarPermisosGPS();
        });

    auto& bateria = Aviso(parent, "panelBateria", "BateriaTitulo", "BateriaTexto");
    // The captured panel is the backdrop, so closing takes the whole notice away and not just its
    // card.
    Boton(bateria, "botonCerrar", "Aceptar", "primary", Caja{{0.25, 0.06}, {0.75, 0.2}})
        .onClick.AddListener([panel = bateria.parent()] { panel->SetActive(false); });

    auto& condiciones = Aviso(parent, "panelCondiciones", "CondicionesTitulo", "CondicionesTexto");
    auto& terminos = Casilla(condiciones, "checkCondiciones", {0.08, 0.5}, {0.7, 0.6}, "AceptoCondiciones");
    auto& politicas = Casilla(condiciones, "checkPoliticas", {0.08, 0.36}, {0.7, 0.46}, "AceptoPoliticas");
    // A link given by the caller wins. The default is built from the address the window holds now,
    // so a later change of that setting does not reach the button.
    if (!enlaces.terminos)
        enlaces.terminos = AbrirPagina(app, Pagina(ventana.ajustes.urlWeb, "terminos-y-condiciones"));
    if (!enlaces.politicas)
        enlaces.politicas = AbrirPagina(app, Pagina(ventana.ajustes.urlWeb, "politica-de-privacidad"));
    Boton(condiciones, "botonVerTerminos", "VerTerminos", "link", Caja{{0.72, 0.5}, {0.94, 0.6}})
        .onClick.AddListener(enlaces.terminos);
    Boton(condiciones, "botonVerPoliticas", "VerPoliticas", "link", Caja{{0.72, 0.36}, {0.94, 0.46}})
        .onClick.AddListener(enlaces.politicas);
    // The component goes on the backdrop, the object that is shown and hidden, and not on the
    // card.
    auto& notice = condiciones.parent()->AddComponent<scrAvisoCondiciones>();
    notice.checkCondiciones = RefTo(terminos);
    notice.checkPoliticas = RefTo(politicas);
    // Stored as a function, so no popup is created until the notice calls it.
    notice.cartelAviso = [](GameObject& where) -> CartelAviso& { return CrearCartelAviso(where, 0); };
    Boton(condiciones, "botonAceptar", "Aceptar", "primary", Caja{{0.25, 0.06}, {0.75, 0.2}})
        .onClick.AddListener([self = RefTo(notice)] {
            if (auto* aviso = self.get()) aviso->comprobarCondicionesAceptadas();
        });

    // The window receives the backdrops, since PintarAvisos switches these very objects on.
    ventana.panelAvisoCamara = camara.parent();
    ventana.panelAvisoGPS = gps.parent();
    ventana.panelBateria = bateria.parent();
    ventana.panelCondiciones = condiciones.parent();
}

}  // namespace omb
