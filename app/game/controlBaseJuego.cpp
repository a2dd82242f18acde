/*
 * Runs the game scene: start-up, the clock with its penalties, the walk to each trial's place, and
 * the map, video, sound and statistics the other stages use. `Start` finds the adventure and its
 * trials, `SecuenciaInicio` shows the intro and sets `aventuraIniciada`, and from then on `Update`
 * works each frame. `buscandoDondeIr` splits that work: true checks arrival at the place, false
 * leaves the riddle's map clue to count down. The stored preferences hold the team's step,
 * penalties and arrival flag, so several methods read them anew instead of trusting a member.
 */
#include "app/game/controlBaseJuego.h"

#include <algorithm>
#include <stdexcept>

#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/content/dictionary/TextManager.h"
#include "app/game/BaseDeDatosInGame.h"
#include "app/game/ControlPrueba.h"
#include "app/game/IMapaJuego.h"
#include "app/game/RutasPrueba.h"
#include "app/game/TextosJuego.h"
#include "app/menu/common/Construir.h"
#include "engine/device/BackKey.h"
#include "engine/device/LocationService.h"
#include "engine/package/PackageSet.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "protocol/Replies.h"

namespace omb {

namespace stat = protocol::statistic;

namespace {

using menu::Mostrar;

constexpr const char* kSonidoLlegada = "llegada";
constexpr const char* kSonidoPistaMapa = "pistaMapa";

}  // namespace

Prefs& controlBaseJuego::prefs() const {
    return app().Get<Prefs>();
}

// Gives 0 until `Start` creates the timer.
int controlBaseJuego::SegundosDesdeInicio() const {
    return temporizadorComienzoJuego ? static_cast<int>(temporizadorComienzoJuego->GetTime()) : 0;
}

void controlBaseJuego::Awake() {
    // Each device service comes from the app if it has one; otherwise a simulated one is created
    // and owned by this component. The plain pointers are therefore set before `Start`, and
    // `MostrarVideoNormal` can use `video_` without a null check.
    auto& a = app();
    if (auto* v = a.TryGet<juego::ReproductorVideo>())
        video_ = v;
    else
        video_ = (videoPropio_ = std::make_unique<juego::VideoSimulado>()).get();
    if (auto* s = a.TryGet<juego::Sonidos>())
        sonidos_ = s;
    else
        sonidos_ = (sonidosPropios_ = std::make_unique<juego::SonidosSimulados>()).get();
    if (auto* v = a.TryGet<juego::Vibracion>())
        vibracion_ = v;
    else
        vibracion_ = (vibracionPropia_ = std::make_unique<juego::VibracionSimulada>()).get();
    // Null when the object has no such component, which is why its uses are guarded.
    baseDeDatosInGame = gameObject().GetComponent<BaseDeDatosInGame>();
}

// ---- scene start --------------------------------------------------------------------------------

void controlBaseJuego::Start() {
    auto& p = prefs();
    const int id = claves::Leer(p, claves::kAventura);
    const QString ruta = QString::fromStdString(claves::Leer(p, claves::kRutaMiEquipo2));
    if (auto* paquetes = app().TryGet<PackageSet>()) encontrada = FindAventura(*paquetes, id, app().log());
    aventura = encontrada.aventura;
    if (!aventura) {
        // Nothing to play: the scene stays on its page and says why on the developer text.
        app().log().Warning("adventure " + std::to_string(id) + " not found in the loaded packages");
        if (n.textoDev) n.textoDev->SetText(QStringLiteral("aventura no encontrada: ") + QString::number(id));
        // `aventuraIniciada` stays false, so `Update` answers only the back key and does not touch
        // the null `aventura`.
        return;
    }
    pruebas = PruebasDeRuta(*aventura, ruta, app().log());
    if (aventura->textosIdioma)
        if (auto* diccionario = DictionaryManager::dictionaryInstance(app()))
            diccionario->SetTextFile(*aventura->textosIdioma);
    // A distance of 0 means the adventure sets none, and the stored value stays.
    if (aventura->DistanciaGPS != 0) claves::Guardar(p, claves::kDistanciaSaltaGPS, aventura->DistanciaGPS);

    StartTask(InicioUbicacion());
    if (mapa_) mapa_->InicializarMapa(*aventura);

    colorNeutro = QColor(255, 255, 255, 255);
    for (auto* t : n.reloj)
        if (t) t->SetColor(verdeReloj);
    for (auto* t : n.dosPuntos)
        if (t) t->SetColor(verdeReloj);

    // Read before the clock first runs: `ActualizarReloj` treats any difference from the stored
    // value as a change, and old penalties would pop up as new ones.
    penalizaciones = claves::Leer(p, claves::kPenalizaciones);
    tiempoDePartida = claves::Leer(p, claves::kTiempoDePartida);
    // Counts from this opening of the scene; seconds played earlier are in `tiempoDePartida`, and
    // the clock adds the two.
    temporizadorComienzoJuego.emplace(app().clock());
    StartTask(SecuenciaInicio());
}

// Plays the intro once per adventure. The stored ID lets a player who comes back to the scene skip
// straight to `GetInfoJuego`.
Task<> controlBaseJuego::SecuenciaInicio() {
    auto& p = prefs();
    puedoVerMarcasEnMapa = false;
    tengoPermisoParaVibrar = true;
    claves::Guardar(p, claves::kEnElSitio, 0);
    if (claves::Leer(p, claves::kInicioAventuraMostrado) == aventura->ID) {
        aventuraIniciada = true;
        if (baseDeDatosInGame) baseDeDatosInGame->GetInfoJuego();
        co_return;
    }
    // The video is also skipped when `kCalleValidada` is not 0.
    if (!aventura->VideoIntroAventura.IsEmpty() && claves::Leer(p, claves::kCalleValidada) == 0)
        co_await MostrarVideoNormal(aventura->VideoIntroAventura);
    // The poster runs in its own task for 5 s while this one waits 4, so the game state is asked
    // for while the poster still covers the screen.
    StartTask(CartelInicioCo());
    co_await WaitSeconds(4);
    // Stored after the waits: leaving the scene during the intro shows it again next time.
    claves::Guardar(p, claves::kInicioAventuraMostrado, aventura->ID);
    aventuraIniciada = true;
    if (baseDeDatosInGame) baseDeDatosInGame->GetInfoJuego();
}

Task<> controlBaseJuego::CartelInicioCo() {
    if (!n.cartelInicio) co_return;
    vibrar();
    if (n.cartelInicioTitulo)
        n.cartelInicioTitulo->SetText(TextManager::SetText(app(), QStringLiteral("Titulo_Aventura")));
    if (n.cartelInicioSubtitulo)
        n.cartelInicioSubtitulo->SetText(TextManager::SetText(app(), QStringLiteral("CartelInicio_Aventura")));
    if (n.cartelInicioImagen) {
        auto imagen = aventura->CartelInicioAventura_Imagen.Image();
        n.cartelInicioImagen->SetSprite(imagen ? ui::MakeSprite(*imagen) : nullptr);
    }
    n.cartelInicio->SetActive(true);
    co_await WaitSeconds(5);
    n.cartelInicio->SetActive(false);
}

// Restarts the location service and waits for it, looking once a second for at most 20 s. A notice
// appears if it has failed; one still initializing after that time shows nothing here.
Task<> controlBaseJuego::InicioUbicacion() {
    auto* ubicacion = app().TryGet<device::LocationService>();
    if (!ubicacion) co_return;
    ubicacion->Stop();
    ubicacion->Start(1, 1);
    for (int i = 0; i < 20 && ubicacion->Status() == device::LocationStatus::Initializing; ++i) co_await WaitSeconds(1);
    if (ubicacion->Status() == device::LocationStatus::Failed && !cartelAvisoErrorGPS)
        MostrarAviso(cartelAvisoErrorGPS, QStringLiteral("ErrorGPS"), QString());
}

// Creates a notice and keeps it in the caller's `Ref`, which then tells whether one is already up.
// Without a template or a layer for notices, `guardado` is left untouched.
void controlBaseJuego::MostrarAviso(Ref<CartelAviso>& guardado, const QString& titulo, const QString& texto) {
    if (!plantillaAviso_ || !n.capaCarteles) return;
    auto& aviso = plantillaAviso_(*n.capaCarteles);
    aviso.LanzarAviso(titulo, texto, 0);
    guardado = RefTo(aviso);
}

namespace {
void Quitar(Ref<CartelAviso>& cartel) {
    if (auto* c = cartel.get()) c->gameObject().Destroy();
    // Emptied so that the next check for an existing notice lets a new one be created.
    cartel = {};
}
}  // namespace

void controlBaseJuego::QuitarCartelLlegada() {
    Quitar(cartelLocalizacionAlcanzada);
}

// ---- main loop ----------------------------------------------------------------------------------

void controlBaseJuego::Update(double dt) {
    // The back key leaves the game; its state stays on the backend and in the stored preferences.
    if (const auto* atras = app().TryGet<device::BackKey>(); atras && atras->Held()) {
        app().scenes().Load(kEscenaMenu);
        // The scene is being replaced, so the rest of the frame is skipped.
        return;
    }
    // Before this flag is set the adventure may be missing or its intro still playing.
    if (!aventuraIniciada) return;
    ActualizarReloj();
    PopupsUbicacion();
    if (!buscandoDondeIr) {
        // `puedoVerMarcasEnMapa` is turned on by `CargarAcertijo`, so the countdown waits for the
        // puzzle to load.
        if (puedoVerMarcasEnMapa) CuentaAtrasPistaMapa(dt);
        return;
    }
    // Arrival is brought up to date first; `EquipoEnDestino` may then end the search and clear the
    // arrival flag.
    Llegada();
    EquipoEnDestino();
}

// Brings the stored penalties and the one in memory into line, then shows the time left. With 60
// in memory, a stored 45 or 300 is put back to 60 without a popup (differences of 15 and 240), a
// stored 90 is accepted and shown as 30 s lost, and a stored 40 as 20 s given back.
void controlBaseJuego::ActualizarReloj() {
    auto& p = prefs();
    const int guardadas = claves::Leer(p, claves::kPenalizaciones);
    if (guardadas != penalizaciones) {
        if (penalizaciones - guardadas == 15) {
            // A puzzle charged its penalty here first; the backend has not counted it yet.
            claves::Guardar(p, claves::kPenalizaciones, penalizaciones);
        } else if (guardadas - penalizaciones == 240) {
            claves::Guardar(p, claves::kPenalizaciones, penalizaciones);
        } else {
            const int d = guardadas - penalizaciones;
            // Updated before the popup, so the next frame sees no difference and does not show it
            // again.
            penalizaciones = guardadas;
            MuestraPenalizacion(d);
        }
    }
    const int desdeInicio = SegundosDesdeInicio();
    claves::Guardar(p, claves::kTiempoTotalDePartida, tiempoDePartida + desdeInicio + penalizaciones);
    // With 3600 s allowed, 600 from before, 120 since the scene opened and 60 of penalties, 2820 s
    // are left. Past the limit the result is negative: -30 is shown as 30 s in red.
    int r = aventura->horaMaxima - tiempoDePartida - desdeInicio - penalizaciones;
    const QColor& color = r < 0 ? rojoReloj : verdeReloj;
    if (r < 0) r = -r;
    const auto digitos = juego::DigitosReloj(r);
    for (std::size_t i = 0; i < n.reloj.size(); ++i)
        if (auto* t = n.reloj[i]) {
            t->SetText(digitos[i]);
            t->SetColor(color);
        }
    for (auto* t : n.dosPuntos)
        if (t) t->SetColor(color);
}

// Reads the state back from the colour `ActualizarReloj` gave the first separator: green means the
// limit has not been passed. Without that node the answer is green.
bool controlBaseJuego::RelojEnVerde() const {
    return !n.dosPuntos[0] || n.dosPuntos[0]->color() == verdeReloj;
}

// Shows a change of `t` seconds. The sign is seen from the time left: a positive penalty takes
// time away and shows "-" in red, a negative one gives it back and shows "+" in green.
void controlBaseJuego::MuestraPenalizacion(int t) {
    const bool penalizacion = t > 0;
    const QColor color = penalizacion ? rojoReloj : verdeReloj;
    const auto digitos = juego::DigitosReloj(penalizacion ? t : -t);
    // Slots 0 to 5 hold the digits and slot 6 the sign.
    for (std::size_t i = 0; i < 6; ++i)
        if (auto* d = n.penalizacion[i]) {
            d->SetText(digitos[i]);
            d->SetColor(color);
        }
    if (auto* signo = n.penalizacion[6]) {
        signo->SetText(penalizacion ? QStringLiteral("-") : QStringLiteral("+"));
        signo->SetColor(color);
    }
    ++animacionesPenalizacion;
    StartTask(AnimacionPenalizacion(animacionesPenalizacion));
}

Task<> controlBaseJuego::AnimacionPenalizacion(int vez) {
    Mostrar(n.panelPenalizacion, true);
    co_await WaitSeconds(kDuracionAnimacionPenalizacion);
    // If a second popup starts while the first shows, the first wakes with `vez` 1 against a
    // counter of 2 and leaves the panel to the second.
    if (vez == animacionesPenalizacion) Mostrar(n.panelPenalizacion, false);  // a later one keeps it
}

// Runs each frame, so the notices follow the device: the one asking for location goes when it is
// switched on, the error one when the service is running.
void controlBaseJuego::PopupsUbicacion() {
    auto* ubicacion = app().TryGet<device::LocationService>();
    if (!ubicacion) return;
    if (ubicacion->Enabled()) {
        Quitar(cartelAvisoNecesitaGPS);
        if (ubicacion->Status() == device::LocationStatus::Running) Quitar(cartelAvisoErrorGPS);
    } else if (!cartelAvisoNecesitaGPS) {
        MostrarAviso(cartelAvisoNecesitaGPS, QStringLiteral("NecesitaLocalizacion"), QString());
    }
}

// Acts on changes and not on the state itself: `kEnElSitio` remembers the last answer, so arriving
// and leaving are each reported once, though the position is checked each frame.
void controlBaseJuego::Llegada() {
    if (!pruebaEscritableActual) return;
    auto& p = prefs();
    const auto& coordenadas = pruebaEscritableActual->coordenadas.texto;
    const bool sinCoordenadas = coordenadas.trimmed().isEmpty();
    // A trial without coordinates has no position to compare; the team counts as arrived once the
    // street is found, which is when `puedoVerMarcasEnMapa` turns true.
    const bool enSitio =
        sinCoordenadas ? puedoVerMarcasEnMapa : (mapa_ != nullptr && mapa_->ComprobarPosicion(coordenadas));
    const int enElSitio = claves::Leer(p, claves::kEnElSitio);
    if (enSitio && enElSitio == 0) {
        claves::Guardar(p, claves::kEnElSitio, 1);
        if (baseDeDatosInGame) baseDeDatosInGame->EstoyEnElSitio();
        audioSourcePlay(kSonidoLlegada);
        if (!cartelLocalizacionAlcanzada) {
            if (sinCoordenadas)
                MostrarAviso(cartelLocalizacionAlcanzada, QStringLiteral("UtilizaMapaTesoro"),
                             QStringLiteral("UtilizaMapaTesoroSub"));
            else
                MostrarAviso(cartelLocalizacionAlcanzada, QStringLiteral("PosicionAlcanzada"),
                             QStringLiteral("EsperaEquipo"));
        }
    } else if (!enSitio && enElSitio == 1) {
        QuitarCartelLlegada();
        claves::Guardar(p, claves::kEnElSitio, 0);
        // The same call reports the departure; the stored flag, already 0, tells the two apart.
        if (baseDeDatosInGame) baseDeDatosInGame->EstoyEnElSitio();
    }
}

// Opens the riddle when at least half the players, rounded up, are at the place. An odd count is
// raised to the next even one before halving: 1 player needs 1, 3 need 2, 4 need 2 and 5 need 3.
void controlBaseJuego::EquipoEnDestino() {
    auto& p = prefs();
    int m = claves::Leer(p, claves::kCuantosEnPruebaActual);
    const int enPos = claves::Leer(p, claves::kCuantosEnPos);
    if (m == 1)
        m = 2;
    else if (m % 2 != 0)
        m += 1;
    // `enPos >= 1` keeps a count of 0 players from passing. The step must also match the stored
    // one, or a team that has already moved on would open the riddle of the old step.
    if (enPos >= 1 && enPos >= m / 2 && posEnLaQueEstoy == claves::Leer(p, claves::kPosMiEquipo)) {
        if (baseDeDatosInGame) baseDeDatosInGame->EstadoAcertijo();
        claves::Guardar(p, claves::kEnElSitio, 0);
        // `Update` stops calling this from the next frame, so the riddle is asked for once.
        buscandoDondeIr = false;
    }
}

// Drains the map clue's gauge and unlocks the button when it is empty. With a time of 60 s, after
// 15 s the fill is 0.75.
void controlBaseJuego::CuentaAtrasPistaMapa(double dt) {
    if (activeTime < maxTimeActivarBotonMapa) {
        activeTime += dt;
        const double valor =
            maxTimeActivarBotonMapa > 0 ? std::clamp(1.0 - activeTime / maxTimeActivarBotonMapa, 0.0, 1.0) : 0.0;
        if (n.gaugeBotonMapa) n.gaugeBotonMapa->SetFillAmount(valor);
    }
    // The unlock is decided by the gauge's own fill, so a screen without a gauge unlocks at the
    // first call.
    const double valor = n.gaugeBotonMapa ? n.gaugeBotonMapa->fillAmount() : 0.0;
    if (gaugeActivo && valor <= 0.0) {
        // Cleared first, so the vibration, sound and statistic happen once per riddle.
        gaugeActivo = false;
        if (n.gaugeBotonMapa) n.gaugeBotonMapa->gameObject().SetActive(false);
        if (n.botonMapa) {
            n.botonMapa->SetInteractable(true);
            n.botonMapa->gameObject().SetActive(true);
        }
        Mostrar(n.marcoBotonMapa, true);  // the attention animation runs while the frame shows
        vibrar();
        audioSourcePlay(kSonidoPistaMapa);
        Estadistica(stat::kAcertijoPistaMapa);
    }
}

void controlBaseJuego::PararPistaMapa() {
    // Must go off along with the gauge: an empty gauge with this flag still set would be taken for
    // a finished countdown and unlock the button.
    gaugeActivo = false;
    activeTime = 0;
    if (n.gaugeBotonMapa) {
        n.gaugeBotonMapa->SetFillAmount(0);
        n.gaugeBotonMapa->gameObject().SetActive(false);
    }
    Mostrar(n.marcoBotonMapa, false);
}

// ---- shared services ----------------------------------------------------------------------------

void controlBaseJuego::vibrar() {
    if (tengoPermisoParaVibrar && vibracion_) vibracion_->Vibrar();
}

void controlBaseJuego::audioSourcePlay(const std::string& clip) {
    // A clip asked for while another plays is dropped, not queued.
    if (sonidos_ && !sonidos_->Sonando()) sonidos_->Reproducir(clip);
}

// Takes the clip by value, because the coroutine goes on using it after the caller may have gone.
// Callers that await it resume once the video has ended and its camera is hidden.
Task<> controlBaseJuego::MostrarVideoNormal(Video clip) {
    Mostrar(n.panelPersonajes, false);
    app().scenes().Unload(kEscenaJuego360);
    Mostrar(n.camaraVideo, true);
    video_->Preparar(clip);
    // Waits only if the clip is not ready yet; the condition captures the player's pointer, not
    // this component.
    if (!video_->Preparado()) co_await WaitUntil([v = video_] { return v->Preparado(); });
    vibrar();
    vibrar();
    video_->Reproducir();
    // The end is timed from the clip's length, not signalled by the player.
    co_await WaitSeconds(video_->Duracion());
    video_->Detener();
    Mostrar(n.camaraVideo, false);
}

bool controlBaseJuego::MapaAbierto() const {
    return n.camaraMapa && n.camaraMapa->activeSelf();
}

// Switches between the map and the trial or riddle, which are hidden while the map shows.
// `forzarApertura` opens the map, or leaves it open, where a plain call would close it.
void controlBaseJuego::abirMapa(bool forzarApertura) {
    auto* prueba = app().scenes().Find(kObjetoControladorPrueba);
    if (MapaAbierto() && !forzarApertura) {
        if (prueba) prueba->SetActive(true);
        Mostrar(n.pantallaAcertijo, true);
        ActivaDesactivaMapa(false);
    } else {
        ActivaDesactivaMapa(true);
        if (prueba) prueba->SetActive(false);
        Mostrar(n.pantallaAcertijo, false);
    }
}

// Shows or hides the map according to the stage. While the place is being searched, the map has
// its centre and distance buttons; in a riddle with a location, the distance button is hidden and
// the marks depend on `puedoVerMarcasEnMapa`. Callers therefore set `buscandoDondeIr` first.
void controlBaseJuego::ActivaDesactivaMapa(bool activa) {
    const bool sinPistaMapa =
        pruebaEscritableActual && pruebaEscritableActual->coordenadasAcertijo.texto.trimmed().isEmpty();
    // With no trial set yet `sinPistaMapa` is false, and the plain map is used.
    if (!buscandoDondeIr && sinPistaMapa) {
        // A riddle without a map clue shows its picture map instead of the map.
        Mostrar(n.pantallaAcertijo, activa);
        Mostrar(n.camaraMapa, false);
        return;
    }
    Mostrar(n.camaraMapa, activa);
    if (activa) {
        if (buscandoDondeIr) {
            Mostrar(n.botonCentrar, true);
            Mostrar(n.botonDistancia, true);
            // The mark stays hidden until the street is found, or the map would give the answer
            // away.
            if (mapa_) mapa_->MostrarDondeIr(puedoVerMarcasEnMapa);
        } else {
            Mostrar(n.botonDistancia, false);
            Mostrar(n.marcoBotonMapa, false);
            if (puedoVerMarcasEnMapa) {
                Mostrar(n.botonCentrar, true);
                if (mapa_) mapa_->MostrarDondeIr(true);
            }
        }
        if (n.fondoMapa) n.fondoMapa->SetColor(camaraFondoColorCarne);
    } else {
        Mostrar(n.botonCentrar, false);
        Mostrar(n.botonDistancia, false);
        if (mapa_) mapa_->MostrarDondeIr(false);
        if (n.fondoMapa) n.fondoMapa->SetColor(camaraFondoNegra);
    }
}

void controlBaseJuego::CentrarMapa() {
    if (mapa_ && pruebaEscritableActual) mapa_->ColocarDondeIr(pruebaEscritableActual->coordenadas.texto, true);
}

void controlBaseJuego::Estadistica(std::string_view tipo, const QString& respuesta, int respuestaOk, int respuestaAuto,
                                   int penalizacion) {
    if (!baseDeDatosInGame) return;
    // The `omb::` is needed: inside this method the plain name means the method itself, not the
    // record.
    omb::Estadistica e;
    e.posicion = posEnLaQueEstoy;
    e.id_prueba = pruebaEnLaQueEstoy;
    e.nombrePrueba = pruebaEscritableActual ? pruebaEscritableActual->nombre : QString();
    e.pistasMostradas = claves::Leer(prefs(), claves::kCalleValidada);
    e.tipo = std::string(tipo);
    e.respuesta_ok = respuestaOk;
    e.respuesta_auto = respuestaAuto;
    e.respuesta = respuesta;
    e.penalizacion = penalizacion;
    baseDeDatosInGame->GuardarEstadistica(e);
}

// ---- trials -------------------------------------------------------------------------------------

void controlBaseJuego::VsEnQuePruebaEstoy() {
    // Every later step works from this pair: the step as stored, and the trial number the team's
    // route gives for it. The number can fall outside `pruebas`, so callers check it before using
    // it as an index.
    posEnLaQueEstoy = claves::Leer(prefs(), claves::kPosMiEquipo);
    if (baseDeDatosInGame) baseDeDatosInGame->ActualizaPruebaMember(posEnLaQueEstoy);
    pruebaEnLaQueEstoy = juego::NumeroDePrueba(QString::fromStdString(claves::Leer(prefs(), claves::kRutaMiEquipo2)),
                                               posEnLaQueEstoy, aventura && aventura->EsTutorial);
}

void controlBaseJuego::cargarPrueba(bool calleValidada) {
    StartTask(cargarPruebaCo(calleValidada));
}

// Opens the current step's trial: clears what the previous stage left, picks the trial, loads its
// scene and hands over to `IntroduccionPrueba`. A step without a trial is logged and ends here,
// with the main screen hidden.
Task<> controlBaseJuego::cargarPruebaCo(bool calleValidada) {
    co_await NextFrame();
    Mostrar(n.panelPersonajes, false);
    app().scenes().Unload(kEscenaJuego360);
    Mostrar(n.panelQuiz, false);
    for (auto* b : n.respuestasQuiz)
        if (b) b->SetInteractable(false);
    // A new place has not been reached yet; a 1 left over would keep `Llegada` from announcing the
    // arrival.
    claves::Guardar(prefs(), claves::kEnElSitio, 0);
    VsEnQuePruebaEstoy();
    Mostrar(n.pantallaPrincipal, false);
    if (pruebaEnLaQueEstoy < 1 || pruebaEnLaQueEstoy > static_cast<int>(pruebas.size())) {
        app().log().Error("no trial " + std::to_string(pruebaEnLaQueEstoy) + " for step " +
                          std::to_string(posEnLaQueEstoy));
        co_return;
    }
    pruebaEscritableActual = pruebas[static_cast<std::size_t>(pruebaEnLaQueEstoy - 1)];
    const bool conCoordenadas = !pruebaEscritableActual->coordenadas.texto.trimmed().isEmpty();
    if (n.botonMapa) {
        n.botonMapa->gameObject().SetActive(conCoordenadas);
        n.botonMapa->SetInteractable(conCoordenadas);
    }
    PararPistaMapa();
    // Also keeps a trial without coordinates from counting as reached before its street is found.
    puedoVerMarcasEnMapa = false;
    if (conCoordenadas && mapa_) mapa_->MostrarDondeIr(false);
    tengoPermisoParaVibrar = true;
    app().scenes().Load(kEscenaPrueba, LoadMode::Additive);
    StartTask(IntroduccionPrueba(calleValidada));
}

Task<> controlBaseJuego::IntroduccionPrueba(bool calleValidada) {
    // Gives the trial scene just asked for a frame to load, since its controller is looked up
    // below.
    co_await NextFrame();
    // Bound once, so the introduction keeps to the same trial even if `pruebaEscritableActual`
    // changes during the waits.
    const PruebaSO& prueba = *pruebaEscritableActual;
    Mostrar(n.camaraMapa, false);
    MostrarPersonaje(prueba);
    if (baseDeDatosInGame) baseDeDatosInGame->GuardarNombrePrueba(posEnLaQueEstoy, prueba.nombre);
    Estadistica(stat::kPruebaCargada);
    if (!prueba.videoPresentacion.IsEmpty()) {
        StartTask(MostrarVideoNormal(prueba.videoPresentacion));
        // Times the notice for the last 4 s of the video: for a 30 s clip it shows at 26 s. A clip
        // under 4 s shows it at once and still waits the full 4.
        co_await WaitSeconds(std::max(0.0, video_->Duracion() - 4));
        DatoBiblio();
        co_await WaitSeconds(4);
    }
    auto* control = app().scenes().Find<ControlPrueba>(kObjetoControladorPrueba);
    Mostrar(n.panelPersonajes, control != nullptr);
    if (control) control->InicializarPrueba(prueba);
    Mostrar(n.panelPenalizacion, false);
    if (!control) {
        if (n.textoDev) n.textoDev->SetText(QStringLiteral("control aux NO se ha cargado"));
        co_return;
    }
    if (calleValidada)
        control->AutoValidarCalle();
    else
        control->MuestraPrincipalVoid();
    // Set last, so `Update` does not look for arrival while the introduction is still running.
    buscandoDondeIr = true;
    Mostrar(n.pantallaPrincipal, true);
}

// Tells whether the stored step has a trial, by the same rule as `VsEnQuePruebaEstoy` but without
// changing the members that describe the step on screen.
bool controlBaseJuego::PasoJugable() const {
    const int paso = claves::Leer(prefs(), claves::kPosMiEquipo);
    const int numero = juego::NumeroDePrueba(QString::fromStdString(claves::Leer(prefs(), claves::kRutaMiEquipo2)),
                                             paso, aventura && aventura->EsTutorial);
    return numero >= 1 && numero <= static_cast<int>(pruebas.size());
}

void controlBaseJuego::CalleEncontrada() {
    // For a trial without coordinates this alone makes `Llegada` count the team as arrived.
    puedoVerMarcasEnMapa = true;
    if (mapa_ && pruebaEscritableActual && !pruebaEscritableActual->coordenadas.texto.trimmed().isEmpty())
        mapa_->ColocarDondeIr(pruebaEscritableActual->coordenadas.texto, MapaAbierto());
}

void controlBaseJuego::PruebaValidada() {
    puedoVerMarcasEnMapa = true;
    // Forced, because a map already open would otherwise be closed by the toggle. Without
    // coordinates there is no point to show, and the trial stays on screen.
    if (pruebaEscritableActual && !pruebaEscritableActual->coordenadas.texto.trimmed().isEmpty()) abirMapa(true);
}

void controlBaseJuego::DatoBiblio() {
    Mostrar(n.notBiblio, true);
}

// Hands the finished step and how it ended to `baseDeDatosInGame`; the step kept here does not
// change until `VsEnQuePruebaEstoy` reads it again.
void controlBaseJuego::PasaASiguientePrueba(bool partidaTerminada, bool superadaPorTiempo) {
    if (!baseDeDatosInGame) return;
    baseDeDatosInGame->ActualizaPrueba(posEnLaQueEstoy, partidaTerminada, superadaPorTiempo);
    baseDeDatosInGame->ActualizaPruebaMember(posEnLaQueEstoy);
}

void controlBaseJuego::MostrarVideoExtra() {
    StartTask(MostrarVideoExtraCo());
}

Task<> controlBaseJuego::MostrarVideoExtraCo() {
    // A device that missed the whole last step goes to the end screen without an end video.
    if (UltimoPaso() && pruebaEscritableActual) {
        // A team within the time limit sees `videoExtra`, one past it `videoExtraError`; with an
        // empty clip the end screen follows directly.
        const Video& clip =
            RelojEnVerde() ? pruebaEscritableActual->videoExtra : pruebaEscritableActual->videoExtraError;
        if (!clip.IsEmpty()) co_await MostrarVideoNormal(clip);
    }
    co_await NextFrame();
    app().scenes().Load(kEscenaFin);
}

}  // namespace omb
