/*
 * Runs the tutorial request from the typed address to the confirmation. `Abrir` keeps a copy of
 * the adventure record, whose ID `pulsarQuieroProbar` later sends with the address, so the window
 * has to be opened for an adventure before a request means anything. Once the request is taken,
 * `RespuestaCrearPartidaTutorial` hides the request button and leaves the have-the-code button as
 * the way on.
 */
#include "app/menu/adventures/VentanaTutorial.h"

#include "app/menu/adventures/BaseDeDatosAventuras.h"
#include "app/menu/adventures/ComprobarEmail.h"
#include "app/menu/common/Construir.h"
#include "app/menu/common/MenuComun.h"
#include "app/menu/hub/ConexionesMenu.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

using menu::Mostrar;

namespace {
constexpr const char* kMensajeInicial = "TutorialTexto";
constexpr const char* kEtiquetaTengoCodigo = "TENGOCODIGO";
}  // namespace

void VentanaTutorial::Abrir(const protocol::DatoAventura& aventura) {
    datoAventura = aventura;
    // Puts back the text, the label and the button that `RespuestaCrearPartidaTutorial` changed
    // for an earlier request.
    PonerTexto(MensajeAlerta.get(), kMensajeInicial);
    if (auto* button = botonTengoCodigo.get()) PonerTexto(menu::EtiquetaDe(*button), kEtiquetaTengoCodigo);
    if (auto* button = botonQuieroProbar.get()) button->gameObject().SetActive(true);
    Mostrar(errorEmail, false);
    gameObject().SetActive(true);
    // The field is not cleared on opening, so the button's state is worked out from whatever text
    // it holds now.
    ComprobarMail();
}

void VentanaTutorial::Cerrar() {
    gameObject().SetActive(false);
}

void VentanaTutorial::ComprobarMail() {
    if (auto* button = botonQuieroProbar.get()) button->SetInteractable(email && EsEmailValido(email->text()));
}

void VentanaTutorial::pulsarQuieroProbar() {
    Mostrar(errorEmail, false);
    const QString texto = email ? email->text() : QString();
    // The press tests the address itself and does not rely on the button's state, so a rejected
    // address ends here with the error label shown.
    if (!EsEmailValido(texto)) {
        Mostrar(errorEmail, true);
        return;
    }
    app().log().Info("solicitar partida tutorial de la aventura " + std::to_string(datoAventura.ID));
    if (auto* area = BaseDeDatosAventuras::De(app()))
        area->CrearPartidaTutorial(*this, datoAventura.ID, texto);
    else
        app().log().Warning("no hay pasarela del menu para pedir el tutorial");
}

void VentanaTutorial::RespuestaCrearPartidaTutorial() {
    PonerTexto(MensajeAlerta.get(), "YaHemosEnviadoMail");
    if (auto* button = botonTengoCodigo.get()) PonerTexto(menu::EtiquetaDe(*button), "HERECIBIDOCODIGO");
    if (auto* button = botonQuieroProbar.get()) button->gameObject().SetActive(false);
}

void VentanaTutorial::PulsarTengoCodigo() {
    Cerrar();
    AbrirCodigoReserva(app());
}

}  // namespace omb
