#pragma once
// `BaseDeDatosInGame`: the in-game backend gateway, beside the session controller on the game
// scene. Every operation returns at once and runs its request as a step owned by this component,
// so pending resends die with the scene. Every write carries the stored player as its sender.
// The state query runs as one cycle per game: each reply (good or bad) schedules the next query,
// and the team record of each reply moves this device through the stages of a trial.

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/backend/CartelAviso.h"
#include "app/backend/Request.h"
#include "app/content/model/ContentRecords.h"
#include "app/game/LecturaInfoJuego.h"
#include "engine/scene/Component.h"

namespace omb {

class Prefs;
class controlBaseJuego;
class ControlPrueba;
namespace ui {
class Text;
}

// A stage of applying the team record failed: the reply's handling stops there, the stage is
// reported, and the next reply tries again.
struct ErrorEtapa : std::runtime_error {
    explicit ErrorEtapa(const std::string& etapa) : std::runtime_error(etapa) {}
};

struct Estadistica {
    int posicion = 0;
    int id_prueba = 0;
    QString nombrePrueba;
    int pistasMostradas = 0;
    std::string tipo;
    int respuesta_ok = 0;
    int respuesta_auto = 0;
    QString respuesta;
    int penalizacion = 0;
};

class BaseDeDatosInGame : public Component {
public:
    using PlantillaAviso = std::function<CartelAviso&(GameObject& parent)>;
    using PlantillaExplicacion = std::function<CartelExplicacion&(GameObject& parent)>;

    static constexpr const char* kErrorGetInfo = "error al obtener getinfo de la BBDD";

    Ref<controlBaseJuego> baseJuego;
    Ref<CartelAviso> cartel;
    int penal = 0;
    int pruebaG = 0;
    int parTerminada = 0;
    int pruebaGMember = 0;
    PlantillaAviso cartelAviso;
    PlantillaExplicacion cartelExplicacion;
    GameObject* canvasPadre = nullptr;
    Ref<ui::Text> textoDev;  // the developer text of the game screen
    bool bResponde = false;

    // Starts the state-query cycle; a second call while it runs is ignored (one cycle per game).
    void GetInfoJuego();
    bool CicloActivo() const { return cicloActivo_; }
    void ActualizaPrueba(int prueba, bool partidaTerminada, bool superadaPorTiempo);
    void ActualizaPruebaMember(int prueba);
    void EstoyEnElSitio();
    void EstadoAcertijo();
    void EstadoQuiz(bool superadaPorTiempo);
    void CalleValidada(int pista, bool superadaPorTiempo);
    void AddPenalizacion(int penalizacion);
    void AddPenalizacionBonus(int penalizacion, const QString& bonusActivo);
    void GuardarNombrePrueba(int prueba, const QString& nombrePrueba);
    void GuardarEstadistica(const Estadistica& e);
    void GuardarTraza(const QString& traza);
    void ObtenerCallesCall(int aventura, std::function<void(QString)> respuesta);
    // Waits "TiempoMostrarSabiasQueEnPrueba" s, then shows the trial's did-you-know card.
    void MostrarSabiasQue(int pruebaActual);

    // The message popup of this gateway (title key, no text), kept in `cartel`.
    void MostrarCartel(const QString& titulo, double segundos);
    void QuitarCartel();
    void AddDevText(const QString& linea);

    // The operations' common values.
    static QString TextoUbicacion(const App& app);

protected:
    void OnDestroy() override;

private:
    Task<net::Reply> Enviar(net::Form form, std::optional<double> limite);
    void Remitente(net::Form& form) const;
    Prefs& prefs() const;
    std::string Usuario() const;
    int Partida() const;
    int Paso() const;

    Task<> CicloEstado();
    // Applies one reply; false once the game is over (the cycle stops).
    Task<bool> AplicarRespuesta(std::string cuerpo);
    Task<bool> AplicarEquipo(protocol::DataJuegoEquipos r);
    Task<> AvanzarPaso(protocol::DataJuegoEquipos r);
    Task<> TerminarPartida(bool otroMiembro, bool mostrarAntes);
    Task<> Esperar(double segundos);
    // Another member, or time, passed the stage: its popup and wait.
    Task<> AvisarSuperada(bool porTiempo);
    Task<> MostrarSolucion(bool porTiempo);
    Task<> EsperarExplicacion(const QString& titulo, const QString& texto, const MediaRef& imagen);
    ControlPrueba* PantallaPrueba() const;
    void QuitarCartelLlegada();

    // How a write treats a failed exchange: logged only, sent again after a pause, or at once.
    enum class SiFalla { Registrar, ReenviarTrasPausa, ReenviarYa };
    // Sends the form `formulario` makes (anew for each attempt, so attempts carry the latest
    // values) until a reply is `aceptada`; an unexpected reply sends again at once. Nothing when
    // the exchange failed under `Registrar` or the service refused the form (final).
    Task<std::optional<net::Reply>> Reenviando(std::function<net::Form()> formulario,
                                               std::function<bool(const net::Reply&)> aceptada, SiFalla siFalla,
                                               std::optional<double> limite);
    static Task<> Descartar(Task<std::optional<net::Reply>> envio) { (void)co_await std::move(envio); }
    Task<> ActualizaPruebaCo(bool superadaPorTiempo);
    Task<> AddPenalizacionCo();
    Task<> AddPenalizacionBonusCo(QString bonusActivo);
    Task<> GuardarEstadisticaCo(Estadistica e);
    Task<> GuardarTrazaCo(QString traza);
    Task<> ObtenerCallesCo(int aventura, std::function<void(QString)> respuesta);
    Task<> MostrarSabiasQueCo(int pruebaActual);

    // What a state reply said about this device's team, for the writes that must show in it.
    struct Reflejo {
        int respuestas = 0;  // state replies applied so far
        std::optional<protocol::DataJuegoEquipos> equipo;
        int enPos = 0;
    };
    // Sends `formulario` at once (anew each time, so the latest values), then after a pause and a
    // newer state reply sends again while `reflejado` does not hold; stops when the team record
    // agrees, the step changes, the service refuses it, or a newer call of the same write (which
    // bumps `generacion`) takes over. `reflejado` gets the reply of the loop's last send; a state
    // reply without this team's record has nothing to disagree with.
    Task<> Reflejar(std::function<net::Form()> formulario,
                    std::function<bool(const std::optional<net::Reply>&)> reflejado, int* generacion);

    bool cicloActivo_ = false;
    Reflejo reflejo_;
    // The latest call of each kept write, and the values its repeats send.
    int genSitio_ = 0, genAcertijo_ = 0, genCalle_ = 0;
    int sitioValor_ = 0;
    int pasoCalle_ = -1;
    int calleObjetivo_ = 0;  // the highest street stage this device announced for `pasoCalle_`
    bool calleTiempo_ = false;
};

}  // namespace omb
