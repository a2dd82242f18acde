#pragma once
// The camera scenes: "vuforiaMaster" (find a picture with the camera), "Juego360" (find the spot
// in the panorama), the photo riddle, blowing the dust off a picture ("JuegoSoplar"), dodging
// particles ("JuegoParticulas") and the souvenir photo "SacarFoto"; their screen designs and their views.

namespace omb {

class App;
class QmlBridge;
class Scene;

void ConstruirVuforiaMaster(Scene& scene);
void ConstruirJuego360(Scene& scene);
void ConstruirFotoAcertijo(Scene& scene);
void ConstruirJuegoSoplar(Scene& scene);
void ConstruirJuegoParticulas(Scene& scene);
// The scenes alone (headless runs and tests).
void RegistrarEscenasCamara(App& app);
// The scenes with their views.
void RegisterCameraScenes(App& app, QmlBridge& bridge);

}  // namespace omb
