#pragma once
// `BaseDeDatosLanzamiento`: the ready-check and countdown operations of the menu gateway, beside
// `BaseDeDatosInMenu` on "DatabaseMenus". Replies go to the screen that asked; a screen that has
// gone gets nothing.

#include <optional>
#include <string>
#include <vector>

#include "app/menu/hub/AreaBaseDeDatos.h"
#include "protocol/Records.h"

namespace omb {

class ControladorEquiposListos;
class ControladorCuentAtras;

class BaseDeDatosLanzamiento : public AreaBaseDeDatos {
public:
    static BaseDeDatosLanzamiento* De(const App& app) { return AreaBaseDeDatos::De<BaseDeDatosLanzamiento>(app); }

    // Every changing form carries the stored player as its sender.
    void Estoylisto(Ref<ControladorEquiposListos> origen, bool estoyListo);
    void ComprobarEquiposListos(Ref<ControladorEquiposListos> origen, bool manual);
    void ComenzarCuentaAtras(Ref<ControladorEquiposListos> origen, bool bCambiarParaTodos);
    void ObtenerCuantaAtras(Ref<ControladorCuentAtras> origen);
    void ObtenerConsejos(Ref<ControladorCuentAtras> origen);

private:
    Task<> EstoylistoCo(Ref<ControladorEquiposListos> origen, bool estoyListo);
    Task<> ComprobarEquiposListosCo(Ref<ControladorEquiposListos> origen, bool manual);
    Task<> ComenzarCuentaAtrasCo(Ref<ControladorEquiposListos> origen, bool bCambiarParaTodos);
    Task<> ObtenerCuantaAtrasCo(Ref<ControladorCuentAtras> origen);
    Task<> ObtenerConsejosCo(Ref<ControladorCuentAtras> origen);
};

}  // namespace omb
