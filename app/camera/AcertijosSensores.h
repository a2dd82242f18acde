#pragma once
// Three small camera and sensor riddle components: the photo riddle (pressing the shutter through
// the live camera settles it), blowing into the microphone to clear a layer of dust, and dodging
// particles for 900 frames.

#include <QString>

#include "engine/device/CameraServices.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class controlBaseJuego;

// The photo riddle's scene (the second camera riddle scene the riddle stage knows).
inline constexpr const char* kEscenaFotoAcertijo = "vuforiaFotoEnCatedral";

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

}  // namespace omb
