#pragma once
// `VentanaTutorial`: the tutorial request window. The player leaves an e-mail address; the backend
// creates a tutorial game of the adventure and sends its booking code there.

#include <QString>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

class VentanaTutorial : public Component {
public:
    static constexpr const char* kObjeto = "panelSolicitarTutorial";

    Ref<ui::InputField> email;
    GameObject* errorEmail = nullptr;  // the error label
    Ref<ui::Text> MensajeAlerta;
    Ref<ui::Button> botonTengoCodigo;
    Ref<ui::Button> botonQuieroProbar;
    protocol::DatoAventura datoAventura;

    // Shows the window for an adventure, ready for a new request.
    void Abrir(const protocol::DatoAventura& aventura);
    void Cerrar();
    // The e-mail field changed: the request button is pressable only for a valid address.
    void ComprobarMail();
    // The request button.
    void pulsarQuieroProbar();
    // The backend took the request.
    void RespuestaCrearPartidaTutorial();
    // The have-the-code button: the window closes and the booking screen opens, where the code
    // from the e-mail is typed.
    void PulsarTengoCodigo();
};

}  // namespace omb
