// Booking codes, joining a team (which makes the account when needed) and tutorial games.
#include "protocol/Fields.h"
#include "protocol/Text.h"
#include "service/auth/Secrets.h"
#include "service/ops/Common.h"
#include "service/ops/Operations.h"
#include "service/ops/Text.h"

namespace omb::service::ops {

namespace field = protocol::field;
namespace reply = protocol::reply;

namespace {
constexpr int kCredentialsKept = 8;
constexpr std::size_t kTutorialCodeLength = 8;
constexpr int kTutorialPlaces = 4;
}  // namespace

Reply ComprobarCodigoReserva(const Form& form, Store& store, const Clock& clock) {
    // The app sends the code in capitals but keeps the blanks the player typed.
    const std::string code = UpperAscii(Trim(form.Get(field::kIdReserva)));
    if (code.empty()) return Word(reply::kNothing);
    return Records(store.BookingEntries(code, NowSeconds(clock)));
}

Reply UnirseAPartidaConReserva(const Form& form, Store& store, const Clock& clock) {
    NewPlayer fresh;
    fresh.id = RandomPlayerId();
    fresh.username = "Jugador-" + RandomBookingCode(6);
    fresh.usernameKey = NameKey(fresh.username);
    const std::string credential = RandomCredential();
    JoinResult joined = store.Join(form.Int(field::kIdPartida), std::string(form.Get(field::kIdUsuario)), fresh,
                                   HashCredential(credential), NowSeconds(clock), kCredentialsKept);
    switch (joined.status) {
        case JoinResult::Status::NoGame:
        case JoinResult::Status::Ended:
            return Word(reply::kNothing);
        case JoinResult::Status::Full:
            return Word(reply::kEquipoLleno);
        case JoinResult::Status::Joined:
            break;
    }
    joined.record.pass = credential;
    return Record(joined.record);
}

Reply CrearPartidaTutorial(const Form& form, Store& store, const Clock& clock) {
    // The card and the booking controller send no address; the tutorial window sends one that
    // passed the same check, as typed.
    const std::string* typed = form.Find(field::kEmail);
    if (typed != nullptr && !protocol::IsEmailAddress(*typed)) return Word(reply::kError);
    const std::string email = typed != nullptr ? *typed : std::string();
    TutorialRequest request;
    request.adventureId = form.Int(field::kIdAventura);
    request.code = RandomBookingCode(kTutorialCodeLength);
    request.teamId = RandomId31();
    request.gameId = RandomId31();
    request.teamName = "Equipo " + request.code.substr(0, 4);
    request.color = "AZUL";
    request.places = kTutorialPlaces;
    request.email = email;
    request.mailSubject = "Ombravela: tu código de reserva / your booking code";
    request.mailBody = "Tu código de reserva para el tutorial: " + request.code +
                       "\r\nYour booking code for the tutorial: " + request.code + "\r\n";
    const auto code = store.CreateTutorial(request, NowSeconds(clock));
    if (!code) return Word(reply::kError);
    // The e-mail carries the code to the one who asked with an address; the card and the
    // booking controller read it from the reply.
    return email.empty() ? Word(*code) : Word(reply::kDone);
}

}  // namespace omb::service::ops
