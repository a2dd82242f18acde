#pragma once
// `ControlAcertijo`: what every riddle controller of a puzzle scene does towards the game scene,
// put once under the kinds that report back (the ring riddles derive from it; the jigsaw, whose
// flow differs, uses the free parts below it). A kind derives from it, builds its puzzle in
// `ConstruirAcertijo`, turns it to the solution in `MostrarSolucion`, and calls `Fallo` /
// `Acierto` from its check; this class does the rest:
// - finds the game scene ("controlBaseJuego") and the current trial's puzzle record, unless the
//   design preset `miJuego`;
// - puts the statement (text key "Juego_" + id) on its text, or on the picture's caption;
// - runs the give-up timer (the record's `tiempoSuperarAuto`, or the game's when 0) with the
//   give-up button's fill, which enables the button once the time is up;
// - charges the record's `tiempoPenalizacion` for every wrong check and records the statistics;
// - reports the riddle to the game (`AcertijoResuelto`) at most once, solved or given up;
// - as `IAcertijo` (on the object "ControladorJuego"), shows the solution, waits 3 s and shows the
//   explanation (id + "_ExplicacionAcertijo") when asked and the dictionary has it.
// Solving and giving up are callable from code as a player's presses are (`Acierto`,
// `pulsarBotonResolver`), so bots and tests drive the same steps.

#include <QString>
#include <optional>
#include <string>

#include "app/content/model/ContentRecords.h"
#include "app/game/IAcertijo.h"
#include "engine/loop/UtilTimer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {
class App;
class controlBaseJuego;
}  // namespace omb

namespace omb::puzzles {

// The give-up button's fill: the seconds gone over the seconds for a full fill, in whole-second
// steps, clamped to 0..1; full when the timer cannot be read (no timer).
double RellenoRendirse(const UtilTimer* timer, double botonResolverMaxTime);
// The give-up time of a record: its own, or the game's when it has none.
int TiempoSuperarAuto(const JuegoSO* juego, int tiempoDelJuego);
// The puzzle record of the game's current trial: the written trial's, or else the adventure's
// trial at `pruebaEnLaQueEstoy` (from 1); null when there is none.
const JuegoSO* JuegoDeLaPrueba(const controlBaseJuego& base);
// One frame of the give-up button: its fill follows the timer and the button is enabled once the
// time is up (at once without a timer).
void ActualizarRendirse(const UtilTimer* timer, double botonResolverMaxTime, ui::Image* fill, ui::Button* boton);
// Records a statistic of the game's current trial; nothing without the game or its gateway.
void GuardarEstadistica(controlBaseJuego* base, std::string_view tipo, int respuestaOk, int respuestaAuto,
                        const QString& respuesta, int penalizacion);
// The "Correcto" popup for `duracion` s, telling of the next trial unless this was the last.
void AvisoCorrecto(controlBaseJuego* base, double duracion);
// The explanation of `juego` (id + "_ExplicacionAcertijo") when the dictionary has it, ended when
// the player closes it.
Task<> MostrarExplicacion(App& app, controlBaseJuego* base, const JuegoSO* juego);

class ControlAcertijo : public Component, public IAcertijo {
public:
    static constexpr double kEsperaInforme = 2.0;      // s between the last press and the report
    static constexpr double kEsperaExplicacion = 3.0;  // s between the solution and its explanation
    static constexpr double kDuracionCorrecto = 2.0;   // s the "Correcto" popup stays
    static constexpr const char* kTituloExplicacion = "¿Por qué?";
    static constexpr const char* kSonidoLocked = "cryptexLocked";
    static constexpr const char* kSonidoUnlocked = "cryptexUnlocked";
    static constexpr const char* kSonidoAutoResolver = "cryptexAutoResolver";

    // ---- screen design ----
    std::string escena;  // the puzzle's own scene name, which the game unloads
    const JuegoSO* miJuego = nullptr;
    ui::Text* txtAcertijo = nullptr;
    ui::Image* imageAcertijo = nullptr;  // its child text "Texto" is the caption
    ui::Image* imageAcertijoAmpliada = nullptr;
    GameObject* canvasAcertijo = nullptr;
    GameObject* camaraAcertijo = nullptr;
    ui::Button* botonResolver = nullptr;
    ui::Image* botonResolverFill = nullptr;
    double botonResolverMaxTime = 3;

    // ---- state ----
    controlBaseJuego* baseJuego() const;
    bool superado = false;
    std::optional<UtilTimer> tiempoAcertijo;
    bool Informado() const { return informado_; }
    bool Rendido() const { return rendido_; }
    bool MostrandoSolucion() const { return resolviendo_; }

    // The give-up button: records the give-up and reports it 2 s later (once).
    void pulsarBotonResolver();
    // IAcertijo: the solution, then after 3 s the explanation when asked.
    Task<> Resolver(double intervalo, bool mostrarExplicacion) override;

protected:
    // Statistic types of this kind ("CRYPTEX", "ACERTIJO CARGADO CRYPTEX").
    virtual std::string_view TipoEstadistica() const = 0;
    virtual std::string_view TipoCargado() const = 0;
    // Builds the puzzle from `miJuego` (which may be null for a record-less riddle).
    virtual void ConstruirAcertijo() {}
    // Turns the puzzle to its solution, `intervalo` seconds between its parts. The game may close
    // the scene meanwhile: after each wait, check a `RefTo(*this)` taken first before touching
    // anything of the riddle.
    virtual Task<> MostrarSolucion(double intervalo) = 0;
    // The puzzle as the player has it now, for the statistics ("respuesta").
    virtual QString RespuestaActual() const { return {}; }

    // A wrong check: the locked sound, the penalty (backend, the game's total, its display) and
    // the statistic. The kind shows its own red marking.
    void Fallo();
    // A right check: the unlocked sound; the first time, "Correcto", the statistic, and 2 s later
    // the report. False when it was already solved.
    bool Acierto();
    void Sonido(const char* clip);
    void Estadistica(std::string_view tipo, int respuestaOk, int respuestaAuto, const QString& respuesta,
                     int penalizacion);

    void Start() override;
    void Update(double dt) override;
    void OnDestroy() override;

private:
    Task<> Informar(bool superadaPorTiempo);

    Ref<controlBaseJuego> baseJuego_;
    bool informado_ = false;
    bool rendido_ = false;
    bool iniciado_ = false;  // Start has run
    bool resolviendo_ = false;
};

}  // namespace omb::puzzles
