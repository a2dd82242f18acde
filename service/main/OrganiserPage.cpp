/*
 * Answers the organiser's requests: the page, its static files and the JSON state of one booking's
 * teams. AnswerOrganiser chooses by path; the page and "state" need a booking and its token, the
 * other files need neither. For "state" it reads the view from the SqlStore, and OrganiserJson
 * writes it through Json, while Ranks, StageOf, Rgb and ParsePosition derive the values the view
 * does not hold in that form. IsTileUrl stands apart from this path: ParseCommandLine uses it to
 * check the tile address at start.
 */
#include "service/main/OrganiserPage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "service/auth/Secrets.h"
#include "service/web/WebFiles.h"

namespace omb::service {

namespace {

constexpr std::string_view kForbidden = "Error: no autorizado";
constexpr std::string_view kNotFound = "Error: ruta";

// The app's colour table; any other name is painted yellow, as the app does.
std::string_view Rgb(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> kColours[] = {
        {"AZUL", "#4388e6"},  {"AZUL OSCURO", "#176ee5"},  {"ROJO", "#d82b18"},     {"ROJO OSCURO", "#bc1c0a"},
        {"VERDE", "#22b241"}, {"VERDE OSCURO", "#088423"}, {"AMARILLO", "#e1c61d"}, {"AMARILLO OSCURO", "#c5a900"}};
    for (const auto& [colour, rgb] : kColours)
        if (colour == name) return rgb;
    return "#e1c61d";
}

// Markup characters never reach the page as such, whatever a team is called.
void Quote(std::string& out, std::string_view text) {
    out += '"';
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Builds JSON text by appending. `first` says whether the next key needs a comma before it: Open
// sets it for the new level, and Close clears it because the level outside now has at least one
// member. That is why one flag is enough for nested levels. Keys get their commas here; array
// elements have no key, so the caller writes theirs.
struct Json {
    std::string out;
    bool first = true;
    void Key(std::string_view key) {
        if (!first) out += ',';
        first = false;
        Quote(out, key);
        out += ':';
    }
    void Text(std::string_view key, std::string_view value) {
        Key(key);
        Quote(out, value);
    }
    void Number(std::string_view key, long long value) {
        Key(key);
        out += std::to_string(value);
    }
    // JSON has no NaN or infinity, so the value must be finite; ParsePosition sees to that for
    // team positions.
    void Real(std::string_view key, double value) {
        Key(key);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.6f", value);
        out += buffer;
    }
    void Flag(std::string_view key, bool value) {
        Key(key);
        out += value ? "true" : "false";
    }
    void Maybe(std::string_view key, const std::optional<std::int64_t>& value) {
        Key(key);
        out += value ? std::to_string(*value) : "null";
    }
    void Open(std::string_view key, char bracket) {
        Key(key);
        out += bracket;
        first = true;
    }
    void Close(char bracket) {
        out += bracket;
        first = false;
    }
};

// The order of the tests decides when several flags are set: finished outranks the rest, and a
// team with both quiz and riddle shown is at "quiz".
std::string_view StageOf(const OrganiserTeam& t) {
    if (t.finished) return "finished";
    if (!t.started) return t.countdown ? "countdown" : "waiting";
    if (t.quizShown) return "quiz";
    if (t.riddleShown) return "riddle";
    return "street";
}

// Finished teams by total time, equal times sharing a place; 0 for a team still playing.
std::vector<int> Ranks(const std::vector<OrganiserTeam>& teams) {
    std::vector<int> ranks(teams.size(), 0);
    for (std::size_t i = 0; i < teams.size(); ++i) {
        if (!teams[i].finished || !teams[i].totalSeconds) continue;
        // Counts the strictly faster teams: times of 100, 100 and 120 seconds give places 1, 1 and
        // 3. A finished team without a total time keeps 0.
        int better = 0;
        for (const auto& other : teams)
            if (other.finished && other.totalSeconds && *other.totalSeconds < *teams[i].totalSeconds) ++better;
        ranks[i] = better + 1;
    }
    return ranks;
}

// Checked before the store is asked, so only short codes of plain characters get that far. The
// unsigned char parameter matters: isalnum is undefined for negative values.
bool IsBookingCode(std::string_view code) {
    if (code.empty() || code.size() > 64) return false;
    return std::all_of(code.begin(), code.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

bool IsToken(std::string_view token) {
    return token.size() == 64 && std::all_of(token.begin(), token.end(),
                                             [](unsigned char c) { return std::isxdigit(c) && !std::isupper(c); });
}

HttpResponse Plain(int status, std::string_view body) {
    HttpResponse r;
    r.status = status;
    r.body = std::string(body);
    r.headers = {{"Cache-Control", "no-store"}};
    return r;
}

std::string_view TypeOf(std::string_view name) {
    if (name.ends_with(".html")) return "text/html; charset=utf-8";
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    return "application/octet-stream";
}

// The requested path is only compared with the known names, exactly and with case; it is not
// opened as a path on disk.
const WebFile* Find(std::string_view name) {
    for (const auto& file : WebFiles())
        if (file.name == name) return &file;
    return nullptr;
}

}  // namespace

bool IsTileUrl(std::string_view url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
    if (url.size() > 512) return false;
    for (const unsigned char c : url)
        if (c <= ' ' || c >= 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`')
            return false;
    return url.find("{z}") != std::string_view::npos && url.find("{x}") != std::string_view::npos &&
           url.find("{y}") != std::string_view::npos;
}

// Reads "lat;lon" with decimal comma or point: "40,5;−3,25" is first rewritten to "40.5;-3.25" and
// gives 40.5 and -3.25. The comma can serve as decimal mark because the semicolon separates the
// two numbers. `lat` and `lon` are written only on success.
bool ParsePosition(std::string_view text, double& lat, double& lon) {
    if (text.size() > 64) return false;
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 3) == "\xe2\x88\x92") {  // U+2212, the minus sign some locales write
            plain += '-';
            i += 2;
        } else {
            plain += text[i] == ',' ? '.' : text[i];
        }
    }
    const auto semicolon = plain.find(';');
    if (semicolon == std::string::npos) return false;
    const auto number = [](std::string_view part, double& out) {
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        // from_chars refuses a leading plus, so it is removed first. It does accept "nan" and
        // "inf", hence isfinite below: a NaN would slip through the range test, where each
        // comparison with it is false.
        if (!part.empty() && part.front() == '+') part.remove_prefix(1);
        const auto r = std::from_chars(part.data(), part.data() + part.size(), out);
        return !part.empty() && r.ec == std::errc() && r.ptr == part.data() + part.size() && std::isfinite(out);
    };
    double a = 0, b = 0;
    if (!number(std::string_view(plain).substr(0, semicolon), a) ||
        !number(std::string_view(plain).substr(semicolon + 1), b))
        return false;
    if (a < -90 || a > 90 || b < -180 || b > 180) return false;
    lat = a;
    lon = b;
    return true;
}

std::string OrganiserJson(const OrganiserView& view, const OrganiserOptions& options, std::int64_t now) {
    Json j;
    j.out += '{';
    j.Text("booking", view.bookingCode);
    j.Text("adventure", view.adventure);
    j.Number("steps", view.steps);
    j.Number("now", now);
    j.Maybe("start", view.start);
    j.Text("tiles", options.tileUrl);
    j.Number("refreshMillis", options.refreshMillis);
    j.Open("area", '[');
    for (const double v : {view.latMin, view.lonMin, view.latMax, view.lonMax}) {
        // Bare numbers do not go through Key, so the comma is handled here with the same flag.
        if (!j.first) j.out += ',';
        j.first = false;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.6f", v);
        j.out += buffer;
    }
    j.Close(']');
    const auto ranks = Ranks(view.teams);
    j.Open("teams", '[');
    for (std::size_t i = 0; i < view.teams.size(); ++i) {
        const auto& t = view.teams[i];
        // The comma between teams comes from the index, because `first` belongs to the keys inside
        // each object and is set anew for every team.
        if (i > 0) j.out += ',';
        j.out += '{';
        j.first = true;
        j.Text("name", t.name);
        j.Text("colour", Rgb(t.color));
        j.Text("route", t.route);
        j.Number("step", t.step);
        j.Text("stage", StageOf(t));
        j.Number("clues", t.street);
        j.Flag("riddleSolved", t.riddleDone);
        j.Number("penalty", t.penalties);
        j.Number("members", t.members);
        j.Number("ready", t.ready);
        j.Number("places", t.places);
        j.Maybe("startedAt", t.startedAt);
        j.Maybe("finishedAt", t.finishedAt);
        j.Maybe("totalSeconds", t.finished ? t.totalSeconds : std::nullopt);
        j.Number("rank", ranks[i]);
        j.Text("trial", t.trialName);
        // An empty or unreadable position becomes null, so the key is there for each team and one
        // bad report does not spoil the whole answer.
        double lat = 0, lon = 0;
        if (!t.position.empty() && ParsePosition(t.position, lat, lon)) {
            j.Open("position", '{');
            j.Real("lat", lat);
            j.Real("lon", lon);
            j.Maybe("at", t.positionAt);
            j.Close('}');
        } else {
            j.Key("position");
            j.out += "null";
        }
        j.out += '}';
    }
    j.Close(']');
    j.out += '}';
    return j.out;
}

HttpResponse AnswerOrganiser(const HttpRequest& request, SqlStore& store, const OrganiserOptions& options,
                             std::int64_t now) {
    const std::string name = request.path.empty() ? "index.html" : request.path;
    // Only these two names ask for the token. Any other name is looked up among the web files and
    // served without one, so a new path that shows booking data must be added here.
    const bool guarded = name == "index.html" || name == "state";
    if (!guarded) {
        const WebFile* file = Find(name);
        if (file == nullptr) return Plain(404, kNotFound);
        HttpResponse r;
        r.body = std::string(file->bytes);
        r.contentType = std::string(TypeOf(name));
        r.headers = {{"Cache-Control", "no-cache"}, {"X-Content-Type-Options", "nosniff"}};
        return r;
    }
    // One answer for an unknown booking, a missing token and a wrong one.
    if (!IsBookingCode(request.booking) || !IsToken(request.token)) return Plain(403, kForbidden);
    const auto hash = store.OrganiserTokenHash(request.booking);
    if (!hash || !VerifyCredential(request.token, *hash)) return Plain(403, kForbidden);

    HttpResponse r;
    r.headers = {{"Cache-Control", "no-store"},
                 {"X-Content-Type-Options", "nosniff"},
                 // The token is in the page's address: never hand it on to the tile server.
                 {"Referrer-Policy", "no-referrer"}};
    if (name == "state") {
        // The booking is read a second time after the token check and may be gone by then; the
        // answer is the same 403 as for an unknown one.
        const auto view = store.Organiser(request.booking);
        if (!view) return Plain(403, kForbidden);
        r.body = OrganiserJson(*view, options, now);
        r.contentType = "application/json";
        return r;
    }
    const WebFile* page = Find("index.html");
    if (page == nullptr) return Plain(404, kNotFound);
    r.body = std::string(page->bytes);
    r.contentType = std::string(TypeOf(name));
    // Everything is forbidden but what is named. Inline scripts and styles are blocked, so the
    // page must load its own from files here; images may come from any http or https host because
    // the tile server is configurable.
    r.headers.emplace_back("Content-Security-Policy",
                           "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                           "img-src 'self' data: http: https:; frame-ancestors 'none'; base-uri 'none'");
    return r;
}

}  // namespace omb::service
