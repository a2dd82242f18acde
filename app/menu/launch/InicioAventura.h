#pragma once
// `InicioAventura`: the start of an adventure card's game, beside the card's `LoadAssetBundle`.
// The start button checks location, language and the linked tutorial game, reads the game's
// state from the backend ("ResumeGame") and decides: a running game resumes at once, a game
// inside its start window opens the ready check (when the player is in the start area), one too
// early opens the scheduled-game window, one too late the too-late panel. When the game opens it
// writes the starting state the game scene reads and marks the game active on the backend.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Transport.h"
#include "engine/scene/Component.h"
#include "protocol/Records.h"

namespace omb {

class ControladorEquiposListos;
class ControladorInicioPartida;
class LoadAssetBundle;

inline constexpr const char* kEscenaJuego = "baseJuego";

class InicioAventura : public Component {
public:
    // Which window a game that has not started yet opens, from the seconds until its booked start.
    enum class Ventana { Programada, EquiposListos, FueraDeHora };
    // Exactly "TiempoCuentraAtrasAntes" seconds before the start already opens the ready check;
    // "TiempoCuentraAtrasDespues" seconds after it is already too late.
    static Ventana VentanaDeInicio(std::int64_t hastaInicio, int antes, int despues);

    Ref<LoadAssetBundle> ficha;
    Ref<ControladorEquiposListos> panelEquiposListos;
    Ref<ControladorInicioPartida> controlIniPartida;
    GameObject* panelFueraDeHora = nullptr;
    GameObject* panelMiniJuegoPendiente = nullptr;
    GameObject* panelMiniJuegoJugandose = nullptr;
    std::string escenaJuego = kEscenaJuego;

    void ComprobarIniciarAventura();
    // Resumes a game that has started (the loading panel, then its state).
    void EstaPartidaActiva();
    void ResumeGame();
    void EmpiezaPartidaCallBack(const std::vector<protocol::DataIniEquipos>& equipos,
                                const protocol::DataIniMiEquipo& miEquipo, const protocol::DataIniTiempos& tiempos);
    // Marks the game active on the backend, then opens the game scene.
    void SetPartidaActivaProg();

    bool EsTutorial() const;
    int IdPartida() const;

private:
    // A form of the game id and the operation; nothing when the exchange failed (logged).
    Task<std::optional<net::Reply>> Consultar(std::string_view operacion, int idPartida);
    Task<std::optional<protocol::DataEstaPartidaActiva>> EstadoDePartida(int idPartida);
    Task<> EstaPartidaAsociadaCall(int idPartidaAsociada);
    Task<> EstaPartidaActivaCall();
    Task<> ResumeGameCall();
    Task<> SetPartidaActivaProgCall();
    void GuardarEquipos(const std::vector<protocol::DataIniEquipos>& equipos, const protocol::DataIniMiEquipo& mio);
    void OcultarCarga();
    bool activando_ = false;
};

// Reads the resume reply: the player's team, the times, then the game's teams, in one array.
struct DatosReanudar {
    protocol::DataIniMiEquipo miEquipo;
    protocol::DataIniTiempos tiempos;
    std::vector<protocol::DataIniEquipos> equipos;
};
std::optional<DatosReanudar> LeerReanudar(std::string_view reply, std::string* error);

}  // namespace omb
