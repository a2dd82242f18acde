/*
 * Lays out the adventure carousel, its cards, the list's loading panel and the tutorial window in
 * code, and stores the nodes in the fields of the components that drive them. The carousel is
 * built first and without cards: it keeps a factory, which SelectorNivel calls once per adventure
 * when it draws a list reply. Button presses are forwarded to methods of those components. Boxes
 * are fractions of the parent, so parts with the same box lie on top of each other and depend on
 * which of them is shown.
 */
#include "app/menu/adventures/PantallaAventuras.h"

#include "app/menu/adventures/CarruselPaginado.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/cities/ListaCiudades.h"
#include "app/menu/common/Construir.h"
#include "app/menu/common/MenuComun.h"
#include "app/menu/hub/ConexionesMenu.h"
#include "engine/scene/App.h"
#include "protocol/Operations.h"

namespace omb {

using namespace menu;  // NOLINT(google-build-using-namespace)

namespace {

constexpr double kLadoIcono = 44.0;  // the icon template's width and height, in pixels

// The carousel of the card's controls, once the card is drawn.
std::function<void()> Paso(LoadAssetBundle& controles, bool siguiente) {
    // The carousel is looked up at the press, not when the arrow is wired, because
    // BuildTarjetaAventura wires the arrows before SelectorNivel has set `selectorNievel` on the
    // card. A press does nothing while the card has no carousel.
    return [self = RefTo(controles), siguiente] {
        auto* c = self.get();
        auto* selector = c ? c->selectorNievel.get() : nullptr;
        auto* snap = selector ? selector->horizontalScrollSnap.get() : nullptr;
        if (!snap) return;
        if (siguiente)
            snap->NextScreen();
        else
            snap->PreviousScreen();
    };
}

}  // namespace

GameObject& BuildIcono(GameObject& panelIconos) {
    // Both corners of the box are the same point, so the icon has no size until its layout gets
    // offsets.
    auto& icono = Objeto(panelIconos, "Icono", Caja{{0.5, 0.5}, {0.5, 0.5}});
    icono.AddComponent<ui::Image>().SetStyle("featureIcon");
    auto& info = icono.AddComponent<MostrarInformacionIcono>();
    // The bubble's box is measured in icon sizes and reaches outside the icon: from -2 to 3 it is
    // five icons wide, from 1.1 to 2.6 one and a half icons high. For an icon of 44 by 44 pixels
    // that makes 220 by 66, starting 4.4 pixels beyond the icon's edge.
    auto& bubble =
        Panel(icono, MostrarInformacionIcono::kCartel, "bubble", Caja{{-2, 1.1}, {3, 2.6}}, false).gameObject();
    info.Cartel = &bubble;
    info.TextoCartel = RefTo(
        Texto(bubble, MostrarInformacionIcono::kTextoCartel, "", "bubbleText", Caja{{0.05, 0.05}, {0.95, 0.95}}, 14));
    // Touch screens have no pointer resting on an icon: a press explains it (and closes the other
    // explanations of the row), a second press closes it.
    icono.AddComponent<ui::Button>().onClick.AddListener([self = RefTo(info)] {
        auto* pulsado = self.get();
        if (!pulsado) return;
        // Read before the loop, because the loop also calls OnPointerExit on the pressed icon
        // itself. Read afterwards, the bubble would count as closed and a second press would open
        // it again.
        const bool abrir = !(pulsado->Cartel && pulsado->Cartel->activeSelf());
        if (auto* fila = pulsado->gameObject().parent())
            for (const auto& hermano : fila->children())
                if (auto* otro = hermano->GetComponent<MostrarInformacionIcono>()) otro->OnPointerExit();
        if (abrir) pulsado->OnPointerEnter();
    });
    return icono;
}

// SelectorNivel::PintarAventuras calls this once for each card it adds, which keeps the number of
// dots equal to the number of pages. No listener is attached here.
GameObject& BuildPuntoPagina(GameObject& panelCirculos) {
    auto& dot = panelCirculos.AddChild("Circulo");
    dot.AddComponent<ui::Layout>();
    dot.AddComponent<ui::Toggle>().SetStyle("pageDot");
    return dot;
}

// Puts both components on the card's own object, where SelectorNivel finds them with GetComponent
// on a carousel page; they must stay on that object. The information, main and previous-game
// panels share the lower 42 percent of the card and start hidden, so whoever shows one has to hide
// the others.
DatosBloqueAventura& BuildTarjetaAventura(GameObject& panel, const AjustesAventuras& ajustes) {
    auto& card = Panel(panel, "BloqueAventura", "card", Caja{{0, 0}, {1, 1}}).gameObject();
    card.SetTag(DatosBloqueAventura::kEtiqueta);
    auto& datos = card.AddComponent<DatosBloqueAventura>(ajustes);
    auto& controles = card.AddComponent<LoadAssetBundle>();
    datos.spriteMultiidioma = ajustes.iconoMultiidioma;
    datos.spritePerro = ajustes.iconoPerro;
    datos.spriteEscaleras = ajustes.iconoEscaleras;
    datos.spriteAudio = ajustes.iconoAudio;

    // The adventure: picture, title, facts and features.
    auto& panelDatos = Objeto(card, "panelDatos", Caja{{0, 0.42}, {1, 1}});
    auto& cabecera = Imagen(panelDatos, "ImagenCabecera", "", "cardHeader", Caja{{0, 0.45}, {1, 1}});
    cabecera.SetSource("adventurePlaceholder");
    datos.ImagenCabecera = RefTo(cabecera);
    datos.Titulo = RefTo(Texto(panelDatos, "Titulo", "", "cardTitle", Caja{{0.05, 0.32}, {0.95, 0.45}}, 24));
    datos.Lugar = RefTo(Texto(panelDatos, "Lugar", "", "caption", Caja{{0.05, 0.24}, {0.7, 0.32}}, 15));
    Boton(panelDatos, "botonMapa", "VerMapa", "link", Caja{{0.7, 0.24}, {0.95, 0.32}})
        .onClick.AddListener(Accion(RefTo(datos), &DatosBloqueAventura::abrirMapa));
    auto& dificultad = Objeto(panelDatos, "Dificultad", Caja{{0.05, 0.14}, {0.5, 0.22}});
    for (int i = 0; i < ajustes.marcasDificultad; ++i) {
        // Each mark gets an equal slot and fills 80 percent of it, leaving the rest as a gap. With
        // 5 marks a slot is 0.2 wide, so the third one (i = 2) runs from 0.4 to 0.56. Without the
        // cast the integer division would put every mark at 0. With 0 marks the loop body, and so
        // the division, is not reached.
        const double left = static_cast<double>(i) / ajustes.marcasDificultad;
        auto& mark = Imagen(dificultad, "Marca" + std::to_string(i + 1), "", "difficultyMark",
                            Caja{{left, 0}, {left + 0.8 / ajustes.marcasDificultad, 1}});
        mark.SetSource("icons/dificultad");
        mark.SetColor(DatosBloqueAventura::ColorMarcaApagada());
    }
    datos.Dificultad = &dificultad;
    datos.Duracion = RefTo(Texto(panelDatos, "Duracion", "", "badge", Caja{{0.55, 0.14}, {0.95, 0.22}}, 15));
    auto& iconos = Objeto(panelDatos, "panelIconos", Caja{{0, 0.02}, {1, 0.13}});
    // A hidden node that carries the icon size: its box is a single point, and offsets of -22 and
    // 22 pixels around it make 44 by 44. The pointer is used unchecked, so this relies on Objeto
    // giving its node a Layout.
    auto* plantilla = Objeto(iconos, "Icono", Caja{{0.5, 0.5}, {0.5, 0.5}}, false).GetComponent<ui::Layout>();
    plantilla->SetOffsetMin({-kLadoIcono / 2, -kLadoIcono / 2});
    plantilla->SetOffsetMax({kLadoIcono / 2, kLadoIcono / 2});
    datos.panelIconos = &iconos;
    datos.Icono = RefTo(*plantilla);
    // The card receives the hidden node above and also the function that builds a working icon
    // with its bubble and button.
    datos.plantillaIcono = BuildIcono;
    auto& prev = Boton(panelDatos, "FlechaPrev", "", "arrowPrev", Caja{{0.0, 0.62}, {0.12, 0.78}});
    auto& next = Boton(panelDatos, "FlechaNext", "", "arrowNext", Caja{{0.88, 0.62}, {1.0, 0.78}});
    // The arrows are wired the same way on each card. SelectorNivel::PintarAventuras later
    // disables the previous arrow of the first card and the next arrow of the last one.
    prev.onClick.AddListener(Paso(controles, false));
    next.onClick.AddListener(Paso(controles, true));
    datos.FlechaPrev = RefTo(prev);
    datos.FlechaNext = RefTo(next);
    datos.panelDatos = &panelDatos;

    // What the player can do without a booking.
    auto& informacion = Objeto(card, "panelInformacion", Caja{{0, 0}, {1, 0.42}}, false);
    auto& scroll = Objeto(informacion, "scrollDescripcion", Caja{{0.05, 0.42}, {0.95, 0.98}});
    scroll.AddComponent<ui::ScrollView>().SetStyle("text");
    datos.Descripcion = RefTo(Texto(scroll, "Descripcion", "", "body", Caja{{0, 0}, {1, 1}}, 15));
    auto& reservar = Boton(informacion, "botonReservar", "RESERVAR", "primary", Caja{{0.05, 0.2}, {0.95, 0.38}});
    reservar.onClick.AddListener(Accion(RefTo(controles), &LoadAssetBundle::IrAReservar));
    auto& introducir =
        Boton(informacion, "botonIntroducirCodigo", "IntroducirCodigo", "secondary", Caja{{0.05, 0.02}, {0.62, 0.18}});
    introducir.onClick.AddListener(Accion(RefTo(controles), &LoadAssetBundle::MostrarIntroducirCodigoReserva));
    // Has the same box as botonReservar and therefore starts hidden; showing it means hiding the
    // booking button first.
    auto& anterior = Boton(informacion, "botonPartidaAnterior", "PartidaAnterior", "secondary",
                           Caja{{0.05, 0.2}, {0.95, 0.38}}, {}, false);
    auto& codigo = Texto(informacion, "CodigoReserva", "", "badge", Caja{{0.64, 0.02}, {0.95, 0.18}}, 14);
    datos.panelInformacion = &informacion;

    // The game controls: package progress and the start.
    auto& principal = Objeto(card, "panelPrincipal", Caja{{0, 0}, {1, 0.42}}, false);
    auto& barra = Imagen(principal, "imageCargando", "", "progress", Caja{{0.05, 0.62}, {0.95, 0.68}});
    barra.SetFillAmount(0.0);
    auto& estado = Texto(principal, "textoCarga", "", "caption", Caja{{0.05, 0.7}, {0.95, 0.85}}, 14);
    // The download and start buttons share one box and both start hidden, so at most one of them
    // should be shown at a time.
    auto& descargar =
        Boton(principal, "botonDownload", "DESCARGAR", "primary", Caja{{0.05, 0.3}, {0.95, 0.5}}, {}, false);
    auto& iniciar = Boton(principal, "botonIniciar", "PLAY", "primary", Caja{{0.05, 0.3}, {0.95, 0.5}}, {}, false);
    auto& codigoPrincipal =
        Texto(principal, "CodigoReservaEnPrincipal", "", "badge", Caja{{0.05, 0.05}, {0.95, 0.2}}, 14);
    datos.panelPrincipal = &principal;

    auto& partidaAnterior = Objeto(card, "panelPartidaAnterior", Caja{{0, 0}, {1, 0.42}}, false);
    auto& reservarAnterior =
        Boton(partidaAnterior, "botonReservarAnterior", "RESERVAR", "primary", Caja{{0.05, 0.2}, {0.95, 0.38}});
    // The same handler as botonReservar: both buttons lead to the same booking step, whichever
    // panel is up.
    reservarAnterior.onClick.AddListener(Accion(RefTo(controles), &LoadAssetBundle::IrAReservar));
    datos.panelPartidaAnterior = &partidaAnterior;

    // Covers the whole card, unlike the panels above, which take only its lower part.
    auto& loading = Objeto(card, "panelLoading", Caja{{0, 0}, {1, 1}}, false);
    Imagen(loading, "spinner", "", "spinner", Caja{{0.4, 0.45}, {0.6, 0.55}});
    datos.panelLoading = &loading;

    // The card's booking-code panel: the code is typed in the booking-code panel of the menu.
    auto& panelCodigo =
        Panel(card, "panelCodigoReservaTarjeta", "cardOverlay", Caja{{0, 0}, {1, 0.42}}, false).gameObject();
    Texto(panelCodigo, "Texto", "IntroduceCodigoReserva", "body", Caja{{0.05, 0.5}, {0.95, 0.95}}, 16);
    // The listeners of this panel's two buttons may hold a plain reference to the panel, because
    // the buttons are its children and go when it goes. The panel is hidden before the menu's code
    // panel opens, so the two are not up together.
    Boton(panelCodigo, "botonIrACodigo", "IntroducirCodigo", "primary", Caja{{0.05, 0.25}, {0.95, 0.45}})
        .onClick.AddListener([&panelCodigo] {
            panelCodigo.SetActive(false);
            AbrirCodigoReserva(panelCodigo.app());
        });
    Boton(panelCodigo, "botonCerrar", "Cerrar", "secondary", Caja{{0.05, 0.03}, {0.95, 0.2}})
        .onClick.AddListener([&panelCodigo] { panelCodigo.SetActive(false); });

    auto& minijuego = Panel(card, "panelIrAMiniJuego", "cardOverlay", Caja{{0, 0}, {1, 0.42}}, false).gameObject();
    Texto(minijuego, "Texto", "IrAlTutorialTexto", "body", Caja{{0.05, 0.45}, {0.95, 0.95}}, 16);
    Boton(minijuego, "botonIrTutorial", "IrTutorial", "primary", Caja{{0.05, 0.1}, {0.95, 0.35}})
        .onClick.AddListener(Accion(RefTo(controles), &LoadAssetBundle::EmpezarMinijuego));

    Objeto(card, "panelRanking", Caja{{0, 0}, {1, 1}}, false);
    Objeto(card, "panelBiblioteca", Caja{{0, 0}, {1, 1}}, false);

    // The controls are connected last, when the nodes of all the panels exist. `selectorNievel` is
    // still unset at this point: PintarAventuras sets it after this function returns and before it
    // gives the card its adventure.
    controles.imageCargando = RefTo(barra);
    controles.textoCarga = RefTo(estado);
    controles.botonDownload = RefTo(descargar);
    controles.panelCodigoReserva = &panelCodigo;
    controles.panelIrAMiniJuego = &minijuego;
    controles.botonIniciar = RefTo(iniciar);
    controles.botonReservar = RefTo(reservar);
    controles.botonIntroducirCodigo = RefTo(introducir);
    controles.botonPartidaAnterior = RefTo(anterior);
    controles.botonReservarAnterior = RefTo(reservarAnterior);
    controles.CodigoReserva = RefTo(codigo);
    controles.CodigoReservaEnPrincipal = RefTo(codigoPrincipal);
    return datos;
}

// Takes the settings by value because the card factory needs them after this call has ended. The
// carousel comes back empty; its pages and dots appear with the first PintarAventuras.
SelectorNivel& BuildSelectorNivel(GameObject& parent, AjustesAventuras ajustes) {
    auto& root = Objeto(parent, SelectorNivel::kObjeto, Caja{{0, 0}, {1, 1}});
    auto& selector = root.AddComponent<SelectorNivel>();
    selector.escenaInicial = ajustes.escenaInicial;

    auto& ciudad = Boton(root, "botonSelecionarCiudad", "", "cityButton", Caja{{0.2, 0.91}, {0.8, 0.97}});
    Texto(ciudad.gameObject(), ListaCiudades::kNombreCiudadBoton, "ElegirCiudad", "cityButtonLabel",
          Caja{{0.05, 0}, {0.85, 1}}, 18);
    // The city list is searched for at each press, so it may be built after the carousel. If there
    // is none, the press has no effect.
    ciudad.onClick.AddListener([&app = root.app()] {
        if (auto* lista = ListaCiudades::De(app)) lista->AbrirSeleccion();
    });
    selector.botonSelecionarCiudad = RefTo(ciudad);

    auto& carousel = Objeto(root, "horizontalScrollSnap", Caja{{0.04, 0.1}, {0.96, 0.9}});
    auto& snap = carousel.AddComponent<HorizontalScrollSnap>();
    snap.SetStyle("carousel");
    auto& pages = Objeto(carousel, "panel", Caja{{0, 0}, {1, 1}});
    snap.content = &pages;
    // The page number passed with the event is ignored, since SeleccionarAventura asks the
    // carousel for its current page and stores the ID of that card. This keeps the stored
    // adventure in line with the player's swipes.
    snap.OnSelectionPageChangedEvent.AddListener([self = RefTo(selector)](int) {
        if (auto* s = self.get()) s->SeleccionarAventura();
    });

    auto& dots = Objeto(root, "panelCirculos", Caja{{0.2, 0.03}, {0.8, 0.08}});
    auto& manager = dots.AddComponent<PaginationManager>();
    manager.SetStyle("pageDots");
    manager.scrollSnap = RefTo(snap);
    // The same node is also the selector's `panelCirculos`, so the dots PintarAventuras creates
    // end up in the container the pagination manager works on. The two fields have to keep
    // pointing to one node.
    manager.contenedor = &dots;

    // The lambda owns a copy of the settings: it runs each time a list is drawn, long after this
    // function's parameter is gone, so capturing by reference would leave it dangling.
    selector.bloqueAventura = [ajustes](GameObject& where) -> DatosBloqueAventura& {
        return BuildTarjetaAventura(where, ajustes);
    };
    // Also the carousel's `content`: cards are created directly under the node that holds the
    // pages.
    selector.panel = &pages;
    selector.panelCirculos = &dots;
    selector.imageCirculo = BuildPuntoPagina;
    selector.horizontalScrollSnap = RefTo(snap);
    selector.paginationManager = RefTo(manager);
    return selector;
}

// The request component sits on the controller's object, not on the panel. `controlador` is left
// unset, so the request shows and hides that whole object, with the panel inside it.
// `inputCodigoReserva` is not set here either; until someone sets it, a tutorial code has no field
// to go to.
PeticionAventuras& BuildPanelDescargar(GameObject& controladorCodigoReserva, GameObject* campoCodigo) {
    auto& panel =
        Panel(controladorCodigoReserva, "panelDescargar", "loadingPanel", Caja{{0, 0}, {1, 1}}, false).gameObject();
    auto& titulo = Texto(panel, "tituloDescargar", "CARGANDOJUEGO", "title", Caja{{0.08, 0.56}, {0.92, 0.66}}, 22);
    auto& barra = Imagen(panel, "imageCargando", "", "progress", Caja{{0.12, 0.48}, {0.88, 0.52}});
    barra.SetFillAmount(0.0);
    auto& texto = Texto(panel, "textoCarga", "CARGANDO", "caption", Caja{{0.08, 0.38}, {0.92, 0.46}}, 15);
    auto& peticion = controladorCodigoReserva.AddComponent<PeticionAventuras>();
    peticion.panelDescargar = &panel;
    peticion.campoCodigo = campoCodigo;
    peticion.imageCargando = RefTo(barra);
    peticion.tituloDescargar = RefTo(titulo);
    peticion.textoCarga = RefTo(texto);
    return peticion;
}

// The outer node is the hidden full-size backdrop and carries the component; the visible card is
// its child. Showing or hiding the outer node therefore switches both together.
VentanaTutorial& BuildVentanaTutorial(GameObject& parent) {
    auto& window = Panel(parent, VentanaTutorial::kObjeto, "noticeBackdrop", Caja{{0, 0}, {1, 1}}, false).gameObject();
    auto& ventana = window.AddComponent<VentanaTutorial>();
    auto& tarjeta = Panel(window, "Tarjeta", "card", Caja{{0.06, 0.22}, {0.94, 0.78}}).gameObject();
    Texto(tarjeta, "Titulo", "TutorialTitulo", "title", Caja{{0.08, 0.82}, {0.92, 0.95}}, 24);
    ventana.MensajeAlerta =
        RefTo(Texto(tarjeta, "MensajeAlerta", "TutorialTexto", "body", Caja{{0.08, 0.6}, {0.92, 0.8}}, 16));
    // The length limit is taken from the email field of the tutorial request's form, so the input
    // and the request keep the same limit when the protocol changes.
    auto& email = Campo(tarjeta, "email", "EmailPlaceholder", ui::InputField::ContentType::Email,
                        Caja{{0.08, 0.46}, {0.92, 0.57}},
                        Limites{BytesDe(protocol::form::kCrearPartidaTutorial, protocol::field::kEmail)});
    email.SetStyle("textField");
    email.onValueChanged.AddListener([self = RefTo(ventana)](const QString&) {
        if (auto* v = self.get()) v->ComprobarMail();
    });
    ventana.email = RefTo(email);
    ventana.errorEmail =
        &Texto(tarjeta, "errorEmail", "EmailNoValido", "error", Caja{{0.08, 0.38}, {0.92, 0.45}}, 14).gameObject();
    // Created shown like the other texts, so it is hidden by hand; otherwise an untouched field
    // would start out with an error under it.
    ventana.errorEmail->SetActive(false);
    auto& probar = Boton(tarjeta, "botonQuieroProbar", "QUIEROPROBAR", "primary", Caja{{0.08, 0.22}, {0.92, 0.35}});
    probar.onClick.AddListener(Accion(RefTo(ventana), &VentanaTutorial::pulsarQuieroProbar));
    auto& tengo = Boton(tarjeta, "botonTengoCodigo", "TENGOCODIGO", "secondary", Caja{{0.08, 0.06}, {0.6, 0.18}});
    tengo.onClick.AddListener(Accion(RefTo(ventana), &VentanaTutorial::PulsarTengoCodigo));
    Boton(tarjeta, "botonCerrar", "Cerrar", "link", Caja{{0.64, 0.06}, {0.92, 0.18}})
        .onClick.AddListener(Accion(RefTo(ventana), &VentanaTutorial::Cerrar));
    ventana.botonQuieroProbar = RefTo(probar);
    ventana.botonTengoCodigo = RefTo(tengo);
    return ventana;
}

}  // namespace omb
