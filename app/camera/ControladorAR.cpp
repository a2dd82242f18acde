/*
 * Looks for one of the adventure's pictures in the live camera image: Start opens a camera and
 * builds a recogniser, and Update passes new frames in and takes results out. Targets become
 * children of contenedorObjetos once the recogniser is ready, and a result counts only while its
 * child is still there. A recognition and the solve button compete to end the stage; bEncontrado
 * and rendido_ let the first through and shut out the other. Both lead to Traspaso, which does
 * nothing without a session.
 */
#include "app/camera/ControladorAR.h"

#include "app/backend/CartelAviso.h"
#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/game/BaseDeDatosInGame.h"
#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"
#include "app/puzzles/common/ControlAcertijo.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Prefs.h"
#include "engine/vision/RecognitionWorker.h"

namespace omb {

using menu::Mostrar;

// base is used again after every wait, so it must be non-null and outlive them. A slow unload gets
// one extra frame, and queJuego is set before the new scene is loaded.
Task<> LanzaJuego360(controlBaseJuego* base, double segundos) {
    base->ActivaDesactivaMapa(false);
    Mostrar(base->n.botonMapa, false);
    co_await WaitSeconds(segundos);
    auto& scenes = base->app().scenes();
    scenes.Unload(kEscenaVuforia);
    if (scenes.IsLoaded(kEscenaVuforia)) co_await NextFrame();
    base->queJuego = QString::fromLatin1(kEscenaJuego360);
    scenes.Load(kEscenaJuego360, LoadMode::Additive);
}

// Defaulted here because the header only declares RecognitionWorker, and unique_ptr needs the full
// type to destroy it.
ControladorAR::ControladorAR() = default;
ControladorAR::~ControladorAR() = default;

// With no session there is no clue picture, the target list is empty and the timer gets 300
// seconds; with no camera the recogniser is built but receives no frames.
void ControladorAR::Start() {
    baseJuego = app().scenes().Find<controlBaseJuego>(kObjetoControlBaseJuego);
    const PruebaSO* prueba = baseJuego ? baseJuego->pruebaEscritableActual : nullptr;
    if (imagePista && prueba) {
        if (auto picture = prueba->imagenVuforia.Image()) imagePista->SetSprite(ui::MakeSprite(*picture));
    }
    if (baseJuego && baseJuego->aventura) m_Images = baseJuego->aventura->ImagenesAR;
    const int segundos = baseJuego ? baseJuego->tiempoSuperarAuto : 300;
    tiempoVuforia.emplace(app().clock(), segundos);
    botonResolverMaxTime = static_cast<float>(segundos);
    Estadistica("ACERTIJO CARGADO VUFORIA", 0, 0, {});
    if (auto* prefs = app().TryGet<Prefs>()) Mostrar(panelPrueba, claves::Leer(*prefs, claves::kModoPrueba) == 1);

    // The tracker: the live back camera (the front one when there is no other), and our own
    // recogniser, which takes the targets' features on its own thread before it is "started".
    if (auto* cameras = app().TryGet<device::Cameras>()) {
        const auto devices = cameras->Devices();
        const device::CameraInfo* chosen = nullptr;
        // A back camera replaces any earlier choice, while a front one only fills an empty choice:
        // front then back gives the back one, and of two back cameras the later wins.
        for (const auto& d : devices)
            if (!d.facesUser || !chosen) chosen = &d;
        if (chosen) camara_ = cameras->Open(chosen->name, 640, 480);
        if (camara_) camara_->Play();
    }
    if (!camara_) app().log().Info("No camera detected");
    std::vector<vision::TargetPicture> targets;
    for (const ImageData& d : m_Images) {
        auto picture = d.m_Texture.Image();
        if (picture)
            targets.push_back({d.m_Name.toStdString(), *picture});
        else
            app().log().Warning("AR picture could not be read: " + d.m_Name.toStdString());
    }
    tracker_ = std::make_unique<vision::RecognitionWorker>(std::move(targets));
}

void ControladorAR::OnDestroy() {
    if (camara_) camara_->Stop();
    tracker_.reset();
}

// Update calls this once, when the recogniser is ready; trackerIniciado blocks a second run and
// lets frames be submitted. A target with 0 features gets no child, so Objetivos does not list it.
void ControladorAR::CreateImageTargetFromSideloadedTexture() {
    trackerIniciado = true;
    for (const auto& t : tracker_->Targets()) {
        if (t.features < vision::ImageTracker::kFewFeatures)
            app().log().Warning("AR target with few features: " + t.name + " (" + std::to_string(t.features) + ")");
        if (contenedorObjetos && t.features > 0) contenedorObjetos->AddChild(t.name);
    }
    SwitchAutofocus(true);
}

// Reads the scene and not the recogniser's list, so destroying a child is enough to retire its
// target. Without the container the list is empty and Update accepts no recognition.
std::vector<QString> ControladorAR::Objetivos() const {
    std::vector<QString> out;
    if (!contenedorObjetos) return out;
    for (const auto& child : contenedorObjetos->children())
        if (!child->destroyPending()) out.push_back(QString::fromStdString(child->name()));
    return out;
}

void ControladorAR::EsperarTracker() {
    if (tracker_) tracker_->WaitIdle();
}

// The recogniser is not told: it still receives frames, and Update drops its matches because
// Objetivos no longer names them.
void ControladorAR::BorrarObjetos() {
    if (!contenedorObjetos) return;
    for (const auto& child : contenedorObjetos->children()) child->Destroy();
}

// Earlier results are handled before the new frame is submitted, so a picture found now already
// stops the search for this frame.
void ControladorAR::Update(double) {
    // Solve button: fills over the auto-solve time, pressable once it is over.
    if (tiempoVuforia) {
        const double fill = puzzles::RellenoRendirse(&*tiempoVuforia, botonResolverMaxTime);
        if (botonResolverFill) botonResolverFill->SetFillAmount(fill);
        if (tiempoVuforia->TemporizadorACero() && botonResolver) botonResolver->SetInteractable(true);
    }
    if (!tracker_) return;
    if (!trackerIniciado && tracker_->Ready()) CreateImageTargetFromSideloadedTexture();
    // What the recogniser finished since the last frame, then this frame's picture for it.
    for (const auto& r : tracker_->TakeResults()) {
        if (!r.detection) continue;
        const auto objetivos = Objetivos();  // a target the overlay destroyed no longer counts
        const bool activo = std::find(objetivos.begin(), objetivos.end(),
                                      QString::fromStdString(r.detection->target)) != objetivos.end();
        if (activo) ImagenEncontrada(QString::fromStdString(r.detection->target));
    }
    if (camara_ && camara_->FrameNumber() != ultimoFrame_) {
        ultimoFrame_ = camara_->FrameNumber();
        const QImage frame = camara_->LatestFrame();
        if (fondoCamara) fondoCamara->SetSprite(ui::MakeSprite(frame));
        if (trackerIniciado && !bEncontrado && !rendido_) tracker_->Submit(frame, ultimoFrame_);
    }
}

// Only swaps the panels. The search does not wait for this call, so a picture can be found while
// the first message is still up.
void ControladorAR::AddImagenes() {
    Mostrar(panelMensajeInicial, false);
    Mostrar(buscarImagenMensaje, true);
    if (imagePista) Mostrar(&imagePista->gameObject(), true);
}

// Update calls this for each match in a batch, so one frame can bring several; the guard lets one
// settle the stage.
void ControladorAR::ImagenEncontrada(const QString& nombre) {
    if (bEncontrado || rendido_) return;
    bEncontrado = true;
    if (particulasEncontrado) {
        particulasEncontrado->SetActive(false);
        particulasEncontrado->SetActive(true);
        ++particulasReiniciadas;
    }
    if (baseJuego) baseJuego->audioSourcePlay(kSonidoEncontrado);
    // Without the timer, Update no longer fills or enables the solve button during the two-second
    // wait.
    tiempoVuforia.reset();
    app().log().Info("Image found: " + nombre.toStdString());
    Estadistica("VUFORIA IMAGEN", 1, 0, QStringLiteral("IMAGEN ENCONTRADA"));
    Traspaso(kEsperaTrasEncontrar);
}

void ControladorAR::pulsarBotonResolver() {
    // Once: a second press, or a press after the picture was found, settles nothing more.
    if (bEncontrado || rendido_ || !tiempoVuforia) return;
    if (botonResolver && !botonResolver->interactable()) return;
    // Set before the task starts, so matches that arrive while the explanation is open are
    // ignored.
    rendido_ = true;
    StartTask(Resolver());
    Estadistica("VUFORIA IMAGEN", 1, 1, QStringLiteral("SUPERADA POR TIEMPO"));
}

// Holds the hand-over until the explanation is closed. The text key comes from the trial's number,
// so 12 gives 12_ExplicacionAcertijo; if the text or the means to show it are absent, the
// hand-over starts at once.
Task<> ControladorAR::Resolver() {
    const PruebaSO* prueba = baseJuego ? baseJuego->pruebaEscritableActual : nullptr;
    const QString clave = QString::number(prueba ? prueba->IdPrueba : 0) + QStringLiteral("_ExplicacionAcertijo");
    auto* diccionario = DictionaryManager::dictionaryInstance(app());
    BaseDeDatosInGame* gateway = baseJuego ? baseJuego->baseDeDatosInGame : nullptr;
    if (!diccionario || !diccionario->ExisteTextoIdioma(clave) || !gateway || !gateway->cartelExplicacion ||
        !gateway->canvasPadre) {
        Traspaso(0);
        co_return;
    }
    auto& cartel = gateway->cartelExplicacion(*gateway->canvasPadre);
    ui::Sprite sprite;
    if (auto picture = prueba->imagenExplicacionAcertijo.Image()) sprite = ui::MakeSprite(*picture);
    cartel.LanzarExplicacion(QStringLiteral("¿Por qué?"), clave, sprite, 0);
    cartel_ = RefTo(cartel);
    // The lambda keeps its own copy of the reference; a card already destroyed counts as closed
    // too.
    const auto cerrado = [ref = cartel_] {
        auto* c = ref.get();
        return !c || c->gameObject().destroyPending();
    };
    co_await WaitUntil(cerrado);
    Traspaso(0);
}

void ControladorAR::Traspaso(double segundos) {
    // A recognition and a give-up (or two recognitions) in the same moment open one 360 stage.
    if (traspasoIniciado || !baseJuego) return;
    traspasoIniciado = true;
    baseJuego->StartTask(LanzaJuego360(baseJuego, segundos));
}

// mAutofocusEnabled records what the camera accepted, not what was asked. A refused request falls
// through to the end, which clears the flag and turns continuous focus off.
void ControladorAR::SwitchAutofocus(bool on) {
    auto* cameras = app().TryGet<device::Cameras>();
    if (on) {
        if (cameras && cameras->SetContinuousAutofocus(true)) {
            app().log().Info("Successfully enabled continuous autofocus.");
            mAutofocusEnabled = true;
            return;
        }
        app().log().Info("Failed to enable continuous autofocus, switching to normal focus mode");
    } else {
        app().log().Info("Disabling continuous autofocus (enabling normal focus mode).");
    }
    mAutofocusEnabled = false;
    if (cameras) cameras->SetContinuousAutofocus(false);
}

// The session takes the answer second, ahead of the two numbers, unlike the order here.
void ControladorAR::Estadistica(std::string_view tipo, int ok, int automatico, const QString& respuesta) {
    if (baseJuego) baseJuego->Estadistica(tipo, respuesta, ok, automatico, 0);
}

}  // namespace omb
