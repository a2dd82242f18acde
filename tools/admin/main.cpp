// ombravela-admin: create and migrate the service's database, load a seed, look at games,
// export statistics.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "service/auth/Secrets.h"
#include "service/store/Seed.h"
#include "service/store/StoreFactory.h"
#include "service/store/migrations/Migrations.h"
#include "service/store/postgres/PostgresConnection.h"

namespace {

using namespace omb::service;

// Goes to standard output when help is asked for or no command is given, and to standard error
// after an unknown command. In this raw string ${NAME} is plain text, nothing is substituted.
const char* const kUsage = R"(ombravela-admin [--db ADDRESS] COMMAND [OPTIONS]

  --db ADDRESS            sqlite:PATH or postgres:URL (env OMB_DB; default sqlite:ombravela.db)

  create                  create the database (PostgreSQL: CREATE DATABASE) and migrate it
  migrate                 apply the schema migrations the database lacks
  status                  schema version and how many records of each kind
  seed FILE [--set NAME=VALUE ...]
                          load a seed file; NAME=VALUE replaces ${NAME} in its texts
  games [--running]       every game (or the running ones) with its live state
  stats [--game ID] [--out FILE]
                          statistics as CSV (to standard output without --out)
  traces [--limit N]      the newest traces
  outbox [--limit N]      the newest queued mails and whether they went out
  organiser-link CODE [--base URL]
                          a new organiser token for the booking (the previous one stops
                          working) and the address of its live page; URL is where the service
                          is reached (env OMB_PUBLIC_URL; default http://127.0.0.1:8080)
)";

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b", while plain text is returned unchanged.
std::string Csv(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Works in two passes, since a column's width is known only after all rows have been seen: the
// first finds the widest cell, capped at 60, the second pads and prints. Rows may differ in
// length.
void PrintTable(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            // The list grows with the longest row met so far, so widths[c] exists before it is
            // used.
            if (widths.size() <= c) widths.push_back(0);
            widths[c] = std::max(widths[c], std::min<std::size_t>(row[c].size(), 60));
        }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // 57 kept plus three dots make 60, the same cap as in the width pass; change both
            // together.
            std::string cell = row[c].size() > 60 ? row[c].substr(0, 57) + "..." : row[c];
            for (char& ch : cell)
                if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
            // Pads to the column width plus two blanks as a gap: width 10 and a cell of 4 give 8
            // blanks. The min keeps the unsigned subtraction from wrapping round.
            line += cell + std::string(widths[c] - std::min(widths[c], cell.size()) + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::cout << line << "\n";
    }
}

// The maintenance database of the server a PostgreSQL address names, and the database's name.
bool SplitPostgres(const std::string& url, std::string& server, std::string& name) {
    // Two address forms are understood. A URL ending in /games?x=1 gives the name games and a
    // server address ending in /postgres?x=1, so the connection options after the question mark
    // are kept.
    const auto scheme = url.find("://");
    if (scheme != std::string::npos) {
        const auto slash = url.find('/', scheme + 3);
        // A URL without a path names no database, so there is nothing that could be created.
        if (slash == std::string::npos) return false;
        const auto query = url.find('?', slash);
        name = url.substr(slash + 1, query == std::string::npos ? std::string::npos : query - slash - 1);
        server = url.substr(0, slash + 1) + "postgres" + (query == std::string::npos ? "" : url.substr(query));
        return !name.empty();
    }
    // The keyword form: "host=h dbname=games user=u" gives games and "host=h dbname=postgres
    // user=u". The 7 is the length of "dbname=".
    const auto at = url.find("dbname=");
    if (at == std::string::npos) return false;
    const auto end = url.find(' ', at);
    name = url.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
    server = url.substr(0, at) + "dbname=postgres" + (end == std::string::npos ? "" : url.substr(end));
    return !name.empty();
}

// CREATE DATABASE takes no query parameters, so the name becomes part of the statement's text.
// Letters, digits and underscores without a leading digit cannot end or extend that statement. 63
// is PostgreSQL's usual limit for a name.
bool IsIdentifier(const std::string& name) {
    if (name.empty() || name.size() > 63) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return !std::isdigit(static_cast<unsigned char>(name[0]));
}

// Booking codes travel in the page's address: every other byte is percent-encoded.
std::string UrlEncode(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, because a negative char would be invalid for isalnum and would give a
    // wrong table index in the shift below.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low half: a blank is 32, 32 >> 4 is 2 and 32 & 15 is 0, which
            // gives %20.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Returns the exit status 1, so that callers can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "ombravela-admin: " << message << "\n";
    return 1;
}

// Takes the first such option and its value out of args, so that what is left can be read by
// position. An option that is the last word has no value: it stays in args and the fallback is
// returned.
std::string OptionValue(std::vector<std::string>& args, const std::string& name, const std::string& fallback = {}) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) {
            std::string value = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return value;
        }
    return fallback;
}

// Works on its own copy of the arguments, because the options and the command are removed as they
// are read. The steps are the address, creation of the database if asked for, opening the store,
// migration, then the command itself.
int Run(std::vector<std::string> args) {
    const char* envDb = std::getenv("OMB_DB");
    // The option wins over the environment variable, which wins over the built-in default.
    std::string db = OptionValue(args, "--db", envDb ? envDb : "sqlite:ombravela.db");
    // --db has already been removed here, so a command line with nothing but --db and its address
    // counts as empty and returns 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    StoreAddress address;
    std::string error;
    if (!ParseStoreAddress(db, address, error)) return Fail(error);
    // One time for the whole run, shared by migrations, seed and organiser token.
    const std::int64_t now = std::time(nullptr);

    // A PostgreSQL connection needs a database that exists, so the new one is created over a
    // connection to the server's postgres database. This has to happen before OpenStore connects
    // to the new one.
    if (command == "create" && address.kind == StoreAddress::Kind::Postgres) {
        std::string server, name;
        if (!SplitPostgres(address.target, server, name) || !IsIdentifier(name))
            return Fail("cannot tell the database name from " + address.target);
        auto maintenance = OpenPostgres(server);
        // An existing database is left as it is, so create can be run again and then only
        // migrates.
        if (maintenance->Query("SELECT 1 FROM pg_database WHERE datname = $1", {name}).empty()) {
            maintenance->ExecScript("CREATE DATABASE " + name);  // a checked identifier: no quoting needed
            std::cout << "created database " << name << "\n";
        }
    }
    auto store = OpenStore(address, {});
    if (command == "create" || command == "migrate") {
        const int applied = ApplyMigrations(store->connection(), now);
        std::cout << "schema version " << SchemaVersion(store->connection()) << " (" << applied
                  << " migrations applied)\n";
        return 0;
    }
    // The commands below read tables of the current schema, so an older database is migrated
    // first, even for status.
    ApplyMigrations(store->connection(), now);
    if (command == "status") {
        std::vector<std::vector<std::string>> rows = {
            {"schema version", std::to_string(SchemaVersion(store->connection()))}};
        for (const char* table : {"cities", "languages", "config", "adventures", "streets", "tips", "faqs", "library",
                                  "bookings", "teams", "players", "members", "statistics", "traces", "outbox"}) {
            // Table names come from the list above, never from outside.
            const auto count = store->connection().Query(std::string("SELECT COUNT(*) FROM ") + table, {});
            // COUNT(*) gives exactly one row, also for an empty table, so at(0) finds it.
            rows.push_back({table, std::to_string(count.at(0).Int64(0))});
        }
        PrintTable(rows);
        return 0;
    }
    if (command == "seed") {
        if (args.empty()) return Fail("seed needs a file");
        const std::string file = args[0];
        std::map<std::string, std::string> settings;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // The increment below skips the value, so each round starts at an option name; other
            // words are refused.
            if (args[i] != "--set" || i + 1 >= args.size()) return Fail("unexpected " + args[i]);
            const std::string pair = args[++i];
            // Split at the first equals sign, so a value may hold more of them: A=b=c sets A to
            // b=c. If a name is repeated, the last value counts.
            const auto eq = pair.find('=');
            if (eq == std::string::npos || eq == 0) return Fail("--set needs NAME=VALUE");
            settings[pair.substr(0, eq)] = pair.substr(eq + 1);
        }
        std::ifstream in(file);
        if (!in) return Fail("cannot read " + file);
        std::stringstream text;
        text << in.rdbuf();
        Seed seed;
        // The whole text is parsed before anything of it reaches the store, so a malformed file
        // loads nothing.
        if (!ParseSeed(text.str(), settings, seed, error)) return Fail(file + ": " + error);
        const SeedReport report = store->ApplySeed(seed, now, [] { return RandomId31(); });
        std::cout << "seeded: " << seed.cities.size() << " cities, " << seed.languages.size() << " languages, "
                  << seed.config.size() << " configuration items, " << seed.adventures.size() << " adventures, "
                  << seed.streets.size() << " streets, " << seed.tips.size() << " tips, " << seed.questions.size()
                  << " questions, " << seed.library.size() << " library items; bookings created "
                  << report.bookingsCreated << ", kept " << report.bookingsKept << "\n";
        for (const auto& code : report.codes) std::cout << "booking " << code << "\n";
        return 0;
    }
    if (command == "games") {
        const bool running = !args.empty() && args[0] == "--running";
        // Headers and the cells pushed below match by position only: a new column has to go into
        // both at the same place.
        std::vector<std::vector<std::string>> rows = {{"game", "team", "booking", "adventure", "name", "colour",
                                                       "members", "step", "street", "riddle", "quiz", "penalty",
                                                       "state", "last change", "trial", "started", "time"}};
        for (const auto& g : store->ListGames(running)) {
            // Finished is asked first, since a game that has ended may also count as started.
            const std::string state = g.finished ? "finished" : g.started ? "playing" : "waiting";
            const std::string by = g.lastChangeBy.size() > 8 ? g.lastChangeBy.substr(0, 8) + "..." : g.lastChangeBy;
            rows.push_back({std::to_string(g.gameId), std::to_string(g.teamId), g.bookingCode,
                            std::to_string(g.adventureId), g.teamName, g.color,
                            std::to_string(g.members) + "/" + std::to_string(g.places), std::to_string(g.step),
                            std::to_string(g.street), g.riddle ? "yes" : "no", g.quiz ? "yes" : "no",
                            std::to_string(g.penalties), state, by, g.trialName, g.startedAt, g.totalTime});
        }
        PrintTable(rows);
        return 0;
    }
    if (command == "stats") {
        const int game = std::atoi(OptionValue(args, "--game", "0").c_str());
        const std::string out = OptionValue(args, "--out");
        // Declared outside the branch because sink refers to it until the rows are written.
        std::ofstream file;
        if (!out.empty()) {
            file.open(out);
            if (!file) return Fail("cannot write " + out);
        }
        std::ostream& sink = out.empty() ? std::cout : file;
        for (const auto& row : store->StatisticsTable(game)) {
            for (std::size_t c = 0; c < row.size(); ++c) sink << (c ? "," : "") << Csv(row[c]);
            // CSV ends its rows with CR and LF, whatever the platform.
            sink << "\r\n";
        }
        return 0;
    }
    if (command == "traces" || command == "outbox") {
        const int limit = std::atoi(OptionValue(args, "--limit", "50").c_str());
        PrintTable(command == "traces" ? store->TracesTable(limit) : store->OutboxTable(limit));
        return 0;
    }
    if (command == "organiser-link") {
        const char* envBase = std::getenv("OMB_PUBLIC_URL");
        // Slashes at the end are dropped below, so that the joined address has just one before
        // organiser.
        std::string base = OptionValue(args, "--base", envBase ? envBase : "http://127.0.0.1:8080");
        // --base and its value are already gone, so just the code may remain. A misspelt option
        // leaves extra words and is refused here.
        if (args.size() != 1) return Fail("organiser-link needs one booking code");
        while (!base.empty() && base.back() == '/') base.pop_back();
        const std::string& code = args[0];
        // 256 random bits; only the salted hash is stored, so the link is shown once, here.
        const std::string token = RandomHex(32);
        // False means there is no such booking, and then no link is printed.
        if (!store->SetOrganiserToken(code, HashCredential(token), now)) return Fail("no booking " + code);
        // The token is made of hex digits and needs no encoding, unlike the booking code.
        std::cout << base << "/organiser/?booking=" << UrlEncode(code) << "&token=" << token << "\n";
        return 0;
    }
    std::cerr << kUsage;
    return Fail("unknown command " + command);
}

}  // namespace

// The random source has to start before Run, which draws ids and tokens from it. A StoreError from
// any command ends here as a message and exit status 1.
int main(int argc, char** argv) {
    if (!InitSecrets()) return Fail("cannot start the random number source");
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const StoreError& e) {
        return Fail(std::string("database: ") + e.what());
    }
}
