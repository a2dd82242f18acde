// ombravela-sim: simulated phones that play a real game against a real service.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/json/JsonHelper.h"
#include "engine/loop/Clock.h"
#include "engine/net/QtTransport.h"
#include "protocol/Records.h"
#include "tests/fixtures/backend/DemoBackend.h"
#include "tools/sim/Game.h"
#include "tools/sim/PhonesPerCore.h"
#include "tools/sim/Report.h"

namespace {

using namespace omb;
namespace sim = omb::sim;

// Printed to standard output for --help and to standard error after a usage error. The defaults
// named here are set elsewhere, in Args and in main, so a changed default has to be changed in
// both places.
const char* const kUsage = R"(ombravela-sim COMMAND [OPTIONS]

  play      phones join the teams of a booking and play it
            --service URL      the service (without it: a throw-away one seeded with the demo)
            --booking CODE     the booking code (default DEMO1)
  rehearse  books a game day of its own (teams x phones) and plays it
            --db ADDRESS       sqlite:PATH or postgres:URL for the throw-away service (default: a temporary SQLite file)
  rehearse --phones-per-core [--core N --client-cores LIST --duration S --max-p99 MS --start PHONES]
            how many phones polling every 3 s one service core carries with p99 < 50 ms
            (runs the benchmarks' phone-model load tool; see bench/README.md)

  --teams N          teams that play (play: the first N of the booking; rehearse: 1 to 4; default 2)
  --phones M         phones per team (default 3)
  --loss P           chance in [0, 1] that an exchange is lost (default 0)
  --delay SECONDS    each answer is held back up to this long (default 0)
  --seed S           one seed, one run (default 1)
  --until STAGE|end  stop once every phone shows STAGE ("3", "2 riddle", "1 street", "end": the game
                     over, "fin": the end screen; default fin)
  --clock-speed N    phones' clock (and the throw-away service's) N times real time
                     (default 40 with a throw-away service, 1 with --service)
  --report FILE      the figures and every phone's stage transitions as JSON
  --logs DIR         every phone's whole log as DIR/phone-N.log
  --stuck SECONDS    a phone is stuck this long after its team moved on without it (default 120, or
                     10 s of real time when that is longer)
  --behaviours LIST  how the members of every team play, comma-separated, the first member first, the
                     list repeating: ordinary, fast, slow, gives-up (every riddle), quiz-wrong (every
                     answer), offline (loses its connection for a while), restarts (closes the app
                     during a trial and opens it again); default: all ordinary
  --restart-at LIST  a restarting phone closes its app 5 s after it shows this stage, per team
                     (comma-separated, the first team first, the list repeating; default "2 riddle")
  --offline-at STAGE an offline phone loses its connection when it shows STAGE (default "2 street")
  --offline-for SECONDS  ... for this long on the phones' clock (default 90)

Exit status: 0 when no phone is stuck, the phones of every team end on the same stage and every
end screen shows the same rows; 1 otherwise; 2 for a usage error; 3 when the service could not be
set up.
)";

// The options as typed, before anything is derived from them. Zero in speed and stuck means not
// given: main then picks the clock speed from the kind of service and the stuck limit from that
// speed. The other initial values are the defaults themselves.
struct Args {
    std::string command;
    std::string service, booking = "DEMO1", db, until = "fin", report, logs;
    std::vector<sim::Behaviour> behaviours;
    std::vector<std::string> restartAt = {"2 riddle"};
    std::string offlineAt = "2 street";
    double offlineFor = 90;
    int teams = 2, phones = 3;
    double loss = 0, delay = 0, stuck = 0;
    unsigned seed = 1;
    unsigned speed = 0;
};

// "a,b,c" as its parts.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty list gives one empty part,
    // so the result always has at least one entry. For --restart-at such an empty part is refused
    // later, because it has no stage rank.
    for (;;) {
        const auto comma = list.find(',', from);
        // Without a further comma the length is npos, which takes the rest of the text. For "a,b"
        // the first round cuts one character at 0 and moves on to 2, the second takes "b" and
        // returns.
        parts.push_back(list.substr(from, comma == std::string::npos ? comma : comma - from));
        if (comma == std::string::npos) return parts;
        from = comma + 1;
    }
}

// The two closing stages have valid ranks but belong to no trial, so they are excluded by name. "2
// riddle" ranks 2 * 4 + 2 = 10 and passes, "end" is refused although it ranks, and "quiz" without
// a step ranks -1.
bool TrialStage(const std::string& stage) {
    return omb::sim::StageRank(stage) >= 0 && stage != "end" && stage != "fin";
}

// Fills the arguments from the command line in two passes: first each option is read with its
// value, then the ranges and combinations are checked. On false, error holds the message for the
// user, while a may be partly filled.
bool Parse(int argc, char** argv, Args& a, std::string& error) {
    if (argc < 2) {
        error = "no command";
        return false;
    }
    a.command = argv[1];
    if (a.command != "play" && a.command != "rehearse") {
        error = "unknown command " + a.command;
        return false;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        // Each option takes a value, so a flag at the very end is refused here, before it is known
        // whether the flag exists.
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return false;
        }
        // The extra step makes the loop go by pairs. Whatever follows a flag is its value, even
        // another flag: "--loss --delay" tries to read "--delay" as a number and fails.
        const std::string value = argv[++i];
        // The std::sto... conversions throw when the text does not start with a number or the
        // number does not fit the type. Both exceptions derive from std::exception and end in the
        // same message below.
        try {
            if (flag == "--service")
                a.service = value;
            else if (flag == "--booking")
                a.booking = value;
            else if (flag == "--db")
                a.db = value;
            else if (flag == "--until")
                a.until = value;
            else if (flag == "--report")
                a.report = value;
            else if (flag == "--logs")
                a.logs = value;
            else if (flag == "--teams")
                a.teams = std::stoi(value);
            else if (flag == "--phones")
                a.phones = std::stoi(value);
            else if (flag == "--loss")
                a.loss = std::stod(value);
            else if (flag == "--delay")
                a.delay = std::stod(value);
            else if (flag == "--stuck")
                a.stuck = std::stod(value);
            else if (flag == "--behaviours") {
                // A repeated --behaviours replaces the earlier list instead of adding to it.
                a.behaviours.clear();
                for (const std::string& name : Split(value)) {
                    const auto behaviour = sim::BehaviourNamed(name);
                    if (!behaviour) {
                        error = "--behaviours: not a behaviour: " + name;
                        return false;
                    }
                    a.behaviours.push_back(*behaviour);
                }
            } else if (flag == "--restart-at")
                a.restartAt = Split(value);
            else if (flag == "--offline-at")
                a.offlineAt = value;
            else if (flag == "--offline-for")
                a.offlineFor = std::stod(value);
            else if (flag == "--seed")
                a.seed = static_cast<unsigned>(std::stoul(value));
            else if (flag == "--clock-speed")
                a.speed = static_cast<unsigned>(std::stoul(value));
            else {
                error = "unknown option " + flag;
                return false;
            }
        } catch (const std::exception&) {
            error = flag + ": not a number: " + value;
            return false;
        }
    }
    // Checked after all options are read, so their order on the command line does not matter. The
    // chain stops at the first rule broken, which gives one message. The limit of 4 teams matches
    // the four names, colours and routes RehearsalSeed has to hand out.
    if (a.teams < 1 || a.teams > 4)
        error = "--teams must be 1 to 4";
    else if (a.phones < 1 || a.phones > 50)
        error = "--phones must be 1 to 50";
    else if (a.loss < 0 || a.loss >= 1)
        error = "--loss must be at least 0 and below 1";
    else if (a.delay < 0 || a.delay > 60)
        error = "--delay must be 0 to 60 seconds";
    else if (a.speed > 3600)
        error = "--clock-speed must be at most 3600";
    else if (omb::sim::StageRank(a.until) < 0)
        error = "--until: not a stage: " + a.until;
    else if (const auto bad = std::find_if_not(a.restartAt.begin(), a.restartAt.end(), TrialStage);
             bad != a.restartAt.end())
        error = "--restart-at: not a stage of a trial: " + *bad;
    else if (!TrialStage(a.offlineAt))
        error = "--offline-at: not a stage of a trial: " + a.offlineAt;
    else if (a.offlineFor < 0 || a.offlineFor > 3600)
        error = "--offline-for must be 0 to 3600 seconds";
    else if (!a.service.empty() && !QUrl(QString::fromStdString(a.service)).isValid())
        error = "--service: not an address: " + a.service;
    else if (!a.service.empty() && !QString::fromStdString(a.service).startsWith(QStringLiteral("http")))
        error = "--service must be an http(s) address";
    else if (a.command == "rehearse" && !a.service.empty())
        error =
            "rehearse books its game on a service of its own; for a running service book a game there and use "
            "play --service URL --booking CODE";
    // The chain above only ever sets error, so the caller has to pass it in empty.
    return error.empty();
}

// A variable that is set but empty counts as not set and gives the fallback, which must not be
// null.
std::string Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// The booking's teams, by name, as the service lists them.
std::vector<std::string> BookingTeams(const std::string& endpoint, const std::string& code, std::string& error) {
    // The request is asynchronous, but the caller needs the names before it can go on: a local
    // event loop runs until the answer or the timer ends it. The callback writes to these locals
    // by reference; exchange is declared last and so is destroyed before them.
    net::QtTransport transport;
    QEventLoop wait;
    std::optional<net::Reply> got;
    auto exchange = transport.PostForm(endpoint, {{"functionName", "ComprobarCodigoReserva"}, {"IdReserva", code}},
                                       10.0, [&](net::Reply r) {
                                           // Stored before the loop is told to quit, so the code
                                           // after exec() finds the reply.
                                           got = std::move(r);
                                           wait.quit();
                                       });
    // Ends the wait if the callback does not come, leaving got empty, which is reported as "no
    // answer". With wait as its context object, the timer cannot fire on the loop once this
    // function has returned.
    QTimer::singleShot(15000, &wait, &QEventLoop::quit);
    wait.exec();
    std::vector<std::string> names;
    if (!got || !got->Ok()) {
        error = "the booking could not be read: " + (got ? got->error : std::string("no answer"));
        return names;
    }
    const auto entries = json::FromJson<protocol::DataComprobarCodigoReserva>(got->body.toStdString());
    // An answer that parses but lists nothing also counts as an unknown booking. Each way of
    // returning no names thus sets error, which main prints when the list is empty.
    if (!entries.ok() || entries.items.empty()) {
        error = "no booking " + code + " (" + got->body.toStdString() + ")";
        return names;
    }
    // The service's order is kept, since main lets the first N teams play.
    for (const auto& e : entries.items) names.push_back(e.NombreEquipo);
    return names;
}

// The demo seed with its booking replaced by one of `teams` teams of `phones` seats, spread over
// the routes the demo's five trials allow.
std::string RehearsalSeed(const std::string& demoSeed, const std::string& folder, int teams, int phones,
                          const std::string& code, std::string& error) {
    std::ifstream in(demoSeed);
    // With exceptions turned off, a missing file and malformed JSON both give a discarded value,
    // so the one check below covers both.
    nlohmann::json seed = nlohmann::json::parse(in, nullptr, false);
    if (seed.is_discarded()) {
        error = "cannot read the demo seed " + demoSeed;
        return {};
    }
    // The three tables are read with the same index, so each needs an entry for every team Parse
    // allows. Two teams of three phones become Gaviotas, AZUL, route A and Txipirones, ROJO, route
    // E, with 3 seats each.
    const char* colours[] = {"AZUL", "ROJO", "VERDE", "AMARILLO"};
    const char* names[] = {"Gaviotas", "Txipirones", "Sardinas", "Anchoas"};
    const char* routes[] = {"A", "E", "F", "G"};
    // The first demo booking serves as a template: its code and teams are replaced and its other
    // fields stay. at(0) throws if the seed has no booking.
    nlohmann::json booking = seed["reservas"].at(0);
    booking["Codigo"] = code;
    booking["Equipos"] = nlohmann::json::array();
    for (int t = 0; t < teams; ++t)
        booking["Equipos"].push_back(
            {{"Nombre", names[t]}, {"Color", colours[t]}, {"Plazas", phones}, {"Ruta", routes[t]}});
    seed["reservas"] = nlohmann::json::array({booking});
    const std::string path = folder + "/rehearsal-seed.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the path goes to the caller.
    std::ofstream(path) << seed.dump(1);
    return path;
}

}  // namespace

// Settles which service to use, starting a throw-away one when no address was given, reads the
// booking's teams from it, plays the game and reports. Both kinds of service meet in `where`, so
// the code after the set-up is the same for either.
int main(int argc, char** argv) {
    // Has to exist before BookingTeams runs its event loop and timer.
    QCoreApplication qt(argc, argv);
    Args args;
    std::string error;
    if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    // Handled before Parse, which does not know this flag and would refuse it. The arguments after
    // it are passed on as they are; with none, the range is empty.
    if (argc >= 3 && std::string(argv[1]) == "rehearse" && std::string(argv[2]) == "--phones-per-core")
        return sim::PhonesPerCore({argv + 3, argv + argc}, Env("OMB_SOURCE_DIR", OMB_SIM_SOURCE_DIR),
                                  Env("OMB_SERVICE_BIN", OMB_SIM_SERVICE_BIN));
    if (!Parse(argc, argv, args, error)) {
        std::cerr << "ombravela-sim: " << error << "\n" << kUsage;
        return 2;
    }
    // True for every rehearse, since Parse refuses that command together with --service.
    const bool throwAway = args.service.empty();
    // An explicit --clock-speed 0 counts as not given: 40 with a throw-away service, 1 with a
    // running one.
    const unsigned speed = args.speed ? args.speed : (throwAway ? 40 : 1);

    test::DemoBackend::Options backendOptions;
    backendOptions.serviceBinary = Env("OMB_SERVICE_BIN", OMB_SIM_SERVICE_BIN);
    backendOptions.adminBinary = Env("OMB_ADMIN_BIN", OMB_SIM_ADMIN_BIN);
    backendOptions.packBinary = Env("OMB_PACK_BIN", OMB_SIM_PACK_BIN);
    backendOptions.sourceDir = Env("OMB_SOURCE_DIR", OMB_SIM_SOURCE_DIR);
    backendOptions.clockSpeed = speed;
    backendOptions.database = args.db;
    // Declared out here because the service has to stay up while the game is played, long after
    // the block that starts it.
    std::unique_ptr<test::DemoBackend> backend;
    // The connectivity probe of a running service is its health address.
    tour::PhoneBackend where{
        args.service,
        QUrl(QString::fromStdString(args.service)).resolved(QUrl(QStringLiteral("/health"))).toString().toStdString()};
    std::string booking = args.booking;

    // This code replaces any --booking. It goes both into the seed and into the request for the
    // teams, so the two must stay the same.
    if (args.command == "rehearse") booking = "ENSAYO";
    // The destructor removes the folder on every return from main, the early error ones included.
    struct Folder {
        std::string path = test::MakeTempDir("omb-rehearsal");
        ~Folder() { test::RemoveTree(path); }
    } seedFolder;
    if (throwAway) {
        if (args.command == "rehearse") {
            backendOptions.seedFile = RehearsalSeed(backendOptions.sourceDir + "/content/demo/seed/seed.json",
                                                    seedFolder.path, args.teams, args.phones, booking, error);
            // An empty path is how RehearsalSeed reports failure, with the reason in error.
            if (backendOptions.seedFile.empty()) {
                std::cerr << "ombravela-sim: " << error << "\n";
                return 3;
            }
        }
        backend = std::make_unique<test::DemoBackend>(backendOptions);
        // Start and Serve both return a problem as text, empty when all went well. The endpoint is
        // read only after both have succeeded.
        if (const std::string problem = backend->Start(); !problem.empty()) {
            std::cerr << "ombravela-sim: " << problem << "\n";
            return 3;
        }
        if (const std::string served = backend->Serve(Env("OMB_DEMO_PACKAGE", OMB_SIM_DEMO_PACKAGE)); !served.empty()) {
            std::cerr << "ombravela-sim: " << served << "\n";
            return 3;
        }
        where = {backend->endpoint(), backend->probe()};
        std::cerr << "ombravela-sim: throw-away service on " << backend->endpoint() << ", clock " << speed
                  << " times real time\n";
    }
    const std::vector<std::string> all = BookingTeams(where.endpoint, booking, error);
    if (all.empty()) {
        std::cerr << "ombravela-sim: " << error << "\n";
        return 3;
    }
    // Also keeps the assign below within the list: taking the first N teams of a shorter list
    // would run past its end.
    if (static_cast<int>(all.size()) < args.teams) {
        std::cerr << "ombravela-sim: booking " << booking << " has " << all.size() << " teams, not " << args.teams
                  << "\n";
        return 2;
    }

    SystemClock system;
    // Runs at the speed also given to the throw-away service, so that the phones and the service
    // agree on how fast time passes.
    ScaledClock clock(system, speed);
    sim::GameOptions options;
    options.backend = where;
    options.booking = booking;
    options.teams.assign(all.begin(), all.begin() + args.teams);
    options.phonesPerTeam = args.phones;
    options.network = {args.loss, args.delay, 10};
    options.seed = args.seed;
    options.logFolder = args.logs;
    options.until = args.until;
    options.behaviours = args.behaviours;
    options.restartAt = args.restartAt;
    options.offlineAt = args.offlineAt;
    options.offlineFor = args.offlineFor;
    // Zero or less means the default. At speed 40 that is max(120, 400) = 400 s on the phones'
    // clock, which is 10 s of real time; at speed 1 it stays 120 s. The two meet at speed 12.
    options.stuckSeconds = args.stuck > 0 ? args.stuck : std::max(120.0, 10.0 * speed);
    // A menu step may take 20 s of real time (a package download on a busy machine).
    options.launchStepSeconds = std::max(120.0, 20.0 * speed);
    // Progress lines go to standard error, so standard output carries only the final report and
    // can be redirected.
    const auto game = sim::PlayGame(clock, options, [](const std::string& line) { std::cerr << line << "\n"; });
    const auto summary = sim::Summarise(game);
    std::cout << sim::Text(game, summary);
    for (const auto& p : game.phones)
        if (p.stuck && !p.logTail.empty())
            std::cerr << "---- phone " << p.number << " log (last lines) ----\n" << p.logTail;
    if (!args.report.empty()) {
        std::ofstream out(args.report);
        out << sim::Json(game, summary) << "\n";
        // Tested after writing, so a file that could not be opened is caught here too. The status
        // is then 1 even if the game itself went well.
        if (!out) {
            std::cerr << "ombravela-sim: cannot write " << args.report << "\n";
            return 1;
        }
    }
    return summary.ok() ? 0 : 1;
}
