#pragma once
// Screen designs of the adventure list: the carousel with its cards and page dots, the list's
// loading panel on the booking controller, and the tutorial request window.
//
// The menu scene adds BaseDeDatosAventuras to "DatabaseMenus" beside the gateway, the carousel
// (BuildSelectorNivel) in the adventures tab, the city list (BuildListaCiudades of the city area)
// and the tutorial window (BuildVentanaTutorial) above it; the booking controller's design calls
// BuildPanelDescargar on its own object and forwards its ObtenerAventuras and CrearPartidaTutorial
// to the PeticionAventuras it returns.

#include "app/menu/adventures/AjustesAventuras.h"
#include "app/menu/adventures/DatosBloqueAventura.h"
#include "app/menu/adventures/PeticionAventuras.h"
#include "app/menu/adventures/SelectorNivel.h"
#include "app/menu/adventures/VentanaTutorial.h"

namespace omb {

// One adventure card "BloqueAventura" (tag "FichaAventura") under `panel`, with DatosBloqueAventura
// and LoadAssetBundle wired to its nodes: "panelDatos" (picture, title, place, difficulty marks,
// duration, icon row, map link, previous and next arrows), "panelInformacion" (description,
// booking and enter-code buttons, booking code, previous-game button), "panelPrincipal" (progress,
// status text, download and start buttons, booking code), "panelPartidaAnterior",
// "panelLoading", the card's booking-code panel "panelCodigoReservaTarjeta", "panelIrAMiniJuego",
// and the empty "panelRanking" and "panelBiblioteca" the ranking and library fill. The download,
// start and previous-game buttons are left for the card's package and launch controls to wire.
DatosBloqueAventura& BuildTarjetaAventura(GameObject& panel, const AjustesAventuras& ajustes = {});

// A feature icon of a card's icon row, with its explanation bubble "Cartel/TextoCartel".
GameObject& BuildIcono(GameObject& panelIconos);
// A page dot.
GameObject& BuildPuntoPagina(GameObject& panelCirculos);

// "panelSelectorNivel", shown, under `parent`: the city button "botonSelecionarCiudad" with its
// text "NombreCiudadBoton" (it opens the city list "ListaCiudades"), the carousel
// "horizontalScrollSnap" with its pages under "panel", and the dots "panelCirculos".
SelectorNivel& BuildSelectorNivel(GameObject& parent, AjustesAventuras ajustes = {});

// The list's loading panel "panelDescargar", hidden, under the booking controller's object, and the
// PeticionAventuras on that object. `campoCodigo` is the booking-code field hidden while loading.
PeticionAventuras& BuildPanelDescargar(GameObject& controladorCodigoReserva, GameObject* campoCodigo = nullptr);

// "panelSolicitarTutorial", hidden, under `parent`.
VentanaTutorial& BuildVentanaTutorial(GameObject& parent);

}  // namespace omb
