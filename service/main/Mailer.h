#pragma once
// Sends the mails queued in the outbox through an SMTP relay (plain SMTP to a relay the
// operator runs, which does TLS and delivery). Off unless a relay is set.

#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "service/store/Store.h"

namespace omb::service {

struct MailerOptions {
    std::string relayHost;  // empty: no mail is sent (it stays in the outbox)
    std::uint16_t relayPort = 25;
    std::string from = "reservas@ombravela.invalid";
    std::string heloName = "ombravela";
    int maxAttempts = 5;
    unsigned timeoutSeconds = 10;
};

// Sends one message; false with a reason on any failure.
bool SendMail(const MailerOptions& options, const OutboxMail& mail, std::string& error);

// Sends the pending mails of the outbox, each once (several service processes may share the
// outbox: a mail is claimed before it is sent). Returns the number sent.
int SendPendingMail(const MailerOptions& options, Store& store, std::int64_t now, Log& log);

}  // namespace omb::service
