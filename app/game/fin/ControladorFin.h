#pragma once
// `ControladorFin`: the end screen "Fin". It shows the final times of every team of the game in
// the backend's ranking order, judges this team's time against the adventure's `duracion`,
// keeps the rows up to date every "SegundosActualizarBBDD" seconds while the screen is open
// (positions appear once no started team is still playing), and leads to the souvenir photo, the
// rating request and the main menu. Its requests are `BaseDeDatosFin`'s, beside it.

#include <QColor>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

class Scene;

inline constexpr const char* kEscenaSacarFoto = "SacarFoto";
inline constexpr const char* kObjetoControladorFin = "ControladorFin";

// A team's time against the allotted minutes: in time exactly when at most `duracion` minutes
// and 0 seconds. None when the time cannot be read ("H:MM:SS", hours of any length).
std::optional<bool> EnTiempo(const std::string& timeFinal, int duracion);

// The reply of "TiempoPartidaAnterior": the adventure, then the teams in ranking order.
struct TiemposPartida {
    protocol::aventuraDatos aventura;
    std::vector<protocol::tiempoFinal> equipos;
};
// Cut at every "},{" and each piece read as a one-record array; none when a piece is unreadable.
std::optional<TiemposPartida> LeerTiemposPartida(std::string_view respuesta, std::string& error);

class BaseDeDatosFin : public Component {
public:
    // The reply body, or none when the exchange failed (logged).
    Task<std::optional<std::string>> TiempoPartidaAnterior();
    // Refreshes one configuration key, sent again until it is answered (one attempt a frame).
    void ConsultarConfiguracion(std::string clave);

private:
    Task<> ConsultarConfiguracionCall(std::string clave);
};

class ControladorFin : public Component {
public:
    static constexpr int kFilas = 4;  // a game holds up to four teams

    struct Fila {
        GameObject* slot = nullptr;
        ui::Text* posicion = nullptr;
        ui::Text* nombre = nullptr;
        ui::Text* tiempo = nullptr;
    };

    ui::Text* txtTiempoPartida = nullptr;
    ui::Text* txtResultado = nullptr;
    QColor verde{0x1E, 0x7D, 0x3A};
    GameObject* panelAvisoEsperar = nullptr;
    GameObject* panelCodigoDescuento = nullptr;
    bool panelCodigoDescuentoVisto = false;
    GameObject* panelValorarApp = nullptr;
    GameObject* botonFotoRecuerdo = nullptr;
    std::array<Fila, kFilas> slotEquipos{};
    int contador = 1;
    std::optional<protocol::aventuraDatos> aventuraDato;
    std::vector<protocol::tiempoFinal> listaTiempoFinal;
    BaseDeDatosFin* baseDeDatos = nullptr;

    void IrAlFoto();
    void PulsarMenu();
    void IrAValorarApp();
    void IrAlMenu();
    // Refreshes the rows once, now.
    void TiempoFinal();

    bool Refrescando() const { return refrescando_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Task<> Refrescar(double espera);
    Task<bool> RefrescarUnaVez();
    void Aplicar(const TiemposPartida& t);
    bool refrescando_ = false;
    int ciclo_ = 0;  // counts openings, so a closed screen's loop stops
};

// The end scene's screen design with its controller.
void ConstruirFin(Scene& scene);

}  // namespace omb
