#pragma once
// The souvenir photo, scene "SacarFoto": `CamaraSmartphone` shows the live camera (back or front)
// under the screen's frame; `SacarFoto` takes the shot as a capture of the whole screen, shows it
// to keep or retake, saves it to the gallery album "Ombravela" turned by how the phone was held,
// and shares it.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <array>
#include <memory>

#include "engine/device/CameraServices.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class Scene;

inline constexpr const char* kEscenaSacarFoto = "SacarFoto";

enum class CamaraActiva { Normal = 0, Selfie = 1 };

class CamaraSmartphone : public Component {
public:
    // ---- screen design ----
    ui::Image* background = nullptr;
    CamaraActiva camaraActiva = CamaraActiva::Normal;

    // ---- state ----
    bool camAvailable = false;
    ui::Sprite defaultBackground;
    device::CameraStream* activeCameraTexture = nullptr;
    device::CameraInfo activeCameraDevice;
    device::CameraStream* frontCameraTexture() const { return front_.get(); }
    device::CameraStream* backCameraTexture() const { return back_.get(); }
    float ratio = 1;
    bool espejo = false;  // the picture is drawn flipped (front camera, or a mirrored stream)

    void SetActiveCamera(device::CameraStream* stream);
    void SwitchCamera();

protected:
    void Start() override;
    void Update(double dt) override;
    void OnDestroy() override;

private:
    std::unique_ptr<device::CameraStream> front_;
    std::unique_ptr<device::CameraStream> back_;
    std::uint64_t ultimoFrame_ = 0;
};

class SacarFoto : public Component {
public:
    static constexpr const char* kAlbum = "Ombravela";
    static constexpr const char* kAsunto = "Foto de Recuerdo Ombravela";
    static constexpr const char* kTitulo = "Foto recuerdo OMBRAVELA";
    static constexpr const char* kTexto = "Hemos superado nuestra aventura de OMBRAVELA";
    static constexpr const char* kEnlace = "https://ombravela.example";

    // ---- screen design ----
    GameObject* mensaje = nullptr;
    GameObject* anim = nullptr;  // the shutter flash, restarted per shot
    ui::Button* botonSacarFoto = nullptr;
    ui::Button* botonIrMenu = nullptr;
    ui::Button* botonRepetir = nullptr;
    ui::Button* botonGuardar = nullptr;
    ui::Button* botonCambiarCamara = nullptr;
    ui::Image* FotoSacada = nullptr;
    QString enlace = QString::fromLatin1(kEnlace);  // the product site, a setting
    QString carpetaPrivada;                         // the app's private data folder

    // ---- state ----
    QString Screen_Shot_File_Name;
    QImage ss;
    device::DeviceOrientation orientacionFoto = device::DeviceOrientation::Portrait;
    QString rutaGuardada;  // where the gallery put the last photo
    int disparos = 0;

    void TakeAShot();
    void VerCaptura();
    void RepetirFoto();
    void GuardarFoto();
    void CompartirFoto();
    void CerrarCompartir();
    void CerrarTomarFoto();

    // "OMBRAVELA_yyyyMMdd_HHmmss.png" of a local time.
    static QString NombreFoto(const QDateTime& local);

protected:
    void Update(double dt) override;

private:
    Task<> Captura();
    std::array<ui::Button*, 5> Botones() const {
        return {botonSacarFoto, botonIrMenu, botonRepetir, botonGuardar, botonCambiarCamara};
    }
};

void ConstruirSacarFoto(Scene& scene);

}  // namespace omb
