/*
 * Sends the running game's events to the service and repeats the important ones until they have
 * landed. The public calls start a task and do not wait for the reply. Three patterns sit on
 * Enviar: Reenviando repeats until a reply is accepted, Reflejar repeats until a later state in
 * reflejo_ shows the effect, and statistics, traces and the streets query are posted once. Members
 * such as pruebaG, penal and calleObjetivo_ are shared by the tasks in flight, so a later call can
 * change what an earlier one sends next.
 */
#include "app/game/BaseDeDatosInGame.h"

#include "app/backend/Request.h"

#include <QLocale>
#include <QSysInfo>
#include <algorithm>
#include <memory>

#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/content/dictionary/TextManager.h"
#include "app/game/ControlPrueba.h"
#include "app/game/IAcertijo.h"
#include "app/game/TextosJuego.h"
#include "app/game/controlBaseJuego.h"
#include "engine/device/LocationService.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "protocol/Fields.h"
#include "protocol/Operations.h"
#include "protocol/Replies.h"

namespace omb {

namespace field = protocol::field;
namespace op = protocol::op;
namespace reply = protocol::reply;
using backend::BodyView;
using backend::Contains;
using backend::Is;

namespace {

constexpr double kLimite = 5.0;
// Seconds to wait before a resend after a failed post, and the least gap between two sends in
// Reflejar.
constexpr double kPausaReenvio = 2.0;

std::string Modelo() {
    // Platform and processor, for instance "android arm64".
    return (QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture()).toStdString();
}
std::string Sistema() {
    return QSysInfo::prettyProductName().toStdString();
}

}  // namespace

// Usuario, Partida and Paso go through here on each call, so a form built for a repeat carries the
// values of that moment.
Prefs& BaseDeDatosInGame::prefs() const {
    return app().Get<Prefs>();
}
std::string BaseDeDatosInGame::Usuario() const {
    return claves::Leer(prefs(), claves::kIdUsuario);
}
int BaseDeDatosInGame::Partida() const {
    return claves::Leer(prefs(), claves::kIdPartida);
}
int BaseDeDatosInGame::Paso() const {
    return claves::Leer(prefs(), claves::kPosMiEquipo);
}

// The sender has a field of its own because kIdUsuario may hold the time marker instead of a user.
void BaseDeDatosInGame::Remitente(net::Form& form) const {
    Campo(form, field::kIdRemitente, Usuario());
}

Task<net::Reply> BaseDeDatosInGame::Enviar(net::Form form, std::optional<double> limite) {
    backend::PostOptions opciones;
    opciones.timeLimit = limite;
    // The address is read on each send, so a changed kUrlDB applies from the next attempt.
    co_return co_await backend::Post(app().Get<net::Transport>(), claves::Leer(prefs(), claves::kUrlDB),
                                     std::move(form), opciones);
}

void BaseDeDatosInGame::OnDestroy() {
    // The notice is an object of its own, made on canvasPadre, so it has to be taken down here.
    QuitarCartel();
}

void BaseDeDatosInGame::AddDevText(const QString& linea) {
    app().log().Info(linea.toStdString());
    if (auto* t = textoDev.get()) t->SetText(linea);
}

void BaseDeDatosInGame::MostrarCartel(const QString& titulo, double segundos) {
    // The old notice goes first, so at most one is held; it goes even when no new one can be made.
    QuitarCartel();
    if (!cartelAviso || !canvasPadre) return;
    auto& aviso = cartelAviso(*canvasPadre);
    aviso.LanzarAviso(titulo, QString(), segundos);
    cartel = RefTo(aviso);
}

void BaseDeDatosInGame::QuitarCartel() {
    // The Ref comes back empty if the notice has already gone, so a second call does nothing.
    if (auto* c = cartel.get()) c->gameObject().Destroy();
    cartel = {};
}

QString BaseDeDatosInGame::TextoUbicacion(const App& app) {
    // Numbers follow the default locale, which may write a decimal comma, hence the semicolon
    // between them: "43,3237;-1,9846". Without a running service or a fix the result is the stored
    // kCoordenadasPruebas text.
    auto* ubicacion = app.TryGet<device::LocationService>();
    if (ubicacion && ubicacion->Status() == device::LocationStatus::Running)
        if (const auto fix = ubicacion->LastFix())
            return QLocale().toString(fix->latitude) + QLatin1Char(';') + QLocale().toString(fix->longitude);
    return QString::fromStdString(claves::Leer(app.Get<Prefs>(), claves::kCoordenadasPruebas));
}

// ---- writes -------------------------------------------------------------------------------------

Task<std::optional<net::Reply>> BaseDeDatosInGame::Reenviando(std::function<net::Form()> formulario,
                                                              std::function<bool(const net::Reply&)> aceptada,
                                                              SiFalla siFalla, std::optional<double> limite) {
    // Ends with the accepted reply, or with nothing when the service refuses or, under Registrar,
    // when the post fails. There is no limit on the number of attempts; the loop goes on until one
    // of these happens.
    for (;;) {
        // Built anew on each pass, so a builder that reads members or preferences sends their
        // present values. Enviar gets a copy, because the form is still needed for the log.
        net::Form form = formulario();
        const net::Reply r = co_await Enviar(form, limite);
        if (backend::LogRefusal(app().log(), form, r)) co_return std::nullopt;
        if (!r.Ok()) {
            app().log().Info(std::string(net::FormValue(form, field::kFunctionName).value_or("")) + ": " + r.error);
            if (siFalla == SiFalla::Registrar) co_return std::nullopt;
            // After a failed post ReenviarTrasPausa waits 2 seconds, while ReenviarYa goes
            // straight to the next attempt.
            if (siFalla == SiFalla::ReenviarTrasPausa) co_await WaitSeconds(kPausaReenvio);
            continue;
        }
        if (aceptada(r)) co_return r;
        // Any other word: the operation again at once.
    }
}

namespace {
bool EsDone(const net::Reply& r) {
    return Is(r, reply::kDone);
}
}  // namespace

void BaseDeDatosInGame::ActualizaPrueba(int prueba, bool partidaTerminada, bool superadaPorTiempo) {
    // Kept in members for all attempts to read: if step 3 is still being repeated when step 4
    // arrives, the older task also sends 4 from then on. superadaPorTiempo stays with its own
    // call.
    pruebaG = prueba;
    parTerminada = partidaTerminada ? 1 : 0;
    StartTask(ActualizaPruebaCo(superadaPorTiempo));
}

Task<> BaseDeDatosInGame::ActualizaPruebaCo(bool superadaPorTiempo) {
    // Each attempt takes the latest step and game-over flag.
    auto formulario = [this, superadaPorTiempo] {
        net::Form form;
        Campo(form, field::kFunctionName, std::string(op::kActualizaPrueba));
        Campo(form, field::kPrueba, pruebaG);
        Campo(form, field::kIdPartida, Partida());
        Campo(form, field::kPartidaTerminada, parTerminada);
        // A step passed because time ran out carries the marker kTiempo in place of the user;
        // Remitente still names the sender.
        Campo(form, field::kIdUsuario, superadaPorTiempo ? std::string(reply::kTiempo) : Usuario());
        Campo(form, field::kTiempoTotal, juego::TextoDuracion(claves::Leer(prefs(), claves::kTiempoTotalDePartida)));
        Remitente(form);
        return form;
    };
    auto aceptada = [](const net::Reply& r) {
        return Contains(r, reply::kDone) || Contains(r, reply::kPrueba) || Contains(r, reply::kActualizado);
    };
    const auto r = co_await Reenviando(formulario, aceptada, SiFalla::ReenviarTrasPausa, kLimite);
    // Failed posts are repeated in this mode, so an empty result means the service refused.
    if (!r) co_return;
    const std::string_view cuerpo = BodyView(*r);
    if (Contains(*r, reply::kDone)) {
        AddDevText(QStringLiteral("partida terminada"));
    } else {
        // The text shown is what follows the separator; without a separator it is empty.
        const auto dos = cuerpo.find(reply::kStepSeparator);
        AddDevText(QStringLiteral("prueba actualizada: ") +
                   QString::fromUtf8(dos == std::string_view::npos ? std::string_view{} : cuerpo.substr(dos + 1)));
    }
}

void BaseDeDatosInGame::ActualizaPruebaMember(int prueba) {
    pruebaGMember = prueba;
    // Registrar gives up after a failed post, but after a reply other than done the operation is
    // sent again.
    StartTask(Descartar(Reenviando(
        [this] {
            net::Form form;
            Campo(form, field::kFunctionName, std::string(op::kActualizaPruebaPlayer));
            Campo(form, field::kIdUsuario, Usuario());
            Campo(form, field::kPrueba, pruebaGMember);
            Campo(form, field::kIdPartida, Partida());
            Remitente(form);
            return form;
        },
        EsDone, SiFalla::Registrar, std::nullopt)));
}

// Sends, waits for a newer state reply, and sends again unless reflejado is satisfied. A failed
// post is not final: reflejado then gets an empty reply and may still find the effect in the
// team's state.
Task<> BaseDeDatosInGame::Reflejar(std::function<net::Form()> formulario,
                                   std::function<bool(const std::optional<net::Reply>&)> reflejado, int* generacion) {
    const int paso = Paso();
    // Each operation passes its own counter. A second call raises it from 1 to 2 and the task
    // holding 1 stops, so one loop per operation stays active. A change of step ends the loop too.
    const int mia = ++*generacion;
    auto vigente = [this, generacion, mia, paso] { return *generacion == mia && Paso() == paso; };
    while (vigente()) {
        net::Form form = formulario();
        const net::Reply r = co_await Enviar(form, kLimite);
        if (backend::LogRefusal(app().log(), form, r)) co_return;
        std::optional<net::Reply> ultima;
        if (r.Ok())
            ultima = r;
        else
            app().log().Info(std::string(net::FormValue(form, field::kFunctionName).value_or("")) + ": " + r.error);
        // Judged on a state reply that came after this send.
        const int visto = reflejo_.respuestas;
        co_await WaitSeconds(kPausaReenvio);
        // With 12 replies seen, the 13th wakes the task, even if it came during the pause. Being
        // outdated wakes it as well, or it would wait on for a state it no longer needs.
        co_await WaitUntil([this, visto, &vigente] { return reflejo_.respuestas > visto || !vigente(); });
        if (!vigente() || reflejado(ultima)) co_return;
    }
}

void BaseDeDatosInGame::EstoyEnElSitio() {
    // Reduced to 0 or 1, the two values the form and the check below work with.
    sitioValor_ = claves::Leer(prefs(), claves::kEnElSitio) != 0 ? 1 : 0;
    // The member records carry no player: the flag counts as kept once the service took this
    // very value and, when in place, the team shows someone in place.
    auto enviado = std::make_shared<int>(-1);
    // The builder notes the value it sent and the check reads it, hence the pointer shared by the
    // two lambdas. It starts at -1, which equals neither 0 nor 1.
    StartTask(Reflejar(
        [this, enviado] {
            *enviado = sitioValor_;
            net::Form form;
            Campo(form, field::kFunctionName, std::string(op::kEstoyEnElSitio));
            Campo(form, field::kIdUsuario, Usuario());
            Campo(form, field::kInPlace, sitioValor_);
            Campo(form, field::kIdPartida, Partida());
            Remitente(form);
            return form;
        },
        [this, enviado](const std::optional<net::Reply>& r) {
            if (!reflejo_.equipo) return true;  // no team record to disagree with
            // With 0 the done reply is enough, since enPos may still count other players.
            return r && EsDone(*r) && *enviado == sitioValor_ && (sitioValor_ == 0 || reflejo_.enPos >= 1);
        },
        &genSitio_));
}

void BaseDeDatosInGame::EstadoAcertijo() {
    StartTask(Reflejar(
        [this] {
            net::Form form;
            Campo(form, field::kFunctionName, std::string(op::kEstadoAcertijo));
            Campo(form, field::kPrueba, Paso());
            Campo(form, field::kIdPartida, Partida());
            Remitente(form);
            return form;
        },
        [this, paso = Paso()](const std::optional<net::Reply>&) {
            const auto& e = reflejo_.equipo;
            // For step 4, a team at 5 has moved past it, a team at 4 needs acertijomostrado, and a
            // team at 3 leads to another send. Without a team record there is nothing to compare
            // and the loop ends.
            return !e || e->pruebaActual > paso || (e->pruebaActual == paso && e->acertijomostrado);
        },
        &genAcertijo_));
}

void BaseDeDatosInGame::EstadoQuiz(bool superadaPorTiempo) {
    // The same values on every attempt.
    StartTask(Descartar(Reenviando(
        [this, paso = Paso(), superadaPorTiempo] {
            // paso was read when the call was made, so a repeat still names the quiz's step after
            // the team has moved on.
            net::Form form;
            Campo(form, field::kFunctionName, std::string(op::kEstadoQuiz));
            Campo(form, field::kPrueba, paso);
            Campo(form, field::kIdPartida, Partida());
            Campo(form, field::kIdUsuario, superadaPorTiempo ? std::string(reply::kTiempo) : Usuario());
            Remitente(form);
            return form;
        },
        EsDone, SiFalla::ReenviarTrasPausa, kLimite)));
}

void BaseDeDatosInGame::CalleValidada(int pista, bool superadaPorTiempo) {
    const int paso = Paso();
    // The highest stage counts within one step, so a new step starts again from 0.
    if (pasoCalle_ != paso) calleObjetivo_ = 0;
    pasoCalle_ = paso;
    // Stage 1 after stage 2 leaves the target at 2. An equal stage is let through and renews
    // calleTiempo_, which belongs to the highest stage.
    if (pista >= calleObjetivo_) {
        calleObjetivo_ = pista;
        calleTiempo_ = superadaPorTiempo;
    }
    // This call's stage at once; a repeat announces the highest stage this device has announced
    // or stored by then.
    StartTask(Reflejar(
        [this, pista, superadaPorTiempo, primera = true]() mutable {
            const int mostrada =
                primera ? pista : std::max(calleObjetivo_, claves::Leer(prefs(), claves::kCalleValidada));
            const bool porTiempo = primera ? superadaPorTiempo : calleTiempo_;
            // The flag lives in the lambda, hence mutable. Reflejar calls the same stored copy on
            // each pass, so it is true for the first send and false for the repeats.
            primera = false;
            net::Form form;
            Campo(form, field::kFunctionName, std::string(op::kCalleValidada));
            Campo(form, field::kPrueba, Paso());
            Campo(form, field::kIdPartida, Partida());
            Campo(form, field::kIdUsuario, porTiempo ? std::string(reply::kTiempo) : Usuario());
            Campo(form, field::kPistaMostrada, mostrada);
            Remitente(form);
            return form;
        },
        [this, paso](const std::optional<net::Reply>&) {
            const auto& e = reflejo_.equipo;
            // Compared with the target at this moment and not with pista: a call for stage 1 goes
            // on until the team shows 2 if 2 is the highest announced.
            return !e || e->pruebaActual > paso || (e->pruebaActual == paso && e->calleValidada >= calleObjetivo_);
        },
        &genCalle_));
}

void BaseDeDatosInGame::AddPenalizacion(int penalizacion) {
    penal = penalizacion;
    StartTask(AddPenalizacionCo());
}

Task<> BaseDeDatosInGame::AddPenalizacionCo() {
    auto formulario = [this] {
        net::Form form;
        Campo(form, field::kIdPartida, Partida());
        Campo(form, field::kPenalizacion, penal);
        Campo(form, field::kFunctionName, std::string(op::kAddPenalizacion));
        Remitente(form);
        return form;
    };
    // A done reply sets penal back to 0; after a refusal or a failed post it keeps the amount.
    if (co_await Reenviando(formulario, EsDone, SiFalla::Registrar, std::nullopt)) penal = 0;
}

void BaseDeDatosInGame::AddPenalizacionBonus(int penalizacion, const QString& bonusActivo) {
    penal = penalizacion;
    StartTask(AddPenalizacionBonusCo(bonusActivo));
}

// The text comes by value because the task can go on after AddPenalizacionBonus has returned, when
// a reference might be dangling. The same holds for the arguments of the other tasks here.
Task<> BaseDeDatosInGame::AddPenalizacionBonusCo(QString bonusActivo) {
    auto formulario = [this, bonusActivo, valor = penal] {
        penal = valor;  // unconfirmed until a reply comes
        net::Form form;
        Campo(form, field::kIdPartida, Partida());
        Campo(form, field::kBonusActivo, bonusActivo);
        Campo(form, field::kPenalizacion, penal);
        Campo(form, field::kFunctionName, std::string(op::kAddPenalizacionBonus));
        Remitente(form);
        return form;
    };
    // Any reply ends the loop, whatever its word, so a penalty the service has answered is not
    // sent again. A failed post is repeated at once.
    const auto r = co_await Reenviando(
        formulario, [](const net::Reply&) { return true; }, SiFalla::ReenviarYa, std::nullopt);
    if (!r) co_return;
    penal = 0;
    // This word records the bonus as accepted; another reply clears penal without a statistic.
    if (Contains(*r, reply::kActualizado))
        if (auto* base = baseJuego.get()) base->Estadistica(protocol::statistic::kBonusAceptado);
}

void BaseDeDatosInGame::GuardarNombrePrueba(int prueba, const QString& nombrePrueba) {
    // Trial and name are captured by value, so repeats keep their own pair even after a later
    // call.
    StartTask(Descartar(Reenviando(
        [this, prueba, nombrePrueba] {
            net::Form form;
            Campo(form, field::kFunctionName, std::string(op::kGuardarNombrePrueba));
            Campo(form, field::kIdPartida, Partida());
            Campo(form, field::kPrueba, prueba);
            Campo(form, field::kNombrePrueba, nombrePrueba);
            Remitente(form);
            return form;
        },
        [](const net::Reply& r) { return Contains(r, reply::kDone); }, SiFalla::ReenviarTrasPausa, kLimite)));
}

void BaseDeDatosInGame::GuardarEstadistica(const Estadistica& e) {
    StartTask(GuardarEstadisticaCo(e));
}

Task<> BaseDeDatosInGame::GuardarEstadisticaCo(Estadistica e) {
    net::Form form;
    Campo(form, field::kFunctionName, std::string(op::kGuardarEstadistica));
    // Game and user travel in kIdGame and kIdUser here, and no sender field is added.
    Campo(form, field::kIdGame, Partida());
    Campo(form, field::kIdUser, Usuario());
    Campo(form, field::kPosicion, e.posicion);
    Campo(form, field::kIdPrueba, e.id_prueba);
    Campo(form, field::kNombrePrueba, e.nombrePrueba);
    Campo(form, field::kPistasMostradas, e.pistasMostradas);
    Campo(form, field::kTipo, e.tipo);
    Campo(form, field::kRespuestaOk, e.respuesta_ok);
    Campo(form, field::kRespuestaAuto, e.respuesta_auto);
    Campo(form, field::kRespuesta, e.respuesta);
    Campo(form, field::kPenalizacion, e.penalizacion);
    Campo(form, field::kDevice, Modelo());
    Campo(form, field::kOS, Sistema());
    // Statistics are never sent again.
    const net::Reply r = co_await Enviar(std::move(form), kLimite);
    // Success goes to the log alone, while a failure also reaches the developer text on screen.
    if (r.Ok())
        app().log().Info("GuardarEstadistica " + e.tipo + ": " + std::string(BodyView(r)));
    else
        AddDevText(QStringLiteral("GuardarEstadistica: ") + QString::fromStdString(r.error));
}

void BaseDeDatosInGame::GuardarTraza(const QString& traza) {
    StartTask(GuardarTrazaCo(traza));
}

Task<> BaseDeDatosInGame::GuardarTrazaCo(QString traza) {
    net::Form form;
    Campo(form, field::kFunctionName, std::string(op::kGuardarTraza));
    Campo(form, field::kTraza, traza.toStdString() + "; Device: " + Modelo() + "; OS:" + Sistema());
    // Traces are never sent again.
    const net::Reply r = co_await Enviar(std::move(form), kLimite);
    if (r.Ok())
        app().log().Info("GuardarTraza: " + std::string(BodyView(r)));
    else
        AddDevText(QStringLiteral("GuardarTraza: ") + QString::fromStdString(r.error));
}

void BaseDeDatosInGame::ObtenerCallesCall(int aventura, std::function<void(QString)> respuesta) {
    StartTask(ObtenerCallesCo(aventura, std::move(respuesta)));
}

Task<> BaseDeDatosInGame::ObtenerCallesCo(int aventura, std::function<void(QString)> respuesta) {
    net::Form form;
    Campo(form, field::kFunctionName, std::string(op::kObtenerCalles));
    Campo(form, field::kAventura, aventura);
    Campo(form, field::kIdioma, claves::Leer(prefs(), claves::kIdioma));
    auto* base = baseJuego.get();
    // Sends 0 when there is no game base or no current trial.
    Campo(form, field::kPrueba, base && base->pruebaEscritableActual ? base->pruebaEscritableActual->IdPrueba : 0);
    const net::Reply r = co_await Enviar(std::move(form), kLimite);
    // The callback runs once, after the wait: with the reply's body as it came, or with
    // kCallesError when the post failed. Whatever it captures must still be alive then.
    if (!respuesta) co_return;
    respuesta(r.Ok()
                  ? backend::BodyText(r)
                  : QString::fromUtf8(reply::kCallesError.data(), static_cast<qsizetype>(reply::kCallesError.size())));
}

void BaseDeDatosInGame::MostrarSabiasQue(int pruebaActual) {
    StartTask(MostrarSabiasQueCo(pruebaActual));
}

Task<> BaseDeDatosInGame::MostrarSabiasQueCo(int pruebaActual) {
    // The wait comes first, so dictionary, base and canvas are looked up as they are when the card
    // is due.
    co_await WaitSeconds(claves::Leer(prefs(), claves::kTiempoMostrarSabiasQueEnPrueba));
    // Has to match the spelling of textkeys::SabiasQueCalle: trial 101 gives "101_SabiasQueCalle".
    const QString clave = QString::number(pruebaActual) + QStringLiteral("_SabiasQueCalle");
    auto* diccionario = DictionaryManager::dictionaryInstance(app());
    // The text is optional, so a missing one ends the task quietly, with neither vibration nor
    // card.
    if (!diccionario || !diccionario->ExisteTextoIdioma(clave) || !cartelExplicacion || !canvasPadre) co_return;
    auto* base = baseJuego.get();
    if (base) base->vibrar();
    auto& card = cartelExplicacion(*canvasPadre);
    // Stays empty when the trial has no picture; the card is launched all the same.
    ui::Sprite imagen;
    if (base && base->pruebaEscritableActual)
        if (auto picture = base->pruebaEscritableActual->imagenSabiasQue.Image()) imagen = ui::MakeSprite(*picture);
    card.LanzarExplicacion(QStringLiteral("Sabías que...?"), clave, imagen, 0);
}

}  // namespace omb
