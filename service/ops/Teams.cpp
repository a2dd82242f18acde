// The player's team: lookup, members (captain first), renaming, removing a member, leaving.
#include "protocol/Fields.h"
#include "protocol/Operations.h"
#include "protocol/Text.h"
#include "service/ops/Common.h"
#include "service/ops/Operations.h"
#include "service/ops/Text.h"

namespace omb::service::ops {

namespace field = protocol::field;
namespace reply = protocol::reply;

Reply MirarSiTengoEquipo(const Form& form, Store& store, const Clock&) {
    const std::string player(form.Get(field::kIdUsuario));
    if (player.empty()) return Word(reply::kNothing);
    // The team of the play the form names: a team of an earlier play is no team for a new booking.
    const auto team = store.TeamOf(player, form.Int(field::kIdPartida));
    if (!team) return Word(reply::kNothing);
    // Player ids are credentials of a sort: the captain's own id goes only to the captain;
    // other members get a value that is not anybody's id, which is all the captain rule needs.
    const std::string captain = team->captainId == player ? player : "capitan-" + std::to_string(team->teamId);
    return Record(protocol::DataTengoEquipos{team->name, team->teamId, captain});
}

Reply MiembrosEquipo(const Form& form, Store& store, const Clock&) {
    return Records(store.Members(form.Int(field::kIdEquipo)));
}

Reply EditarEquipo(const Form& form, Store& store, const Clock&) {
    // Stored trimmed; a name over the limit never gets here (the form's character limit).
    const std::string name(protocol::TrimName(form.Get(field::kNombreEquipo)));
    if (!IsDisplayName(name, protocol::limits::kNombreEquipoChars)) return Word(reply::kError);
    switch (store.RenameTeam(form.Int(field::kIdTeam), name)) {
        case RenameResult::Renamed:
            return Word(reply::kDone);
        case RenameResult::NameTaken:
            return Word(reply::kYaHayOtroEquipo);
        case RenameResult::NoTeam:
            break;
    }
    return Word(reply::kError);
}

Reply EliminarMiembroEquipo(const Form& form, Store& store, const Clock&) {
    const std::string key = NameKey(form.Get(field::kNombreMiembro));
    if (key.empty()) return Word(reply::kError);
    // A member who is not (or no longer) in the team is gone already: "done".
    return store.RemoveMember(form.Int(field::kIdEquipo), key) == RemoveResult::Removed ? Word(reply::kDone)
                                                                                        : Word(reply::kError);
}

Reply SalirDeEquipo(const Form& form, Store& store, const Clock&) {
    // Logging out sends this for every player, also one without a team: the outcome, not being
    // in the team, holds either way.
    const std::string player(form.Get(field::kIdUsuario));
    if (!player.empty()) store.LeaveTeam(form.Int(field::kIdEquipo), player);
    return Word(reply::kDone);
}

}  // namespace omb::service::ops
