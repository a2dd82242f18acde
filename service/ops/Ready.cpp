// The ready check and the one countdown all teams of a play share.
#include "protocol/Fields.h"
#include "service/ops/Common.h"
#include "service/ops/Operations.h"

namespace omb::service::ops {

namespace field = protocol::field;
namespace reply = protocol::reply;

// The store's outcome goes through WriteReply, so this operation adds no cases of its own.
Reply EstoyListo(const Form& form, Store& store, const Clock&) {
    return WriteReply(store.SetReady(form.Int(field::kIdPartida), std::string(form.Get(field::kIdUsuario)),
                                     form.Flag(field::kEstoyListo)));
}

// An absent result answers the "nothing" word, while a list that is present but empty still goes
// out as an array; the two must stay apart.
Reply ComprobarEquiposListos(const Form& form, Store& store, const Clock&) {
    const auto teams = store.Readiness(form.Int(field::kIdPartida));
    return teams ? Records(*teams) : Word(reply::kNothing);
}

// The start is stamped with the service's clock, never with a time from the form, and a false from
// the store becomes a 404.
Reply ComenzarCuentaAtras(const Form& form, Store& store, const Clock& clock) {
    return store.StartCountdown(form.Int(field::kIdPartida), form.Flag(field::kCambiarParaTodos), NowSeconds(clock))
               ? Word(reply::kDone)
               : Refuse(404, reply::kNoGame);
}

// The time is read anew on each request and handed to the store.
Reply ObtenerCuantaAtras(const Form& form, Store& store, const Clock& clock) {
    return RecordOrNothing(store.Countdown(form.Int(field::kIdPartida), NowSeconds(clock)));
}

}  // namespace omb::service::ops
