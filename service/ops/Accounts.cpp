// Accounts: sign-in by name and password, silent re-login, profile changes, deletion.
//
// The re-login credential handed to the app is a random token stored only as a salted hash; a
// sign-in by name issues a fresh one (a player keeps a few, one per device). A password the
// player chooses is stored as an Argon2id hash. Neither is ever sent back except the token
// just issued or the value the app itself sent.
#include "protocol/Fields.h"
#include "service/auth/Secrets.h"
#include "service/ops/Common.h"
#include "service/ops/Operations.h"
#include "service/ops/Text.h"

namespace omb::service::ops {

namespace field = protocol::field;
namespace reply = protocol::reply;

namespace {

constexpr int kCredentialsKept = 8;
constexpr std::size_t kNameChars = 40;

bool MatchesCredential(const PlayerAuth& player, std::string_view secret) {
    for (const auto& hash : player.credentialHashes)
        if (VerifyCredential(secret, hash)) return true;
    return false;
}

}  // namespace

Reply Login(const Form& form, Store& store, const Clock& clock) {
    const std::string key = NameKey(form.Get(field::kUsuario));
    const std::string_view password = form.Get(field::kPassword);
    // One answer for an unknown name and a wrong password, so names cannot be probed.
    if (key.empty() || password.empty()) return Word(reply::kPasswordIncorrecto);
    const auto player = store.PlayerByName(key);
    if (!player) return Word(reply::kPasswordIncorrecto);
    const bool ok = (!player->passwordHash.empty() && VerifyPassword(password, player->passwordHash)) ||
                    MatchesCredential(*player, password);
    if (!ok) return Word(reply::kPasswordIncorrecto);
    const std::string credential = RandomCredential();
    if (!store.AddCredential(player->id, HashCredential(credential), NowSeconds(clock), kCredentialsKept))
        return Word(reply::kPasswordIncorrecto);  // deleted meanwhile
    return Record(protocol::DataLogin{player->id, player->username, credential, player->email});
}

Reply LoginPorID(const Form& form, Store& store, const Clock&) {
    const std::string_view id = form.Get(field::kIdUsuario);
    const std::string_view credential = form.Get(field::kPassword);
    if (id.empty()) return Word(reply::kNothing);
    const auto player = store.PlayerById(std::string(id));
    if (!player) return Word(reply::kNothing);
    if (credential.empty() || !MatchesCredential(*player, credential)) return Word(reply::kPasswordIncorrecto);
    return Record(protocol::DatoUsuario{player->id, std::string(credential), player->username, player->email});
}

Reply ModificarUsuario(const Form& form, Store& store, const Clock&) {
    const std::string id(form.Get(field::kIdUsuario));
    const std::string_view password = form.Get(field::kPassword);
    const auto player = id.empty() ? std::nullopt : store.PlayerById(id);
    if (!player) return Word(reply::kNothing);
    PlayerUpdate update;
    update.id = id;
    update.username = Trim(form.Get(field::kUsuario));
    update.usernameKey = NameKey(update.username);
    update.email = Trim(form.Get(field::kEmail));
    update.telefono = Trim(form.Get(field::kTelefono));
    if (!IsDisplayName(update.username, kNameChars) || !IsEmailOrEmpty(update.email) ||
        !IsPhoneOrEmpty(update.telefono))
        return Word(reply::kError);
    // The profile's password field holds the re-login credential until the player types a new
    // password; only a new value changes the password.
    if (!password.empty() && !MatchesCredential(*player, password) &&
        !(!player->passwordHash.empty() && VerifyPassword(password, player->passwordHash)))
        update.passwordHash = HashPassword(password);
    switch (store.UpdatePlayer(update)) {
        case UpdateResult::NoPlayer:
            return Word(reply::kNothing);
        case UpdateResult::NameTaken:
            return Word(reply::kUsuarioYaExiste);
        case UpdateResult::Updated:
            break;
    }
    return Record(protocol::DataUpdateUser{id, std::string(password), update.username, update.email, update.telefono});
}

Reply BorrarUsuario(const Form& form, Store& store, const Clock&) {
    const std::string id(form.Get(field::kIdUsuario));
    return !id.empty() && store.DeletePlayer(id) ? Word(reply::kDone) : Word(reply::kError);
}

}  // namespace omb::service::ops
