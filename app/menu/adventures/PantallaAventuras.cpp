#include "app/menu/adventures/PantallaAventuras.h"

#include "app/menu/adventures/CarruselPaginado.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/cities/ListaCiudades.h"
#include "app/menu/hub/ConexionesMenu.h"
#include "app/menu/startup/Construir.h"
#include "app/menu/startup/MenuComun.h"
#include "engine/scene/App.h"

namespace omb {

using namespace construir;

namespace {

constexpr double kLadoIcono = 44.0;  // the icon template's width and height, in pixels

template <class T>
auto Llamar(T& component, void (T::*action)()) {
    return [self = RefTo(component), action] {
        if (auto* c = self.get()) (c->*action)();
    };
}

// The carousel of the card's controls, once the card is drawn.
std::function<void()> Paso(LoadAssetBundle& controles, bool siguiente) {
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
    auto& icono = Nodo(panelIconos, "Icono", {0.5, 0.5}, {0.5, 0.5});
    icono.AddComponent<ui::Image>().SetStyle("featureIcon");
    auto& info = icono.AddComponent<MostrarInformacionIcono>();
    auto& bubble = Panel(icono, MostrarInformacionIcono::kCartel, {-2, 1.1}, {3, 2.6}, "bubble", false).gameObject();
    info.Cartel = &bubble;
    info.TextoCartel =
        RefTo(Texto(bubble, MostrarInformacionIcono::kTextoCartel, {0.05, 0.05}, {0.95, 0.95}, {}, "bubbleText", 14));
    // Touch screens have no pointer resting on an icon: a press explains it (and closes the other
    // explanations of the row), a second press closes it.
    icono.AddComponent<ui::Button>().onClick.AddListener([self = RefTo(info)] {
        auto* pulsado = self.get();
        if (!pulsado) return;
        const bool abrir = !(pulsado->Cartel && pulsado->Cartel->activeSelf());
        if (auto* fila = pulsado->gameObject().parent())
            for (const auto& hermano : fila->children())
                if (auto* otro = hermano->GetComponent<MostrarInformacionIcono>()) otro->OnPointerExit();
        if (abrir) pulsado->OnPointerEnter();
    });
    return icono;
}

GameObject& BuildPuntoPagina(GameObject& panelCirculos) {
    auto& dot = panelCirculos.AddChild("Circulo");
    dot.AddComponent<ui::Layout>();
    dot.AddComponent<ui::Toggle>().SetStyle("pageDot");
    return dot;
}

DatosBloqueAventura& BuildTarjetaAventura(GameObject& panel, const AjustesAventuras& ajustes) {
    auto& card = Panel(panel, "BloqueAventura", {0, 0}, {1, 1}, "card").gameObject();
    card.SetTag(DatosBloqueAventura::kEtiqueta);
    auto& datos = card.AddComponent<DatosBloqueAventura>(ajustes);
    auto& controles = card.AddComponent<LoadAssetBundle>();
    datos.spriteMultiidioma = ajustes.iconoMultiidioma;
    datos.spritePerro = ajustes.iconoPerro;
    datos.spriteEscaleras = ajustes.iconoEscaleras;
    datos.spriteAudio = ajustes.iconoAudio;

    // The adventure: picture, title, facts and features.
    auto& panelDatos = Nodo(card, "panelDatos", {0, 0.42}, {1, 1});
    auto& cabecera = Imagen(panelDatos, "ImagenCabecera", {0, 0.45}, {1, 1}, "cardHeader");
    cabecera.SetSource("adventurePlaceholder");
    datos.ImagenCabecera = RefTo(cabecera);
    datos.Titulo = RefTo(Texto(panelDatos, "Titulo", {0.05, 0.32}, {0.95, 0.45}, {}, "cardTitle", 24));
    datos.Lugar = RefTo(Texto(panelDatos, "Lugar", {0.05, 0.24}, {0.7, 0.32}, {}, "caption", 15));
    Boton(panelDatos, "botonMapa", {0.7, 0.24}, {0.95, 0.32}, "VerMapa", "link")
        .onClick.AddListener(Llamar(datos, &DatosBloqueAventura::abrirMapa));
    auto& dificultad = Nodo(panelDatos, "Dificultad", {0.05, 0.14}, {0.5, 0.22});
    for (int i = 0; i < ajustes.marcasDificultad; ++i) {
        const double left = static_cast<double>(i) / ajustes.marcasDificultad;
        auto& mark = Imagen(dificultad, "Marca" + std::to_string(i + 1), {left, 0},
                            {left + 0.8 / ajustes.marcasDificultad, 1}, "difficultyMark");
        mark.SetSource("icons/dificultad");
        mark.SetColor(DatosBloqueAventura::ColorMarcaApagada());
    }
    datos.Dificultad = &dificultad;
    datos.Duracion = RefTo(Texto(panelDatos, "Duracion", {0.55, 0.14}, {0.95, 0.22}, {}, "badge", 15));
    auto& iconos = Nodo(panelDatos, "panelIconos", {0, 0.02}, {1, 0.13});
    auto* plantilla = Nodo(iconos, "Icono", {0.5, 0.5}, {0.5, 0.5}, false).GetComponent<ui::Layout>();
    plantilla->SetOffsetMin({-kLadoIcono / 2, -kLadoIcono / 2});
    plantilla->SetOffsetMax({kLadoIcono / 2, kLadoIcono / 2});
    datos.panelIconos = &iconos;
    datos.Icono = RefTo(*plantilla);
    datos.plantillaIcono = BuildIcono;
    auto& prev = Boton(panelDatos, "FlechaPrev", {0.0, 0.62}, {0.12, 0.78}, {}, "arrowPrev");
    auto& next = Boton(panelDatos, "FlechaNext", {0.88, 0.62}, {1.0, 0.78}, {}, "arrowNext");
    prev.onClick.AddListener(Paso(controles, false));
    next.onClick.AddListener(Paso(controles, true));
    datos.FlechaPrev = RefTo(prev);
    datos.FlechaNext = RefTo(next);
    datos.panelDatos = &panelDatos;

    // What the player can do without a booking.
    auto& informacion = Nodo(card, "panelInformacion", {0, 0}, {1, 0.42}, false);
    auto& scroll = Nodo(informacion, "scrollDescripcion", {0.05, 0.42}, {0.95, 0.98});
    scroll.AddComponent<ui::ScrollView>().SetStyle("text");
    datos.Descripcion = RefTo(Texto(scroll, "Descripcion", {0, 0}, {1, 1}, {}, "body", 15));
    auto& reservar = Boton(informacion, "botonReservar", {0.05, 0.2}, {0.95, 0.38}, "RESERVAR", "primary");
    reservar.onClick.AddListener(Llamar(controles, &LoadAssetBundle::IrAReservar));
    auto& introducir =
        Boton(informacion, "botonIntroducirCodigo", {0.05, 0.02}, {0.62, 0.18}, "IntroducirCodigo", "secondary");
    introducir.onClick.AddListener(Llamar(controles, &LoadAssetBundle::MostrarIntroducirCodigoReserva));
    auto& anterior =
        Boton(informacion, "botonPartidaAnterior", {0.05, 0.2}, {0.95, 0.38}, "PartidaAnterior", "secondary", false);
    auto& codigo = Texto(informacion, "CodigoReserva", {0.64, 0.02}, {0.95, 0.18}, {}, "badge", 14);
    datos.panelInformacion = &informacion;

    // The game controls: package progress and the start.
    auto& principal = Nodo(card, "panelPrincipal", {0, 0}, {1, 0.42}, false);
    auto& barra = Imagen(principal, "imageCargando", {0.05, 0.62}, {0.95, 0.68}, "progress");
    barra.SetFillAmount(0.0);
    auto& estado = Texto(principal, "textoCarga", {0.05, 0.7}, {0.95, 0.85}, {}, "caption", 14);
    auto& descargar = Boton(principal, "botonDownload", {0.05, 0.3}, {0.95, 0.5}, "DESCARGAR", "primary", false);
    auto& iniciar = Boton(principal, "botonIniciar", {0.05, 0.3}, {0.95, 0.5}, "PLAY", "primary", false);
    auto& codigoPrincipal = Texto(principal, "CodigoReservaEnPrincipal", {0.05, 0.05}, {0.95, 0.2}, {}, "badge", 14);
    datos.panelPrincipal = &principal;

    auto& partidaAnterior = Nodo(card, "panelPartidaAnterior", {0, 0}, {1, 0.42}, false);
    auto& reservarAnterior =
        Boton(partidaAnterior, "botonReservarAnterior", {0.05, 0.2}, {0.95, 0.38}, "RESERVAR", "primary");
    reservarAnterior.onClick.AddListener(Llamar(controles, &LoadAssetBundle::IrAReservar));
    datos.panelPartidaAnterior = &partidaAnterior;

    auto& loading = Nodo(card, "panelLoading", {0, 0}, {1, 1}, false);
    Imagen(loading, "spinner", {0.4, 0.45}, {0.6, 0.55}, "spinner");
    datos.panelLoading = &loading;

    // The card's booking-code panel: the code is typed in the booking-code panel of the menu.
    auto& panelCodigo = Panel(card, "panelCodigoReservaTarjeta", {0, 0}, {1, 0.42}, "cardOverlay", false).gameObject();
    Texto(panelCodigo, "Texto", {0.05, 0.5}, {0.95, 0.95}, "IntroduceCodigoReserva", "body", 16);
    Boton(panelCodigo, "botonIrACodigo", {0.05, 0.25}, {0.95, 0.45}, "IntroducirCodigo", "primary")
        .onClick.AddListener([&panelCodigo] {
            panelCodigo.SetActive(false);
            AbrirCodigoReserva(panelCodigo.app());
        });
    Boton(panelCodigo, "botonCerrar", {0.05, 0.03}, {0.95, 0.2}, "Cerrar", "secondary")
        .onClick.AddListener([&panelCodigo] { panelCodigo.SetActive(false); });

    auto& minijuego = Panel(card, "panelIrAMiniJuego", {0, 0}, {1, 0.42}, "cardOverlay", false).gameObject();
    Texto(minijuego, "Texto", {0.05, 0.45}, {0.95, 0.95}, "IrAlTutorialTexto", "body", 16);
    Boton(minijuego, "botonIrTutorial", {0.05, 0.1}, {0.95, 0.35}, "IrTutorial", "primary")
        .onClick.AddListener(Llamar(controles, &LoadAssetBundle::EmpezarMinijuego));

    Nodo(card, "panelRanking", {0, 0}, {1, 1}, false);
    Nodo(card, "panelBiblioteca", {0, 0}, {1, 1}, false);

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

SelectorNivel& BuildSelectorNivel(GameObject& parent, AjustesAventuras ajustes) {
    auto& root = Nodo(parent, SelectorNivel::kObjeto, {0, 0}, {1, 1});
    auto& selector = root.AddComponent<SelectorNivel>();
    selector.escenaInicial = ajustes.escenaInicial;

    auto& ciudad = Boton(root, "botonSelecionarCiudad", {0.2, 0.91}, {0.8, 0.97}, {}, "cityButton");
    Texto(ciudad.gameObject(), ListaCiudades::kNombreCiudadBoton, {0.05, 0}, {0.85, 1}, "ElegirCiudad",
          "cityButtonLabel", 18);
    ciudad.onClick.AddListener([&app = root.app()] {
        if (auto* lista = ListaCiudades::De(app)) lista->AbrirSeleccion();
    });
    selector.botonSelecionarCiudad = RefTo(ciudad);

    auto& carousel = Nodo(root, "horizontalScrollSnap", {0.04, 0.1}, {0.96, 0.9});
    auto& snap = carousel.AddComponent<HorizontalScrollSnap>();
    snap.SetStyle("carousel");
    auto& pages = Nodo(carousel, "panel", {0, 0}, {1, 1});
    snap.content = &pages;
    snap.OnSelectionPageChangedEvent.AddListener([self = RefTo(selector)](int) {
        if (auto* s = self.get()) s->SeleccionarAventura();
    });

    auto& dots = Nodo(root, "panelCirculos", {0.2, 0.03}, {0.8, 0.08});
    auto& manager = dots.AddComponent<PaginationManager>();
    manager.SetStyle("pageDots");
    manager.scrollSnap = RefTo(snap);
    manager.contenedor = &dots;

    selector.bloqueAventura = [ajustes](GameObject& where) -> DatosBloqueAventura& {
        return BuildTarjetaAventura(where, ajustes);
    };
    selector.panel = &pages;
    selector.panelCirculos = &dots;
    selector.imageCirculo = BuildPuntoPagina;
    selector.horizontalScrollSnap = RefTo(snap);
    selector.paginationManager = RefTo(manager);
    return selector;
}

PeticionAventuras& BuildPanelDescargar(GameObject& controladorCodigoReserva, GameObject* campoCodigo) {
    auto& panel = Panel(controladorCodigoReserva, "panelDescargar", {0, 0}, {1, 1}, "loadingPanel", false).gameObject();
    auto& titulo = Texto(panel, "tituloDescargar", {0.08, 0.56}, {0.92, 0.66}, "CARGANDOJUEGO", "title", 22);
    auto& barra = Imagen(panel, "imageCargando", {0.12, 0.48}, {0.88, 0.52}, "progress");
    barra.SetFillAmount(0.0);
    auto& texto = Texto(panel, "textoCarga", {0.08, 0.38}, {0.92, 0.46}, "CARGANDO", "caption", 15);
    auto& peticion = controladorCodigoReserva.AddComponent<PeticionAventuras>();
    peticion.panelDescargar = &panel;
    peticion.campoCodigo = campoCodigo;
    peticion.imageCargando = RefTo(barra);
    peticion.tituloDescargar = RefTo(titulo);
    peticion.textoCarga = RefTo(texto);
    return peticion;
}

VentanaTutorial& BuildVentanaTutorial(GameObject& parent) {
    auto& window = Panel(parent, VentanaTutorial::kObjeto, {0, 0}, {1, 1}, "noticeBackdrop", false).gameObject();
    auto& ventana = window.AddComponent<VentanaTutorial>();
    auto& tarjeta = Panel(window, "Tarjeta", {0.06, 0.22}, {0.94, 0.78}, "card").gameObject();
    Texto(tarjeta, "Titulo", {0.08, 0.82}, {0.92, 0.95}, "TutorialTitulo", "title", 24);
    ventana.MensajeAlerta =
        RefTo(Texto(tarjeta, "MensajeAlerta", {0.08, 0.6}, {0.92, 0.8}, "TutorialTexto", "body", 16));
    auto& campo = Nodo(tarjeta, "email", {0.08, 0.46}, {0.92, 0.57});
    auto& email = campo.AddComponent<ui::InputField>();
    email.SetStyle("textField");
    email.SetContentType(ui::InputField::ContentType::Email);
    email.SetCharacterLimit(254);
    Texto(campo, "Placeholder", {0.04, 0}, {0.96, 1}, "EmailPlaceholder", "placeholder", 16);
    email.onValueChanged.AddListener([self = RefTo(ventana)](const QString&) {
        if (auto* v = self.get()) v->ComprobarMail();
    });
    ventana.email = RefTo(email);
    ventana.errorEmail =
        &Texto(tarjeta, "errorEmail", {0.08, 0.38}, {0.92, 0.45}, "EmailNoValido", "error", 14).gameObject();
    ventana.errorEmail->SetActive(false);
    auto& probar = Boton(tarjeta, "botonQuieroProbar", {0.08, 0.22}, {0.92, 0.35}, "QUIEROPROBAR", "primary");
    probar.onClick.AddListener(Llamar(ventana, &VentanaTutorial::pulsarQuieroProbar));
    auto& tengo = Boton(tarjeta, "botonTengoCodigo", {0.08, 0.06}, {0.6, 0.18}, "TENGOCODIGO", "secondary");
    tengo.onClick.AddListener(Llamar(ventana, &VentanaTutorial::PulsarTengoCodigo));
    Boton(tarjeta, "botonCerrar", {0.64, 0.06}, {0.92, 0.18}, "Cerrar", "link")
        .onClick.AddListener(Llamar(ventana, &VentanaTutorial::Cerrar));
    ventana.botonQuieroProbar = RefTo(probar);
    ventana.botonTengoCodigo = RefTo(tengo);
    return ventana;
}

}  // namespace omb
