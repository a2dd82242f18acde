/*
 * Turns environment and command line into one CommandLine, or into a message naming the setting
 * that is wrong. Raw texts are first gathered by flag name in one map, environment before
 * arguments, so that a flag replaces its variable. The second half reads that map setting by
 * setting, checks the texts that have a fixed form and fills a local CommandLine, leaving the
 * default where nothing was given. The caller's object receives the result only after the last
 * check; --help is the exception, answered as soon as it is met.
 */
#include "service/main/Options.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

namespace omb::service {

// Help text only: nothing is parsed from it, so a new flag must be described here by hand, and the
// defaults quoted here must be kept equal to those in the code.
const char* const kUsage = R"(ombravela-service: the Ombravela game backend.

  --listen ADDR:PORT     where to listen (env OMB_LISTEN; default 127.0.0.1:8080;
                         IPv6 as [::]:8080; port 0 picks a free one)
  --db ADDRESS           sqlite:PATH or postgres:URL (env OMB_DB; default sqlite:ombravela.db)
  --postgres URL         the same as --db postgres:URL
  --threads N            HTTP I/O threads (env OMB_THREADS; default 2)
  --workers N            database workers, one connection each (env OMB_WORKERS; default 4)
  --log-level LEVEL      debug (one line per request), info, warning or error
                         (env OMB_LOG_LEVEL; default info)
  --path PATH            where forms are posted (default /)
  --max-connections N    open connections at most (env OMB_MAX_CONNECTIONS; default 20000)
  --client-timeout S     idle or slow clients are dropped after S seconds (env OMB_CLIENT_TIMEOUT;
                         default 30)
  --max-body BYTES       largest request body (env OMB_MAX_BODY; default 65536)
  --drain-seconds S      on SIGTERM, time given to requests in flight (env OMB_DRAIN_SECONDS;
                         default 20)
  --sqlite-sync MODE     full (default: a commit survives power loss) or normal (env OMB_SQLITE_SYNC)
  --smtp HOST[:PORT]     mail relay for tutorial booking codes (env OMB_SMTP; default: none,
                         mails wait in the outbox)
  --mail-from ADDRESS    sender of those mails (env OMB_MAIL_FROM)
  --port-file PATH       write the listening port there once listening
  --tile-url URL         map tiles of the organiser's page, as https://host/{z}/{x}/{y}.png
                         (env OMB_TILE_URL; default: none, the page draws its own background)
  --limit-login A:B      "Login" attempts: a burst of A, then B a minute, per address
  --limit-login-name A:B    ... and per user name (defaults 60:30 and 6:3)
  --limit-relogin A:B    "LoginPorID", per address and per player id (defaults 120:60, 10:5)
  --limit-relogin-name A:B
  --limit-tutorial A:B   "CrearPartidaTutorial", per address and per mail address
  --limit-tutorial-name A:B (defaults 10:4, 3:0.2); 0 switches a limit off. Refused: 429
  --position-flush-ms N  how often reported positions are written to the database (default 2000)
  --state-copy on|off    answer the state poll from a copy in memory (SQLite only; default on)
  --reuse-port on|off    share the listening port with other service processes of the same
                         database (the kernel spreads new connections over them; default off)
  --trusted-proxy LIST   comma-separated addresses of load balancers whose X-Forwarded-For
                         names the client for these limits
  --clock-speed N        the service's clock runs N times faster than real time, from its start
                         (rehearsals and tests only: countdowns and game times shrink alike;
                         default 1)
  --help

Date-times in replies are in the service's local time: set TZ to the zone of the city
(TZ=Europe/Madrid). SIGTERM stops taking connections, answers what was received, and exits.
)";

namespace {

// The whole text must be digits: for an unsigned type from_chars takes neither a sign nor leading
// blanks, the end-pointer test refuses "12x", and an empty text is an error. So is a number too
// large for the type, which does not wrap. `out` may hold a refused value, so use it only on true.
bool Unsigned(const std::string& text, unsigned long long max, unsigned long long& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && out <= max;
}

// Splits ADDRESS:PORT. An IPv6 literal has colons of its own and so comes in brackets: in
// "[::]:8080" the bracket closes at index 3 and the colon is at 4, giving host "::" and port text
// "8080". Without brackets the last colon divides. `host` may be changed even when the result is
// false; `port` is written only on success.
bool HostPort(const std::string& text, std::string& host, std::uint16_t& port) {
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') return false;
        host = text.substr(1, close - 1);
        portText = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        if (colon == std::string::npos) return false;
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    unsigned long long value = 0;
    if (host.empty() || !Unsigned(portText, 65535, value)) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

// On --help the result is true with only out.help set and no value checked, so the caller has to
// look at `help` before using the rest. On false `error` holds the reason and `out` is unchanged.
bool ParseCommandLine(int argc, const char* const* argv, const std::function<const char*(const char*)>& env,
                      CommandLine& out, std::string& error) {
    std::map<std::string, std::string> values;
    // Every setting a system unit passes through its environment file; flags win over them.
    const std::map<std::string, const char*> fromEnv = {{"--listen", "OMB_LISTEN"},
                                                        {"--db", "OMB_DB"},
                                                        {"--threads", "OMB_THREADS"},
                                                        {"--workers", "OMB_WORKERS"},
                                                        {"--log-level", "OMB_LOG_LEVEL"},
                                                        {"--smtp", "OMB_SMTP"},
                                                        {"--mail-from", "OMB_MAIL_FROM"},
                                                        {"--max-connections", "OMB_MAX_CONNECTIONS"},
                                                        {"--client-timeout", "OMB_CLIENT_TIMEOUT"},
                                                        {"--max-body", "OMB_MAX_BODY"},
                                                        {"--drain-seconds", "OMB_DRAIN_SECONDS"},
                                                        {"--sqlite-sync", "OMB_SQLITE_SYNC"},
                                                        {"--tile-url", "OMB_TILE_URL"}};
    // Only a null pointer counts as absent. A variable that is set but empty enters the map:
    // --smtp and --tile-url take that as not given, while an empty OMB_THREADS is refused as no
    // number.
    for (const auto& [flag, variable] : fromEnv)
        if (const char* v = env(variable)) values[flag] = v;
    // A flag that takes a value must be listed here, even if it is in fromEnv, or the loop below
    // refuses it as unknown.
    const std::vector<std::string> known = {"--listen",
                                            "--db",
                                            "--postgres",
                                            "--threads",
                                            "--workers",
                                            "--log-level",
                                            "--path",
                                            "--max-connections",
                                            "--client-timeout",
                                            "--max-body",
                                            "--drain-seconds",
                                            "--sqlite-sync",
                                            "--smtp",
                                            "--mail-from",
                                            "--port-file",
                                            "--clock-speed",
                                            "--tile-url",
                                            "--limit-login",
                                            "--limit-login-name",
                                            "--limit-relogin",
                                            "--limit-relogin-name",
                                            "--limit-tutorial",
                                            "--limit-tutorial-name",
                                            "--trusted-proxy",
                                            "--state-copy",
                                            "--reuse-port",
                                            "--position-flush-ms"};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out.help = true;
            return true;
        }
        std::string value;
        // Cut at the first '=', so the value may contain more of them, as a database URL with
        // parameters can. Without '=' the next argument is the value whatever it looks like:
        // "--path --threads" sets the path to "--threads".
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            error = arg + " needs a value";
            return false;
        }
        if (std::find(known.begin(), known.end(), arg) == known.end()) {
            error = "unknown option " + arg;
            return false;
        }
        // Stored under the --db key, so the later of --db and --postgres wins and either one
        // overrides OMB_DB. The comma operator puts both assignments under the if.
        if (arg == "--postgres") arg = "--db", value = "postgres:" + value;
        values[arg] = value;
    }

    CommandLine cl;
    auto& s = cl.service;
    // Sets `target` when the flag was given and otherwise leaves its default. `max` has to fit the
    // target's type, because the cast would cut a larger value without notice. With a maximum of
    // 256, "--threads 300" ends in "--threads needs a number up to 256".
    const auto number = [&](const char* flag, unsigned long long max, auto& target) {
        const auto it = values.find(flag);
        if (it == values.end()) return true;
        unsigned long long v = 0;
        if (!Unsigned(it->second, max, v)) {
            error = std::string(flag) + " needs a number up to " + std::to_string(max);
            return false;
        }
        target = static_cast<std::remove_reference_t<decltype(target)>>(v);
        return true;
    };
    if (const auto it = values.find("--listen");
        it != values.end() && !HostPort(it->second, s.http.address, s.http.port)) {
        error = "--listen needs ADDRESS:PORT";
        return false;
    }
    if (!ParseStoreAddress(values.count("--db") ? values["--db"] : "sqlite:ombravela.db", s.database, error))
        return false;
    // The || chain stops at the first bad number, so `error` names that one. Only upper limits are
    // tested here; zero gets through and is dealt with below for the settings that cannot take it.
    if (!number("--threads", 256, s.http.threads) || !number("--workers", 256, s.workers) ||
        !number("--max-connections", 1000000, s.http.connectionLimit) ||
        !number("--client-timeout", 3600, s.http.clientTimeoutSeconds) ||
        !number("--max-body", 16 * 1024 * 1024, s.http.maxBodyBytes) ||
        !number("--drain-seconds", 3600, s.drainSeconds) ||
        !number("--position-flush-ms", 60000, s.positionFlushMillis) || !number("--clock-speed", 3600, cl.clockSpeed))
        return false;
    if (cl.clockSpeed == 0) {
        error = "--clock-speed needs at least 1";
        return false;
    }
    // Catches 0 as well. With the maximum of 60000 above, the accepted range is 50 ms to one
    // minute, both ends included.
    if (s.positionFlushMillis < 50) {
        error = "--position-flush-ms needs at least 50";
        return false;
    }
    if (s.http.threads == 0 || s.workers == 0) {
        error = "--threads and --workers need at least 1";
        return false;
    }
    if (values.count("--path")) s.http.path = values["--path"];
    if (const auto it = values.find("--log-level"); it != values.end()) {
        const std::string& level = it->second;
        // "debug" has the same LogLevel as "info"; the difference is logRequests, the line per
        // request.
        if (level == "debug")
            cl.logLevel = LogLevel::Info, s.logRequests = true;
        else if (level == "info")
            cl.logLevel = LogLevel::Info;
        else if (level == "warning")
            cl.logLevel = LogLevel::Warning;
        else if (level == "error")
            cl.logLevel = LogLevel::Error;
        else {
            error = "--log-level is debug, info, warning or error";
            return false;
        }
    }
    if (const auto it = values.find("--sqlite-sync"); it != values.end()) {
        if (it->second != "full" && it->second != "normal") {
            error = "--sqlite-sync is full or normal";
            return false;
        }
        s.store.sqliteFullSync = it->second == "full";
    }
    // A name without a colon keeps port 25 and skips HostPort, which would demand a port;
    // "relay:587" gives host "relay" and port 587. Any colon leads to HostPort, so an IPv6 relay
    // is written with brackets and port. An empty text leaves relayHost at its empty default, with
    // which SendPendingMail sends nothing.
    if (const auto it = values.find("--smtp"); it != values.end() && !it->second.empty()) {
        std::string host = it->second;
        std::uint16_t port = 25;
        if (it->second.find(':') != std::string::npos && !HostPort(it->second, host, port)) {
            error = "--smtp needs HOST or HOST:PORT";
            return false;
        }
        s.mail.relayHost = host;
        s.mail.relayPort = port;
    }
    if (values.count("--mail-from")) s.mail.from = values["--mail-from"];
    if (const auto it = values.find("--tile-url"); it != values.end() && !it->second.empty()) {
        if (!IsTileUrl(it->second)) {
            error = "--tile-url needs an http(s) address with {z}, {x} and {y}";
            return false;
        }
        s.organiser.tileUrl = it->second;
    }
    // Pairs each flag with a pointer to the member it sets, so one loop serves them all. A further
    // limit needs a row here and its name in `known`. A flag that was not given leaves its member
    // at the default.
    const std::pair<const char*, Limit RateLimitOptions::*> limits[] = {
        {"--limit-login", &RateLimitOptions::loginAddress},
        {"--limit-login-name", &RateLimitOptions::loginName},
        {"--limit-relogin", &RateLimitOptions::reloginAddress},
        {"--limit-relogin-name", &RateLimitOptions::reloginName},
        {"--limit-tutorial", &RateLimitOptions::tutorialAddress},
        {"--limit-tutorial-name", &RateLimitOptions::tutorialName}};
    for (const auto& [flag, member] : limits)
        if (const auto it = values.find(flag); it != values.end() && !ParseLimit(it->second, s.limits.*member)) {
            error = std::string(flag) + " needs BURST:PER_MINUTE, or 0";
            return false;
        }
    if (const auto it = values.find("--state-copy"); it != values.end()) {
        if (it->second != "on" && it->second != "off") {
            error = "--state-copy is on or off";
            return false;
        }
        s.stateCopy = it->second == "on";
    }
    if (const auto it = values.find("--reuse-port"); it != values.end()) {
        if (it->second != "on" && it->second != "off") {
            error = "--reuse-port is on or off";
            return false;
        }
        s.http.reusePort = it->second == "on";
    }
    // Empty items are dropped, so "a,,b," gives "a" and "b". Blanks are kept as part of an item,
    // so the list is written without them.
    if (const auto it = values.find("--trusted-proxy"); it != values.end()) {
        std::string_view list(it->second);
        while (!list.empty()) {
            const auto comma = list.find(',');
            const std::string_view item = list.substr(0, comma);
            if (!item.empty()) s.trustedProxies.emplace_back(item);
            // The last item is told apart because npos + 1 wraps to 0: substr would return the
            // same list again and the loop would not end.
            list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        }
    }
    if (values.count("--port-file")) cl.portFile = values["--port-file"];
    out = std::move(cl);
    return true;
}

}  // namespace omb::service
