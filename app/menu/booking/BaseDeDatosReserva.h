#pragma once
// `BaseDeDatosReserva`: the booking operations of the menu gateway, beside `BaseDeDatosInMenu`
// on "DatabaseMenus": checking a booking code and joining one of its teams. Replies go to the
// booking controller that asked.

#include <QString>

#include "app/menu/hub/AreaBaseDeDatos.h"

namespace omb {

class ControladorCodigoReserva;

class BaseDeDatosReserva : public AreaBaseDeDatos {
public:
    static BaseDeDatosReserva* De(const App& app) { return AreaBaseDeDatos::De<BaseDeDatosReserva>(app); }

    // Stores "IdReserva" (upper case, trimmed) and sends the code upper case as typed; a failed
    // exchange is sent again at once (storing the code again).
    void ComprobarCodigoReserva(Ref<ControladorCodigoReserva> origen, const QString& codigo, bool automatico);
    // `codigo`: the chosen team's game id as decimal text.
    void UnirseAPartidaConReserva(Ref<ControladorCodigoReserva> origen, const QString& codigo);

private:
    Task<> ComprobarCodigoReservaCo(Ref<ControladorCodigoReserva> origen, QString codigo, bool automatico);
    Task<> UnirseAPartidaConReservaCo(Ref<ControladorCodigoReserva> origen, QString codigo);
};

}  // namespace omb
