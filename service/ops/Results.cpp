// End-of-game times, ranking, library, and the menu's lists (cities, tips, questions).
#include "protocol/Fields.h"
#include "service/ops/Common.h"
#include "service/ops/Operations.h"

namespace omb::service::ops {

namespace field = protocol::field;
namespace reply = protocol::reply;

namespace {
// Row limit handed to the store with each ranking request; the form has no say in it.
constexpr int kRankingRows = 100;
}  // namespace

// Without a player id the store is not asked at all, and the answer is the same "nothing" as for a
// player with no earlier game.
Reply TiempoPartidaAnterior(const Form& form, Store& store, const Clock&) {
    const std::string player(form.Get(field::kIdUsuario));
    const auto end = player.empty() ? std::nullopt : store.PreviousGame(player, form.Int(field::kIdAventura));
    if (!end) return Word(reply::kNothing);
    // A plain array: the adventure, then the teams in ranking order.
    protocol::ReplyWriter writer;
    writer.Add(end->adventure);
    writer.AddAll(end->teams);
    // Finish is called on the moved writer, so nothing may be added to it after this line.
    return {200, std::move(writer).Finish()};
}

Reply ObtenerRanking(const Form& form, Store& store, const Clock&) {
    return Records(store.Ranking(form.Int(field::kIdAventura), std::string(form.Get(field::kIdUsuario)),
                                 std::string(form.Get(field::kTeamName)), kRankingRows));
}

// The adventure id is read through kIdAventuraMayus here, while the ranking and the previous game
// use kIdAventura; keep the constants apart when copying code between them.
Reply ObtenerBiblioteca(const Form& form, Store& store, const Clock&) {
    return Records(store.Library(form.Int(field::kIdAventuraMayus), std::string(form.Get(field::kIdioma))));
}

Reply ObtenerCiudades(const Form&, Store& store, const Clock&) {
    return Records(store.Cities());
}

// Tips are asked for by language and by play, so the adventure is not taken from the form.
Reply ObtenerConsejos(const Form& form, Store& store, const Clock&) {
    return Records(store.Tips(std::string(form.Get(field::kIdioma)), form.Int(field::kIdPartida)));
}

Reply ObtenerPreguntasFrecuentes(const Form& form, Store& store, const Clock&) {
    return Records(store.Faqs(std::string(form.Get(field::kIdioma))));
}

}  // namespace omb::service::ops
