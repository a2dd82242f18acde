#pragma once
// The organiser's live page of one booking: the page itself and its data ("state", JSON) answer
// only to the booking's organiser token (403 otherwise); the page's CSS and JavaScript are
// public. The data is read from the database on every request, so any service process sharing
// it answers alike.

#include <cstdint>
#include <string>
#include <string_view>

#include "service/http/HttpServer.h"
#include "service/store/Organiser.h"
#include "service/store/SqlStore.h"

namespace omb::service {

struct OrganiserOptions {
    // Map tiles, as https://host/{z}/{x}/{y}.png; empty: the page draws its own background.
    std::string tileUrl;
    unsigned refreshMillis = 2000;  // how often the page asks for the state
};

// True when `url` is a tile address the page may use: http(s), with {z}, {x} and {y}, and no
// characters that would need quoting.
bool IsTileUrl(std::string_view url);

// A position as a phone reports it ("43.3236;-1.9853", with a decimal comma or a minus sign of
// its locale); false when it is not a place on Earth.
bool ParsePosition(std::string_view text, double& lat, double& lon);

// The state of the booking as the page reads it.
std::string OrganiserJson(const OrganiserView& view, const OrganiserOptions& options, std::int64_t now);

HttpResponse AnswerOrganiser(const HttpRequest& request, SqlStore& store, const OrganiserOptions& options,
                             std::int64_t now);

}  // namespace omb::service
