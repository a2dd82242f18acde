#pragma once
// `ControladorInicioPartida`: the scheduled-game window, shown when a booked game is still too far
// off to open the ready check: its start time and its teams, and the previous-game panel that
// offers the adventure again.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

class InicioAventura;

class ControladorInicioPartida : public Component {
public:
    static constexpr const char* kObjeto = "panelPartidaProgramada";

    Ref<InicioAventura> loadAssetBundle;
    GameObject* panelPrincipal = nullptr;
    std::vector<ui::Button*> equiposPanelPartidaProgramada;  // one per team the design holds
    GameObject* panelLoading = nullptr;
    GameObject* panelPartidaAnterior = nullptr;
    ui::Text* botonReservarDesdeAnterior = nullptr;
    ui::Text* txtSPCPFechaPartida = nullptr;

    void CargarVentanaEquipos(const std::vector<protocol::DataIniEquipos>& dataIniEquipos,
                              const protocol::DataIniTiempos& dataIniTiempos);
    void PulsaBotPartidaAnterior();
    // The previous-game panel's button: a new tutorial game, or the adventure's booking page.
    void ReservarDesdeAnterior();
    void PulsarSalirCuentaAtras();
};

}  // namespace omb
