#include "app/camera/AcertijosSensores.h"

#include <cmath>

#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace omb {

using menu::Mostrar;

// ---- photo riddle --------------------------------------------------------------------------------

void CompassPhotoController::Start() {
    auto& scenes = app().scenes();
    canvasPrincipal = scenes.Find("CanvasPrincipal");
    miCanvas = scenes.Find("CanvasPrincipalVuforia");
    canvasPersonaje = scenes.Find("canvasPersonajes");
    baseJuego = scenes.Find<controlBaseJuego>(kObjetoControlBaseJuego);
    if (baseJuego) baseJuego->Estadistica("ACERTIJO CARGADO TOMAR FOTO", {}, 1, 0, 0);
}

void CompassPhotoController::PulsaBotTakePic() {
    Mostrar(botonTakePic, false);
    Mostrar(canvasPrincipal, false);
    Mostrar(canvasPersonaje, false);
    StartTask(Disparo());
}

Task<> CompassPhotoController::Disparo() {
    co_await WaitSeconds(kEsperaFlash);
    if (fadeAnimator) {
        fadeAnimator->SetActive(false);
        fadeAnimator->SetActive(true);
    }
    ++flashes;
    if (baseJuego) baseJuego->audioSourcePlay(kSonidoFoto);
    co_await WaitSeconds(kEsperaTrasFlash);
    Mostrar(canvasPrincipal, true);
    if (superado) co_return;
    superado = true;
    if (baseJuego) {
        baseJuego->Estadistica("TOMAR FOTO", {}, 1, 0, 0);
        baseJuego->AcertijoResuelto(false, QString::fromStdString(escena));
    }
}

// ---- microphone ----------------------------------------------------------------------------------

void MicroPhoneController::Start() {
    auto* microphone = app().TryGet<device::Microphone>();
    const auto devices = microphone ? microphone->Devices() : std::vector<std::string>{};
    if (devices.empty()) {
        app().log().Info("No microphone detected");
        return;
    }
    mic = devices.front();
    grabando = microphone->Start(mic, kSegundosGrabacion);
    if (!grabando) app().log().Info("Microphone could not start: " + mic);
}

void MicroPhoneController::OnDestroy() {
    if (auto* microphone = app().TryGet<device::Microphone>(); microphone && grabando) microphone->Stop();
}

float MicroPhoneController::Sonoridad() const {
    auto* microphone = app().TryGet<device::Microphone>();
    if (!microphone || !grabando || samplW <= 0) return 0;
    const auto samples = microphone->LastSamples(samplW);
    if (static_cast<int>(samples.size()) < samplW) return 0;
    float sum = 0;
    for (float s : samples) sum += std::abs(s);
    return sum / static_cast<float>(samplW);
}

void MicroPhoneController::Update(double) {
    volume = Sonoridad();
    if (volume > noiseThreshhold) {
        baseAlpha -= 0.001f;
        if (dustImage) {
            QColor c = dustImage->color();
            c.setAlphaF(std::max(0.f, baseAlpha));
            dustImage->SetColor(c);
        }
        turbulenciaViento = fuerzaViento = 40;
    } else {
        turbulenciaViento = fuerzaViento = 0;
    }
}

// ---- particle dodging ----------------------------------------------------------------------------

void ParticleDetector::Update(double) {
    if (timer >= 90 && !won) {
        app().log().Info("You win!");
        if (part) part->Destroy();
        part = nullptr;
        if (winText) winText->SetText(QStringLiteral("Has ganado!"));
        won = true;
    }
    timer += 0.1f;
}

void ParticleDetector::OnParticleCollision() {
    timer = 0;
}

}  // namespace omb
