#pragma once
// Random identifiers and credential hashing (libsodium). Call InitSecrets() once at start.
//
// Re-login credentials are 128-bit random tokens: a salted keyed BLAKE2b hash is enough for
// them. Passwords a player chooses are hashed with Argon2id.

#include <string>
#include <string_view>

namespace omb::service {

// False when the library cannot start (no entropy source).
bool InitSecrets();

std::string RandomHex(std::size_t bytes);
// A positive 31-bit number, for team and game ids.
int RandomId31();
// A booking code: `length` characters without look-alikes (no 0/O, 1/I/L).
std::string RandomBookingCode(std::size_t length);
std::string RandomPlayerId();    // 32 hex characters
std::string RandomCredential();  // 32 hex characters

std::string HashCredential(std::string_view credential);
bool VerifyCredential(std::string_view credential, std::string_view hash);

std::string HashPassword(std::string_view password);
bool VerifyPassword(std::string_view password, std::string_view hash);

}  // namespace omb::service
