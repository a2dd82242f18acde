/*
 * Turns a panorama around the player and decides when its hidden spot has been aimed at for long
 * enough. The orientations share one world frame with forward at −Z: camara follows the sensors,
 * esfera carries the spot and target is where esfera is heading. Update judges the energy gained
 * so far, then reads the sensors, moves the sphere, tests the aim and draws, so a bar filled in
 * one frame is acted on in a later one. capturarEnergiaBool gates both gaining energy and winning;
 * each move of the spot switches it off and ReanudarCaptura switches it on again.
 */
#include "app/camera/ControladorJuego360.h"

#include <QtMath>
#include <cfloat>
#include <cmath>

#include "app/backend/CartelAviso.h"
#include "app/backend/ClavesPrefs.h"
#include "app/camera/ClavesCamara.h"
#include "app/game/BaseDeDatosInGame.h"
#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"
#include "engine/device/sim/SimCameraServices.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Prefs.h"

namespace omb {

using menu::Mostrar;

namespace {
const QVector3D kAdelante(0, 0, -1);
}

bool AproximadamenteIgual(float a, float b) {
    const float limite = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), FLT_MIN * 8);
    return std::abs(b - a) < limite;
}

// Energy capture is not switched on here but by CerrarExplicacion, so nothing builds up behind the
// opening panel.
void ControladorJuego360::Start() {
    baseJuego = app().scenes().Find<controlBaseJuego>(kObjetoControlBaseJuego);
    energy = 0;
    if (energyMy) energyMy->SetFillAmount(0);
    Mostrar(conseguidoPanel, false);
    Mostrar(panelExplicacion, true);
    bCapturaHabilitada = false;
    esfera = orientacionInicialEsfera;
    if (auto* sensores = app().TryGet<device::MotionSensors>()) sensores->EnableGyroscope(true);
    if (auto* prefs = app().TryGet<Prefs>()) Mostrar(panelPrueba, claves::Leer(*prefs, claves::kModoPrueba) == 1);
    CargarJuego();
}

void ControladorJuego360::CargarJuego() {
    const int indicador360 = app().TryGet<Prefs>() ? claves::Leer(app().Get<Prefs>(), claves::kIndicador360) : 0;
    Mostrar(indicador, indicador360 == 0);
    Mostrar(flecha, indicador360 != 0);
    const PruebaSO* prueba = nullptr;
    if (baseJuego) {
        tiempoSuperarAuto.emplace(app().clock(), baseJuego->tiempoSuperarAuto);
        Estadistica("ACERTIJO CARGADO VUFORIA 360", 0, 0, {});
        prueba = baseJuego->pruebaEscritableActual;
        if (prueba) tiemposMoverObjeto = prueba->tiemposMoverObjeto;
    } else {
        tiempoSuperarAuto.emplace(app().clock(), 300);
        tiemposMoverObjeto = movimientosPrueba;
        const auto* a = configPruebas.aventura;
        // Counts from 1: with three trials, 1 to 3 pick indexes 0 to 2, and any other value leaves
        // no trial.
        const int n = configPruebas.pruebaEnLaQueEstoy;
        if (a && n >= 1 && n <= static_cast<int>(a->Pruebas.size()))
            prueba = a->Pruebas[static_cast<std::size_t>(n - 1)];
    }
    if (prueba) {
        if (auto picture = prueba->imagen360.Image()) panorama = *picture;
    }
}

QVector3D ControladorJuego360::DireccionObjetivo() const {
    return esfera.rotatedVector(kAdelante);
}

bool ControladorJuego360::RayoEnObjetivo() const {
    const QVector3D mira = camara.rotatedVector(kAdelante).normalized();
    const float coseno = QVector3D::dotProduct(mira, DireccionObjetivo().normalized());
    // Both vectors have length 1, so a larger dot product means a smaller angle. For 7 degrees the
    // limit is about 0.9925: a spot 5 degrees off gives 0.9962 and counts, one 10 degrees off
    // gives 0.9848 and does not.
    return coseno >= std::cos(qDegreesToRadians(radioObjetivoGrados));
}

void ControladorJuego360::Update(double dt) {
    if (capturarEnergiaBool) {
        if (energyMy) energyMy->SetFillAmount(std::min(1.0f, energy));
        // The panel doubles as a latch: once it is shown, later frames do not report the win
        // again. A bar at exactly 1 is not enough.
        if (energy > 1 && conseguidoPanel && !conseguidoPanel->activeSelf()) {
            Mostrar(conseguidoPanel, true);
            Estadistica("VUFORIA 360 CAPTURADO", 1, 0, {});
            StartTask(SiguientePrueba(false));
        }
    }
    Arrastrar();
    if (auto* s = app().TryGet<device::MotionSensors>()) {
        if (s->HasGyroscope()) {
            camara = s->Attitude();
        } else if (s->HasAccelerometer()) {
            const QVector3D g = s->Acceleration();
            // Moves a share of the remaining way to smooth the reading: a tenth at dt = 0.02, and
            // all of it from 0.2 seconds up.
            const float f = std::clamp(static_cast<float>(5 * dt), 0.f, 1.f);
            xRot += (90 * g.y() - xRot) * f;
            yRot += (90 * g.x() - yRot) * f;
            zRot += (90 * g.z() - zRot) * f;
            camara = QQuaternion::fromEulerAngles(xRot, yRot, zRot);
        }
    }
    if (bCapturaHabilitada) {
        // Covers a dt share of what is left, so the sphere slows as it nears target. Before the
        // first level sets bCapturaHabilitada it stands still, and the time-out below cannot fire.
        esfera = QQuaternion::slerp(esfera, target, static_cast<float>(std::clamp(dt, 0.0, 1.0)));
        if (tiempoSuperarAuto && tiempoSuperarAuto->TemporizadorACero()) {
            if (auto* g = baseJuego ? baseJuego->baseDeDatosInGame : nullptr; g && g->cartelAviso && g->canvasPadre)
                g->cartelAviso(*g->canvasPadre).LanzarAviso(QStringLiteral("PruebaSuperadaTiempo"), QString(), 4);
            tiempoSuperarAuto.reset();
            Estadistica("VUFORIA 360", 1, 1, QStringLiteral("SUPERADA POR TIEMPO"));
            StartTask(SiguientePrueba(true));
        }
    }
    if (RayoEnObjetivo()) aumentaEnergia();
    if (textoPrueba && panelPrueba && panelPrueba->activeSelf()) textoPrueba->SetText(LecturasPrueba());
    Dibujar();
}

namespace {

QString Angulos(const QQuaternion& q) {
    const QVector3D e = q.toEulerAngles();
    return QStringLiteral("%1, %2, %3").arg(e.x(), 0, 'f', 1).arg(e.y(), 0, 'f', 1).arg(e.z(), 0, 'f', 1);
}

}  // namespace

QString ControladorJuego360::LecturasPrueba() const {
    auto* s = app().TryGet<device::MotionSensors>();
    const QString giro = !s || !s->HasGyroscope() ? QStringLiteral("none")
                         : s->GyroscopeEnabled()  ? QStringLiteral("on")
                                                  : QStringLiteral("off");
    const QVector3D d = DireccionObjetivo();
    const QString segundos = tiempoSuperarAuto ? QString::number(tiempoSuperarAuto->GetTime()) : QStringLiteral("-");
    // The first arg call fills %1 to %4 in one pass and each later one takes the lowest marker
    // left, so the calls must follow the order of the text.
    return QStringLiteral("Gyro: %1\nCamera: %2\nSphere: %3\nTarget: %4\nReference: %5, %6, %7\nAuto-solve: %8 s")
        .arg(giro, Angulos(camara), Angulos(esfera), Angulos(target))
        .arg(d.x(), 0, 'f', 2)
        .arg(d.y(), 0, 'f', 2)
        .arg(d.z(), 0, 'f', 2)
        .arg(segundos);
}

// Goes by what is on screen and does not write the preference, so CargarJuego returns to the
// stored choice at the next start.
void ControladorJuego360::CambiaIndicador() {
    const bool puntero = indicador && indicador->activeSelf();
    Mostrar(indicador, !puntero);
    Mostrar(flecha, puntero);
}

void ControladorJuego360::CambiaGiroscopio() {
    if (auto* s = app().TryGet<device::MotionSensors>()) s->EnableGyroscope(!s->GyroscopeEnabled());
}

// Sets only the destination, which Update approaches once bCapturaHabilitada is true;
// ObjetivoLookAt moves the sphere at once.
void ControladorJuego360::Centrar() {
    target = camara;
}

void ControladorJuego360::QuitarParent() {
    // The sphere here is an orientation of its own, never a child of the camera: nothing to undo.
    app().log().Info("Quitar Parent: the sphere already turns on its own");
}

void ControladorJuego360::TargetCamara() {
    if (auto* s = app().TryGet<device::MotionSensors>()) target = s->Attitude();
}

void ControladorJuego360::ObjetivoLookAt() {
    esfera = camara;
}

void ControladorJuego360::Arrastrar() {
    if (!superficie) return;
    const auto dedos = superficie->TakeTouches();
    auto* simulado = app().TryGet<device::SimMotionSensors>();
    if (!simulado) return;
    float dx = 0, dy = 0;
    for (const auto& f : dedos)
        if (f.phase == ui::TouchSurface::Phase::Moved) {
            dx += static_cast<float>(f.dx);
            dy += static_cast<float>(f.dy);
        }
    if (dx == 0 && dy == 0) return;
    // The panorama follows the finger: dragging to the right turns the view to the left.
    const QVector3D e = simulado->attitude.toEulerAngles();
    // Yaw grows to the left, so dragging 100 pixels to the right adds 15 degrees at 0.15 per
    // pixel. Pitch stops at 85 because close to 90 Euler angles cannot tell yaw from roll.
    simulado->LookAt(e.y() + dx * gradosPorPixel, std::clamp(e.x() + dy * gradosPorPixel, -85.f, 85.f));
}

// Levels are matched by equality, not by crossing them, so each must lie on a multiple of 0.005:
// 0.25 belongs to the fiftieth step, while 0.2525 would be stepped over.
void ControladorJuego360::aumentaEnergia() {
    if (!capturarEnergiaBool) return;
    energy += kPasoEnergia;
    for (std::size_t i = 0; i < tiemposMoverObjeto.size(); ++i) {
        if (!AproximadamenteIgual(energy, tiemposMoverObjeto[i])) continue;
        if (i == 0) {
            if (auto* s = app().TryGet<device::MotionSensors>()) s->EnableGyroscope(true);
            // Update turns the sphere only while this is set, so the first level must set it for
            // any move to show.
            bCapturaHabilitada = true;
            cambioElGiroDeLaBolaPoco();
        } else {
            cambioElGiroDeLaBola();
        }
        break;
    }
    if (baseJuego) baseJuego->audioSourcePlay(kSonidoApuntando);
}

// Puts the spot at the centre of view, then sends it 10 degrees higher, which ends outside the
// 7-degree radius if the player does not follow.
void ControladorJuego360::cambioElGiroDeLaBolaPoco() {
    ++movimientosPequenos;
    esfera = camara;
    capturarEnergiaBool = false;
    const QVector3D e = camara.toEulerAngles();
    target = QQuaternion::fromEulerAngles(e.x() + 10, e.y(), e.z());
    StartTask(ReanudarCaptura(kPausaMovimiento));
}

// Unlike the small move, esfera keeps its place and glides to the random target from there.
void ControladorJuego360::cambioElGiroDeLaBola() {
    ++movimientosAleatorios;
    capturarEnergiaBool = false;
    std::uniform_int_distribution<int> grados(0, 359);
    const auto a = static_cast<float>(grados(app().random()));
    const auto b = static_cast<float>(grados(app().random()));
    target = QQuaternion::fromEulerAngles(a, b, 0);
    StartTask(ReanudarCaptura(kPausaMovimiento));
}

Task<> ControladorJuego360::ReanudarCaptura(double segundos) {
    co_await WaitSeconds(segundos);
    capturarEnergiaBool = true;
}

void ControladorJuego360::CerrarExplicacion() {
    Mostrar(panelExplicacion, false);
    Mostrar(botonMostrarAyuda360, true);
    StartTask(ReanudarCaptura(kEsperaTrasExplicacion));
}

void ControladorJuego360::MostrarAyuda() {
    Mostrar(panelExplicacion, true);
}

// The full bar and the time-out both come here. resuelto is set before the wait, so a second call
// during those 2 seconds returns at once.
Task<> ControladorJuego360::SiguientePrueba(bool superadaPorTiempo) {
    if (resuelto) co_return;
    resuelto = true;
    co_await WaitSeconds(kEsperaInforme);
    if (baseJuego) baseJuego->AcertijoResuelto(superadaPorTiempo, QString::fromLatin1(kEscenaJuego360));
}

// Showing the panel closes Update's winning branch even if more energy is added, and resuelto
// makes a later SiguientePrueba return at its guard.
Task<> ControladorJuego360::Resolver(double intervalo, bool) {
    energy = 1;
    if (energyMy) energyMy->SetFillAmount(1);
    Mostrar(conseguidoPanel, true);
    resuelto = true;
    co_await WaitSeconds(intervalo);
}

void ControladorJuego360::Estadistica(std::string_view tipo, int ok, int automatico, const QString& respuesta) {
    if (baseJuego) baseJuego->Estadistica(tipo, respuesta, ok, automatico, 0);
}

void ControladorJuego360::Dibujar() {
    // Where the spot is seen, as fractions of the view, and the pointer's turn towards it.
    const QVector3D enCamara = camara.conjugated().rotatedVector(DireccionObjetivo());
    const float tanMedio = std::tan(qDegreesToRadians(campoVisionGrados) / 2);
    if (objetivo) {
        auto* layout = objetivo->GetComponent<ui::Layout>();
        const bool delante = enCamara.z() < 0;
        const float x = delante ? enCamara.x() / -enCamara.z() / tanMedio : 9;
        // Dividing by depth gives the tangent of the angle, and tanMedio scales it so that 1 is
        // the top edge: 15 degrees up gives 0.268 / 0.577 = 0.46. Behind the camera the division
        // would mirror the spot, so 9 marks it as out of range.
        const float y = delante ? enCamara.y() / -enCamara.z() / tanMedio : 9;
        const bool visto = delante && std::abs(x) < 1.2f && std::abs(y) < 1.2f;
        objetivo->SetActive(visto);
        if (layout && visto) {
            const ui::Vec2 centro{0.5 + 0.5 * x * 9.0 / 16.0, 0.5 + 0.5 * y};
            layout->SetAnchors(centro, centro);
        }
    }
    if (indicador) {
        // With x as the first argument the angle is measured from straight up: 0 for a spot above
        // the centre, 90 to the right, 180 below.
        if (auto* layout = indicador->GetComponent<ui::Layout>())
            layout->SetRotation(qRadiansToDegrees(std::atan2(enCamara.x(), enCamara.y())));
    }
    // Converted once: the view samples it every frame the phone turns.
    if (!panorama.isNull() && panorama.format() != QImage::Format_RGB32)
        panorama = panorama.convertToFormat(QImage::Format_RGB32);
    // Only a turn of the camera needs a new picture: the sphere moves the spot, which is a
    // separate object and not painted into the panorama.
    if (vista && !panorama.isNull() && (!dibujadaValida_ || !qFuzzyCompare(dibujada_, camara))) {
        vista->SetSprite(ui::MakeSprite(VistaPanorama(panorama, camara, campoVisionGrados, kAnchoVista, kAltoVista)));
        dibujada_ = camara;
        dibujadaValida_ = true;
    }
}

// Sends one ray through each output pixel and copies the panorama pixel it meets, without
// blending. The panorama must not be null, as the clamps below need at least one column and row;
// Dibujar checks this.
QImage VistaPanorama(const QImage& panorama, const QQuaternion& camara, float campoVisionGrados, int w, int h) {
    const QImage fuente = panorama.convertToFormat(QImage::Format_RGB32);
    QImage out(w, h, QImage::Format_RGB32);
    const float tanMedio = std::tan(qDegreesToRadians(campoVisionGrados) / 2);
    const float aspecto = static_cast<float>(w) / static_cast<float>(h);
    const int pw = fuente.width(), ph = fuente.height();
    for (int y = 0; y < h; ++y) {
        auto* fila = reinterpret_cast<QRgb*>(out.scanLine(y));
        // The half aims at the pixel's centre, and the sign is turned because rows run downwards
        // while y points up.
        const float vy = (1 - 2 * (static_cast<float>(y) + 0.5f) / static_cast<float>(h)) * tanMedio;
        for (int x = 0; x < w; ++x) {
            const float vx = (2 * (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 1) * tanMedio * aspecto;
            const QVector3D d = camara.rotatedVector(QVector3D(vx, vy, -1)).normalized();
            // Longitude 0 straight ahead (−Z), growing to the left, as the yaw of the attitude.
            const float lon = std::atan2(-d.x(), -d.z());
            // Rounding can leave y slightly above 1, where asin would give NaN.
            const float lat = std::asin(std::clamp(d.y(), -1.f, 1.f));
            // Straight ahead is the middle column; 90 degrees to the left is a quarter of the way
            // in, column 1024 of 4096. A longitude of −π gives 4096 itself, which the clamp brings
            // back to 4095.
            const int px =
                std::clamp(static_cast<int>((0.5f - lon / (2 * float(M_PI))) * static_cast<float>(pw)), 0, pw - 1);
            const int py = std::clamp(static_cast<int>((0.5f - lat / float(M_PI)) * static_cast<float>(ph)), 0, ph - 1);
            fila[x] = reinterpret_cast<const QRgb*>(fuente.constScanLine(py))[px];
        }
    }
    return out;
}

}  // namespace omb
