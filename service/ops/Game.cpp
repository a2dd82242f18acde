// The in-game operations: the state poll and every write that moves a team through a trial.
//
// Writes that several devices of one team send for the same event are compare-and-set on the
// team's step: a stage only rises within the step it names, and a finished step is finished
// once, so repeats and races leave the team where the first one put it.
#include "protocol/DateTime.h"
#include "protocol/Fields.h"
#include "protocol/Records.h"
#include "service/ops/Common.h"
#include "service/ops/Operations.h"
#include "service/ops/Text.h"

namespace omb::service::ops {

namespace field = protocol::field;
namespace reply = protocol::reply;

namespace {

// Another member's id is not handed out; the app only asks whether the change was its own, made
// by time, or someone else's.
constexpr std::string_view kOtherMember = "otro";

std::string Actor(const Form& form) {
    return std::string(form.Get(field::kIdUsuario));
}

}  // namespace

Reply GetInfoJuego(const Form& form, Store& store, const Clock& clock) {
    const std::string player = Actor(form);
    const int game = form.Int(field::kIdPartida);
    if (player.empty()) return Word(reply::kNothing);
    auto view = store.GameInfo(game, player);
    if (!view) return Word(reply::kNothing);
    if (const std::string_view where = form.Get(field::kCoordenadas); !where.empty())
        store.RecordPosition({game, player, std::string(where), NowSeconds(clock)});
    return GameStateReply(std::move(*view), player);
}

Reply GameStateReply(GameView view, const std::string& player) {
    protocol::ReplyWriter writer;
    for (auto& team : view.teams) {
        auto& by = team.idUserUltimaModif;
        if (!by.empty() && by != player && by != reply::kTiempo) by = kOtherMember;
        writer.Add(team);
    }
    writer.AddAll(view.members);
    return {200, std::move(writer).Finish()};
}

Reply ActualizaPrueba(const Form& form, Store& store, const Clock& clock) {
    const auto total = protocol::ParseDuration(form.Get(field::kTiempoTotal));
    const StepResult result =
        store.FinishStep(form.Int(field::kIdPartida), form.Int(field::kPrueba), form.Flag(field::kPartidaTerminada),
                         Actor(form), total, NowSeconds(clock));
    if (result.write != Write::Done) return WriteReply(result.write);
    if (result.finished) return Word(reply::kDone);
    const std::string step = std::string(1, reply::kStepSeparator) + std::to_string(result.step);
    return Word((result.changed ? std::string(reply::kActualizado) : std::string(reply::kPrueba)) + step);
}

Reply ActualizaPruebaPlayer(const Form& form, Store& store, const Clock&) {
    return WriteReply(store.SetMemberStep(form.Int(field::kIdPartida), Actor(form), form.Int(field::kPrueba)));
}

Reply EstoyEnElSitio(const Form& form, Store& store, const Clock&) {
    return WriteReply(store.SetInPlace(form.Int(field::kIdPartida), Actor(form), form.Flag(field::kInPlace)));
}

Reply EstadoAcertijo(const Form& form, Store& store, const Clock&) {
    return WriteReply(store.OpenRiddle(form.Int(field::kIdPartida), form.Int(field::kPrueba)));
}

Reply EstadoAcertijoTerminado(const Form& form, Store& store, const Clock&) {
    return WriteReply(store.FinishRiddle(form.Int(field::kIdPartida), form.Int(field::kPrueba)));
}

Reply EstadoQuiz(const Form& form, Store& store, const Clock&) {
    return WriteReply(store.OpenQuiz(form.Int(field::kIdPartida), form.Int(field::kPrueba), Actor(form)));
}

Reply CalleValidada(const Form& form, Store& store, const Clock&) {
    // 0 comes from a device that resends the stage it has stored before any clue: no change.
    const int stage = form.Int(field::kPistaMostrada);
    return WriteReply(store.StreetStage(form.Int(field::kIdPartida), form.Int(field::kPrueba), Actor(form), stage));
}

Reply AddPenalizacion(const Form& form, Store& store, const Clock&) {
    return WriteReply(store.AddPenalty(form.Int(field::kIdPartida), form.Int(field::kPenalizacion)));
}

Reply AddPenalizacionBonus(const Form& form, Store& store, const Clock& clock) {
    const int seconds = form.Int(field::kPenalizacion);
    switch (
        store.AddBonus(form.Int(field::kIdPartida), Trim(form.Get(field::kBonusActivo)), seconds, NowSeconds(clock))) {
        case BonusResult::Applied:
            return Word(reply::kActualizado);
        case BonusResult::AlreadyApplied:
            return Word(reply::kDone);
        case BonusResult::NoGame:
            break;
    }
    return Refuse(404, reply::kNoGame);
}

Reply GuardarNombrePrueba(const Form& form, Store& store, const Clock&) {
    return WriteReply(store.SaveTrialName(form.Int(field::kIdPartida), form.Int(field::kPrueba),
                                          std::string(form.Get(field::kNombrePrueba))));
}

Reply GuardarEstadistica(const Form& form, Store& store, const Clock& clock) {
    StatisticRecord s;
    s.gameId = form.Int(field::kIdGame);
    s.playerId = std::string(form.Get(field::kIdUser));
    s.posicion = form.Int(field::kPosicion);
    s.idPrueba = form.Int(field::kIdPrueba);
    s.nombrePrueba = std::string(form.Get(field::kNombrePrueba));
    s.pistasMostradas = form.Int(field::kPistasMostradas);
    s.tipo = std::string(form.Get(field::kTipo));
    s.respuestaOk = form.Int(field::kRespuestaOk);
    s.respuestaAuto = form.Int(field::kRespuestaAuto);
    s.respuesta = std::string(form.Get(field::kRespuesta));
    s.penalizacion = form.Int(field::kPenalizacion);
    s.device = std::string(form.Get(field::kDevice));
    s.os = std::string(form.Get(field::kOS));
    return WriteReply(store.SaveStatistic(s, NowSeconds(clock)));
}

Reply GuardarTraza(const Form& form, Store& store, const Clock& clock) {
    store.SaveTrace(std::string(form.Get(field::kTraza)), NowSeconds(clock));
    return Word(reply::kDone);
}

Reply ObtenerCalles(const Form& form, Store& store, const Clock&) {
    const auto streets = store.Streets(form.Int(field::kAventura));
    // An unknown adventure has no streets: "[]" like every other query, so that the street
    // list (which asks again at once on its failure word) does not poll without end.
    return streets ? Records(*streets) : Word(reply::kNothing);
}

}  // namespace omb::service::ops
