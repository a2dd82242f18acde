/*
 * Runs the street phase of one trial, from the first clue to the hand-over to `controlBaseJuego`.
 * `InicializarPrueba` fills the screen and starts two timers, and `Update` then polls them each
 * frame. Clue changes from the timer, the stored state or the team go through `MuestraPista`,
 * which raises `pistaMaxMostrada`; that counter decides which clues are visible, which timer comes
 * next and whether the answer may be revealed. A right street or a finished board is only reported
 * through `CalleValidada`. The phase closes when `AutoValidarCalle` is called, so
 * `aciertoRespuestaBool` and `calleValidada` mean different things.
 */
#include "app/game/prueba/ControlPrueba.h"

#include <algorithm>

#include "app/backend/CartelAviso.h"
#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/TextManager.h"
#include "app/game/BaseDeDatosInGame.h"
#include "app/game/IMapaJuego.h"
#include "app/game/controlBaseJuego.h"
#include "app/game/prueba/ListaCalles.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/App.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Prefs.h"
#include "protocol/Records.h"
#include "protocol/Replies.h"

namespace omb {

namespace stat = protocol::statistic;

namespace {

using menu::Mostrar;

constexpr double kPanelIncorrecto = 3;  // s the wrong-street panel stays
constexpr double kAvisoRendido = 3, kAvisoCorrecto = 2;
constexpr int kTrasTerceraPista = 10;  // s limit of the clue timer once every clue is out
const QColor kColorPista(60, 40, 30);

// Texts are looked up by trial id plus suffix: trial 12 with "_Pista_DOS" asks for the key
// "12_Pista_DOS".
QString Texto(App& app, int id, const char* sufijo) {
    return TextManager::SetText(app, QString::number(id) + QLatin1String(sufijo));
}

}  // namespace

// Looked up by object name on each call and null when the scene object is not found, so callers
// test the result before using it.
controlBaseJuego* ControlPrueba::base() const {
    return app().scenes().Find<controlBaseJuego>(kObjetoControlBaseJuego);
}

// ---- set-up -------------------------------------------------------------------------------------

void ControlPrueba::InicializarPrueba(const PruebaSO& prueba) {
    // `pistaMaxMostrada`, `letrasSuperadas_` and `fallos_` are not reset here. The clue count
    // found on entry decides which clue timer starts below.
    auto* b = base();
    // Keeps a pointer, not a copy. `MuestraPista` and `MostrarRespuesta` read it later, so the
    // record must outlive this screen's use of it.
    miPrueba = &prueba;
    if (b) {
        Mostrar(b->n.botonCentrar, false);
        Mostrar(b->n.botonDistancia, false);
        if (auto* mapa = b->mapa()) {
            if (!prueba.coordenadas.texto.trimmed().isEmpty())
                mapa->ColocarDondeIr(prueba.coordenadas.texto, false);
            else
                mapa->MostrarDondeIr(false);
        }
    }

    const QString principal = Texto(app(), prueba.IdPrueba, "_Pista");
    // An '&' in the main clue separates its lines. This test comes before the picture test, so a
    // clue with '&' is shown as lines even when the trial has a picture; with a picture and no
    // '&', the same text becomes the caption.
    const bool multilinea = principal.contains(QLatin1Char('&'));
    Mostrar(n.pistaMultilinea ? &n.pistaMultilinea->gameObject() : nullptr, multilinea);
    if (multilinea) {
        Mostrar(n.pistaPrincipal ? &n.pistaPrincipal->gameObject() : nullptr, false);
        Mostrar(n.imagenPista, false);
        n.pistaMultilinea->Mostrar(principal);
    } else if (auto foto = prueba.imagenPrueba.Image()) {
        Mostrar(n.pistaPrincipal ? &n.pistaPrincipal->gameObject() : nullptr, false);
        Mostrar(n.imagenPista, true);
        const auto sprite = ui::MakeSprite(*foto);
        if (n.fotoPista) n.fotoPista->SetSprite(sprite);
        if (n.fotoAmpliada) n.fotoAmpliada->SetSprite(sprite);
        if (n.piePista) n.piePista->SetText(principal);
    } else {
        Mostrar(n.imagenPista, false);
        Mostrar(n.pistaPrincipal ? &n.pistaPrincipal->gameObject() : nullptr, true);
        if (n.pistaPrincipal) n.pistaPrincipal->SetText(principal);
    }

    const bool letras = prueba.tipoJuego == TipoJuego::Palabras;
    Mostrar(n.pantallaCalles, !letras);
    Mostrar(n.pantallaLetras, letras);
    // The board reads its trial through `PruebaPalabras()`, which returns `miPrueba`. Both that
    // pointer and `controlPrueba` therefore have to be set before `Inicializar` runs.
    if (letras && n.juegoPalabras) {
        n.juegoPalabras->controlPrueba = this;
        n.juegoPalabras->Inicializar();
    }

    soluciones = prueba.solucion;
    const char* sufijos[] = {"_Pista_UNO", "_Pista_DOS", "_Pista_TRES"};
    // All three clue texts are written now but with alpha 0. Letting a clue out later only changes
    // its alpha, which is also what `ClueVisible` reads.
    for (std::size_t i = 0; i < 3; ++i)
        if (auto* t = n.textosPista[i]) {
            t->SetText(QString::number(i + 1) + QStringLiteral(" - ") + Texto(app(), prueba.IdPrueba, sufijos[i]));
            QColor c = kColorPista;
            c.setAlphaF(0);
            t->SetColor(c);
        }

    aciertoRespuestaBool = false;
    const int total = prueba.tiempoUno + prueba.tiempoDos + prueba.tiempoTres;
    // The reveal button's ring fills over the sum of the three clue times: 60, 90 and 120 give 270
    // s. `maxTimeMostrarRespuesta` is the divisor in `Update` and must match the timer's limit.
    timerMostrarRespuesta.emplace(app().clock(), total);
    maxTimeMostrarRespuesta = total;
    // The limit is the wait for the next clue, so with one clue already out it is `tiempoDos`.
    switch (pistaMaxMostrada) {
        case 0:
            timerPista.emplace(app().clock(), prueba.tiempoUno);
            break;
        case 1:
            timerPista.emplace(app().clock(), prueba.tiempoDos);
            break;
        case 2:
            timerPista.emplace(app().clock(), prueba.tiempoTres);
            break;
        case 3:
            timerPista.emplace(app().clock(), kTrasTerceraPista);
            break;
        default:
            break;
    }
    if (n.botonMostrarRespuesta) n.botonMostrarRespuesta->SetInteractable(pistaMaxMostrada >= 3);
    // After a restart mid-trial the team's clues so far are stored: shown at once, as from
    // another device.
    const int guardada = claves::Leer(app().Get<Prefs>(), claves::kCalleValidada);
    // A stored stage can skip clues. With 2 stored and none shown, `MuestraPista(2)` makes clues 1
    // and 2 visible together and replaces the clue timer just started with one of `tiempoTres`.
    // Stored values outside 1 to 3 are not clue stages and are ignored.
    if (guardada >= 1 && guardada <= 3 && guardada > pistaMaxMostrada) StartTask(MuestraPista(guardada));
    // Opens the timer part of `Update`, which must not run before the trial and its timers are in
    // place.
    pruebaInicializada = true;
    Mostrar(n.pantalla, true);
}

// With no trial set yet the validate control is shown, as for a street list.
void ControlPrueba::MuestraPrincipalVoid() {
    principalMostrada = true;
    Mostrar(n.pantalla, true);
    // The word board validates itself: the validate control belongs to the street list.
    const bool lista = !miPrueba || miPrueba->tipoJuego != TipoJuego::Palabras;
    Mostrar(n.objetoValidar, lista);
    if (n.validarSlider) n.validarSlider->gameObject().SetActive(lista);
}

// ---- per frame ----------------------------------------------------------------------------------

double ControlPrueba::ValorGauge() const {
    // Maps the wait onto the visible range 0.16 to 1: 10 s of 20 give 0.16 + 0.84 * 0.5 = 0.58.
    // The clamp absorbs the last frame's overshoot, so a finished wait gives a full gauge. A
    // `maxTime` of zero or less means no wait at all.
    const double f = maxTime > 0 ? std::clamp(activeTime / maxTime, 0.0, 1.0) : 1.0;
    return kValorMinimoGauge + (1 - kValorMinimoGauge) * f;
}

void ControlPrueba::Update(double dt) {
    // The gauge refills before the check on `pruebaInicializada`, so it does not depend on a trial
    // being loaded.
    if (activeTime < maxTime) activeTime += dt;
    if (n.validarSlider) n.validarSlider->SetFillAmount(ValorGauge());
    if (!pruebaInicializada) return;

    // Without a timer, or once its time is up, the ring is drawn full.
    double relleno = 1;
    if (timerMostrarRespuesta) {
        tiempo = static_cast<double>(timerMostrarRespuesta->GetTime());
        if (tiempo < maxTimeMostrarRespuesta && maxTimeMostrarRespuesta > 0)
            relleno = std::clamp(tiempo / maxTimeMostrarRespuesta, 0.0, 1.0);
    }
    if (n.rellenoMostrarRespuesta) n.rellenoMostrarRespuesta->SetFillAmount(relleno);

    // `TemporizadorACero` can hold for many frames, so `pistaLanzada` keeps one expiry from
    // announcing the clue twice. `MuestraPista` clears it after starting the next timer. After
    // clue 3 no new clue timer is started, and the limit of 2 is what stops further launches.
    if (timerPista && timerPista->TemporizadorACero() && !pistaLanzada && pistaMaxMostrada <= 2) {
        pistaLanzada = true;
        const int siguiente = pistaMaxMostrada + 1;
        if (auto* b = base(); b && b->baseDeDatosInGame) b->baseDeDatosInGame->CalleValidada(siguiente, false);
        StartTask(MuestraPista(siguiente));
    }
}

// ---- clues --------------------------------------------------------------------------------------

Task<> ControlPrueba::MuestraPista(int numPista) {
    if (n.botonPista) n.botonPista->gameObject().SetActive(true);
    auto* b = base();
    // The stage never goes back: a lower or equal number reopens the panel with the clues already
    // out, without the bell, the vibration or a new clue timer.
    const bool nueva = numPista > pistaMaxMostrada;
    if (nueva) {
        pistaMaxMostrada = numPista;
        Sonido(audioCampana);
        if (b && !b->MapaAbierto()) b->vibrar();
    }
    MostrarPistas(pistaMaxMostrada);
    if (miPrueba) {
        // The answer timer is rebuilt at the point where this clue is due, so a clue that came
        // early from another device moves the ring forward too. With 60, 90 and 120, clue 1 passes
        // 60, clue 2 passes 150 and clue 3 passes the full 270.
        const std::int64_t t1 = miPrueba->tiempoUno, t2 = miPrueba->tiempoDos, t3 = miPrueba->tiempoTres;
        const auto total = static_cast<std::int32_t>(t1 + t2 + t3);
        if (nueva && pistaMaxMostrada == 1) {
            timerPista.emplace(app().clock(), miPrueba->tiempoDos);
            timerMostrarRespuesta.emplace(app().clock(), total, t1);
        } else if (nueva && pistaMaxMostrada == 2) {
            timerPista.emplace(app().clock(), miPrueba->tiempoTres);
            timerMostrarRespuesta.emplace(app().clock(), total, t1 + t2);
        }
        if (pistaMaxMostrada == 3) timerMostrarRespuesta.emplace(app().clock(), total, t1 + t2 + t3);
    }
    // Cleared after the timers are replaced; otherwise `Update` could see the expired timer and
    // launch another clue.
    pistaLanzada = false;
    Mostrar(n.pista, true);
    if (pistaMaxMostrada == 3 && n.botonMostrarRespuesta) n.botonMostrarRespuesta->SetInteractable(true);
    co_return;
}

void ControlPrueba::MostrarPistas(int hasta) {
    for (std::size_t i = 0; i < 3; ++i)
        if (auto* t = n.textosPista[i]) {
            QColor c = kColorPista;
            c.setAlphaF(static_cast<int>(i) < hasta ? 1 : 0);
            t->SetColor(c);
        }
}

bool ControlPrueba::ClueVisible(int pista) const {
    if (pista < 1 || pista > 3) return false;
    const auto* t = n.textosPista[static_cast<std::size_t>(pista - 1)];
    return t && t->color().alphaF() > 0;
}

// Works as a toggle: an open panel is closed, a closed one is reopened at the current stage.
// Before the first clue it does nothing.
void ControlPrueba::MostrarPistaActual() {
    if (pistaMaxMostrada < 1) return;
    if (n.pista && n.pista->activeSelf())
        GuardarPista();
    else
        StartTask(MuestraPista(pistaMaxMostrada));
}

void ControlPrueba::GuardarPista() {
    Mostrar(n.pista, false);
}

void ControlPrueba::CargarValidarCalle(int pista) {
    if (pista >= 1 && pista <= 3) StartTask(MuestraPista(pista));
}

// ---- the street ---------------------------------------------------------------------------------

bool ControlPrueba::ElegirCalle(const QString& calle) {
    // Fails while the list is still empty, since rows appear only after the server's reply. With
    // equal names the first row is taken.
    if (!n.listaCalles || !n.selector) return false;
    const auto fila = n.listaCalles->Calles().indexOf(calle);
    if (fila < 0) return false;
    // This starts the glide but does not set `calleSelecionada`. The row highlighter does that as
    // rows cross the central band, so a `ValidarCalle` made straight afterwards still checks the
    // earlier street.
    n.selector->IrAPagina(static_cast<int>(fila));
    return true;
}

void ControlPrueba::ValidarCalle() {
    // Presses during the refill are dropped without sound or statistic.
    if (ValorGauge() < 1) return;
    // The match is exact: case, accents and spaces all count.
    const bool bien = soluciones.contains(calleSelecionada, Qt::CaseSensitive);
    if (bien) {
        Sonido(audioDesbloqueado);
        // The panel opens on the first success only. `MostrarRespuesta` sets the same flag, so
        // validating a revealed street does not open it.
        if (!aciertoRespuestaBool) {
            Mostrar(n.objetoValidar, false);
            Mostrar(n.panelCorrecto, true);
        }
        aciertoRespuestaBool = true;
        if (auto* b = base(); b && b->baseDeDatosInGame)
            b->baseDeDatosInGame->CalleValidada(protocol::kCalleValidadaMax, false);
    } else {
        Sonido(audioBloqueado);
        // Restarts the wait almost from zero: with `maxTime` at 20 about 19.8 s pass before the
        // next attempt.
        activeTime = kValorMinimoGauge;
        StartTask(FalloCalle());
    }
    Estadistica(stat::kValidarCalle, pistaMaxMostrada, bien ? 1 : 0, 0, calleSelecionada);
}

Task<> ControlPrueba::FalloCalle() {
    // Each miss takes its own number, so after the wait a task can tell whether it is still the
    // latest one.
    const int vez = ++fallos_;
    Mostrar(n.panelIncorrecto, true);
    Mostrar(n.objetoValidar, false);
    co_await WaitSeconds(kPanelIncorrecto);
    if (vez != fallos_) co_return;  // a later miss keeps the panel up
    Mostrar(n.panelIncorrecto, false);
    // `AutoValidarCalle` may have run during the wait. Showing the control again would then reopen
    // a finished phase.
    if (!calleValidada) Mostrar(n.objetoValidar, true);
}

void ControlPrueba::Superar(const QString& respuesta, bool SuperadaPorTiempo) {
    // A board stays complete after later drops, and the reveal may finish one the player just
    // completed: the street is reported once.
    if (letrasSuperadas_) return;
    letrasSuperadas_ = true;
    if (SuperadaPorTiempo) {
        Aviso(QStringLiteral("PruebaSuperadaRendido"), QString(), kAvisoRendido);
        // The 4 in the clue count lies beyond the three real clues; the list's reveal in
        // `MostrarRespuesta` records the same 4, 1, 1.
        Estadistica(stat::kOrdenarLetras, 4, 1, 1, QString::fromLatin1(stat::kSuperadaPorTiempo));
    } else {
        Aviso(QStringLiteral("Correcto"), QStringLiteral("ExplicacionCorrecto"), kAvisoCorrecto);
    }
    Sonido(audioExito);
    if (auto* b = base(); b && b->baseDeDatosInGame)
        b->baseDeDatosInGame->CalleValidada(protocol::kCalleValidadaMax, SuperadaPorTiempo);
    Estadistica(stat::kValidarCalleAnagrama, pistaMaxMostrada, 1, 0, respuesta);
}

void ControlPrueba::MostrarRespuesta() {
    if (!miPrueba || pistaMaxMostrada < 3) return;
    switch (miPrueba->tipoJuego) {
        case TipoJuego::Palabras:
            // Only raises a flag on the board. Nothing is reported here; that happens when
            // `Superar` is called.
            if (n.juegoPalabras) n.juegoPalabras->AutoResolver = true;
            break;
        case TipoJuego::Lista: {
            if (!soluciones.isEmpty() && n.listaCalles && n.selector) {
                const int fila = static_cast<int>(n.listaCalles->Calles().indexOf(soluciones.front()));
                if (fila > 0) n.selector->IrAPagina(fila);
            }
            aciertoRespuestaBool = true;
            auto* b = base();
            if (b && !b->puedoVerMarcasEnMapa) {
                // The list has no later callback like the board's `Superar`, so the reveal reports
                // the street itself, with true for an answer that was given away.
                if (b->baseDeDatosInGame) b->baseDeDatosInGame->CalleValidada(protocol::kCalleValidadaMax, true);
                Estadistica(stat::kValidarCalle, 4, 1, 1, QString::fromLatin1(stat::kSuperadaPorTiempo));
            }
            break;
        }
        case TipoJuego::Cryptex:
            break;
    }
}

void ControlPrueba::AutoValidarCalle() {
    // Either `pistaLanzada` or a stage of 3 stops the clue timer in `Update`. The stage still
    // holds if a late `MuestraPista` clears `pistaLanzada`, and it keeps that clue from counting
    // as new.
    aciertoRespuestaBool = true;
    pistaLanzada = true;
    pistaMaxMostrada = 3;
    calleValidada = true;
    StartTask(ValidarTrasFrame());
}

Task<> ControlPrueba::ValidarTrasFrame() {
    // The flags above are set at once, while the panels and the call to `PruebaValidada` wait for
    // the next frame.
    co_await NextFrame();
    Mostrar(n.panelCorrecto, false);
    Mostrar(n.objetoValidar, false);
    if (n.validarSlider) n.validarSlider->gameObject().SetActive(false);
    if (auto* b = base()) b->PruebaValidada();
}

// ---- shared services ----------------------------------------------------------------------------

void ControlPrueba::audioScrollCryptex() {
    Sonido(audio_scrollCryptex);
}

void ControlPrueba::Sonido(const char* clip) {
    if (auto* b = base()) b->audioSourcePlay(clip);
}

void ControlPrueba::Estadistica(std::string_view tipo, int pistas, int ok, int automatica, const QString& respuesta) {
    auto* b = base();
    if (!b || !b->baseDeDatosInGame) return;
    // The qualified name is needed because inside this class `Estadistica` means the method, which
    // hides the record type.
    omb::Estadistica e;
    e.posicion = b->posEnLaQueEstoy;
    e.id_prueba = b->pruebaEnLaQueEstoy;
    e.nombrePrueba = b->pruebaEscritableActual ? b->pruebaEscritableActual->nombre : QString();
    e.pistasMostradas = pistas;
    e.tipo = std::string(tipo);
    e.respuesta_ok = ok;
    e.respuesta_auto = automatica;
    e.respuesta = respuesta;
    b->baseDeDatosInGame->GuardarEstadistica(e);
}

void ControlPrueba::Aviso(const QString& titulo, const QString& texto, double segundos) {
    auto* b = base();
    if (!b || !b->n.capaCarteles) return;
    CrearCartelAviso(*b->n.capaCarteles, 0).LanzarAviso(titulo, texto, segundos);
}

}  // namespace omb
