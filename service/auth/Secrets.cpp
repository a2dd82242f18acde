/*
 * Draws random ids, booking codes and login tokens from libsodium, and turns credentials and
 * passwords into text that can be stored and checked later. A credential is hashed with a fresh
 * salt as the BLAKE2b key and kept as tag, hex salt, "$" and hex hash; verifying reads the salt
 * back and hashes again. A password hash is libsodium's own string, which carries its salt and
 * cost settings.
 */
#include "service/auth/Secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace omb::service {

namespace {
constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
constexpr std::string_view kCredentialTag = "b2$";
// The salt is passed as the hash key, so it has the key's size.
constexpr std::size_t kSaltBytes = crypto_generichash_KEYBYTES;
constexpr std::size_t kHashBytes = crypto_generichash_BYTES;

std::string Hex(const unsigned char* data, std::size_t size) {
    // sodium_bin2hex also writes a closing NUL: 16 bytes need 33 characters, and dropping the last
    // leaves 32.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, size);
    out.pop_back();
    return out;
}

// Succeeds only for hex text of exactly `size` bytes: with no ignore list and no end pointer,
// libsodium refuses stray characters, and a short text fails the count.
bool Unhex(std::string_view hex, unsigned char* out, std::size_t size) {
    std::size_t written = 0;
    return sodium_hex2bin(out, size, hex.data(), hex.size(), nullptr, &written, nullptr) == 0 && written == size;
}

void Keyed(std::string_view credential, const unsigned char* salt, unsigned char* out) {
    crypto_generichash(out, kHashBytes, reinterpret_cast<const unsigned char*>(credential.data()), credential.size(),
                       salt, kSaltBytes);
}
}  // namespace

bool InitSecrets() {
    return sodium_init() >= 0;
}

std::string RandomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    return Hex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

int RandomId31() {
    // Draws 0 to 0x7FFFFFFD, then shifts to 1 to 0x7FFFFFFE, so 0 never comes out and the sum fits
    // an int.
    return static_cast<int>(randombytes_uniform(0x7FFFFFFEu)) + 1;
}

std::string RandomBookingCode(std::size_t length) {
    std::string code;
    for (std::size_t i = 0; i < length; ++i)
        code.push_back(kCodeAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kCodeAlphabet.size()))]);
    return code;
}

std::string RandomPlayerId() {
    return RandomHex(16);
}
std::string RandomCredential() {
    return RandomHex(16);
}

std::string HashCredential(std::string_view credential) {
    unsigned char salt[kSaltBytes];
    unsigned char hash[kHashBytes];
    randombytes_buf(salt, sizeof salt);
    Keyed(credential, salt, hash);
    return std::string(kCredentialTag) + Hex(salt, sizeof salt) + "$" + Hex(hash, sizeof hash);
}

bool VerifyCredential(std::string_view credential, std::string_view stored) {
    if (stored.substr(0, kCredentialTag.size()) != kCredentialTag) return false;
    stored.remove_prefix(kCredentialTag.size());
    // The tag ends in "$" itself, so it has to be removed before this search.
    const auto dollar = stored.find('$');
    if (dollar == std::string_view::npos) return false;
    unsigned char salt[kSaltBytes];
    unsigned char expected[kHashBytes];
    unsigned char actual[kHashBytes];
    if (!Unhex(stored.substr(0, dollar), salt, sizeof salt) ||
        !Unhex(stored.substr(dollar + 1), expected, sizeof expected))
        return false;
    Keyed(credential, salt, actual);
    // Compares in constant time, so the timing doesn't tell how many bytes matched.
    return sodium_memcmp(actual, expected, sizeof actual) == 0;
}

std::string HashPassword(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory hashing a password");
    return out;
}

bool VerifyPassword(std::string_view password, std::string_view hash) {
    // libsodium reads a NUL-terminated string and a view may lack the NUL, so the text is copied
    // into a zeroed buffer with room for one.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    char stored[crypto_pwhash_STRBYTES] = {};
    hash.copy(stored, hash.size());
    return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

}  // namespace omb::service
