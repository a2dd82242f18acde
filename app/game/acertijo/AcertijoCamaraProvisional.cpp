/*
 * Fills in for a camera riddle with a notice and a give-up button that unlocks after a countdown.
 * Start takes the waiting time from the game controller and shares its canvas with it; Update
 * drives the button; pressing it records the surrender and, after a pause, reports the riddle as
 * solved. The same scene builder serves every camera scene name.
 */
#include "app/game/acertijo/AcertijoCamaraProvisional.h"

#include <algorithm>

#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb {

namespace {
constexpr double kEsperaInforme = 2.0;
constexpr double kEsperaSolucion = 3.0;
}  // namespace

// Without the game controller `base_` stays empty, and both Update and the button then do nothing.
void AcertijoCamaraProvisional::Start() {
    auto* base = app().scenes().Find<controlBaseJuego>(kObjetoControlBaseJuego);
    if (!base) return;
    base_ = RefTo(*base);
    tiempoAcertijo.emplace(app().clock(), base->tiempoSuperarAuto);
    botonResolverMaxTime = base->tiempoSuperarAuto;
    base->canvasAcertijos = canvasAcertijo;
    if (botonResolver) botonResolver->SetInteractable(false);
}

void AcertijoCamaraProvisional::OnDestroy() {
    // Clears the shared pointer only if it is still this canvas, so a riddle that has since set
    // its own keeps it.
    if (auto* base = base_.get(); base && base->canvasAcertijos == canvasAcertijo) base->canvasAcertijos = nullptr;
}

void AcertijoCamaraProvisional::Update(double) {
    if (!base_) return;
    // Once ready, the fill is forced to 1, which also avoids dividing by a zero waiting time.
    const bool listo = !tiempoAcertijo || tiempoAcertijo->TemporizadorACero();
    if (botonResolverFill)
        botonResolverFill->SetFillAmount(
            listo || botonResolverMaxTime <= 0
                ? 1.0
                : std::clamp(static_cast<double>(tiempoAcertijo->GetTime()) / botonResolverMaxTime, 0.0, 1.0));
    if (listo && botonResolver) botonResolver->SetInteractable(true);
}

void AcertijoCamaraProvisional::pulsarBotonResolver() {
    if (rendido_ || !base_) return;
    if (botonResolver && !botonResolver->interactable()) return;
    // Latched before the task starts, so repeated presses record and report one surrender.
    rendido_ = true;
    if (auto* base = base_.get()) base->Estadistica("ACERTIJO AR", QStringLiteral("SUPERADA POR TIEMPO"), 1, 1, 0);
    StartTask(Informar());
}

Task<> AcertijoCamaraProvisional::Informar() {
    co_await WaitSeconds(kEsperaInforme);
    informado_ = true;
    // The controller may have gone during the wait, so it is looked up again through the
    // reference.
    if (auto* base = base_.get()) base->AcertijoResuelto(true, QString::fromStdString(escena));
}

// There is no solution to show, so both arguments are ignored; the wait just holds the caller for
// 3 s and reports nothing.
Task<> AcertijoCamaraProvisional::Resolver(double, bool) {
    co_await WaitSeconds(kEsperaSolucion);
}

void ConstruirAcertijoCamaraProvisional(Scene& scene, const std::string& nombre) {
    auto& canvas = scene.AddRoot("CanvasAcertijo");
    canvas.AddComponent<ui::Layout>();
    auto& tarjeta = menu::Panel(canvas, "Aviso", QStringLiteral("card"), {{0.08, 0.4}, {0.92, 0.7}});
    menu::Texto(tarjeta.gameObject(), "Titulo", QStringLiteral("CamaraNoDisponible"), QStringLiteral("title"),
                {{0.06, 0.55}, {0.94, 0.9}}, 22);
    menu::Texto(tarjeta.gameObject(), "Texto", QStringLiteral("CamaraNoDisponibleSub"), QStringLiteral("body"),
                {{0.06, 0.1}, {0.94, 0.5}});
    auto& boton = menu::Boton(canvas, "BotonResolver", QStringLiteral("Rendirse"), QStringLiteral("giveUp"),
                              {{0.3, 0.2}, {0.7, 0.27}});
    auto& relleno = menu::Imagen(boton.gameObject(), "Relleno", {}, QStringLiteral("gauge"));
    relleno.SetFillAmount(0);
    auto& c = scene.AddRoot(kObjetoControladorJuego).AddComponent<AcertijoCamaraProvisional>();
    // The scene name is kept because it is what the later report passes to AcertijoResuelto.
    c.escena = nombre;
    c.canvasAcertijo = &canvas;
    c.botonResolver = &boton;
    c.botonResolverFill = &relleno;
    boton.onClick.AddListener(menu::Accion(RefTo(c), &AcertijoCamaraProvisional::pulsarBotonResolver));
}

void RegistrarAcertijosCamaraProvisionales(App& app) {
    for (const char* nombre : kEscenasCamara)
        if (!app.scenes().IsRegistered(nombre))
            app.scenes().Register(nombre,
                                  [n = std::string(nombre)](Scene& s) { ConstruirAcertijoCamaraProvisional(s, n); });
}

}  // namespace omb
