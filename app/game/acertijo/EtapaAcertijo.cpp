// The riddle stage of the session: opening it on the step's trial (the location step and the
// puzzle's scene on top of the game), the map clue, the puzzle's report with the given-up
// sequence, and closing it. Part of `controlBaseJuego`.
#include <stdexcept>

#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/TextManager.h"
#include "app/game/BaseDeDatosInGame.h"
#include "app/game/ControlPrueba.h"
#include "app/game/IAcertijo.h"
#include "app/game/IMapaJuego.h"
#include "app/game/acertijo/ControladorPistas.h"
#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

namespace {

using menu::Mostrar;

constexpr double kGraciaApertura = 3.0;  // s between loading the puzzle and showing its screen
constexpr double kRendido = 4.0;         // s the given-up popup shows before the solution

// Finds the open puzzle through its controller object, by the first component that implements
// `IAcertijo`. Null when no such object is loaded or none of its components is a riddle, so
// callers must check.
IAcertijo* AcertijoAbierto(App& app) {
    auto* objeto = app.scenes().Find(kObjetoControladorJuego);
    if (!objeto) return nullptr;
    for (const auto& c : objeto->components())
        if (auto* acertijo = dynamic_cast<IAcertijo*>(c.get())) return acertijo;
    return nullptr;
}

// Coordinates made of blanks count as missing.
bool Vacio(const CoordinateText& c) {
    return c.texto.trimmed().isEmpty();
}

}  // namespace

void controlBaseJuego::MostrarPersonaje(const PruebaSO& prueba) {
    if (n.fotoPersonaje) {
        // A trial without a picture clears the sprite, so the previous character does not stay on
        // screen.
        auto foto = prueba.foto.Image();
        n.fotoPersonaje->SetSprite(foto ? ui::MakeSprite(*foto) : nullptr);
    }
    // The text key starts with the trial's id: trial 7 reads "7_NombreFoto".
    if (n.nombrePersonaje)
        n.nombrePersonaje->SetText(TextManager::SetText(app(), QString::number(prueba.IdPrueba) + "_NombreFoto"));
}

void controlBaseJuego::MostrarPantallaAcertijo(bool mostrar) {
    Mostrar(canvasAcertijos, mostrar);
}

// Common clean-up before a stage opens: hides the map and quiz controls, closes whatever puzzle or
// trial scene is open and reads the team's step again. It throws when that step has no trial,
// after the screen has already been cleared.
void controlBaseJuego::PrepararEtapa(const char* etapa) {
    if (n.botonMapa) n.botonMapa->gameObject().SetActive(false);
    Mostrar(n.botonCentrar, false);
    Mostrar(n.botonDistancia, false);
    Mostrar(n.panelQuiz, false);
    for (auto* b : n.respuestasQuiz)
        if (b) b->SetInteractable(false);
    // Has to run while `queJuego` still names the previous puzzle, since that is one of the scenes
    // it unloads.
    cerrarAcertijos();
    tengoPermisoParaVibrar = true;
    app().scenes().Unload(kEscenaPrueba);
    if (controladorPistas) controladorPistas->BorrarPistas();
    VsEnQuePruebaEstoy();
    // Trial numbers start at 1: with 5 trials, 1 to 5 pass and 0 or 6 throw.
    if (pruebaEnLaQueEstoy < 1 || pruebaEnLaQueEstoy > static_cast<int>(pruebas.size()))
        throw std::runtime_error(std::string("no trial for the ") + etapa + " of step " +
                                 std::to_string(posEnLaQueEstoy));
}

void controlBaseJuego::DirectosAAcertijo() {
    DestruyeJuegoDeLaBola();
    MostrarPantallaAcertijo(false);
    // If this throws, the opening coroutine below is not started.
    PrepararEtapa("riddle");
    StartTask(AbrirAcertijoCo());
}

Task<> controlBaseJuego::AbrirAcertijoCo() {
    co_await NextFrame();
    // Checked again because the step may have been read anew during the frame just waited.
    if (pruebaEnLaQueEstoy < 1 || pruebaEnLaQueEstoy > static_cast<int>(pruebas.size())) co_return;
    pruebaEscritableActual = pruebas[static_cast<std::size_t>(pruebaEnLaQueEstoy - 1)];
    const PruebaSO& prueba = *pruebaEscritableActual;
    MostrarPersonaje(prueba);
    Mostrar(n.pantallaPrincipal, true);
    // Started as a task of its own, not awaited, so the map clue below is set up at once and not
    // after the opening's waits.
    StartTask(PasoUbicacionAcertijo());

    // The map clue: the riddle's location, else its picture map, unlocked after its time.
    const bool ubicacion = !Vacio(prueba.coordenadasAcertijo);
    // The picture counts only when the riddle has no location; with both, the location wins.
    const bool imagen = !ubicacion && !prueba.ImagenMapa.IsEmpty();
    if (ubicacion || imagen) {
        if (n.botonMapa) {
            n.botonMapa->gameObject().SetActive(true);
            n.botonMapa->SetInteractable(false);
        }
        Mostrar(n.marcoBotonMapa, false);
        if (n.gaugeBotonMapa) {
            n.gaugeBotonMapa->gameObject().SetActive(true);
            // The gauge starts full and `CuentaAtrasPistaMapa` drains it; the button unlocks when
            // it reaches 0.
            n.gaugeBotonMapa->SetFillAmount(1);
        }
        activeTime = 0;
        maxTimeActivarBotonMapa = prueba.tiempoActivarBotonMapa;
        // Arms the unlock, which fires once and then clears this flag.
        gaugeActivo = true;
        if (ubicacion && mapa_) mapa_->ColocarDondeIr(prueba.coordenadasAcertijo.texto, false);
        if (imagen && n.imagenMapaAcertijo) {
            auto picture = prueba.ImagenMapa.Image();
            n.imagenMapaAcertijo->SetSprite(picture ? ui::MakeSprite(*picture) : nullptr);
            n.imagenMapaAcertijo->SetPreserveAspect(true);
        }
    } else if (n.botonMapa) {
        n.botonMapa->gameObject().SetActive(false);
    }
}

// Opens the puzzle for the trial already set in `pruebaEscritableActual`. `estasEnLocLlamado` is
// held across one frame, so a second call arriving in that time gives up and does not load the
// puzzle twice.
Task<> controlBaseJuego::PasoUbicacionAcertijo() {
    co_await NextFrame();
    if (estasEnLocLlamado) co_return;  // another opening is on its way
    estasEnLocLlamado = true;
    DatoBiblio();
    // Ends the search for the place: `Update` stops checking arrival, and `ActivaDesactivaMapa`
    // below takes its riddle branch.
    buscandoDondeIr = false;
    vibrar();
    co_await NextFrame();
    estasEnLocLlamado = false;
    // Must be set before `CargarAcertijo` starts, which picks the scene to load from it.
    queJuego = pruebaEscritableActual ? pruebaEscritableActual->acertijo : QString();
    claves::Guardar(prefs(), claves::kQueJuego, queJuego.toStdString());
    StartTask(CargarAcertijo());
    // The scene loads in the other task meanwhile, so the riddle screen comes up over a puzzle
    // that has had time to start.
    co_await WaitSeconds(kGraciaApertura);
    MostrarPantallaAcertijo(true);
    ActivaDesactivaMapa(false);
    tengoPermisoParaVibrar = true;
    claves::Guardar(prefs(), claves::kEnElSitio, 0);
}

Task<> controlBaseJuego::CargarAcertijo() {
    co_await NextFrame();
    DestruyeJuegoDeLaBola();
    // With `buscandoDondeIr` false, this is what lets `Update` run the map clue's countdown.
    puedoVerMarcasEnMapa = true;
    app().scenes().Unload(kEscenaPrueba);
    if (!pruebaEscritableActual) co_return;
    // Without a puzzle record a camera scene is loaded in any case: the photo one if `queJuego`
    // names it, `kEscenaVuforia` for any other value.
    if (!pruebaEscritableActual->juego) {
        // No puzzle record: a camera riddle.
        app().scenes().Load(queJuego == QLatin1String(kEscenaVuforiaFoto) ? kEscenaVuforiaFoto : kEscenaVuforia,
                            LoadMode::Additive);
        Mostrar(n.camaraMapa, false);
    } else if (!queJuego.isEmpty()) {
        app().scenes().Load(queJuego.toStdString(), LoadMode::Additive);
    }
    // The text clue's time starts here, with the puzzle's loading, and not when the riddle screen
    // shows 3 s later.
    if (controladorPistas) controladorPistas->InicializarPistas();
}

// Returns at once; the closing goes on in the coroutine, which holds its own copy of the scene
// name across its waits.
void controlBaseJuego::AcertijoResuelto(bool superadaPorTiempo, QString scenaCerrar) {
    StartTask(AcertijoResueltoCo(superadaPorTiempo, std::move(scenaCerrar)));
}

Task<> controlBaseJuego::MostrarRespuestaAcertijo(bool) {
    if (baseDeDatosInGame) baseDeDatosInGame->MostrarCartel(QStringLiteral("PruebaSuperadaRendido"), kRendido);
    co_await WaitSeconds(kRendido);
    // Looked up after the wait, because the puzzle may have been closed while the popup showed.
    if (auto* acertijo = AcertijoAbierto(app())) co_await acertijo->Resolver(0, true);
}

Task<> controlBaseJuego::AcertijoResueltoCo(bool superadaPorTiempo, QString scenaCerrar) {
    // Step read before the answer is shown, to compare with the one stored afterwards.
    const int paso = claves::Leer(prefs(), claves::kPosMiEquipo);
    if (superadaPorTiempo) co_await MostrarRespuestaAcertijo(superadaPorTiempo);
    // The team moved on while the answer showed: the new step is not this riddle's to finish.
    if (claves::Leer(prefs(), claves::kPosMiEquipo) != paso) co_return;
    DatoBiblio();
    claves::Guardar(prefs(), claves::kEnElSitio, 0);
    for (auto* reloj : app().scenes().FindWithTag(kEtiquetaRelojArena)) reloj->Destroy();
    // With a single scene left there is only the game itself, which must stay.
    if (app().scenes().Count() > 1 && !scenaCerrar.isEmpty()) app().scenes().Unload(scenaCerrar.toStdString());
    if (controladorPistas) controladorPistas->BorrarPistas();
    ActivaDesactivaMapa(false);
    MostrarPantallaAcertijo(false);
    DestruyeJuegoDeLaBola();
    if (!pruebaEscritableActual || !baseDeDatosInGame) co_return;
    if (UltimoPaso()) {
        // The last riddle ends the game, bonus or not.
        PasaASiguientePrueba(true, superadaPorTiempo);
    } else if (pruebaEscritableActual->bonus) {
        // Set before `EstadoQuiz`, so the quiz is already in place when the stage changes.
        quizActual = pruebaEscritableActual->bonus;
        baseDeDatosInGame->EstadoQuiz(superadaPorTiempo);
    } else {
        PasaASiguientePrueba(false, superadaPorTiempo);
    }
}

// Closes the riddle without reporting a result or moving to the next step. `queJuego` is cleared
// after `cerrarAcertijos`, which needs it to unload the puzzle.
void controlBaseJuego::AcertijoResueltoThird() {
    claves::Guardar(prefs(), claves::kEnElSitio, 0);
    if (app().scenes().Count() > 1) {
        cerrarAcertijos();
        app().scenes().Unload(kEscenaPrueba);
    }
    if (controladorPistas) controladorPistas->BorrarPistas();
    ActivaDesactivaMapa(false);
    Mostrar(n.pantallaPrincipal, false);
    buscandoDondeIr = false;
    queJuego.clear();
    PararPistaMapa();
}

// Unloads the puzzle named by `queJuego` and then the fixed list too, which covers a scene opened
// under another name, as `LanzaJuego360Co` does. It does nothing when the game scene is alone.
void controlBaseJuego::cerrarAcertijos() {
    if (app().scenes().Count() < 2) return;
    auto& scenes = app().scenes();
    if (!queJuego.isEmpty()) scenes.Unload(queJuego.toStdString());
    for (const char* escena :
         {kEscenaDosHuecos, kEscenaCryptexJuego, kEscenaVuforiaFoto, kEscenaVuforia, kEscenaJuego360})
        scenes.Unload(escena);
}

void controlBaseJuego::LanzaJuego360(double segundosEsperar) {
    StartTask(LanzaJuego360Co(segundosEsperar));
}

Task<> controlBaseJuego::LanzaJuego360Co(double segundosEsperar) {
    ActivaDesactivaMapa(false);
    if (n.botonMapa) n.botonMapa->gameObject().SetActive(false);
    co_await WaitSeconds(segundosEsperar);
    app().scenes().Unload(kEscenaVuforia);
    // The unload may still be pending; one frame is given for it to finish before the next scene
    // is added.
    if (app().scenes().IsLoaded(kEscenaVuforia)) co_await NextFrame();
    if (controladorPistas) controladorPistas->BorrarPistas();
    app().scenes().Load(kEscenaJuego360, LoadMode::Additive);
}

void controlBaseJuego::DestruyeJuegoDeLaBola() {
    app().scenes().Unload(kEscenaJuego360);
}

}  // namespace omb
