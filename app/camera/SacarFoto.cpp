/*
 * Runs the camera preview and the souvenir photo that is taken from it. The camera component opens
 * the streams, plays one at a time and copies each new frame into the background image. The photo
 * component hides its buttons, captures the whole screen one frame later, and then lets the player
 * retake, save or share the image it keeps in memory. The order matters: saving sets the file name
 * that sharing needs, and closing the message drops the image. The builder at the end creates both
 * components and connects the buttons.
 */
#include "app/camera/SacarFoto.h"

#include <QDateTime>
#include <QDir>

#include "app/content/cache/PackageCache.h"
#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace omb {

using menu::Mostrar;

// ---- CamaraSmartphone ------------------------------------------------------------------------

void CamaraSmartphone::Start() {
    // Keeps the sprite from the screen design, because Update replaces it with camera frames.
    if (background) defaultBackground = background->sprite();
    auto* cameras = app().TryGet<device::Cameras>();
    // A missing camera service is treated like a phone without cameras: the list is empty and
    // camAvailable stays false, which makes Update return at once.
    const auto devices = cameras ? cameras->Devices() : std::vector<device::CameraInfo>{};
    if (devices.empty()) {
        app().log().Info("No camera detected");
        return;
    }
    // Every device is opened but none is played yet. One that fails to open is skipped, and a
    // stream that is replaced by a later one of its kind is destroyed by the assignment.
    for (const auto& d : devices) {
        auto stream = cameras->Open(d.name, 1080, 1920);
        if (!stream) continue;
        (d.facesUser ? front_ : back_) = std::move(stream);  // the last of a kind wins
    }
    if (!front_ && !back_) {
        app().log().Info("Unable to find back camera");
        return;
    }
    // The wanted side is used if it exists, otherwise the other one. Selfie without a front camera
    // gives the back one, and Normal without a back camera gives the front one. The check above
    // ensures that at least one is there.
    SetActiveCamera(camaraActiva == CamaraActiva::Selfie || !back_ ? (front_ ? front_.get() : back_.get())
                                                                   : back_.get());
}

void CamaraSmartphone::OnDestroy() {
    if (activeCameraTexture) activeCameraTexture->Stop();
}

void CamaraSmartphone::SetActiveCamera(device::CameraStream* stream) {
    // Null is ignored and the current stream keeps running. SwitchCamera relies on this on a phone
    // with a single camera.
    if (!stream) return;
    // The old stream is stopped before the new one plays, so two cameras never run together
    // through this method.
    if (activeCameraTexture) activeCameraTexture->Stop();
    activeCameraTexture = stream;
    activeCameraDevice = stream->Device();
    stream->Play();
    // Frame numbers belong to one stream. Without the reset, a new stream whose number equals the
    // last one shown would have that frame skipped.
    ultimoFrame_ = 0;
    camAvailable = true;
}

void CamaraSmartphone::SwitchCamera() {
    if (activeCameraTexture && activeCameraTexture == front_.get())
        SetActiveCamera(back_.get());
    else
        SetActiveCamera(front_.get());
}

void CamaraSmartphone::Update(double) {
    if (!camAvailable || !activeCameraTexture) return;
    auto* s = activeCameraTexture;
    // A stream may have no size yet, so a height of 0 leaves the old ratio and avoids a division
    // by zero. A frame of 1080 by 1920 gives 0.5625.
    if (s->Height() > 0) ratio = static_cast<float>(s->Width()) / static_cast<float>(s->Height());
    // A front camera's picture is flipped, so the player sees a mirror; a stream that comes
    // mirrored is flipped back.
    espejo = activeCameraDevice.facesUser != s->VerticallyMirrored();
    // Copying, flipping and wrapping a frame is costly, so it is done once per camera frame and
    // not on each screen update.
    if (background && s->FrameNumber() != ultimoFrame_) {
        ultimoFrame_ = s->FrameNumber();
        QImage frame = s->LatestFrame();
        // Flips left to right only. A front stream that already comes mirrored is not flipped, as
        // its two flags are equal.
        if (espejo) frame = frame.mirrored(true, false);
        background->SetSprite(ui::MakeSprite(std::move(frame)));
        if (auto* layout = background->gameObject().GetComponent<ui::Layout>())
            layout->SetRotation(-s->RotationAngle());
    }
}

// ---- SacarFoto ---------------------------------------------------------------------------------

QString SacarFoto::NombreFoto(const QDateTime& local) {
    // In the format MM is the month and mm the minutes. The name is exact to the second, so two
    // photos within one second ask for the same name.
    return QStringLiteral("OMBRAVELA_") + local.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".png");
}

void SacarFoto::TakeAShot() {
    // Switching off first restarts the flash even if it is still active from the shot before.
    if (anim) {
        anim->SetActive(false);
        anim->SetActive(true);
    }
    // The capture takes in the whole screen, so the message and all five buttons have to be hidden
    // before it.
    Mostrar(mensaje, false);
    for (auto* b : Botones()) Mostrar(b, false);
    StartTask(Captura());
}

Task<> SacarFoto::Captura() {
    // The buttons hidden above are gone from the screen only once this frame is drawn.
    co_await NextFrame();
    auto* screen = app().TryGet<device::ScreenCapture>();
    // Without a capture service ss stays null, and GuardarFoto and CompartirFoto then return
    // without doing anything. The RGB888 format has no alpha channel, so the photo is fully
    // opaque.
    ss = screen ? screen->Grab().convertToFormat(QImage::Format_RGB888) : QImage();
    ++disparos;
    auto* sensors = app().TryGet<device::MotionSensors>();
    // The orientation is stored with the shot, because the phone may be held differently by the
    // time the player presses save.
    orientacionFoto = sensors ? sensors->Orientation() : device::DeviceOrientation::Portrait;
    VerCaptura();
}

void SacarFoto::VerCaptura() {
    Mostrar(botonSacarFoto, true);
    // The shutter comes back visible but locked, so no second shot can start until RepetirFoto or
    // GuardarFoto unlocks it.
    if (botonSacarFoto) botonSacarFoto->SetInteractable(false);
    Mostrar(botonIrMenu, false);
    Mostrar(botonCambiarCamara, false);
    Mostrar(botonRepetir, true);
    Mostrar(botonGuardar, true);
    if (FotoSacada) {
        FotoSacada->SetSprite(ui::MakeSprite(ss));
        Mostrar(&FotoSacada->gameObject(), true);
    }
}

void SacarFoto::RepetirFoto() {
    Mostrar(botonSacarFoto, true);
    if (botonSacarFoto) botonSacarFoto->SetInteractable(true);
    Mostrar(botonIrMenu, true);
    Mostrar(botonCambiarCamara, true);
    Mostrar(botonRepetir, false);
    Mostrar(botonGuardar, false);
    // Dropping the image along with the preview means a rejected photo can no longer be saved or
    // shared.
    ss = QImage();
    if (FotoSacada) {
        FotoSacada->SetSprite(nullptr);
        Mostrar(&FotoSacada->gameObject(), false);
    }
}

void SacarFoto::GuardarFoto() {
    if (ss.isNull()) return;
    Screen_Shot_File_Name = NombreFoto(QDateTime::fromMSecsSinceEpoch(app().clock().WallMillis()).toLocalTime());
    // The turned image replaces ss, so the copy shared later is turned as well. The save button is
    // hidden at the end, which keeps the same image from being turned twice.
    if (orientacionFoto == device::DeviceOrientation::LandscapeLeft)
        ss = device::QuarterTurn(ss, false);
    else if (orientacionFoto == device::DeviceOrientation::LandscapeRight)
        ss = device::QuarterTurn(ss, true);
    if (auto* gallery = app().TryGet<device::PhotoGallery>()) {
        // The gallery never replaces a photo: a second one in the same second gets a numbered name.
        rutaGuardada = QString::fromStdString(gallery->Save(ss, kAlbum, Screen_Shot_File_Name.toStdString()));
        // An empty path is how a failed save is recognised.
        if (rutaGuardada.isEmpty())
            app().log().Warning("Photo could not be saved: " + Screen_Shot_File_Name.toStdString());
    }
    // The message holds the share button, so ss is kept here and released only when the message is
    // closed or the next shot replaces it.
    Mostrar(mensaje, true);
    Mostrar(botonSacarFoto, true);
    if (botonSacarFoto) botonSacarFoto->SetInteractable(true);
    Mostrar(botonIrMenu, true);
    Mostrar(botonCambiarCamara, true);
    Mostrar(botonRepetir, false);
    Mostrar(botonGuardar, false);
    if (FotoSacada) Mostrar(&FotoSacada->gameObject(), false);
}

void SacarFoto::CompartirFoto() {
    // Sharing needs a photo, the name given by GuardarFoto and a private folder to write to. If
    // one is missing, the press does nothing.
    if (ss.isNull() || Screen_Shot_File_Name.isEmpty() || carpetaPrivada.isEmpty()) return;
    QDir().mkpath(carpetaPrivada);
    const QString path = QDir(carpetaPrivada).filePath(Screen_Shot_File_Name);
    if (!ss.save(path, "PNG")) {
        app().log().Warning("Photo could not be written for sharing: " + path.toStdString());
        return;
    }
    auto* share = app().TryGet<device::ShareSheet>();
    if (!share) return;
    // The result may arrive after the scene has closed. The callback therefore holds the log
    // pointer and a handle instead of this, and writes only while the component still exists.
    Log* log = &app().log();
    share->Share({path.toStdString(), kAsunto, kTitulo, kTexto, enlace.toStdString()},
                 [log, alive = RefTo(*this)](const std::string& result, const std::string& target) {
                     if (alive.get()) log->Info("Share result: " + result + ", selected app: " + target);
                 });
}

void SacarFoto::CerrarCompartir() {
    ss = QImage();
    Mostrar(mensaje, false);
}

void SacarFoto::CerrarTomarFoto() {
    app().scenes().Load(kEscenaFin);
}

void SacarFoto::Update(double) {
    auto* sensors = app().TryGet<device::MotionSensors>();
    const auto o = sensors ? sensors->Orientation() : device::DeviceOrientation::Portrait;
    // Only the buttons turn with the phone; the screen layout itself stays put. Every orientation
    // other than the two landscape ones gives 0.
    const double giro = o == device::DeviceOrientation::LandscapeRight  ? 90
                        : o == device::DeviceOrientation::LandscapeLeft ? -90
                                                                        : 0;
    for (auto* b : Botones())
        if (b)
            if (auto* layout = b->gameObject().GetComponent<ui::Layout>()) layout->SetRotation(giro);
}

// ---- screen design -----------------------------------------------------------------------------

void ConstruirSacarFoto(Scene& scene) {
    using namespace menu;
    auto& canvas = scene.AddRoot("CanvasFoto");
    canvas.AddComponent<ui::Layout>();
    auto& camara = Objeto(canvas, "CamaraSmartphone").AddComponent<CamaraSmartphone>();
    camara.background = &Imagen(canvas, "Background", {}, QStringLiteral("cameraFeed"));
    Imagen(canvas, "Marco", {}, QStringLiteral("photoFrame"));
    auto& foto = Objeto(canvas, "SacarFoto").AddComponent<SacarFoto>();
    auto ref = RefTo(foto);
    // Turns a member function into a button callback that first checks the handle. It fits methods
    // without arguments, which is why the camera switch below has its own lambda.
    const auto accion = [ref](void (SacarFoto::*m)()) {
        return [ref, m] {
            if (auto* f = ref.get()) (f->*m)();
        };
    };
    // The photo to be shared is written into the package cache's folder. Without a cache the path
    // stays empty and CompartirFoto returns early.
    if (auto* cache = scene.app().TryGet<PackageCache>()) foto.carpetaPrivada = cache->Folder();
    foto.FotoSacada = &Imagen(canvas, "FotoSacada", {}, QStringLiteral("photoPreview"));
    foto.FotoSacada->gameObject().SetActive(false);
    foto.anim = &Objeto(canvas, "Flash", {}, false);
    foto.botonSacarFoto = &Boton(canvas, "BotonSacarFoto", {}, QStringLiteral("shutter"), {{0.38, 0.04}, {0.62, 0.15}},
                                 accion(&SacarFoto::TakeAShot));
    foto.botonIrMenu = &Boton(canvas, "BotonIrMenu", {}, QStringLiteral("back"), {{0.06, 0.06}, {0.2, 0.13}},
                              accion(&SacarFoto::CerrarTomarFoto));
    // The camera component is looked up by object name on each press, so the name must stay equal
    // to the one given to the camera object above.
    foto.botonCambiarCamara =
        &Boton(canvas, "BotonCambiarCamara", {}, QStringLiteral("switch"), {{0.8, 0.06}, {0.94, 0.13}}, [ref] {
            if (auto* f = ref.get())
                if (auto* c = f->gameObject().scene().Find("CamaraSmartphone"))
                    if (auto* cam = c->GetComponent<CamaraSmartphone>()) cam->SwitchCamera();
        });
    // Retake and save start hidden; VerCaptura shows them after a shot. They sit at 0.17 to 0.23,
    // above the shutter that ends at 0.15.
    foto.botonRepetir = &Boton(canvas, "BotonRepetir", QStringLiteral("RepetirFoto"), QStringLiteral("secondary"),
                               {{0.06, 0.17}, {0.46, 0.23}}, accion(&SacarFoto::RepetirFoto), false);
    foto.botonGuardar = &Boton(canvas, "BotonGuardar", QStringLiteral("GuardarFoto"), QStringLiteral("primary"),
                               {{0.54, 0.17}, {0.94, 0.23}}, accion(&SacarFoto::GuardarFoto), false);
    auto& mensaje = Panel(canvas, "Mensaje", QStringLiteral("card"), {{0.08, 0.3}, {0.92, 0.6}}, false);
    Texto(mensaje.gameObject(), "Texto", QStringLiteral("FotoGuardada"), QStringLiteral("body"),
          {{0.08, 0.45}, {0.92, 0.9}}, 18);
    Boton(mensaje.gameObject(), "BotonCompartir", QStringLiteral("CompartirFoto"), QStringLiteral("primary"),
          {{0.08, 0.08}, {0.55, 0.35}}, accion(&SacarFoto::CompartirFoto));
    Boton(mensaje.gameObject(), "BotonCerrar", QStringLiteral("Cerrar"), QStringLiteral("secondary"),
          {{0.6, 0.08}, {0.92, 0.35}}, accion(&SacarFoto::CerrarCompartir));
    foto.mensaje = &mensaje.gameObject();
}

}  // namespace omb
