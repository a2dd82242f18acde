/*
 * Builds the launch windows once on the canvas, then connects each adventure card to them.
 * `BuildPantallasLanzamiento` creates the windows with their components, fills the pointers those
 * components work through, and returns the three controllers. `EquiparFicha` must run after it,
 * since it takes that result to give the card a start component that can reach the windows.
 * Positions are fractions of the parent, measured from the bottom up.
 */
#include "app/menu/launch/PantallaLanzamiento.h"

#include <tuple>

#include "app/backend/CartelAviso.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/common/Construir.h"
#include "app/menu/launch/CargaPaquete.h"
#include "app/menu/launch/ControladorCuentAtras.h"
#include "app/menu/launch/ControladorEquiposListos.h"
#include "app/menu/launch/ControladorInicioPartida.h"
#include "app/menu/launch/InicioAventura.h"
#include "app/menu/launch/TemporizadorUnico.h"

namespace omb {

using menu::Accion;
using menu::Boton;
using menu::Caja;
using menu::Objeto;
using menu::Panel;
using menu::Texto;

namespace {

// Slots are numbered from 1 and go down the sheet, each 0.12 high with a gap of 0.02. Slot 1 spans
// 0.68 to 0.80 and slot 4 spans 0.26 to 0.38, which stays above the start button's top at 0.2. A
// fifth at this spacing would overlap that button.
EquipoListo& Slot(GameObject& parent, int n) {
    const double top = 0.8 - 0.14 * (n - 1);
    auto& fondo = Panel(parent, "Equipo" + std::to_string(n), "teamSlot", Caja{{0.08, top - 0.12}, {0.92, top}}, false);
    auto& slot = fondo.gameObject().AddComponent<EquipoListo>();
    // The background panel doubles as the part that takes the team's colour.
    slot.imagen = &fondo;
    slot.NombreEquipo = &Texto(fondo.gameObject(), "NombreEquipo", {}, "title", Caja{{0.06, 0.1}, {0.6, 0.9}});
    slot.cuantos = &Texto(fondo.gameObject(), "cuantos", {}, "number", Caja{{0.62, 0.1}, {0.72, 0.9}});
    // The slash is fixed text between the two counts, so each count keeps a text holding nothing
    // but its number. The start rules depend on that, because they read the numbers back from
    // those texts.
    Texto(fondo.gameObject(), "Barra", {}, "number", Caja{{0.72, 0.1}, {0.76, 0.9}}).SetText(QStringLiteral("/"));
    slot.cuantosTotal = &Texto(fondo.gameObject(), "cuantosTotal", {}, "number", Caja{{0.76, 0.1}, {0.86, 0.9}});
    Texto(fondo.gameObject(), "textoListos", "ListosJugadores", "caption", Caja{{0.62, 0.0}, {0.86, 0.1}});
    // Kept as an object of its own so that `Pintar` can switch the mark without touching the rest
    // of the slot.
    slot.CheckEquipoListo = &Objeto(fondo.gameObject(), "CheckEquipoListo", Caja{{0.87, 0.2}, {0.97, 0.8}}, false);
    slot.CheckEquipoListo->AddComponent<ui::Image>().SetStyle("readyMark");
    return slot;
}

}  // namespace

PantallasLanzamiento BuildPantallasLanzamiento(GameObject& canvas, GameObject* capaMensajes) {
    PantallasLanzamiento out;

    // The ready check.
    auto& listos = Panel(canvas, ControladorEquiposListos::kObjeto, "sheet", {}, false).gameObject();
    auto& check = listos.AddComponent<ControladorEquiposListos>();
    Texto(listos, "Titulo", "ListosTitulo", "title", Caja{{0.08, 0.88}, {0.92, 0.95}});
    Texto(listos, "Subtitulo", "ListosSubtitulo", "caption", Caja{{0.08, 0.83}, {0.92, 0.88}});
    // The slot number sets both the object's name and its position, and `Equipo1` to `Equipo4` are
    // filled in the order the reply's teams are painted.
    check.Equipo1 = &Slot(listos, 1);
    check.Equipo2 = &Slot(listos, 2);
    check.Equipo3 = &Slot(listos, 3);
    check.Equipo4 = &Slot(listos, 4);
    const auto ref = RefTo(check);
    Boton(listos, "BotonEmpezar", "ListosEmpezar", "primary", Caja{{0.08, 0.12}, {0.92, 0.2}},
          Accion(ref, &ControladorEquiposListos::EmpezarPartida));
    Boton(listos, "BotonCerrar", "Cerrar", "secondary", Caja{{0.08, 0.03}, {0.92, 0.1}},
          Accion(ref, &ControladorEquiposListos::CerrarVentana));
    // Both confirmations skip the start rules when accepted, but differ in scope: this one starts
    // the countdown for all teams, the next one only for the player's own.
    check.mensajeIgnorarEquipos =
        &menu::Confirmacion(listos, "mensajeIgnorarEquipos", "ListosIgnorarEquipos", "ListosSi", "ListosNo",
                            Accion(ref, &ControladorEquiposListos::IniciarPartida));
    check.mensajeJugarSolos =
        &menu::Confirmacion(listos, "mensajeJugarSolos", "ListosJugarSolos", "ListosSi", "ListosNo",
                            Accion(ref, &ControladorEquiposListos::EmpezarPartidaSolos));
    // The timer sits on a child object of its own. Without this reference `ProgramarConsulta`
    // returns at once and the teams are not asked about again.
    check.consultaProgramada = RefTo(listos.AddChild("consultaEquiposListos").AddComponent<TemporizadorUnico>());
    check.capaMensajes = capaMensajes;
    // Called once per message, so each one gets a popup of its own under the parent it is given.
    check.plantillaCartel = [](GameObject& parent) -> CartelAviso& { return CrearCartelAviso(parent, 0); };
    out.equiposListos = &check;

    // The countdown, above the ready check.
    auto& cuenta = Panel(canvas, ControladorCuentAtras::kObjeto, "sheet", {}, false).gameObject();
    auto& countdown = cuenta.AddComponent<ControladorCuentAtras>();
    Texto(cuenta, "Titulo", "CuentaAtrasTitulo", "title", Caja{{0.08, 0.8}, {0.92, 0.88}});
    countdown.txtCuentaAtras = &Texto(cuenta, "txtCuentaAtras", {}, "countdown", Caja{{0.08, 0.6}, {0.92, 0.8}});
    auto& tarjeta = Panel(cuenta, "Consejo", "tipCard", Caja{{0.08, 0.12}, {0.92, 0.55}}, false);
    // The tip component is given its background, image and text here, and the countdown reaches it
    // through `consejo`.
    auto& tip = tarjeta.gameObject().AddComponent<Consejo>();
    tip.fondo = &tarjeta;
    tip.consejoImagen =
        &menu::Imagen(tarjeta.gameObject(), "consejoImagen", {}, "tipImage", Caja{{0.1, 0.45}, {0.9, 0.92}});
    tip.consejoTexto = &Texto(tarjeta.gameObject(), "consejoTexto", {}, "body", Caja{{0.08, 0.06}, {0.92, 0.42}});
    countdown.consejo = RefTo(tip);
    Boton(cuenta, "BotonCerrar", "Cerrar", "secondary", Caja{{0.08, 0.03}, {0.92, 0.1}},
          Accion(RefTo(countdown), &ControladorCuentAtras::CerrarVentanaPantallaBloqueada));
    // Joins the two windows: the ready check opens the countdown through this reference when the
    // backend accepts the start.
    check.panelCuentaAtras = RefTo(countdown);
    out.cuentaAtras = &countdown;

    // The scheduled-game window.
    auto& programada = Panel(canvas, ControladorInicioPartida::kObjeto, "sheet", {}, false).gameObject();
    auto& window = programada.AddComponent<ControladorInicioPartida>();
    // Showing and leaving the window both act on this panel, which is also the object that carries
    // the component.
    window.panelPrincipal = &programada;
    Texto(programada, "Titulo", "PartidaProgramadaTitulo", "title", Caja{{0.08, 0.84}, {0.92, 0.92}});
    window.txtSPCPFechaPartida =
        &Texto(programada, "txtSPCPFechaPartida", {}, "countdown", Caja{{0.08, 0.72}, {0.92, 0.82}});
    Texto(programada, "Texto", "PartidaProgramadaTexto", "caption", Caja{{0.08, 0.64}, {0.92, 0.71}});
    // Four buttons, 0.08 high and 0.1 apart: the first spans 0.52 to 0.60 and the last 0.22 to
    // 0.30, just above the previous-game button at 0.21. Their action is empty because they only
    // show team names.
    for (int i = 0; i < 4; ++i) {
        const double top = 0.6 - 0.1 * i;
        auto& button = Boton(programada, "Equipo" + std::to_string(i + 1), {}, "teamButton",
                             Caja{{0.12, top - 0.08}, {0.88, top}}, [] {});
        // A label with no key: the team's name goes there.
        Texto(button.gameObject(), menu::kEtiquetaBoton, {}, "label", {});
        // Disabled until `CargarVentanaEquipos` has a team for it, so an enabled button stands for
        // a team of the game.
        button.SetInteractable(false);
        window.equiposPanelPartidaProgramada.push_back(&button);
    }
    const auto ventana = RefTo(window);
    Boton(programada, "botonPartidaAnterior", "PartidaAnterior", "secondary", Caja{{0.08, 0.14}, {0.92, 0.21}},
          Accion(ventana, &ControladorInicioPartida::PulsaBotPartidaAnterior));
    auto& anterior =
        Panel(programada, "panelPartidaAnterior", "dialog", Caja{{0.06, 0.3}, {0.94, 0.7}}, false).gameObject();
    Texto(anterior, "Texto", "PartidaAnteriorTexto", "body", Caja{{0.08, 0.6}, {0.92, 0.9}});
    auto& reservar = Boton(anterior, "botonReservarDesdeAnterior", "PLAY", "primary", Caja{{0.08, 0.32}, {0.92, 0.52}},
                           Accion(ventana, &ControladorInicioPartida::ReservarDesdeAnterior));
    // The label is kept, not the button, because its text changes between a tutorial and a normal
    // adventure each time the panel opens.
    window.botonReservarDesdeAnterior = menu::EtiquetaDe(reservar);
    GameObject* panelAnterior = &anterior;
    Boton(anterior, "botonCerrar", "Cerrar", "secondary", Caja{{0.08, 0.08}, {0.92, 0.26}},
          [panelAnterior] { panelAnterior->SetActive(false); });
    window.panelPartidaAnterior = &anterior;
    // Over everything while a running game's state is read back, with or without the window.
    window.panelLoading = &Panel(canvas, "panelCargandoPartida", "loading", {}, false).gameObject();
    Boton(programada, "BotonSalir", "Cerrar", "secondary", Caja{{0.08, 0.04}, {0.92, 0.12}},
          Accion(RefTo(window), &ControladorInicioPartida::PulsarSalirCuentaAtras));
    out.partidaProgramada = &window;

    return out;
}

// Each controller may be null, in which case its link is left out and the card works without that
// window.
InicioAventura& EquiparFicha(LoadAssetBundle& ficha, const PantallasLanzamiento& pantallas) {
    EquiparPaquete(ficha);
    auto& inicio = ficha.gameObject().AddComponent<InicioAventura>();
    inicio.ficha = RefTo(ficha);
    if (pantallas.equiposListos) inicio.panelEquiposListos = RefTo(*pantallas.equiposListos);
    if (pantallas.partidaProgramada) {
        inicio.controlIniPartida = RefTo(*pantallas.partidaProgramada);
        // The link goes both ways: the card opens the window, and the window's previous-game
        // button reaches the card through this reference.
        pantallas.partidaProgramada->loadAssetBundle = RefTo(inicio);
    }
    // Over the card's start: the start window has passed; the linked tutorial game is still to be
    // played, or is being played.
    for (auto [panel, name, key] :
         {std::tuple{&inicio.panelFueraDeHora, "panelFueraDeHora", "FueraDeHoraTexto"},
          std::tuple{&inicio.panelMiniJuegoPendiente, "panelMiniJuegoPendiente", "MiniJuegoPendiente"},
          std::tuple{&inicio.panelMiniJuegoJugandose, "panelMiniJuegoJugandose", "MiniJuegoJugandose"}}) {
        // The three panels share one layout over the lower 42% of the card. Each tuple carries the
        // address of the field to fill, so the panel built here ends up in the right member.
        auto& aviso = Panel(ficha.gameObject(), name, "cardOverlay", Caja{{0, 0}, {1, 0.42}}, false).gameObject();
        // Only the too-late panel has a title; the other two hold a single text.
        if (panel == &inicio.panelFueraDeHora)
            Texto(aviso, "Titulo", "FueraDeHoraTitulo", "title", Caja{{0.05, 0.75}, {0.95, 0.95}});
        Texto(aviso, "Texto", key, "body", Caja{{0.05, 0.45}, {0.95, 0.75}});
        // The pointer is copied into the button's action, so each button closes the panel it
        // belongs to.
        GameObject* self = &aviso;
        Boton(aviso, "botonCerrar", "Cerrar", "secondary", Caja{{0.05, 0.1}, {0.95, 0.35}},
              [self] { self->SetActive(false); });
        *panel = &aviso;
    }
    if (pantallas.cuentaAtras) ficha.panelCuentaAtras = &pantallas.cuentaAtras->gameObject();
    // A card without a start button is still equipped and returned; its start can then only be
    // called from code.
    if (auto* button = ficha.botonIniciar.get())
        button->onClick.AddListener(Accion(RefTo(inicio), &InicioAventura::ComprobarIniciarAventura));
    return inicio;
}

}  // namespace omb
