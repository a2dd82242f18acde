#pragma once
// `ControladorCodigoReserva`: the booking controller. The player types a booking code, sees the
// teams of that booking and joins one (which signs the player in); a player already in one of its
// teams, or without a code, goes on to the adventure list.

#include <QString>
#include <optional>
#include <vector>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/menu/hub/ConexionesMenu.h"
#include "app/menu/login/BaseDeDatosCuenta.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

class ControladorCodigoReserva;
class SeleccionarEquipo;

// The adventure list request and drawing, owned by the carousel's side: what "go to the
// adventure list" does. Found below the controller's `panelSelectorNivel`, else in any open scene.
class IListaAventuras {
public:
    virtual ~IListaAventuras() = default;
    // May read the controller's booking entries and show, fill and hide its loading panel.
    virtual void ObtenerAventuras(ControladorCodigoReserva& reserva) = 0;
};

class ControladorCodigoReserva : public Component, public IFlujoReserva, public IRespuestaLoginAuto {
public:
    static constexpr const char* kObjeto = "ControladorCodigoReserva";
    static constexpr const char* kPrefijoBoton = "Equipo";

    enum class ResultadoUnirse { Fallo, EquipoLleno, Unido };

    GameObject* loadAssetBundle = nullptr;  // an adventure card; the adventure list side uses it
    ui::InputField* inputCodigoReserva = nullptr;
    GameObject* panelCodigoReserva = nullptr;
    GameObject* panelEquipos = nullptr;
    GameObject* panelUnirseEquipoLleno = nullptr;
    GameObject* panelDescargar = nullptr;
    GameObject* panelNecesitasCodigo = nullptr;
    ui::Image* imageCargando = nullptr;
    ui::Text* tituloDescargar = nullptr;
    ui::Text* textoCarga = nullptr;
    ui::Button* botonNoTengoCodigo = nullptr;
    Ref<BaseDeDatosInMenu> dbMenu;
    GameObject* panelSelectorNivel = nullptr;
    std::vector<protocol::DataComprobarCodigoReserva> dataCodReserva;

    // Actions.
    void ComprobarCodigoReserva(bool automatico);
    void comprobarCodigoReservaVacio();
    void PulsarNoTengoCodigo();
    void PintarSeleccionEquipo() override;
    void ObtenerAventuras() override;
    // Shows the screen at its code panel: the team choice, the loading panel and the need-a-code
    // notice make way.
    void AbrirCodigoReserva() override;

    // Handlers called by the gateway.
    void RespuestaLoginAuto(std::optional<protocol::DatoUsuario> dato, bool soloLogin) override;
    // Entries of the booking; none for an unknown code.
    void ResComprobarCodigoReserva(std::vector<protocol::DataComprobarCodigoReserva> dato, bool automatico);
    void ResUnirseAPartidaConReserva(ResultadoUnirse resultado, const protocol::DataUnirseAPartidaConReserva& dato);

    // The team buttons "Equipo1", "Equipo2" ... in order, as many as the design holds.
    std::vector<SeleccionarEquipo*> BotonesEquipo() const;
    bool SeleccionEquipoMostrada() const;

protected:
    void OnEnable() override;
    void Start() override;

private:
    // The code panel and field shown, the loading panel hidden.
    void MostrarPanelCodigo();
    GameObject* PanelSeleccionEquipo() const;
    BaseDeDatosInMenu* Gateway();
};

}  // namespace omb
