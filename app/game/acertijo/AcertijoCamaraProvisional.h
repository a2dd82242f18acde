#pragma once
// The camera riddles ("vuforiaMaster", "vuforiaFotoEnCatedral", "Juego360") until the camera
// scenes come: a page saying the camera search is not available on this device, with the give-up
// button on the game's give-up time, so a team can still move on. Its riddle controller, on
// "ControladorJuego", has no solution to show: `Resolver` only waits its 3 s.

#include <optional>
#include <string>

#include "app/game/IAcertijo.h"
#include "engine/loop/UtilTimer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class App;
class Scene;
class controlBaseJuego;

class AcertijoCamaraProvisional : public Component, public IAcertijo {
public:
    std::string escena;
    GameObject* canvasAcertijo = nullptr;
    ui::Button* botonResolver = nullptr;
    ui::Image* botonResolverFill = nullptr;
    std::optional<UtilTimer> tiempoAcertijo;
    double botonResolverMaxTime = 3;

    void pulsarBotonResolver();
    Task<> Resolver(double intervalo, bool mostrarExplicacion) override;
    bool Informado() const { return informado_; }

protected:
    void Start() override;
    void Update(double dt) override;
    void OnDestroy() override;

private:
    Task<> Informar();
    Ref<controlBaseJuego> base_;
    bool rendido_ = false;
    bool informado_ = false;
};

void ConstruirAcertijoCamaraProvisional(Scene& scene, const std::string& nombre);
// Registers the placeholders for the camera riddle scenes not registered yet.
void RegistrarAcertijosCamaraProvisionales(App& app);
// The camera riddle scenes the placeholders stand in for.
inline constexpr const char* kEscenasCamara[] = {"vuforiaMaster", "vuforiaFotoEnCatedral", "Juego360"};

}  // namespace omb
