/*
 * Carries a riddle from its loading to the report of its result to controlBaseJuego. Start finds
 * the base game and the riddle's data, shows the statement, lets the subclass build its part and
 * records the load. After that a riddle ends either through Acierto or through
 * pulsarBotonResolver, which opens with time; both pass through Informar, which reports only once.
 * The flags superado, rendido_ and informado_ keep the two endings apart. Resolver plays the
 * solution on screen and can follow it with the explanation.
 */
#include "app/puzzles/common/ControlAcertijo.h"

#include <algorithm>

#include "app/content/dictionary/DictionaryManager.h"
#include "app/content/dictionary/TextManager.h"
#include "app/game/BaseDeDatosInGame.h"
#include "app/game/controlBaseJuego.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace omb::puzzles {

// Share of the waiting time already passed, held between 0 and 1: 90 seconds of 300 give 0.3.
// Without a timer or with a limit of zero or less it is full, which also avoids dividing by zero.
double RellenoRendirse(const UtilTimer* timer, double botonResolverMaxTime) {
    if (!timer || botonResolverMaxTime <= 0) return 1.0;
    const auto segundos = static_cast<double>(timer->GetTime());
    return std::clamp(segundos / botonResolverMaxTime, 0.0, 1.0);
}

// A time of 0 in the riddle means it sets none, and the game's own time applies.
int TiempoSuperarAuto(const JuegoSO* juego, int tiempoDelJuego) {
    return juego && juego->tiempoSuperarAuto != 0 ? juego->tiempoSuperarAuto : tiempoDelJuego;
}

const JuegoSO* JuegoDeLaPrueba(const controlBaseJuego& base) {
    const int n = base.pruebaEnLaQueEstoy;
    const PruebaSO* prueba = base.pruebaEscritableActual;
    // pruebaEnLaQueEstoy counts from 1, so test 1 is Pruebas[0]. The list is used only when there
    // is no pruebaEscritableActual; a number outside it gives null.
    if (!prueba && base.aventura && n >= 1 && n <= static_cast<int>(base.aventura->Pruebas.size()))
        prueba = base.aventura->Pruebas[static_cast<std::size_t>(n - 1)];
    return prueba ? prueba->juego : nullptr;
}

void ActualizarRendirse(const UtilTimer* timer, double botonResolverMaxTime, ui::Image* fill, ui::Button* boton) {
    if (!timer || timer->GetTime() < botonResolverMaxTime)
        if (fill) fill->SetFillAmount(RellenoRendirse(timer, botonResolverMaxTime));
    // Without a timer there is nothing to wait for, so the button opens at once with a full gauge.
    if (!timer || timer->TemporizadorACero()) {
        if (fill) fill->SetFillAmount(1.0);
        if (boton) boton->SetInteractable(true);
    }
}

void GuardarEstadistica(controlBaseJuego* base, std::string_view tipo, int respuestaOk, int respuestaAuto,
                        const QString& respuesta, int penalizacion) {
    // Without a base game or its database the record is dropped silently.
    if (!base || !base->baseDeDatosInGame) return;
    omb::Estadistica e;
    e.posicion = base->posEnLaQueEstoy;
    e.id_prueba = base->pruebaEnLaQueEstoy;
    // The name comes only from pruebaEscritableActual; a test found through the adventure's list
    // is recorded with an empty name.
    e.nombrePrueba = base->pruebaEscritableActual ? base->pruebaEscritableActual->nombre : QString();
    e.pistasMostradas = 0;
    e.tipo = std::string(tipo);
    e.respuesta_ok = respuestaOk;
    e.respuesta_auto = respuestaAuto;
    e.respuesta = respuesta;
    e.penalizacion = penalizacion;
    base->baseDeDatosInGame->GuardarEstadistica(e);
}

void AvisoCorrecto(controlBaseJuego* base, double duracion) {
    if (!base || !base->baseDeDatosInGame || !base->baseDeDatosInGame->cartelAviso ||
        !base->baseDeDatosInGame->canvasPadre)
        return;
    auto& cartel = base->baseDeDatosInGame->cartelAviso(*base->baseDeDatosInGame->canvasPadre);
    // On the last step the notice carries no second text.
    cartel.LanzarAviso(QStringLiteral("Correcto"), base->UltimoPaso() ? QString() : QStringLiteral("CorrectoAcertijo"),
                       duracion);
}

// Shows the explanation and finishes once its notice is closed. It ends at once when the
// dictionary has no text for the riddle; the key for IdAcertijo 12 is "12_ExplicacionAcertijo".
// The picture is optional and leaves an empty sprite when absent.
Task<> MostrarExplicacion(App& app, controlBaseJuego* base, const JuegoSO* juego) {
    if (!base || !juego || !base->baseDeDatosInGame) co_return;
    auto* gateway = base->baseDeDatosInGame;
    const QString clave = QString::number(juego->IdAcertijo) + QStringLiteral("_ExplicacionAcertijo");
    auto* diccionario = DictionaryManager::dictionaryInstance(app);
    if (!diccionario || !diccionario->ExisteTextoIdioma(clave) || !gateway->cartelExplicacion || !gateway->canvasPadre)
        co_return;
    auto& cartel = gateway->cartelExplicacion(*gateway->canvasPadre);
    ui::Sprite sprite;
    if (auto imagen = juego->imagenExplicacionAcertijo.Image()) sprite = ui::MakeSprite(*imagen);
    cartel.LanzarExplicacion(QString::fromUtf8(ControlAcertijo::kTituloExplicacion), clave, sprite, 0);
    // A notice that is already gone or about to be destroyed counts as closed; otherwise the wait
    // could go on forever.
    const auto cerrado = [abierto = RefTo<CartelAviso>(cartel)] {
        auto* c = abierto.get();
        return !c || c->Closed() || c->gameObject().destroyPending();
    };
    co_await WaitUntil(cerrado);
}

controlBaseJuego* ControlAcertijo::baseJuego() const {
    return baseJuego_.get();
}

void ControlAcertijo::Start() {
    auto* base = app().scenes().Find<controlBaseJuego>(kObjetoControlBaseJuego);
    if (base) baseJuego_ = RefTo(*base);
    // A miJuego assigned before Start is kept, and then no timer or give-up time is set here.
    if (!miJuego && base) {
        miJuego = JuegoDeLaPrueba(*base);
        const int segundos = TiempoSuperarAuto(miJuego, base->tiempoSuperarAuto);
        tiempoAcertijo.emplace(app().clock(), segundos);
        botonResolverMaxTime = segundos;
    }
    const QString enunciado =
        miJuego ? TextManager::SetText(app(), QStringLiteral("Juego_") + QString::number(miJuego->IdAcertijo))
                : QString();
    if (txtAcertijo) txtAcertijo->SetText(enunciado);
    if (miJuego && !miJuego->imagen.IsEmpty() && imageAcertijo) {
        const auto imagen = miJuego->imagen.Image();
        const auto sprite = imagen ? ui::MakeSprite(*imagen) : nullptr;
        // With a picture, the statement moves to the caption under it and the plain text is
        // hidden.
        if (txtAcertijo) txtAcertijo->gameObject().SetActive(false);
        imageAcertijo->gameObject().SetActive(true);
        imageAcertijo->SetSprite(sprite);
        if (auto* pie = imageAcertijo->gameObject().Find("Texto"))
            if (auto* t = pie->GetComponent<ui::Text>()) t->SetText(enunciado);
        if (imageAcertijoAmpliada) imageAcertijoAmpliada->SetSprite(sprite);
    } else if (imageAcertijo) {
        imageAcertijo->gameObject().SetActive(false);
    }
    // Closed before the first frame; Update opens it when the time is up. Without a base game
    // Update returns early and it stays closed.
    if (botonResolver) botonResolver->SetInteractable(false);
    ConstruirAcertijo();
    if (base) {
        base->canvasAcertijos = canvasAcertijo;
        base->camaraAcertijos = camaraAcertijo;
    }
    Estadistica(TipoCargado(), 0, 0, {}, 0);
    // Set last, so that giving up is refused until the timer, the screen and the load record
    // exist.
    iniciado_ = true;
}

void ControlAcertijo::OnDestroy() {
    // The game hides and shows the puzzle's screen through these; they go with the scene.
    if (auto* base = baseJuego()) {
        // Cleared only if they still point to this riddle's objects, because another riddle may
        // have put its own there by now.
        if (base->canvasAcertijos == canvasAcertijo) base->canvasAcertijos = nullptr;
        if (base->camaraAcertijos == camaraAcertijo) base->camaraAcertijos = nullptr;
    }
}

void ControlAcertijo::Update(double) {
    if (!baseJuego_) return;
    ActualizarRendirse(tiempoAcertijo ? &*tiempoAcertijo : nullptr, botonResolverMaxTime, botonResolverFill,
                       botonResolver);
}

void ControlAcertijo::Sonido(const char* clip) {
    if (auto* base = baseJuego()) base->audioSourcePlay(clip);
}

void ControlAcertijo::Estadistica(std::string_view tipo, int respuestaOk, int respuestaAuto, const QString& respuesta,
                                  int penalizacion) {
    GuardarEstadistica(baseJuego(), tipo, respuestaOk, respuestaAuto, respuesta, penalizacion);
}

// The penalty goes to the database, to the record and to the running total of the base game, and
// is then shown. A riddle without data costs 0. The answer is read at this moment, so the wrong
// one must still be on the rings or fields.
void ControlAcertijo::Fallo() {
    Sonido(kSonidoLocked);
    const int penalizacion = miJuego ? miJuego->tiempoPenalizacion : 0;
    auto* base = baseJuego();
    if (base && base->baseDeDatosInGame) base->baseDeDatosInGame->AddPenalizacion(penalizacion);
    Estadistica(TipoEstadistica(), 0, 0, RespuestaActual(), penalizacion);
    if (base) {
        base->penalizaciones += penalizacion;
        base->MuestraPenalizacion(penalizacion);
    }
}

// Returns true only for the first solve by the player. The sound plays on every call, but a repeat
// or a riddle given up adds no record and no report.
bool ControlAcertijo::Acierto() {
    Sonido(kSonidoUnlocked);
    // Solved once; and a riddle given up is being shown solved, not solved by the player.
    if (superado || rendido_) return false;
    superado = true;
    AvisoCorrecto(baseJuego(), kDuracionCorrecto);
    Estadistica(TipoEstadistica(), 1, 0, RespuestaActual(), 0);
    StartTask(Informar(false));
    return true;
}

void ControlAcertijo::pulsarBotonResolver() {
    // Not before the riddle has started: its give-up timer and its record are not there yet.
    if (!iniciado_ || superado || rendido_ || informado_) return;
    if (botonResolver && !botonResolver->interactable()) return;
    // Set before the task starts, so that a correct check during the wait before the report no
    // longer counts as the player's solve.
    rendido_ = true;
    Estadistica(TipoEstadistica(), 1, 1, QStringLiteral("SUPERADA POR TIEMPO"), 0);
    StartTask(Informar(true));
}

Task<> ControlAcertijo::Informar(bool superadaPorTiempo) {
    co_await WaitSeconds(kEsperaInforme);
    // Tested after the wait, since that is when another report may already have gone out.
    if (informado_) co_return;
    informado_ = true;
    if (auto* base = baseJuego()) base->AcertijoResuelto(superadaPorTiempo, QString::fromStdString(escena));
}

Task<> ControlAcertijo::Resolver(double intervalo, bool mostrarExplicacion) {
    // The game may close the scene while the solution shows: after every wait, nothing of this
    // riddle is touched once it is gone.
    const auto vivo = RefTo(*this);
    // Stays true through the solution, the pause and the explanation. The early exits leave it
    // alone because the object that holds it no longer exists.
    resolviendo_ = true;
    Sonido(kSonidoAutoResolver);
    co_await MostrarSolucion(intervalo);
    if (!vivo.get()) co_return;
    co_await WaitSeconds(kEsperaExplicacion);
    if (!vivo.get()) co_return;
    if (mostrarExplicacion) co_await MostrarExplicacion(app(), baseJuego(), miJuego);
    if (!vivo.get()) co_return;
    resolviendo_ = false;
}

}  // namespace omb::puzzles
