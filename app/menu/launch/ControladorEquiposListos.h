#pragma once
// The ready check of a scheduled play: the device tells the backend this player is ready, shows
// every team of the play with how many of its players are ready (`EquipoListo`, one per slot) and
// keeps asking, on one pending timer, until a player starts the countdown or another device has.

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "app/backend/BaseDeDatosInMenu.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

class ControladorCuentAtras;
class InicioAventura;
class TemporizadorUnico;

// One team slot, painted in the team's colour.
class EquipoListo : public Component {
public:
    int IdEquipo = 0;
    ui::Text* NombreEquipo = nullptr;
    ui::Text* cuantos = nullptr;       // players ready
    ui::Text* cuantosTotal = nullptr;  // players in the team
    GameObject* CheckEquipoListo = nullptr;
    ui::Panel* imagen = nullptr;  // takes the team colour
    bool CuentaAtrasEmpezada = false;
    bool EquipoObligatorioEspera = false;

    void Pintar(const protocol::EquiposListos& equipo);
    // The numbers as shown (the start rules read them back from the texts).
    int Listos() const;
    int Totales() const;
};

class ControladorEquiposListos : public Component {
public:
    static constexpr const char* kObjeto = "panelEquiposListos";

    // Each message is a fresh popup (no body, 3 seconds) from this template under `capaMensajes`.
    BaseDeDatosInMenu::PopupTemplate plantillaCartel;
    GameObject* capaMensajes = nullptr;
    EquipoListo* Equipo1 = nullptr;
    EquipoListo* Equipo2 = nullptr;
    EquipoListo* Equipo3 = nullptr;
    EquipoListo* Equipo4 = nullptr;
    std::vector<EquipoListo*> listaEquipos;       // the slots of the last reply, in reply order
    GameObject* mensajeIgnorarEquipos = nullptr;  // start anyway, ignoring empty teams
    GameObject* mensajeJugarSolos = nullptr;      // start this team alone (tutorial)
    Ref<ControladorCuentAtras> panelCuentaAtras;
    Ref<InicioAventura> loadAssetBundle;  // the card that opened the check
    Ref<TemporizadorUnico> consultaProgramada;

    // The card opens the check: slots hidden, "ready" sent.
    void Abrir(Ref<InicioAventura> card);
    void EstoyListo(bool Listo);
    void ComprobarEquiposListos(bool manual);
    void CerrarVentana();
    void EmpezarPartida();
    void IniciarPartida();
    void EmpezarPartidaSolos();

    void ResEstoyListo(const std::string& dato, bool Listo);
    // Nothing: the backend answered "[]" or "Error".
    void ResComprobarEquiposListos(std::optional<std::vector<protocol::EquiposListos>> dato, bool manual);
    void ResComenzarCuentaAtras(const std::string& dato);

private:
    std::vector<EquipoListo*> Slots() const { return {Equipo1, Equipo2, Equipo3, Equipo4}; }
    void ComprobarPuedoEmpezarPartida(bool manual);
    void ProgramarConsulta();
    void Mensaje(const QString& key, bool manual);
    void ComenzarCuentaAtras(bool paraTodos);
    bool EsTutorial() const;
};

}  // namespace omb
