#pragma once
// Screen design of the booking-code panel and its team choice.

#include "app/menu/booking/ControladorCodigoReserva.h"
#include "app/menu/booking/SeleccionarEquipo.h"

namespace omb {

// Set in the screen design.
struct AjustesReserva {
    int botonesEquipo = 4;  // the team choice offers this many teams at most
};

// Builds under `parent` the booking controller's object "ControladorCodigoReserva" (the main
// menu's `panelCodigoReserva`; hidden unless `visible` — the loading window shows it), holding:
// the title, the code field "InputCodigoReserva" (the main menu's `panelCodigoPartidaText`), the
// code panel "CartelCodigo" (explanation, "BotonComprobar", "BotonNoTengoCodigo"), the team
// choice "SeleccionEquipo" with `panelEquipos` and its buttons "Equipo1" ... "Equipo<n>", the
// team-full notice "panelUnirseEquipoLleno" and the loading panel "panelDescargar"
// ("tituloDescargar", "textoCarga", progress bar "imageCargando"). The need-a-code notice
// "panelNecesitasCodigo" is built beside it under `parent`, so it stays up over the adventure
// list once the booking controller hides.
//
// Set afterwards by the composer: `panelSelectorNivel` (the carousel, where the adventure list
// side is looked up) and `loadAssetBundle`. Needs the gateway's `BaseDeDatosReserva`,
// `BaseDeDatosCuenta` and `BaseDeDatosEquipos` at run time.
ControladorCodigoReserva& BuildPanelCodigoReserva(GameObject& parent, bool visible = false,
                                                  AjustesReserva ajustes = {});

// One team button "Equipo<numero>" under `panelEquipos`, not selectable and hidden until painted.
SeleccionarEquipo& CrearBotonEquipo(GameObject& panelEquipos, int numero, int total);

}  // namespace omb
