/*
 * Runs three sensor riddles: taking a photo, blowing dust off a picture and dodging falling
 * particles. In the last two a game component keeps the raw state, such as the dust's opacity or
 * the hit-free timer, and a riddle controller reads it in its own update, refreshes the gauges and
 * reports the solve through `SuperadoSi`. The photo riddle reports straight to the base game
 * instead. The particle emitter moves the player and the particles, and tells the detector about
 * each hit.
 */
#include "app/camera/AcertijosSensores.h"

#include <algorithm>
#include <cmath>
#include <random>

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
    // Hidden at once, before the task's first wait; `Disparo` shows only the main canvas again.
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
    // A further shot still flashes and counts in `flashes`, but the solve is reported once.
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
    // Returning here leaves `grabando` false, which `Sonoridad` takes as silence and
    // `AcertijoSoplar` as having no microphone.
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
    // Samples swing around zero, so a plain mean would cancel out: 0.4 and -0.4 give 0.4 here, not
    // 0.
    for (float s : samples) sum += std::abs(s);
    return sum / static_cast<float>(samplW);
}

void MicroPhoneController::Update(double) {
    volume = Sonoridad();
    if (volume > noiseThreshhold) {
        // A fixed step per loud frame, not scaled by time: 1 to 0 takes about 1000 loud frames,
        // and quiet frames bring no dust back. The field may run below 0, so its readers clamp it.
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
    // Tested before this frame's step, so the win comes on the update after `timer` reaches 90.
    // `won` keeps the branch from running again while `timer` goes on growing.
    if (timer >= kMeta && !won) {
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

void EmisorParticulas::MoverJugador(double x) {
    // Keeps the whole player on the screen: its centre stays between 0.06 and 0.94.
    objetivoX = std::clamp(x, kRadioJugador, 1 - kRadioJugador);
}

void EmisorParticulas::Soltar(double x, double velocidad) {
    particulas.push_back({std::clamp(x, 0.0, 1.0), kTecho, velocidad});
}

void EmisorParticulas::Update(double dt) {
    if (superficie) {
        // The player follows the last finger on the screen (its view reports x as a fraction of
        // the screen's width).
        const auto dedos = superficie->TakeTouches();
        if (!dedos.empty()) MoverJugador(dedos.back().x);
    }
    const double paso = kVelocidadJugador * dt;
    // Moves at most `paso` towards the target and never past it: with dt 0.01 that is 0.016 of the
    // width.
    jugadorX += std::clamp(objetivoX - jugadorX, -paso, paso);

    esperaProxima -= dt;
    if (esperaProxima <= 0) {
        auto& rng = app().random();
        Soltar(std::uniform_real_distribution<double>(0.05, 0.95)(rng),
               std::uniform_real_distribution<double>(0.35, 0.6)(rng));
        // Adding instead of assigning carries the overshoot over: a wait of -0.02 becomes 0.48, so
        // the average rate holds. One update drops at most one particle.
        esperaProxima += kIntervalo;
    }
    const double alcance = kRadioJugador + kRadioParticula;
    // The predicate also moves the particle; `std::erase_if` applies it exactly once to each, so
    // each falls one step per update.
    std::erase_if(particulas, [&](Particula& p) {
        p.y -= p.velocidad * dt;
        // x is in screen widths and y in heights, so dy is scaled by about 2.16 to make the reach
        // of 0.095 widths a true circle. A particle 0.04 heights straight above is about 0.087
        // widths away, a hit.
        const double dx = p.x - jugadorX, dy = (p.y - kAltoJugador) * kAspecto;
        if (dx * dx + dy * dy < alcance * alcance) {
            // The particle is removed with its hit, so it cannot count again on the next frame.
            ++golpes;
            if (detector) detector->OnParticleCollision();
            return true;
        }
        return p.y < -kRadioParticula * kAspecto;
    });
    Dibujar();
}

void EmisorParticulas::Dibujar() {
    if (jugador) jugador->SetAnchors({jugadorX, kAltoJugador}, {jugadorX, kAltoJugador});
    // Slots go by index, so removing a particle shifts later ones to other nodes. Particles beyond
    // the last slot still fall and hit, but are not drawn.
    for (std::size_t i = 0; i < dibujos.size(); ++i) {
        ui::Layout* d = dibujos[i];
        if (!d) continue;
        const bool viva = i < particulas.size();
        d->gameObject().SetActive(viva);
        if (viva) d->SetAnchors({particulas[i].x, particulas[i].y}, {particulas[i].x, particulas[i].y});
    }
}

void AcertijoSensor::ConstruirAcertijo() {
    // A puzzle record without a statement of its own leaves the riddle's own how-to in view.
    if (txtAcertijo &&
        (txtAcertijo->text() == QLatin1String("WRONG KEY") || txtAcertijo->text() == QLatin1String("WRONG PLACE")))
        txtAcertijo->SetText({});
}

void AcertijoSensor::SuperadoSi(bool listo) {
    if (listo && !superado && !Rendido() && !solucionMostrada) Acierto();
}

// ---- the blowing riddle --------------------------------------------------------------------------

double AcertijoSoplar::Limpio() const {
    return microfono ? std::clamp(1.0 - static_cast<double>(microfono->baseAlpha), 0.0, 1.0) : 0.0;
}

void AcertijoSoplar::ConstruirAcertijo() {
    AcertijoSensor::ConstruirAcertijo();
    // An empty picture, or one that gives no image, leaves the designed sprite in place.
    if (cuadro && miJuego && !miJuego->imagen.IsEmpty())
        if (const auto imagen = miJuego->imagen.Image()) cuadro->SetSprite(ui::MakeSprite(*imagen));
}

void AcertijoSoplar::Update(double dt) {
    ControlAcertijo::Update(dt);
    // Without a microphone the dust cannot be blown: say so, and let the team give up at once.
    const bool puede = microfono && microfono->grabando;
    if (sinMicrofono) sinMicrofono->SetActive(!puede);
    if (!puede) {
        if (botonResolver) botonResolver->SetInteractable(true);
        if (botonResolverFill) botonResolverFill->SetFillAmount(1);
    }
    if (!microfono) return;
    const float umbral = microfono->noiseThreshhold;
    // The threshold sits at half the gauge: with 0.2, a volume of 0.1 fills a quarter and 0.4 or
    // more fills it all.
    if (medidor) medidor->SetFillAmount(umbral > 0 ? std::clamp(microfono->volume / (2 * umbral), 0.f, 1.f) : 1.f);
    if (viento) {
        viento->gameObject().SetActive(microfono->fuerzaViento > 0);
        if (microfono->fuerzaViento > 0) viento->SetValue(std::fmod(viento->value() + dt * 0.9, 1.0));
    }
    const double limpio = Limpio();
    if (progreso) progreso->SetFillAmount(limpio);
    // Whole percents, never 100 before the last speck; the float steps of 0.001 fall a hair short.
    if (textoProgreso) textoProgreso->SetText(QString::number(static_cast<int>(std::floor(limpio * 100 + 0.01))) + "%");
    // The last loud frame leaves the opacity a rounding away from 0.
    SuperadoSi(microfono->baseAlpha < 0.0005f);
}

Task<> AcertijoSoplar::MostrarSolucion(double intervalo) {
    // Set before the dust goes: `Update` sees the opacity reach 0 during the waits below, and
    // `SuperadoSi` must not take that for the player's solve.
    solucionMostrada = true;
    const auto vivo = RefTo(*this);
    // The dust goes in a few puffs.
    for (int i = 0; i < 4 && microfono; ++i) {
        // Four puffs of 0.25 clear even a full layer; a partly blown one stops at 0.
        microfono->baseAlpha = std::max(0.f, microfono->baseAlpha - 0.25f);
        if (microfono->dustImage) {
            QColor c = microfono->dustImage->color();
            c.setAlphaF(microfono->baseAlpha);
            microfono->dustImage->SetColor(c);
        }
        co_await WaitSeconds(std::max(intervalo, 0.1));
        // Checked after each wait, before the loop touches a member of a riddle that may be gone.
        if (!vivo.get()) co_return;
    }
}

QImage TexturaPolvo(int ancho, int alto) {
    QImage polvo(std::max(1, ancho), std::max(1, alto), QImage::Format_ARGB32);
    std::mt19937 rng(20240305);
    std::uniform_int_distribution<int> grano(-26, 26);
    // Soft clouds from a coarse random grid, smoothly blown up, with fine grain on top.
    constexpr int kCelda = 32;
    // Each pixel blends the grid nodes on both sides of it, hence the extra ones: a width of 33
    // gives 3 columns, and x = 32 reads columns 1 and 2.
    const int columnas = polvo.width() / kCelda + 2, filas = polvo.height() / kCelda + 2;
    std::vector<float> nubes(static_cast<std::size_t>(columnas * filas));
    std::uniform_real_distribution<float> nube(0.f, 1.f);
    for (float& v : nubes) v = nube(rng);
    const auto en = [&](int cx, int cy) { return nubes[static_cast<std::size_t>(cy * columnas + cx)]; };
    for (int y = 0; y < polvo.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(polvo.scanLine(y));
        const float fy = static_cast<float>(y) / kCelda;
        const int cy = static_cast<int>(fy);
        const float ty = fy - static_cast<float>(cy);
        for (int x = 0; x < polvo.width(); ++x) {
            const float fx = static_cast<float>(x) / kCelda;
            const int cx = static_cast<int>(fx);
            const float tx = fx - static_cast<float>(cx);
            const float arriba = en(cx, cy) * (1 - tx) + en(cx + 1, cy) * tx;
            const float abajo = en(cx, cy + 1) * (1 - tx) + en(cx + 1, cy + 1) * tx;
            // Bilinear blend: at x = 40, fx is 1.25, so column 1 weighs 0.75 and column 2 weighs
            // 0.25.
            const float v = arriba * (1 - ty) + abajo * ty;
            // One draw shared by the channels, so grain changes the brightness and hardly the
            // tint. With v = 0.5 and g = 10 the pixel is 190, 164, 130 with alpha 240.
            const int g = grano(rng);
            const int r = std::clamp(static_cast<int>(150 + 60 * v) + g, 0, 255);
            const int gr = std::clamp(static_cast<int>(128 + 52 * v) + g, 0, 255);
            const int b = std::clamp(static_cast<int>(100 + 40 * v) + g, 0, 255);
            // Alpha takes half the grain and stays at 202 or more, so the picture hardly shows
            // through; the clamp matters near v = 1, where grain would pass 255.
            const int a = std::clamp(static_cast<int>(215 + 40 * v) + g / 2, 0, 255);
            fila[x] = qRgba(r, gr, b, a);
        }
    }
    return polvo;
}

// ---- the dodging riddle --------------------------------------------------------------------------

void AcertijoParticulas::Update(double dt) {
    ControlAcertijo::Update(dt);
    if (!detector) return;
    // `won` pins the share at 1, whatever the timer does afterwards.
    const double hecho = detector->won ? 1.0 : std::clamp(detector->timer / ParticleDetector::kMeta, 0.f, 1.f);
    if (progreso) progreso->SetFillAmount(hecho);
    // Rounded up, so 0 appears only at the end: a timer of 45 leaves 7.5 s and shows "8 s".
    if (textoTiempo) textoTiempo->SetText(QString::number(static_cast<int>(std::ceil((1 - hecho) * 15))) + " s");
    // Once the emitter is gone the text keeps its last count.
    if (auto* e = emisor.get(); e && textoGolpes) textoGolpes->SetText(QString::number(e->golpes));
    SuperadoSi(detector->won);
}

Task<> AcertijoParticulas::MostrarSolucion(double) {
    solucionMostrada = true;
    // The rest of the stretch is taken as dodged.
    if (detector) detector->timer = ParticleDetector::kMeta;
    co_return;
}

}  // namespace omb
