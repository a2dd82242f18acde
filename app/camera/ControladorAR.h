#pragma once
// `ControladorAR`: the camera riddle's first stage, scene "vuforiaMaster", object "ControladorAR".
// The live camera is searched for any picture of the adventure's AR list (our own tracker, on its
// own thread); a recognised picture, or giving up once the auto-solve time has passed, hands over
// to the 360-degree search through the session (`LanzaJuego360`), exactly once.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "app/content/model/ContentRecords.h"
#include "engine/device/CameraServices.h"
#include "engine/loop/UtilTimer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class controlBaseJuego;
class CartelExplicacion;

namespace vision {
class RecognitionWorker;
}

inline constexpr const char* kObjetoControladorAR = "ControladorAR";

// Hides the map and its button, waits `segundos`, closes "vuforiaMaster" (a frame later when it
// has not gone at once) and opens "Juego360" on top of the game. Runs as a step of the session
// controller, so it outlives the stage that asked for it.
Task<> LanzaJuego360(controlBaseJuego* base, double segundos);

class ControladorAR : public Component {
public:
    static constexpr double kEsperaTrasEncontrar = 2.0;
    static constexpr const char* kSonidoEncontrado = "arEncontrado";

    ControladorAR();
    ~ControladorAR() override;

    // ---- screen design ----
    ui::Image* imagePista = nullptr;
    GameObject* panelMensajeInicial = nullptr;
    GameObject* buscarImagenMensaje = nullptr;
    GameObject* marcasFotoEsquinas = nullptr;
    GameObject* particulasEncontrado = nullptr;
    GameObject* contenedorObjetos = nullptr;
    ui::Button* botonResolver = nullptr;
    ui::Image* botonResolverFill = nullptr;
    ui::Image* fondoCamara = nullptr;   // the live camera picture
    GameObject* panelPrueba = nullptr;  // developer overlay ("ModoPrueba" = 1)
    float botonResolverMaxTime = 3;

    // ---- state ----
    controlBaseJuego* baseJuego = nullptr;
    std::optional<UtilTimer> tiempoVuforia;
    std::vector<ImageData> m_Images;
    bool bEncontrado = false;
    bool mAutofocusEnabled = true;
    bool trackerIniciado = false;
    bool traspasoIniciado = false;  // the hand-over to the 360 stage has started
    int particulasReiniciadas = 0;

    void AddImagenes();
    // A target was found (its name); the first one settles the stage.
    void ImagenEncontrada(const QString& nombre);
    void pulsarBotonResolver();
    Task<> Resolver();
    void SwitchAutofocus(bool on);
    // Developer overlay: destroys every image target of the scene.
    void BorrarObjetos();
    // The targets given to the tracker once it has started, in order.
    std::vector<QString> Objetivos() const;
    // Waits until the recogniser has searched what it was given (tools and tests).
    void EsperarTracker();

protected:
    void Start() override;
    void Update(double dt) override;
    void OnDestroy() override;

private:
    void CreateImageTargetFromSideloadedTexture();
    void Traspaso(double segundos);
    void Estadistica(std::string_view tipo, int ok, int automatico, const QString& respuesta);

    std::unique_ptr<device::CameraStream> camara_;
    std::unique_ptr<vision::RecognitionWorker> tracker_;
    std::uint64_t ultimoFrame_ = 0;
    Ref<CartelExplicacion> cartel_;
    bool rendido_ = false;  // given up with the button
};

}  // namespace omb
