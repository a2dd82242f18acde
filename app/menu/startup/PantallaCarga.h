#pragma once
// Screen designs of the start-up: the loading window and the notices it puts up when it closes.
//
// The menu scene adds, in this order: the gateway object "DatabaseMenus" with BaseDeDatosInMenu
// and then BaseDeDatosInicio (which starts the sequence when the scene's first frame runs), the
// loading window (BuildVentanaCarga, then BuildListaIdiomas of the language area on it), the
// booking-code panel of the booking controller (object "panelCodigoReserva", found by name), and
// the notices above it (BuildAvisos).

#include <functional>

#include "app/menu/startup/AjustesInicio.h"
#include "app/menu/startup/ControladorCargarJuego.h"

namespace omb {

// "panelCargarAventuras", shown, under `parent`: progress bar ("panelBarraCarga/imageCargando",
// starting at 0.2), the language dropdown "dListaIdiomas" with its title, the accept button
// "botonAceptarIdioma", the loading indicator "botonCargando" (all three hidden), and the booking
// button "botonReservarPartida" that opens the product web site.
ControladorCargarJuego& BuildVentanaCarga(GameObject& parent, AjustesInicio ajustes = {});

// What the terms notice's two links open. Unset: the product web site's pages
// /terminos-y-condiciones and /politica-de-privacidad through the device's URL opener.
struct EnlacesAvisos {
    std::function<void()> terminos;
    std::function<void()> politicas;
};

// The notices, hidden, under `parent`, bottom to top: "panelAvisoCamara", "panelAvisoGPS",
// "panelBateria", "panelCondiciones" (with scrAvisoCondiciones). Sets the window's notice fields.
// The location and camera buttons call the gateway's BaseDeDatosInicio.
void BuildAvisos(GameObject& parent, ControladorCargarJuego& ventana, EnlacesAvisos enlaces = {});

}  // namespace omb
