#pragma once
// `ControladorJuego360`: the camera riddle's second stage, scene "Juego360", object
// "ControladorJuego". The player looks around the trial's panorama (the phone's rotation sensor,
// or dragging / a test where there is none) for a hidden spot; every frame the spot is in the
// centre of view adds 0.005 to the energy bar; at the trial's levels the spot moves away; a bar
// above 1 solves the riddle, and once the spot has been reached, the auto-solve time does too.

#include <QImage>
#include <QQuaternion>
#include <optional>
#include <vector>

#include "app/content/model/ContentRecords.h"
#include "app/game/IAcertijo.h"
#include "engine/device/CameraServices.h"
#include "engine/loop/UtilTimer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class controlBaseJuego;

// Equal as the stage compares energy levels: closer than the larger of 1e-6 × the larger
// magnitude and 8 × the smallest positive float.
bool AproximadamenteIgual(float a, float b);

class ControladorJuego360 : public Component, public IAcertijo {
public:
    static constexpr float kPasoEnergia = 0.005f;
    static constexpr double kPausaMovimiento = 1.0;
    static constexpr double kEsperaInforme = 2.0;
    static constexpr double kEsperaTrasExplicacion = 1.0;
    static constexpr const char* kSonidoApuntando = "gyro360";
    // The panorama view is drawn at this size and scaled up smoothly by the view: each pixel
    // costs a few trigonometric calls, every frame the phone turns.
    static constexpr int kAnchoVista = 180;
    static constexpr int kAltoVista = 320;

    // ---- screen design ----
    GameObject* panelExplicacion = nullptr;
    GameObject* botonMostrarAyuda360 = nullptr;
    GameObject* indicador = nullptr;  // the pointer (its layout turns towards the spot)
    GameObject* flecha = nullptr;     // the alternative arrow
    GameObject* conseguidoPanel = nullptr;
    ui::Image* energyMy = nullptr;
    ui::Image* vista = nullptr;              // the panorama as seen through the camera
    GameObject* objetivo = nullptr;          // the spot, placed where it is seen
    ui::TouchSurface* superficie = nullptr;  // dragging turns a simulated phone (desktop)
    GameObject* panelPrueba = nullptr;       // developer overlay ("ModoPrueba" = 1)
    ui::Text* textoPrueba = nullptr;         // its readings
    float gradosPorPixel = 0.15f;
    QQuaternion orientacionInicialEsfera = QQuaternion::fromEulerAngles(-5, 140, 0);
    float radioObjetivoGrados = 7;  // how close to the centre of view the spot must be
    float campoVisionGrados = 60;   // vertical field of view
    ConfigPruebas configPruebas;    // the stage opened alone
    std::vector<float> movimientosPrueba{0.25f, 0.5f, 0.75f};

    // ---- state ----
    controlBaseJuego* baseJuego = nullptr;
    bool capturarEnergiaBool = false;
    float energy = 0;
    std::vector<float> tiemposMoverObjeto;
    std::optional<UtilTimer> tiempoSuperarAuto;
    bool bCapturaHabilitada = false;
    QQuaternion target;                  // where the sphere turns to
    QQuaternion esfera;                  // the sphere's orientation (carries the spot)
    QQuaternion camara;                  // the camera's orientation this frame
    float xRot = 0, yRot = 0, zRot = 0;  // accelerometer fallback
    int movimientosPequenos = 0;
    int movimientosAleatorios = 0;
    bool resuelto = false;
    QImage panorama;

    // The spot's direction in the world, and whether the camera's forward ray hits it now.
    QVector3D DireccionObjetivo() const;
    bool RayoEnObjetivo() const;

    void CerrarExplicacion();
    void MostrarAyuda();
    void aumentaEnergia();
    void cambioElGiroDeLaBolaPoco();
    void cambioElGiroDeLaBola();
    Task<> SiguientePrueba(bool superadaPorTiempo);

    // The developer overlay's buttons.
    void CambiaIndicador();   // pointer or arrow
    void CambiaGiroscopio();  // the rotation sensor on or off
    void Centrar();           // the sphere's target: where the camera looks now
    void QuitarParent();      // the sphere holds its own orientation (it never follows the camera here)
    void TargetCamara();      // the sphere's target: the sensor's attitude
    void ObjetivoLookAt();    // the spot straight ahead of the camera
    // What the overlay reads out.
    QString LecturasPrueba() const;
    // IAcertijo: another member solved it: the bar fills and the stage closes through the session.
    Task<> Resolver(double intervalo, bool mostrarExplicacion) override;

protected:
    void Start() override;
    void Update(double dt) override;

private:
    void CargarJuego();
    void Estadistica(std::string_view tipo, int ok, int automatico, const QString& respuesta);
    Task<> ReanudarCaptura(double segundos);
    void Dibujar();
    void Arrastrar();

    QQuaternion dibujada_;
    bool dibujadaValida_ = false;
};

// The panorama (equirectangular) seen from `camara` with a vertical field of view, `w` × `h`.
QImage VistaPanorama(const QImage& panorama, const QQuaternion& camara, float campoVisionGrados, int w, int h);

}  // namespace omb
