#pragma once
// Three small camera and sensor riddle components: the photo riddle (pressing the shutter through
// the live camera settles it), blowing into the microphone to clear a layer of dust, and dodging
// particles for 900 frames; the particles themselves, and the riddle controllers that turn a
// clean picture or a won game into a solved trial.

#include <QImage>
#include <QString>
#include <vector>

#include "app/puzzles/common/ControlAcertijo.h"
#include "engine/device/CameraServices.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class controlBaseJuego;

// The photo riddle's scene (the second camera riddle scene the riddle stage knows).
inline constexpr const char* kEscenaFotoAcertijo = "vuforiaFotoEnCatedral";
// The blowing and dodging riddles' scenes, opened when a trial's `acertijo` names them.
inline constexpr const char* kEscenaSoplar = "JuegoSoplar";
inline constexpr const char* kEscenaParticulas = "JuegoParticulas";

class CompassPhotoController : public Component {
public:
    static constexpr double kEsperaFlash = 0.1;
    static constexpr double kEsperaTrasFlash = 2.0;
    static constexpr const char* kSonidoFoto = "tomaFoto";

    // ---- screen design ----
    GameObject* fadeAnimator = nullptr;  // the flash, restarted per shot
    ui::Button* botonTakePic = nullptr;
    std::string escena = kEscenaFotoAcertijo;

    // ---- state ----
    bool superado = false;
    GameObject* canvasPrincipal = nullptr;
    GameObject* miCanvas = nullptr;
    GameObject* canvasPersonaje = nullptr;
    controlBaseJuego* baseJuego = nullptr;
    int flashes = 0;

    void PulsaBotTakePic();

protected:
    void Start() override;

private:
    Task<> Disparo();
};

class MicroPhoneController : public Component {
public:
    static constexpr int kSegundosGrabacion = 20;

    // ---- screen design ----
    ui::Image* dustImage = nullptr;
    int samplW = 64;
    float noiseThreshhold = 0.2f;

    // ---- state ----
    float volume = 0;
    std::string mic;
    float baseAlpha = 1;
    float turbulenciaViento = 0;  // the wind effect's turbulence and main strength
    float fuerzaViento = 0;
    bool grabando = false;

    // Mean of the absolute values of the last `samplW` samples (0 when fewer were recorded).
    float Sonoridad() const;

protected:
    void Start() override;
    void Update(double dt) override;
    void OnDestroy() override;
};

class ParticleDetector : public Component {
public:
    static constexpr float kMeta = 90;  // `timer` at the win: 900 frames at 0.1
    // ---- screen design ----
    GameObject* part = nullptr;  // the particle emitter
    ui::Text* winText = nullptr;

    // ---- state ----
    float timer = 0;
    bool won = false;

    // A particle touched the player.
    void OnParticleCollision();

protected:
    void Update(double dt) override;
};

// The particles of the dodging game, on the emitter object (`ParticleDetector::part`): they fall
// from under the score at random places and speeds; one that reaches the player is a hit.
// Positions are fractions of the screen, y upwards; the player walks along the bottom towards
// where the finger is (or where `MoverJugador` says, for bots and tests).
class EmisorParticulas : public Component {
public:
    static constexpr double kAltoJugador = 0.16;   // the player's centre, from the bottom
    static constexpr double kRadioJugador = 0.06;  // in screen widths
    static constexpr double kRadioParticula = 0.035;
    static constexpr double kAspecto = 844.0 / 390.0;  // screen height over width, as designed
    static constexpr double kVelocidadJugador = 1.6;   // screen widths a second
    static constexpr double kIntervalo = 0.5;          // s between two particles
    static constexpr double kTecho = 0.72;             // where they appear, under the score

    struct Particula {
        double x = 0, y = 0;
        double velocidad = 0;  // screen heights a second, downwards
    };

    // ---- screen design ----
    ParticleDetector* detector = nullptr;
    ui::TouchSurface* superficie = nullptr;
    ui::Layout* jugador = nullptr;
    std::vector<ui::Layout*> dibujos;  // one drawn node per particle slot

    // ---- state ----
    std::vector<Particula> particulas;
    double jugadorX = 0.5;
    double objetivoX = 0.5;
    double esperaProxima = 1.0;  // s before the next particle
    int golpes = 0;

    void MoverJugador(double x);
    // Drops a particle at `x` from the top (also used by tests to aim one at the player).
    void Soltar(double x, double velocidad);

protected:
    void Update(double dt) override;

private:
    void Dibujar();
};

// What the sensor riddles' controllers share: their own how-to stays in view when the puzzle
// record has no statement, and a game that had the solution shown (another member solved it) is
// not reported back as this device's solve.
class AcertijoSensor : public puzzles::ControlAcertijo {
public:
    bool solucionMostrada = false;

protected:
    void ConstruirAcertijo() override;
    // Solved by the player once `listo`: at most once, never after giving up or the shown solution.
    void SuperadoSi(bool listo);
};

// The riddle controller of the blowing scene: the puzzle is solved once the dust is gone.
class AcertijoSoplar : public AcertijoSensor {
public:
    // ---- screen design ----
    MicroPhoneController* microfono = nullptr;
    ui::Image* cuadro = nullptr;    // the picture under the dust: the puzzle record's picture
    ui::Image* medidor = nullptr;   // fill: the loudness against the blowing threshold
    ui::Slider* viento = nullptr;   // active while blowing; value: the gusts' phase 0..1
    ui::Image* progreso = nullptr;  // fill: the share of dust blown away
    ui::Text* textoProgreso = nullptr;
    GameObject* sinMicrofono = nullptr;

    // The share of the dust blown away, 0..1.
    double Limpio() const;

protected:
    std::string_view TipoEstadistica() const override { return "SOPLAR"; }
    std::string_view TipoCargado() const override { return "ACERTIJO CARGADO SOPLAR"; }
    void ConstruirAcertijo() override;
    Task<> MostrarSolucion(double intervalo) override;
    void Update(double dt) override;
};

// The dust drawn over the picture: a grainy, uneven layer (the same every time).
QImage TexturaPolvo(int ancho, int alto);

// The riddle controller of the dodging scene: the puzzle is solved once the game is won.
class AcertijoParticulas : public AcertijoSensor {
public:
    // ---- screen design ----
    ParticleDetector* detector = nullptr;
    Ref<EmisorParticulas> emisor;   // goes with the emitter when the game is won
    ui::Image* progreso = nullptr;  // fill: the frames without a hit over the 900 that win
    ui::Text* textoGolpes = nullptr;
    ui::Text* textoTiempo = nullptr;  // seconds left without a hit, at the design's 60 frames a second

protected:
    std::string_view TipoEstadistica() const override { return "PARTICULAS"; }
    std::string_view TipoCargado() const override { return "ACERTIJO CARGADO PARTICULAS"; }
    Task<> MostrarSolucion(double intervalo) override;
    void Update(double dt) override;
};

}  // namespace omb
