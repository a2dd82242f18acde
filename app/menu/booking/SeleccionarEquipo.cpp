/*
 * Turns a press on a team button into a join request to the booking gateway area, passing along
 * the controller and the button's IdPartida as text.
 */
#include "app/menu/booking/SeleccionarEquipo.h"

#include "app/menu/booking/BaseDeDatosReserva.h"
#include "app/menu/booking/ControladorCodigoReserva.h"
#include "app/menu/hub/ConexionesMenu.h"

namespace omb {

void SeleccionarEquipo::UnirseEquipoPartida() {
    // The nearest ancestor with a controller wins, and the reference is kept for later presses.
    if (!controlador) {
        for (GameObject* above = gameObject().parent(); above && !controlador; above = above->parent())
            if (auto* owner = above->GetComponent<ControladorCodigoReserva>()) controlador = RefTo(*owner);
    }
    app().log().Info("CLIC a UNIRSE");
    if (auto* booking = BaseDeDatosReserva::De(app()))
        booking->UnirseAPartidaConReserva(controlador, QString::number(IdPartida));
}

}  // namespace omb
