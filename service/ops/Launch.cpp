// The adventure list and what an adventure card asks before a game starts.
#include "protocol/Fields.h"
#include "protocol/Records.h"
#include "service/ops/Common.h"
#include "service/ops/Operations.h"
#include "service/ops/Text.h"

namespace omb::service::ops {

namespace field = protocol::field;
namespace reply = protocol::reply;

// The booking code is trimmed and capitalised as in ComprobarCodigoReserva, so " ab12 " is looked
// up as "AB12". Only the number 1 makes the last argument true.
Reply ObtenerAventuras(const Form& form, Store& store, const Clock&) {
    return Records(store.Adventures(std::string(form.Get(field::kIdioma)), form.Int(field::kCiudad),
                                    UpperAscii(Trim(form.Get(field::kIdReserva))), form.Int(field::kModoPrueba) == 1));
}

Reply ComprobarAventuraUsuario(const Form& form, Store& store, const Clock& clock) {
    const std::string player(form.Get(field::kIdUsuario));
    // A present but empty id passes the form check, so it is answered here without asking the
    // store.
    if (player.empty()) return Word(reply::kNothing);
    return RecordOrNothing(store.PlayerAdventure(player, form.Int(field::kIdAventura), NowSeconds(clock)));
}

Reply EstaPartidaActiva(const Form& form, Store& store, const Clock&) {
    return RecordOrNothing(store.GameFlags(form.Int(field::kIdPartida)));
}

Reply ResumeGame(const Form& form, Store& store, const Clock& clock) {
    const auto data = store.Resume(form.Int(field::kIdPartida), NowSeconds(clock));
    // An unknown game gets the nothing-found word with a normal reply, as in the other reads here.
    if (!data) return Word(reply::kNothing);
    // One array: the player's team, the times, then every team of the game.
    protocol::ReplyWriter writer;
    writer.Add(data->team);
    writer.Add(data->times);
    writer.AddAll(data->teams);
    // Finish is called on a moved writer, so nothing can be added after this point.
    return {200, std::move(writer).Finish()};
}

// Being a write, this answers a failed start with a 404 refusal instead of the nothing-found word.
Reply SetPartidaActivaProg(const Form& form, Store& store, const Clock& clock) {
    return store.StartGame(form.Int(field::kIdPartida), NowSeconds(clock)) ? Word(reply::kDone)
                                                                           : Refuse(404, reply::kNoGame);
}

}  // namespace omb::service::ops
