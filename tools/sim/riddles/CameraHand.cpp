// The camera riddle: in the picture search the phone's camera is held up to the picture the hint
// shows until the recogniser finds it (or, giving up, the give-up button is pressed once it
// opens); in the 360-degree search the explanation is closed and the phone kept turned towards
// the spot, wherever it moves, until the energy bar is full.
#include <QImage>
#include <QQuaternion>

#include "app/camera/ControladorAR.h"
#include "app/camera/ControladorJuego360.h"
#include "app/game/controlBaseJuego.h"
#include "engine/device/sim/SimCameraServices.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "tests/fixtures/vision/VisionPictures.h"
#include "tools/sim/riddles/Hands.h"

namespace omb::sim {

namespace {

// Presses the button `name` under `panel` when the panel is shown.
void PressIn(GameObject* panel, const char* name) {
    if (!panel || !panel->activeInHierarchy()) return;
    if (GameObject* object = panel->Find(name))
        if (auto* button = object->GetComponent<ui::Button>()) button->Click();
}

class PictureSearchHand final : public RiddleHand {
public:
    // A new camera frame every few frames, as a recogniser on its own thread takes them.
    static constexpr int kFramesPerPicture = 4;

    bool Play(App& app, GameObject& riddle, Fingers&, const RiddleIntent& intent) override {
        auto* c = riddle.GetComponent<ControladorAR>();
        if (!c) return false;
        if (!c->baseJuego || c->bEncontrado || c->traspasoIniciado) return true;  // not started, or settled
        if (riddle_.get() != c) {
            riddle_ = RefTo(*c);
            seen_ = WhatTheCameraSees(*c);
            frames_ = 0;
            gaveUp_ = false;
        }
        PressIn(c->panelMensajeInicial, "BotonEmpezar");
        if (intent.giveUp) {
            // Pressed once: the hand-over may wait for the explanation to be closed.
            if (!gaveUp_ && c->botonResolver && c->botonResolver->interactable()) gaveUp_ = c->botonResolver->Click();
            return true;
        }
        auto* camera = app.TryGet<device::SimCameras>();
        if (camera && !seen_.isNull() && frames_++ % kFramesPerPicture == 0) camera->Show(seen_);
        return true;
    }

private:
    // The picture the hint shows (the adventure's first AR picture when the trial has none), hung
    // on its wall in front of the phone.
    static QImage WhatTheCameraSees(const ControladorAR& c) {
        const PruebaSO* prueba = c.baseJuego ? c.baseJuego->pruebaEscritableActual : nullptr;
        const MediaRef* picture = prueba && prueba->imagenVuforia ? &prueba->imagenVuforia : nullptr;
        if (!picture && !c.m_Images.empty()) picture = &c.m_Images.front().m_Texture;
        const auto image = picture ? picture->Image() : PackageResult<QImage>::Fail("no picture");
        return image ? fixtures::OnAWall(*image) : QImage();
    }

    Ref<ControladorAR> riddle_;
    QImage seen_;
    int frames_ = 0;
    bool gaveUp_ = false;
};

class SpotSearchHand final : public RiddleHand {
public:
    bool Play(App& app, GameObject& riddle, Fingers&, const RiddleIntent&) override {
        auto* c = riddle.GetComponent<ControladorJuego360>();
        if (!c) return false;
        if (!c->baseJuego || c->resuelto) return true;  // not started, or settled
        PressIn(c->panelExplicacion, "BotonCerrar");
        // The phone looks down its -z axis: turned so that it looks at the spot.
        if (auto* motion = app.TryGet<device::SimMotionSensors>())
            motion->attitude = QQuaternion::rotationTo(QVector3D(0, 0, -1), c->DireccionObjetivo());
        return true;
    }
};

}  // namespace

std::unique_ptr<RiddleHand> MakePictureSearchHand() {
    return std::make_unique<PictureSearchHand>();
}

std::unique_ptr<RiddleHand> MakeSpotSearchHand() {
    return std::make_unique<SpotSearchHand>();
}

}  // namespace omb::sim
