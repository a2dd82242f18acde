/*
 * Turns an outcome or a reached time limit into a short text.
 */
#include "engine/net/Transport.h"

#include <cstdio>

namespace omb::net {

std::string_view OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Success: return "success";
        case Outcome::ConnectionError: return "connection error";
        case Outcome::ProtocolError: return "protocol error";
        case Outcome::DataProcessingError: return "data processing error";
    }
    // Reached only by a value that matches no enumerator.
    return "unknown outcome";
}

std::string TimeLimitError(double seconds) {
    char text[64];
    // %g drops trailing zeros: 3.0 prints as "3" and 2.5 as "2.5".
    std::snprintf(text, sizeof text, "time limit of %g s reached", seconds);
    return text;
}

}  // namespace omb::net
