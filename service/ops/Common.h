#pragma once
// Small pieces several handler groups share.

#include "protocol/Replies.h"
#include "service/ops/Reply.h"
#include "service/store/Store.h"

namespace omb::service {

// The answer to a write that names a game (and a player): "done", or a refusal the app treats
// as a failed exchange.
inline Reply WriteReply(Write write) {
    switch (write) {
        case Write::Done:
            return Word(protocol::reply::kDone);
        case Write::NoGame:
            return Refuse(404, protocol::reply::kNoGame);
        case Write::NotMember:
            return Refuse(403, protocol::reply::kNotAllowed);
    }
    return Refuse(500, protocol::reply::kServerError);
}

// Records, or the nothing-found word for a missing one.
template <class T>
Reply RecordOrNothing(const std::optional<T>& record) {
    return record ? Record(*record) : Word(protocol::reply::kNothing);
}

}  // namespace omb::service
