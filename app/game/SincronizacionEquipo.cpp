// The state-query cycle and what the player's team record does to this device: it compares the
// record with what the device has shown (the stored flags) and moves the screens forward. Each
// transition is guarded by the stored flag it sets, so it is taken once per device.
#include <algorithm>
#include <stdexcept>

#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/game/BaseDeDatosInGame.h"
#include "app/game/ControlPrueba.h"
#include "app/game/IAcertijo.h"
#include "app/game/controlBaseJuego.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "protocol/Fields.h"
#include "protocol/Operations.h"
#include "protocol/Replies.h"

namespace omb {

namespace field = protocol::field;
namespace op = protocol::op;

namespace {

// Lifetimes and waits of the synchronisation popups.
constexpr double kCompa = 2, kEsperaCompa = 2;
// The first value is the popup's lifetime and the kEspera ones are how long the flow waits. With 3
// and 2 the flow moves on a second early; the street case waits the full 3 before the next popup.
constexpr double kRendido = 3, kEsperaRendido = 2, kEsperaRendidoCalle = 3;
constexpr double kDireccionCompa = 3, kEsperaDireccionCompa = 2;
constexpr double kDireccion = 3, kEsperaDireccion = 3;
constexpr double kCargaAcertijo = 2, kEsperaCargaAcertijo = 2;

// Runs one stage of the transition; any failure in it stops the reply as that stage.
template <class F>
void Etapa(Log& log, const char* etapa, F&& paso) {
    // Takes a plain callable, so it covers synchronous stages only; stages that co_await carry
    // their own try block. The detail goes to the log and only the stage name travels on, to the
    // catch in AplicarRespuesta.
    try {
        paso();
    } catch (const std::exception& e) {
        log.Info(std::string(etapa) + ": " + e.what());
        throw ErrorEtapa(etapa);
    }
}

// The two marker strings count as no text, so neither of them opens a "sabías que" card.
bool Vacio(const QString& t) {
    return t.isEmpty() || t == QLatin1String("WRONG KEY") || t == QLatin1String("WRONG PLACE");
}

}  // namespace

void BaseDeDatosInGame::GetInfoJuego() {
    if (cicloActivo_) {
        app().log().Info("GetInfoJuego: the state cycle already runs");
        return;
    }
    // Raised before the task starts, so a second call returns above instead of running two cycles
    // over the same flags. CicloEstado lowers it when the game ends.
    cicloActivo_ = true;
    StartTask(CicloEstado());
}

// Runs one request at a time: a reply is applied in full, including the popups and videos it waits
// for, before the pause and the next request. A real round therefore lasts longer than the
// configured pause.
Task<> BaseDeDatosInGame::CicloEstado() {
    for (;;) {
        net::Form form;
        form.emplace_back(std::string(field::kFunctionName), std::string(op::kGetInfoJuego));
        form.emplace_back(std::string(field::kIdPartida), std::to_string(Partida()));
        form.emplace_back(std::string(field::kIdUsuario), Usuario());
        form.emplace_back(std::string(field::kCoordenadas), TextoUbicacion(app()).toStdString());
        const net::Reply r = co_await Enviar(std::move(form), 5.0);
        QuitarCartel();
        // A failed request is recorded and changes no stored flag; the loop then takes the same
        // pause and asks again.
        if (!r.Ok()) {
            const QString texto =
                QString::fromLatin1(kErrorGetInfo) + QStringLiteral(": ") + QString::fromStdString(r.error);
            AddDevText(texto);
            GuardarTraza(texto);
        } else if (!co_await AplicarRespuesta(std::string(backend::BodyView(r)))) {
            cicloActivo_ = false;
            co_return;  // the game is over
        }
        // Read from the prefs on each round, so a changed interval counts from the next pause.
        co_await WaitSeconds(claves::Leer(prefs(), claves::kSegundosActualizarBBDD));
    }
}

// Returns false only when the team's game is over, which ends the cycle. An unreadable reply or a
// failed stage returns true, so the next round tries again.
Task<bool> BaseDeDatosInGame::AplicarRespuesta(std::string cuerpo) {
    auto& p = prefs();
    std::string problema;
    const auto info = juego::LeerInfoJuego(cuerpo, problema);
    if (!info) {
        const QString texto = QString::fromLatin1(kErrorGetInfo) + QStringLiteral(" (recoger datos)");
        app().log().Info(problema);
        AddDevText(texto);
        GuardarTraza(texto);
        co_return true;
    }
    // Cleared first, so a rival team that is missing from this reply reads 0 and not its last
    // known position.
    for (const auto& clave : claves::kPosEquiposOtros) claves::Guardar(p, clave, 0);
    const int miEquipo = claves::Leer(p, claves::kIdEquipo);
    // What the kept writes judge by, before the team record moves the screens.
    reflejo_.equipo.reset();
    for (const auto& equipo : info->equipos)
        if (equipo.id_team == miEquipo) reflejo_.equipo = equipo;
    reflejo_.enPos = static_cast<int>(
        std::count_if(info->miembros.begin(), info->miembros.end(), [](const auto& m) { return m.estoyEnPos; }));
    ++reflejo_.respuestas;
    for (const auto& equipo : info->equipos) {
        if (equipo.id_team == miEquipo) {
            bool sigue = true;
            try {
                // May take many seconds, since it awaits popups, solutions and videos; the rest of
                // this reply is handled after it.
                sigue = co_await AplicarEquipo(equipo);
            } catch (const ErrorEtapa& e) {
                const QString texto =
                    QString::fromLatin1(kErrorGetInfo) + QLatin1Char(' ') + QString::fromUtf8(e.what());
                AddDevText(texto);
                GuardarTraza(texto);
                // Gives up on this reply but keeps the cycle alive; the member counts below keep
                // their previous values.
                co_return true;
            }
            if (!sigue) co_return false;
            continue;
        }
        for (std::size_t i = 0; i < std::size(claves::kIdEquiposOtros); ++i)
            if (equipo.id_team == claves::Leer(p, claves::kIdEquiposOtros[i])) {
                // Both key arrays run in parallel: the slot holding the team's id is also the slot
                // of its position.
                claves::Guardar(p, claves::kPosEquiposOtros[i], equipo.pruebaActual);
                break;
            }
    }
    // Read after the loop because AplicarEquipo may have just moved this device's step. With the
    // step at 3 and members at 3, 3 and 2, kCuantosEnPruebaActual becomes 2.
    const int paso = claves::Leer(p, claves::kPosMiEquipo, 0);
    int enPos = 0, enPaso = 0;
    for (const auto& m : info->miembros) {
        if (m.estoyEnPos) ++enPos;
        if (m.pruebaActual == paso) ++enPaso;
    }
    claves::Guardar(p, claves::kCuantosEnPos, enPos);
    claves::Guardar(p, claves::kCuantosEnPruebaActual, enPaso);
    co_return true;
}

// Null while the trial screen is not loaded. Callers look it up again after a wait, because the
// scene may have changed meanwhile.
ControlPrueba* BaseDeDatosInGame::PantallaPrueba() const {
    return app().scenes().Find<ControlPrueba>(kObjetoControladorPrueba);
}

void BaseDeDatosInGame::QuitarCartelLlegada() {
    if (auto* base = baseJuego.get()) base->QuitarCartelLlegada();
}

Task<> BaseDeDatosInGame::Esperar(double segundos) {
    co_await WaitSeconds(segundos);
}

Task<> BaseDeDatosInGame::AvisarSuperada(bool porTiempo) {
    MostrarCartel(porTiempo ? QStringLiteral("PruebaSuperadaRendido") : QStringLiteral("PruebaSuperadaCompa"),
                  porTiempo ? kRendido : kCompa);
    co_await Esperar(porTiempo ? kEsperaRendido : kEsperaCompa);
}

// Finds the open riddle through the IAcertijo interface, so any riddle type works, and returns
// once its Resolver has finished. With no riddle scene open it returns at once.
Task<> BaseDeDatosInGame::MostrarSolucion(bool porTiempo) {
    auto* objeto = app().scenes().Find(kObjetoControladorJuego);
    if (!objeto) co_return;
    for (const auto& c : objeto->components())
        if (auto* acertijo = dynamic_cast<IAcertijo*>(c.get())) {
            co_await acertijo->Resolver(0, porTiempo);
            co_return;
        }
}

// Holds the flow until the player closes the card, with no time limit here. Without a card factory
// or a canvas it returns at once, so the transition goes on without the explanation.
Task<> BaseDeDatosInGame::EsperarExplicacion(const QString& titulo, const QString& texto, const MediaRef& imagen) {
    if (!cartelExplicacion || !canvasPadre) co_return;
    QuitarCartel();
    auto& card = cartelExplicacion(*canvasPadre);
    ui::Sprite sprite;
    if (auto picture = imagen.Image()) sprite = ui::MakeSprite(*picture);
    card.LanzarExplicacion(titulo, texto, sprite, 0);
    cartel = RefTo<CartelAviso>(card);
    // A reference of its own, because `cartel` may point to another popup by the time this wait is
    // checked.
    auto guardada = RefTo<CartelAviso>(card);
    // A card that was destroyed, or is about to be, counts as closed; otherwise the wait would
    // never end when something else removes it.
    const auto cerrado = [guardada] {
        auto* c = guardada.get();
        return !c || c->Closed() || c->gameObject().destroyPending();
    };
    co_await WaitUntil(cerrado);
}

// Closes the game on this device: a teammate's success is announced first, then the last step is
// closed and the extra video shown. `quitarAntes` removes the arrival popup before the
// announcement too, as used when the step number has also moved.
Task<> BaseDeDatosInGame::TerminarPartida(bool otroMiembro, bool quitarAntes) {
    auto* base = baseJuego.get();
    if (quitarAntes) QuitarCartelLlegada();
    if (otroMiembro) {
        MostrarCartel(QStringLiteral("PruebaSuperadaCompa"), kCompa);
        co_await Esperar(kEsperaCompa);
    }
    QuitarCartelLlegada();
    // Fetched again because the game scene may have gone during the wait above.
    base = baseJuego.get();
    if (!base) co_return;
    base->AcertijoResueltoThird();
    base->MostrarVideoExtra();
}

// Compares the stored step with the record's and acts on three cases: device ahead, device behind,
// same step. False means the game is over. The record is taken by value so this coroutine owns its
// copy across the waits.
Task<bool> BaseDeDatosInGame::AplicarEquipo(protocol::DataJuegoEquipos r) {
    auto& p = prefs();
    auto* base = baseJuego.get();
    if (!base) co_return true;
    claves::Guardar(p, claves::kPenalizaciones, r.penalizaciones);
    const int s = claves::Leer(p, claves::kPosMiEquipo);
    const std::string yo = Usuario();
    // The user field holds a time marker when the step was closed by time and not by a member.
    // Such a record normally counts as `otroMiembro` as well, so code that tells the two apart
    // tests `porTiempo` first.
    const bool porTiempo = r.idUserUltimaModif == protocol::reply::kTiempo;
    const bool otroMiembro = r.idUserUltimaModif != yo;
    if (s > r.pruebaActual) co_return true;  // this device is ahead of the record
    if (s < r.pruebaActual) {
        // Stored before any wait. With 3 stored and 4 in the record, 4 is written here, so the
        // next reply falls into the same-step case and does not advance twice.
        claves::Guardar(p, claves::kPosMiEquipo, r.pruebaActual);
        if (r.partidaTerminada) {
            co_await TerminarPartida(otroMiembro, true);
            co_return false;
        }
        co_await AvanzarPaso(r);
        co_return true;
    }

    // Same step.
    if (r.partidaTerminada) {
        co_await TerminarPartida(otroMiembro, false);
        co_return false;
    }
    // Neither riddle nor quiz has been reached, so the team is still at the trial screen: load it
    // if absent, otherwise catch up with the street validation. A screen that is not yet
    // initialised is left alone and no flag is written, so a later reply tries again.
    if (!r.quizMostrado && !r.acertijomostrado) {
        ControlPrueba* pantalla = PantallaPrueba();
        if (!pantalla) {
            QuitarCartelLlegada();
            if (!base->PasoJugable()) throw ErrorEtapa("(cargarPrueba2)");
            if (r.calleValidada == protocol::kCalleValidadaMax) {
                // The street was already found, so the trial loads in that state. Storing the
                // maximum afterwards keeps later replies from running the validation popups below.
                base->cargarPrueba(true);
                claves::Guardar(p, claves::kCalleValidada, protocol::kCalleValidadaMax);
            } else {
                base->cargarPrueba(false);
            }
        } else if (pantalla->pruebaInicializada && claves::Leer(p, claves::kCalleValidada) < r.calleValidada) {
            QuitarCartelLlegada();
            // Written before the popups, so the same validation level is not announced again by a
            // later reply.
            claves::Guardar(p, claves::kCalleValidada, r.calleValidada);
            // Levels 1 to 3 are partial. Only the newest is applied: with 1 stored and 3 in the
            // record, level 3 loads directly.
            if (r.calleValidada >= 1 && r.calleValidada <= 3) {
                pantalla->CargarValidarCalle(r.calleValidada);
            } else if (r.calleValidada == protocol::kCalleValidadaMax) {
                const PruebaSO* prueba = base->pruebaEscritableActual;
                if (!prueba) throw ErrorEtapa("(AutoValidarCalle)");
                const QString id = QString::number(prueba->IdPrueba);
                auto* diccionario = DictionaryManager::dictionaryInstance(app());
                // Who closed the street decides the popups: time shows the surrender, the address
                // and an explanation if the dictionary has one; a teammate gets a single notice;
                // this player's own success gets the plain address.
                if (porTiempo) {
                    MostrarCartel(QStringLiteral("PruebaSuperadaRendido"), kRendido);
                    co_await Esperar(kEsperaRendidoCalle);
                    MostrarCartel(QStringLiteral("DireccionLocalizada"), kDireccion);
                    co_await Esperar(kEsperaDireccion);
                    // The key starts with the trial id: trial 12 looks up "12_ExplicacionCalle".
                    const QString clave = id + QStringLiteral("_ExplicacionCalle");
                    if (diccionario && diccionario->ExisteTextoIdioma(clave))
                        co_await EsperarExplicacion(QStringLiteral("¿Por qué?"), clave, prueba->imagenExplicacion);
                } else if (otroMiembro) {
                    MostrarCartel(QStringLiteral("DireccionLocalizadaCompa"), kDireccionCompa);
                    co_await Esperar(kEsperaDireccionCompa);
                } else {
                    MostrarCartel(QStringLiteral("DireccionLocalizada"), kDireccion);
                    co_await Esperar(kEsperaDireccion);
                }
                const QString sabiasQue =
                    diccionario ? diccionario->GetTextValue(id + QStringLiteral("_SabiasQueCalle")) : QString();
                if (!Vacio(sabiasQue)) MostrarSabiasQue(prueba->IdPrueba);
                // The earlier pointer cannot be used after the waits above, since the trial scene
                // may have been unloaded.
                pantalla = PantallaPrueba();
                if (!pantalla) throw ErrorEtapa("(AutoValidarCalle)");
                pantalla->AutoValidarCalle();
                if (auto* b = baseJuego.get()) b->CalleEncontrada();
            }
        }
    }
    base = baseJuego.get();
    if (!base) co_return true;
    if (r.quizMostrado && r.acertijomostrado && claves::Leer(p, claves::kQuizMostrado) == 0) {
        // Both flags are set before the waits, so the jump to the quiz is taken once even if a
        // later stage fails.
        claves::Guardar(p, claves::kAcertijomostrado, 1);
        claves::Guardar(p, claves::kQuizMostrado, 1);
        // If someone else, or the time, closed the riddle while it is open here, the player sees
        // the notice and the solution before the quiz. A player who solved it goes straight on.
        if (otroMiembro && app().scenes().Find(kObjetoControladorJuego)) {
            co_await AvisarSuperada(porTiempo);
            try {
                co_await MostrarSolucion(porTiempo);
            } catch (const std::exception& e) {
                app().log().Info(std::string("(DirectoAQuiz): ") + e.what());
                throw ErrorEtapa("(DirectoAQuiz)");
            }
        }
        base = baseJuego.get();
        if (!base) co_return true;
        base->buscandoDondeIr = false;
        QuitarCartelLlegada();
        Etapa(app().log(), "(DirectoAQuiz)", [&] { base->DirectosAQuiz(porTiempo); });
    } else if (!r.quizMostrado && r.acertijomostrado && claves::Leer(p, claves::kAcertijomostrado) == 0) {
        // The team has opened the riddle but this device has not. Setting the flag first makes the
        // jump happen once.
        claves::Guardar(p, claves::kAcertijomostrado, 1);
        claves::Guardar(p, claves::kQuizMostrado, 0);
        base->buscandoDondeIr = false;
        MostrarCartel(QStringLiteral("CargaAcertijo"), kCargaAcertijo);
        co_await Esperar(kEsperaCargaAcertijo);
        QuitarCartelLlegada();
        base = baseJuego.get();
        if (!base) co_return true;
        Etapa(app().log(), "(DirectoAAcertijo)", [&] { base->DirectosAAcertijo(); });
    }
    co_return true;
}

// Brings the device to a step the record has already reached. If the team is at that step's riddle
// or quiz, it jumps there; otherwise it shows how the old step ended and loads the new trial. The
// caller has already stored the new step number.
Task<> BaseDeDatosInGame::AvanzarPaso(protocol::DataJuegoEquipos r) {
    auto& p = prefs();
    const bool porTiempo = r.idUserUltimaModif == protocol::reply::kTiempo;
    const bool otroMiembro = r.idUserUltimaModif != Usuario();
    // These flags still describe the old step; they must be cleared before those of the new one
    // are set below.
    claves::Guardar(p, claves::kAcertijomostrado, 0);
    claves::Guardar(p, claves::kQuizMostrado, 0);
    claves::Guardar(p, claves::kEnElSitio, 0);
    auto* base = baseJuego.get();
    if (!base) co_return;
    if (r.acertijomostrado && !r.quizMostrado) {
        claves::Guardar(p, claves::kAcertijomostrado, 1);
        base->buscandoDondeIr = false;
        QuitarCartelLlegada();
        Etapa(app().log(), "(DirectoAAcertijo 3)", [&] { base->DirectosAAcertijo(); });
        co_return;
    }
    if (r.acertijomostrado && r.quizMostrado) {
        if (otroMiembro) {
            co_await AvisarSuperada(porTiempo);
        }
        claves::Guardar(p, claves::kAcertijomostrado, 1);
        claves::Guardar(p, claves::kQuizMostrado, 1);
        base = baseJuego.get();
        if (!base) co_return;
        base->buscandoDondeIr = false;
        QuitarCartelLlegada();
        Etapa(app().log(), "(DirectoAQuiz 3)", [&] { base->DirectosAQuiz(porTiempo); });
        co_return;
    }
    // The usual case: the finished step closes, the new step's trial loads.
    if (r.pruebaActual >= 2 && otroMiembro && app().scenes().Find(kObjetoControladorJuego)) {
        co_await AvisarSuperada(porTiempo);
        // The solution belongs to the riddle still open from the old step, so it must be shown
        // before that step is closed further down.
        try {
            co_await MostrarSolucion(porTiempo);
        } catch (const std::exception& e) {
            app().log().Info(std::string("(Acertijo/Video 2): ") + e.what());
            throw ErrorEtapa("(Acertijo/Video 2)");
        }
    }
    base = baseJuego.get();
    if (!base) co_return;
    try {
        auto* diccionario = DictionaryManager::dictionaryInstance(app());
        // A pending quiz bonus with a video takes precedence over the trial's extra video; at most
        // one of the two plays.
        if (const TableBonus* bonus = base->quizActual; bonus && !bonus->videoBonusOK.IsEmpty()) {
            co_await base->MostrarVideoNormal(bonus->videoBonusOK);
            const QString clave = QStringLiteral("Bonus_respuesta_") + QString::number(bonus->IdBonus);
            if (diccionario && diccionario->ExisteTextoIdioma(clave))
                co_await EsperarExplicacion(QStringLiteral("¿Por qué?"), clave, bonus->imagenExplicacionBonus);
            // Cleared once shown, so the same bonus is not played again at the next step.
            if (auto* b = baseJuego.get()) b->quizActual = nullptr;
        } else if (base->pruebaEscritableActual && !base->pruebaEscritableActual->videoExtra.IsEmpty()) {
            co_await base->MostrarVideoNormal(base->pruebaEscritableActual->videoExtra);
        }
    } catch (const std::exception& e) {
        app().log().Info(std::string("(acertijo y video): ") + e.what());
        throw ErrorEtapa("(acertijo y video)");
    }
    base = baseJuego.get();
    if (!base) co_return;
    claves::Guardar(p, claves::kAcertijomostrado, 0);
    claves::Guardar(p, claves::kQuizMostrado, 0);
    // Returns to 0 so the new trial's validation levels count as news; a leftover maximum would
    // hide all of them.
    claves::Guardar(p, claves::kCalleValidada, 0);
    base->AcertijoResueltoThird();
    QuitarCartelLlegada();
    // The finished trial's screen is unloaded before cargarPrueba brings in the new one.
    app().scenes().Unload(kEscenaPrueba);
    // The step is already stored, so after this error the next reply takes the same-step case,
    // finds no trial screen and tries to load it again.
    if (!base->PasoJugable()) throw ErrorEtapa("(CargarPrueba)");
    base->cargarPrueba(false);
}

}  // namespace omb
