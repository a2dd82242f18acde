/*
 * Builds the booking screen as a tree of objects and hands the controller pointers to the parts it
 * works with. The root starts inactive and is switched on, if wanted, only after the wiring is
 * done. Input events go to the controller, which later fills, shows and hides what is built here.
 * Object names and nesting matter too, since the controller finds the team buttons by name and the
 * team choice by its place in the tree.
 */
#include "app/menu/booking/PantallaCodigoReserva.h"

#include <algorithm>

#include "app/menu/common/Construir.h"
#include "protocol/Operations.h"

namespace omb {

// The building blocks of every screen design.
using namespace menu;  // NOLINT(google-build-using-namespace)

namespace {

// A notice over the screen with its text and one button that closes it.
GameObject& Aviso(GameObject& parent, const char* name, const char* textKey) {
    // Created hidden; the controller shows it when it is needed.
    auto& notice = menu::Panel(parent, name, "dialog", Caja{{0.06, 0.32}, {0.94, 0.68}}, false).gameObject();
    Texto(notice, "Texto", textKey, "body", Caja{{0.08, 0.4}, {0.92, 0.9}});
    // The callback keeps a plain pointer to the notice, and the button that owns the callback sits
    // inside that same notice.
    GameObject* self = &notice;
    Boton(notice, "BotonAceptar", "Aceptar", "primary", Caja{{0.25, 0.08}, {0.75, 0.3}},
          [self] { self->SetActive(false); });
    return notice;
}

// What the view paints a team button with: the button's own panel in its normal colour and the
// panel "ColorPulsado" in its pressed colour, following the colours the booking controller sets.
class ColoresVisibles final : public Component {
public:
    ColoresVisibles(ColoresBoton& colores, ui::Panel& normal, ui::Panel& pulsado)
        : colores_(RefTo(colores)), normal_(RefTo(normal)), pulsado_(RefTo(pulsado)) {}

protected:
    void Awake() override {
        // Subscribes first and then copies once by hand, because colours set before this point
        // bring no change event.
        if (auto* colores = colores_.get()) token_ = colores->changed().Subscribe([this] { Copiar(); });
        Copiar();
    }

private:
    void Copiar() {
        const auto* colores = colores_.get();
        if (!colores) return;
        // Each panel is tested on its own, so one that is gone does not keep the other from being
        // painted.
        if (auto* normal = normal_.get()) normal->SetColor(colores->normalColor());
        if (auto* pulsado = pulsado_.get()) pulsado->SetColor(colores->pressedColor());
    }

    Ref<ColoresBoton> colores_;
    Ref<ui::Panel> normal_;
    Ref<ui::Panel> pulsado_;
    // Kept as a member because the subscribed callback captures `this`; the subscription belongs
    // to this component.
    Observers::Token token_;
};

}  // namespace

SeleccionarEquipo& CrearBotonEquipo(GameObject& panelEquipos, int numero, int total) {
    // Shares the panel's height equally, with number 1 at the top and a margin of 0.015 above and
    // below each button. For button 2 of 4 the height is 0.25 and the top 0.75, so the box runs
    // from 0.515 to 0.735. A total below 1 is treated as 1, which avoids dividing by zero.
    const double height = 1.0 / std::max(total, 1);
    const double top = 1.0 - height * (numero - 1);
    // The name must be the prefix plus the number, as `BotonesEquipo` searches for exactly that.
    // The object starts hidden until `PintarSeleccionEquipo` has a team for it.
    auto& object = Objeto(panelEquipos, ControladorCodigoReserva::kPrefijoBoton + std::to_string(numero),
                          Caja{{0.02, top - height + 0.015}, {0.98, top - 0.015}}, false);
    auto& press = object.AddComponent<ui::Button>();
    press.SetStyle("teamButton");
    // Not pressable until `PintarSeleccionEquipo` finds a free place in a team of the stored
    // booking.
    press.SetInteractable(false);
    auto& colores = object.AddComponent<ColoresBoton>();
    auto& cara = object.AddComponent<ui::Panel>();
    cara.SetStyle("teamButton");
    auto& pulsado = menu::Panel(object, "ColorPulsado", "teamButtonPressed");
    // Added after the colours and both panels, since its constructor takes references to all
    // three.
    object.AddComponent<ColoresVisibles>(colores, cara, pulsado);
    auto& button = object.AddComponent<SeleccionarEquipo>();
    button.NombreEquipo = &Texto(object, "NombreEquipo", "", "teamName", Caja{{0.05, 0.4}, {0.95, 0.95}});
    Texto(object, "Jugadores", "ReservaJugadores", "teamCaption", Caja{{0.05, 0.05}, {0.5, 0.38}});
    button.cuantos = &Texto(object, "cuantos", "", "teamCount", Caja{{0.52, 0.05}, {0.64, 0.38}});
    Texto(object, "Separador", "", "teamCount", Caja{{0.64, 0.05}, {0.7, 0.38}}).SetText(QStringLiteral("/"));
    button.cuantosTotal = &Texto(object, "cuantosTotal", "", "teamCount", Caja{{0.7, 0.05}, {0.82, 0.38}});
    press.onClick.AddListener(Accion(RefTo(button), &SeleccionarEquipo::UnirseEquipoPartida));
    return button;
}

ControladorCodigoReserva& BuildPanelCodigoReserva(GameObject& parent, bool visible, AjustesReserva ajustes) {
    // At least one team button is built, even for a setting of zero or less.
    const int botonesEquipo = std::max(ajustes.botonesEquipo, 1);
    auto& root = menu::Panel(parent, ControladorCodigoReserva::kObjeto, "overlay", Caja{}, false).gameObject();
    auto& controller = root.AddComponent<ControladorCodigoReserva>();
    // The callbacks hold this `Ref` instead of a pointer, so an event that arrives after the
    // controller is gone finds null and does nothing.
    const auto self = RefTo(controller);

    Texto(root, "Titulo", "ReservaTitulo", "title", Caja{{0.08, 0.86}, {0.92, 0.95}});
    // The byte limit is read from the form description of the code check, so the field follows
    // that definition if it changes.
    auto& field =
        menu::Campo(root, "InputCodigoReserva", "ReservaPlaceholder", ui::InputField::ContentType::Standard,
                    Caja{{0.1, 0.74}, {0.9, 0.83}},
                    Limites{BytesDe(protocol::form::kComprobarCodigoReserva, protocol::field::kIdReserva), 32});
    field.SetStyle("codeField");
    field.onValueChanged.AddListener([self](const QString&) {
        if (auto* target = self.get()) target->comprobarCodigoReservaVacio();
    });
    controller.inputCodigoReserva = &field;

    auto& code = Objeto(root, "CartelCodigo", Caja{{0.06, 0.12}, {0.94, 0.72}});
    controller.panelCodigoReserva = &code;
    Texto(code, "Explicacion", "ReservaExplicacion", "body", Caja{{0.04, 0.6}, {0.96, 0.98}});
    // `false` marks a check asked for by the player, so an unknown code is answered with a message
    // and an emptied field.
    Boton(code, "BotonComprobar", "ReservaComprobar", "primary", Caja{{0.1, 0.4}, {0.9, 0.54}}, [self] {
        if (auto* target = self.get()) target->ComprobarCodigoReserva(false);
    });
    controller.botonNoTengoCodigo =
        &Boton(code, "BotonNoTengoCodigo", "ReservaNoTengoCodigo", "secondary", Caja{{0.1, 0.22}, {0.9, 0.34}},
               Accion(self, &ControladorCodigoReserva::PulsarNoTengoCodigo));

    // Wraps the title and `panelEquipos` together. `PanelSeleccionEquipo` reaches this object as
    // the parent of `panelEquipos`, so another layer between the two would make it show and hide
    // the wrong one.
    auto& choice = Objeto(root, "SeleccionEquipo", Caja{{0.04, 0.04}, {0.96, 0.72}}, false);
    Texto(choice, "Titulo", "ReservaEligeEquipo", "subtitle", Caja{{0.04, 0.88}, {0.96, 0.99}});
    auto& teams = Objeto(choice, "panelEquipos", Caja{{0, 0}, {1, 0.86}});
    controller.panelEquipos = &teams;
    // Numbers run from 1 without a gap, as the button search stops at the first one missing. Each
    // button also gets the controller it reports to.
    for (int i = 1; i <= botonesEquipo; ++i) CrearBotonEquipo(teams, i, botonesEquipo).controlador = self;

    controller.panelUnirseEquipoLleno = &Aviso(root, "panelUnirseEquipoLleno", "ReservaEquipoLleno");

    auto& loading = menu::Panel(root, "panelDescargar", "card", Caja{{0.06, 0.3}, {0.94, 0.7}}, false).gameObject();
    controller.panelDescargar = &loading;
    controller.tituloDescargar = &Texto(loading, "tituloDescargar", "", "subtitle", Caja{{0.06, 0.7}, {0.94, 0.92}});
    controller.textoCarga = &Texto(loading, "textoCarga", "", "body", Caja{{0.06, 0.45}, {0.94, 0.65}});
    controller.imageCargando = &menu::Imagen(loading, "imageCargando", "", "progress", Caja{{0.08, 0.18}, {0.92, 0.3}});
    controller.imageCargando->SetFillAmount(0.0);

    // Placed under `parent`, beside the screen and not inside it, so the notice does not vanish
    // when the booking screen is hidden.
    controller.panelNecesitasCodigo = &Aviso(parent, "panelNecesitasCodigo", "ReservaNecesitasCodigo");

    // Comes last because activation runs the controller's `OnEnable`, which needs the panels
    // assigned above.
    root.SetActive(visible);
    return controller;
}

}  // namespace omb
