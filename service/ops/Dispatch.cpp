/*
 * Turns one submitted form into one reply. The function name in the form selects both a field
 * specification and a handler; the form is checked against the first and only then passed to the
 * second, because handlers read numbers and flags without testing them again. Dispatch is the full
 * path, through CheckForm, RunGuarded and its exception handlers, and logs what it refuses.
 * PollFromCopy is a shortcut for the state poll that uses the cache and the position buffer, and
 * returns nullopt whenever the full path has to answer instead.
 */
#include <string_view>

#include "protocol/DateTime.h"
#include "protocol/Operations.h"
#include "protocol/Replies.h"
#include "protocol/Text.h"
#include "service/ops/Operations.h"
#include "service/ops/Text.h"
#include "service/store/Sql.h"

namespace omb::service {

namespace {

namespace op = protocol::op;
using protocol::FieldKind;

struct Entry {
    std::string_view name;
    Handler handler;
};

// Searched from the top by exact name, so a name listed twice would only reach its first handler.
// An operation needs an entry here and a specification that protocol::FindOperation can find; with
// just one of the two, Dispatch answers that the operation is unknown.
constexpr Entry kHandlers[] = {
    {op::kCargarConfiguracion, &ops::CargarConfiguracion},
    {op::kConsultarConfiguracion, &ops::ConsultarConfiguracion},
    {op::kObtenerIdiomas, &ops::ObtenerIdiomas},
    {op::kComprobarConexion, &ops::ComprobarConexion},
    {op::kLogin, &ops::Login},
    {op::kLoginPorID, &ops::LoginPorID},
    {op::kModificarUsuario, &ops::ModificarUsuario},
    {op::kBorrarUsuario, &ops::BorrarUsuario},
    {op::kMirarSiTengoEquipo, &ops::MirarSiTengoEquipo},
    {op::kMiembrosEquipo, &ops::MiembrosEquipo},
    {op::kEditarEquipo, &ops::EditarEquipo},
    {op::kEliminarMiembroEquipo, &ops::EliminarMiembroEquipo},
    {op::kSalirDeEquipo, &ops::SalirDeEquipo},
    {op::kComprobarCodigoReserva, &ops::ComprobarCodigoReserva},
    {op::kUnirseAPartidaConReserva, &ops::UnirseAPartidaConReserva},
    {op::kCrearPartidaTutorial, &ops::CrearPartidaTutorial},
    {op::kObtenerAventuras, &ops::ObtenerAventuras},
    {op::kComprobarAventuraUsuario, &ops::ComprobarAventuraUsuario},
    {op::kEstaPartidaActiva, &ops::EstaPartidaActiva},
    {op::kResumeGame, &ops::ResumeGame},
    {op::kSetPartidaActivaProg, &ops::SetPartidaActivaProg},
    {op::kEstoyListo, &ops::EstoyListo},
    {op::kComprobarEquiposListos, &ops::ComprobarEquiposListos},
    {op::kComenzarCuentaAtras, &ops::ComenzarCuentaAtras},
    {op::kObtenerCuantaAtras, &ops::ObtenerCuantaAtras},
    {op::kGetInfoJuego, &ops::GetInfoJuego},
    {op::kActualizaPrueba, &ops::ActualizaPrueba},
    {op::kActualizaPruebaPlayer, &ops::ActualizaPruebaPlayer},
    {op::kEstoyEnElSitio, &ops::EstoyEnElSitio},
    {op::kEstadoAcertijo, &ops::EstadoAcertijo},
    {op::kEstadoAcertijoTerminado, &ops::EstadoAcertijoTerminado},
    {op::kEstadoQuiz, &ops::EstadoQuiz},
    {op::kCalleValidada, &ops::CalleValidada},
    {op::kAddPenalizacion, &ops::AddPenalizacion},
    {op::kAddPenalizacionBonus, &ops::AddPenalizacionBonus},
    {op::kGuardarNombrePrueba, &ops::GuardarNombrePrueba},
    {op::kGuardarEstadistica, &ops::GuardarEstadistica},
    {op::kGuardarTraza, &ops::GuardarTraza},
    {op::kObtenerCalles, &ops::ObtenerCalles},
    {op::kTiempoPartidaAnterior, &ops::TiempoPartidaAnterior},
    {op::kObtenerRanking, &ops::ObtenerRanking},
    {op::kObtenerBiblioteca, &ops::ObtenerBiblioteca},
    {op::kObtenerCiudades, &ops::ObtenerCiudades},
    {op::kObtenerConsejos, &ops::ObtenerConsejos},
    {op::kObtenerPreguntasFrecuentes, &ops::ObtenerPreguntasFrecuentes},
};

// The device writes its position in its own number format (decimal comma, a minus sign that
// is not "-", other digits): kept as given, only control characters refused.
bool IsCoordinates(std::string_view text) {
    // The cast matters where char is signed: the UTF-8 minus sign starts with byte 0xE2, which
    // would be negative there and count as below 0x20. Empty text passes.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// Empty when the form fits the operation; otherwise what is wrong with it.
std::string CheckForm(const Form& form, const protocol::OperationSpec& operation) {
    // Driven by the specification, so extra fields in the form are ignored. The first problem
    // found ends the check, and its message gives the field name and limit but not the submitted
    // value.
    for (const auto& field : operation.fields) {
        const std::string* value = form.Find(field.name);
        // Only an absent field counts as missing; one sent empty goes on to the checks below, even
        // when it is optional.
        if (value == nullptr) {
            if (field.optional) continue;
            return "missing " + std::string(field.name);
        }
        // This limit is in bytes and applies to every kind, before any parsing.
        if (value->size() > field.maxLength)
            return std::string(field.name) + " longer than " + std::to_string(field.maxLength);
        switch (field.kind) {
            case FieldKind::Integer: {
                int number = 0;
                if (!ParseInt32(*value, number)) return std::string(field.name) + " is not an integer";
                // Both bounds are allowed values: with a range of 0 to 3, 3 passes and 4 is
                // refused.
                if (number < field.minValue || number > field.maxValue)
                    return std::string(field.name) + " out of range";
                break;
            }
            case FieldKind::Flag:
                // The text must match exactly, so an empty value, "01" and "true" are all refused.
                if (*value != "0" && *value != "1") return std::string(field.name) + " is not 0 or 1";
                break;
            case FieldKind::Coordinates:
                if (!IsCoordinates(*value)) return std::string(field.name) + " is not a position";
                break;
            case FieldKind::Text:
                // A second limit beside the byte limit above, measured by TrimmedNameLength; a
                // maxChars of 0 means the field has none.
                if (field.maxChars > 0 && protocol::TrimmedNameLength(*value) > field.maxChars)
                    return std::string(field.name) + " longer than " + std::to_string(field.maxChars) + " characters";
                break;
            case FieldKind::Duration:  // an unreadable duration is left to the handler (the service reckons it)
                break;
        }
    }
    return {};
}

// Empty when the form's sender may be the one to make this write, as far as the form alone
// tells; whether the sender is in the team is checked with the write itself (RunAsSender).
std::string CheckSenderFields(const Form& form, const protocol::SenderRule& rule) {
    const std::string* sender = form.Find(protocol::field::kIdRemitente);
    if (sender == nullptr || sender->empty()) return "no sender";
    // An empty playerField means the operation names no player to compare, so a non-empty sender
    // is enough here.
    if (!rule.playerField.empty()) {
        const std::string_view player = form.Get(rule.playerField);
        // With timeAllowed, the player field may hold the word for a change made by time instead
        // of an id; the sender must still be given.
        if (player != *sender && !(rule.timeAllowed && player == protocol::reply::kTiempo))
            return std::string(rule.playerField) + " is not the sender";
    }
    return {};
}

// The handler's reply, or a refusal (why in `refusal`) when the sender may not write to that
// team. A write to a team or game that does not exist gets the handler's own answer.
Reply RunGuarded(const Form& form, const protocol::SenderRule& rule, Handler handler, Store& store, const Clock& clock,
                 std::string& refusal) {
    if (rule.scope == protocol::SenderScope::None) return handler(form, store, clock);
    refusal = CheckSenderFields(form, rule);
    if (!refusal.empty()) return Refuse(403, protocol::reply::kNotAllowed);
    // Without memberOnly, agreement between the form's own fields is all that is asked, and the
    // store is not consulted about membership.
    if (!rule.memberOnly) return handler(form, store, clock);
    Reply reply;
    // The first value tells the store whether the number taken from idField is a game's; for any
    // other scope it is false.
    const SenderCheck check{rule.scope == protocol::SenderScope::Game, form.Int(rule.idField),
                            std::string(form.Get(protocol::field::kIdRemitente)), rule.captainOnly};
    // The handler runs inside AsSender and leaves its answer in the captured reply. Only NotMember
    // replaces that answer; every other result lets it through. A StoreError thrown on the way is
    // left for Dispatch to catch.
    if (store.AsSender(check, [&] { reply = handler(form, store, clock); }) == Write::NotMember) {
        refusal = rule.captainOnly ? "sender is not the team's captain" : "sender is not in that team";
        return Refuse(403, protocol::reply::kNotAllowed);
    }
    return reply;
}

}  // namespace

Handler FindHandler(std::string_view operation) {
    for (const auto& entry : kHandlers)
        if (entry.name == operation) return entry.handler;
    return nullptr;
}

std::optional<Reply> PollFromCopy(const Form& form, const StateCache& cache, PositionBuffer& positions,
                                  const Clock& clock) {
    if (form.Get(protocol::field::kFunctionName) != op::kGetInfoJuego) return std::nullopt;
    const protocol::OperationSpec* operation = protocol::FindOperation(op::kGetInfoJuego);
    // A malformed poll is not refused here: nullopt sends it to Dispatch, which finds the same
    // problem, logs it and answers 400.
    if (operation == nullptr || !CheckForm(form, *operation).empty()) return std::nullopt;
    const std::string player(form.Get(protocol::field::kIdUsuario));
    const int game = form.Int(protocol::field::kIdPartida);
    if (player.empty()) return std::nullopt;
    Reply reply{200, {}};
    // Takes the view by value because GameStateReply overwrites other members' ids in it. Sharing
    // that function with GetInfoJuego keeps cached and stored answers in the same form.
    const auto render = [](GameView view, const std::string& viewer) {
        return ops::GameStateReply(std::move(view), viewer).body;
    };
    // Only a Miss falls back to the workers. NotMember is a final answer, with the same word
    // GetInfoJuego gives when it gets no view.
    switch (cache.FindReply(game, player, render, reply.body)) {
        case StateCache::Lookup::Miss:
            return std::nullopt;
        case StateCache::Lookup::NotMember:
            return Word(protocol::reply::kNothing);
        case StateCache::Lookup::Hit:
            break;
    }
    // Reached only on a Hit, so a player the cache does not place in the game leaves no position.
    if (const std::string_view where = form.Get(protocol::field::kCoordenadas); !where.empty())
        positions.Put({game, player, std::string(where), NowSeconds(clock)});
    return reply;
}

Dispatched Dispatch(const Form& form, Store& store, const Clock& clock, Log& log) {
    Dispatched out;
    const std::string_view name = form.Get(protocol::field::kFunctionName);
    // Taken before the lookup so that an unknown name is also logged in its shortened form.
    out.operation = ForLog(name, 64);
    const protocol::OperationSpec* operation = protocol::FindOperation(name);
    const Handler handler = FindHandler(name);
    if (operation == nullptr || handler == nullptr) {
        log.Warning("refused: unknown operation '" + out.operation + "'");
        out.reply = Refuse(400, protocol::reply::kUnknownOperation);
        return out;
    }
    if (const std::string problem = CheckForm(form, *operation); !problem.empty()) {
        log.Warning("refused " + out.operation + ": " + problem);
        out.reply = Refuse(400, protocol::reply::kBadForm);
        return out;
    }
    try {
        std::string refusal;
        out.reply = RunGuarded(form, operation->sender, handler, store, clock, refusal);
        // Returning here keeps the 403 made by RunGuarded from being logged a second time by the
        // status check at the end.
        if (!refusal.empty()) {
            log.Warning("refused " + out.operation + ": " + refusal);
            return out;
        }
    } catch (const StoreError& e) {
        log.Error("store failure in " + out.operation + ": " + ForLog(e.what(), 400));
        // A connection failure gives 503 and the busy word; any other store failure gives 500. The
        // exception text goes to the log alone.
        out.reply =
            Refuse(e.kind() == StoreError::Kind::Connection ? 503 : 500,
                   e.kind() == StoreError::Kind::Connection ? protocol::reply::kBusy : protocol::reply::kServerError);
    } catch (const std::exception& e) {
        log.Error("failure in " + out.operation + ": " + ForLog(e.what(), 400));
        out.reply = Refuse(500, protocol::reply::kServerError);
    }
    // A 403 that gets this far came from the handler itself, for example through WriteReply when
    // the store reports NotMember.
    if (out.reply.status == 403) log.Warning("refused " + out.operation + ": player not in that game");
    return out;
}

}  // namespace omb::service
