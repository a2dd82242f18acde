// Two teams of three phones play the demo adventure from a fresh install to the end screen
// against the real service, the service and the phones on one clock sped up 40 times. Every phone
// of a team must go through the same stages (trial loaded, street validated, riddle, quiz where
// the trial has one, next step ... game over, end screen), and each stage must reach every member
// with the state reply that follows the first member's: within one poll interval plus the reply
// time of the first. That is counted in state replies, not in seconds, so a busy machine that
// stretches the sped-up clock cannot make it fail or pass.
// Every phone ends on the end screen with the same rows (teams, times, positions), which are the
// service's ranking of the two teams, each time one that a phone of the team sent when it finished;
// the statistics the service stored are exactly those the phones sent and it answered.
// The same holds on a poor network (a fifth of the exchanges lost, answers held back up to 1 s,
// one phone of each team offline for a while) and with one phone of each team closing its app
// during a trial and coming back through the menu. An app opened again after its game ended finds
// the card's previous game.
// After the clear game a fresh phone on the same service, in another language, opens the demo
// card's ranking (both teams with the times the service holds) and library (the entries of its
// language). OMB_SHOW_LOG=1 prints the figures after each run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/menu/hub/ScriptUIMenuPrincipal.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "app/results/ControladorBiblioteca.h"
#include "app/results/ControladorRanking.h"
#include "engine/json/JsonHelper.h"
#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/net/QtTransport.h"
#include "engine/scene/App.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Node.h"
#include "protocol/DateTime.h"
#include "protocol/Records.h"
#include "protocol/Replies.h"
#include "tests/fixtures/backend/DemoBackend.h"
#include "tests/fixtures/tour/FirstRun.h"
#include "tests/fixtures/tour/Launch.h"
#include "tests/integration/DemoGame.h"
#include "tests/integration/LanguageText.h"
#include "tests/service/common/HttpClient.h"
#include "tools/sim/Game.h"
#include "tools/sim/Report.h"

// Readable QString values in failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace omb {
namespace {

constexpr unsigned kSpeed = 40;
constexpr int kPhones = 3;

// The demo's five trials, the first and third with a bonus quiz.
const std::vector<std::string> kRoad = {"1", "1 street", "1 riddle", "1 quiz", "2",  "2 street", "2 riddle",
                                        "3", "3 street", "3 riddle", "3 quiz", "4",  "4 street", "4 riddle",
                                        "5", "5 street", "5 riddle", "end",    "fin"};

std::vector<std::string> Stages(const sim::PhoneResult& phone) {
    std::vector<std::string> names;
    for (const auto& t : phone.transitions) names.push_back(t.stage);
    return names;
}

double At(const sim::PhoneResult& phone, const std::string& stage) {
    for (const auto& t : phone.transitions)
        if (t.stage == stage) return t.at;
    return -1;
}

// The state replies the phone received after `since` up to and including `until`.
int RepliesBetween(const sim::PhoneResult& phone, double since, double until) {
    return static_cast<int>(std::count_if(phone.stateReplies.begin(), phone.stateReplies.end(),
                                          [&](double t) { return t > since && t <= until; }));
}

// Ticks the app's frame loop while Qt delivers replies, until `done` holds or `frames` ran out.
bool RunUntil(App& app, const std::function<bool()>& done, int frames) {
    QEventLoop events;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        app.loop().Tick();
        if (done() || --frames <= 0) events.quit();
    });
    ticker.start();
    if (!done()) events.exec();
    ticker.stop();
    return done();
}

// "hh:mm:ss" in seconds, -1 when it is not one.
int Seconds(const QString& time) {
    const QStringList parts = time.split(':');
    if (parts.size() != 3) return -1;
    int total = 0;
    for (const auto& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0) return -1;
        total = total * 60 + value;
    }
    return total;
}

// The demo seed's library titles of the demo adventure in one language, in seed order.
std::vector<QString> SeedLibrary(const QString& language) {
    QFile file(QString::fromStdString(test::SourcePath("content/demo/seed/seed.json")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<QString> titles;
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value("biblioteca").toArray();
    for (const auto& value : entries) {
        const QJsonObject entry = value.toObject();
        if (entry.value("Aventura").toInt() == 1 && entry.value("Idioma").toString() == language)
            titles.push_back(entry.value("Titulo").toString());
    }
    return titles;
}

// The records of a CSV table (quoted fields may hold commas, quotes and line ends).
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            field += c;
        }
    }
    if (!field.empty() || !rows.back().empty()) rows.back().push_back(std::move(field));
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// One stored statistic as the service lists it and as a phone sent it: player, step, trial, kind,
// right, automatic, answer, penalty.
using StatRow = std::tuple<std::string, int, int, std::string, int, int, std::string, int>;

int Int(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return -1;
    }
}

std::string Phones(const sim::GameResult& result) {
    std::string out;
    for (const auto& p : result.phones)
        out += "phone " + std::to_string(p.number) + " " + std::string(sim::NameOf(p.behaviour)) + "\n";
    return out;
}

bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    std::size_t at = 0;
    for (const auto& s : part) {
        while (at < whole.size() && whole[at] != s) ++at;
        if (at == whole.size()) return false;
        ++at;
    }
    return true;
}

class GameTogether : public ::testing::Test {
protected:
    void SetUp() override {
        options_.clockSpeed = kSpeed;
        backend_ = std::make_unique<test::DemoBackend>(options_);
        const std::string problem = test::StartDemo(*backend_, teams_);
        ASSERT_TRUE(problem.empty()) << problem;
        ASSERT_GE(teams_.size(), 3u);
        game_ = test::DemoGameOptions(*backend_, kSpeed);
    }

    // Two teams of three phones play to the end screen, the members of each team behaving as
    // `behaviours` say (first member first).
    sim::GameResult Play(const net::NetworkConditions& network, std::vector<sim::Behaviour> behaviours,
                         std::uint32_t seed, int teams = 2, int phones = kPhones) {
        game_.teams.assign(teams_.begin(), teams_.begin() + teams);
        game_.phonesPerTeam = phones;
        game_.seed = seed;
        game_.network = network;
        game_.behaviours = std::move(behaviours);
        sim::GameResult result = sim::PlayGame(clock_, game_, {});
        const sim::Summary summary = sim::Summarise(result);
        figures_ = sim::Text(result, summary) + Phones(result);
        if (std::getenv("OMB_SHOW_LOG")) std::printf("%s\n", figures_.c_str());
        EXPECT_EQ(result.phones.size(), static_cast<std::size_t>(teams * phones));
        for (const auto& phone : result.phones) {
            SCOPED_TRACE("phone " + std::to_string(phone.number) + " of " + phone.team);
            EXPECT_FALSE(phone.stuck) << phone.failure << "\n" << phone.logTail << figures_;
        }
        EXPECT_TRUE(summary.ok()) << figures_;
        return result;
    }

    // Every phone shows the same finished end screen; its rows are the service's ranking of the
    // two teams, each team's time one that a phone of the team sent with its last step.
    void ExpectEndScreensAgreeWithTheService(const sim::GameResult& result) {
        ASSERT_FALSE(result.phones.empty());
        for (const auto& p : result.phones) ASSERT_TRUE(p.end) << "phone " << p.number << "\n" << figures_;
        const sim::EndScreen& first = *result.phones.front().end;
        for (const auto& p : result.phones) {
            EXPECT_EQ(p.end->rows, first.rows) << "phone " << p.number << "\n" << figures_;
            for (const auto& q : result.phones)
                if (q.team == p.team) {
                    EXPECT_EQ(p.end->verdict, q.end->verdict) << p.team;
                }
            EXPECT_FALSE(p.end->verdict.empty()) << "phone " << p.number;
        }
        ASSERT_EQ(first.rows.size(), game_.teams.size()) << figures_;
        std::set<std::string> named;
        for (std::size_t i = 0; i < first.rows.size(); ++i) {
            EXPECT_EQ(first.rows[i].position, std::to_string(i + 1));
            named.insert(first.rows[i].team);
        }
        EXPECT_EQ(named, std::set<std::string>(game_.teams.begin(), game_.teams.end()));

        const auto ranked = json::FromJson<protocol::DatosRanking>(
            test::Post(backend_->servicePort(),
                       {{"functionName", "ObtenerRanking"}, {"id_aventura", "1"}, {"idUsuario", ""}, {"teamName", ""}})
                .body);
        ASSERT_TRUE(ranked.ok());
        std::vector<std::pair<std::string, std::string>> service, shown;
        for (const auto& row : ranked.items)
            if (named.count(row.name)) service.emplace_back(row.name, row.time_final);
        for (const auto& row : first.rows) shown.emplace_back(row.team, row.time);
        EXPECT_EQ(shown, service) << figures_;

        for (const auto& row : first.rows) {
            const auto seconds = protocol::ParseDuration(row.time);
            ASSERT_TRUE(seconds) << row.time;
            std::set<std::int64_t> sent;
            std::string said;
            for (const auto& p : result.phones)
                if (p.team == row.team)
                    for (const auto& f : p.finishes)
                        if (f.game == p.game)
                            if (const auto total = protocol::ParseDuration(f.total)) {
                                sent.insert(*total);
                                said += " " + f.total;
                            }
            EXPECT_TRUE(sent.count(*seconds)) << row.team << " ends on " << row.time << ", its phones sent" << said;
        }
    }

    // The statistics the service stored for each team's game are exactly the ones its phones sent
    // and it answered; with nothing lost on the way, every step of each team has its street found.
    void ExpectStatisticsAsPlayed(const sim::GameResult& result, bool nothingLost) {
        std::map<int, std::vector<const sim::PhoneResult*>> games;
        for (const auto& p : result.phones) games[p.game].push_back(&p);
        ASSERT_EQ(games.size(), game_.teams.size());
        const char* admin = std::getenv("OMB_ADMIN_BIN");
        ASSERT_TRUE(admin && *admin);
        for (const auto& [id, phones] : games) {
            SCOPED_TRACE(phones.front()->team);
            const test::ToolRun run =
                test::RunTool({admin, "--db", backend_->database(), "stats", "--game", std::to_string(id)});
            ASSERT_EQ(run.status, 0) << run.output;
            const auto table = ReadCsv(run.output);
            ASSERT_FALSE(table.empty());
            ASSERT_EQ(table.front().size(), 15u) << run.output;
            std::multiset<StatRow> stored, sent;
            for (std::size_t r = 1; r < table.size(); ++r) {
                const auto& c = table[r];
                ASSERT_EQ(c.size(), 15u);
                stored.insert({c[3], Int(c[4]), Int(c[5]), c[8], Int(c[9]), Int(c[10]), c[11], Int(c[12])});
            }
            for (const auto* p : phones)
                for (const auto& s : p->statistics)
                    if (s.game == id)
                        sent.insert({p->userName, s.step, s.trial, s.tipo, s.ok, s.automatic, s.respuesta, s.penalty});
            EXPECT_EQ(stored, sent) << figures_;
            EXPECT_FALSE(stored.empty());
            if (!nothingLost) continue;
            // Every step the team went through has its street found: chosen, arranged or given by time.
            const std::set<std::string> found = {std::string(protocol::statistic::kValidarCalle),
                                                 std::string(protocol::statistic::kValidarCalleAnagrama),
                                                 std::string(protocol::statistic::kOrdenarLetras)};
            for (const auto& t : phones.front()->transitions) {
                if (t.stage.find(" street") == std::string::npos) continue;
                const int step = std::stoi(t.stage);
                const bool any = std::any_of(stored.begin(), stored.end(), [&](const StatRow& row) {
                    return std::get<1>(row) == step && found.count(std::get<3>(row)) && std::get<4>(row) == 1;
                });
                EXPECT_TRUE(any) << "no street found on step " << step << "\n" << figures_;
            }
        }
    }

    // On a clear network phones that neither lost their connection nor closed the app walk the
    // whole road; the others (and every phone when replies are lost: a stage can pass between two
    // that arrive) the part of it they were there for, in its order, to the end screen.
    void ExpectRoads(const sim::GameResult& result, bool clearNetwork) {
        for (const auto& phone : result.phones) {
            SCOPED_TRACE("phone " + std::to_string(phone.number) + " of " + phone.team);
            if (!clearNetwork || phone.behaviour == sim::Behaviour::Offline ||
                phone.behaviour == sim::Behaviour::Restarts) {
                EXPECT_TRUE(IsSubsequence(Stages(phone), kRoad)) << figures_;
                EXPECT_EQ(Stages(phone).back(), "fin") << figures_;
            } else {
                EXPECT_EQ(Stages(phone), kRoad) << figures_;
            }
        }
    }

    test::DemoBackend::Options options_;
    std::unique_ptr<test::DemoBackend> backend_;
    std::vector<std::string> teams_;  // the booking's teams, by name
    SystemClock system_;
    ScaledClock clock_{system_, kSpeed};
    sim::GameOptions game_;
    std::string figures_;
};

TEST_F(GameTogether, TwoTeamsOfThreePhonesMoveThroughEveryStageTogether) {
    const sim::GameResult result = Play({}, {}, 3);
    ExpectRoads(result, true);
    ExpectEndScreensAgreeWithTheService(result);
    ExpectStatisticsAsPlayed(result, true);
    const std::string& figures = figures_;
    const sim::GameOptions& game = game_;
    test::DemoBackend& backend = *backend_;
    ScaledClock& clock = clock_;

    // Every stage but the end screen (shown after the game-over popup and video) reaches the
    // other members with the state reply after the first member's, or the one after it when a
    // query was already on its way.
    for (const std::string& team : game.teams)
        for (const std::string& stage : kRoad) {
            if (stage == "fin") continue;
            double first = -1;
            for (const auto& p : result.phones)
                if (p.team == team && At(p, stage) >= 0 && (first < 0 || At(p, stage) < first)) first = At(p, stage);
            for (const auto& p : result.phones) {
                if (p.team != team || At(p, stage) < 0) continue;
                EXPECT_LE(RepliesBetween(p, first, At(p, stage)), 2)
                    << team << " \"" << stage << "\": phone " << p.number << " showed it at " << At(p, stage)
                    << " s, the first at " << first << " s\n"
                    << figures;
            }
        }
    // A phone started after the game, in Basque, joins the booking's third team and opens the
    // demo card's ranking and library the way its player would.
    MemoryLog log;
    net::QtTransport transport;
    QTemporaryDir files;
    App app(clock, log, 11);
    tour::SetUpHeadlessPhone(app, transport, files.path(), game.backend);
    tour::FirstRunChoices choices;
    choices.language = QStringLiteral("Euskara");
    choices.team = QString::fromStdString(teams_[2]);
    choices.timeLimit = 20.0 * kSpeed;
    tour::Tour player(app, tour::FirstRunSteps(choices));
    app.scenes().Load(kEscenaMenuPrincipal);
    app.scenes().ApplyPending();
    player.Start();
    ASSERT_TRUE(RunUntil(
                    app, [&] { return !player.Running(); }, 60000) &&
                player.Done())
        << (player.Failed() ? player.failure() : "the first run took too long");
    auto* card = tour::FindObject(app, "panelSelectorNivel/horizontalScrollSnap/panel/BloqueAventura");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->Find("panelDatos/Titulo"), nullptr);
    EXPECT_EQ(card->Find("panelDatos/Titulo")->GetComponent<ui::Text>()->text(),
              test::LanguageText("content/demo/adventure/textos.csv", QStringLiteral("Titulo_Aventura"),
                                 QStringLiteral("Basque")));
    auto& menu = *app.scenes().FindAll<ScriptUIMenuPrincipal>().front();
    auto& ranking = *card->Find("panelRanking")->GetComponent<ControladorRanking>();
    auto& library = *card->Find("panelBiblioteca")->GetComponent<ControladorBiblioteca>();

    // The service's ranking of the demo adventure names both teams with their final times.
    const auto ranked = json::FromJson<protocol::DatosRanking>(
        test::Post(backend.servicePort(), {{"functionName", "ObtenerRanking"},
                                           {"id_aventura", "1"},
                                           {"idUsuario", app.Get<Prefs>().GetString("idUsuario", "")},
                                           {"teamName", ""}})
            .body);
    ASSERT_TRUE(ranked.ok());
    std::map<QString, QString> serviceTimes;
    for (const auto& row : ranked.items)
        serviceTimes[QString::fromStdString(row.name)] = QString::fromStdString(row.time_final);
    menu.PulsarRankingNew();
    ASSERT_TRUE(RunUntil(
        app, [&] { return ranking.listaDatos.size() >= game.teams.size() && !ranking.spinnerLoading->activeSelf(); },
        20000))
        << "the ranking shows " << ranking.listaDatos.size() << " rows";
    std::map<QString, QString> shown;
    for (const auto& row : ranking.listaDatos) shown[row->txtDato->text()] = row->txtTexto2->text();
    for (const std::string& team : game.teams) {
        const QString name = QString::fromStdString(team);
        ASSERT_TRUE(shown.count(name)) << team << " is not in the ranking";
        EXPECT_EQ(shown[name], serviceTimes[name]) << team;
        // A whole game: more than nothing, no longer than the run on the same sped-up clock.
        const int seconds = Seconds(shown[name]);
        EXPECT_GT(seconds, 0) << team << ": " << shown[name].toStdString();
        EXPECT_LE(seconds, result.phoneSeconds + 60) << team << ": " << shown[name].toStdString();
    }

    // The library lists the demo's entries in the phone's language.
    menu.PulsarBiblioNew();
    const std::vector<QString> expected = SeedLibrary(QStringLiteral("Basque"));
    ASSERT_FALSE(expected.empty());
    ASSERT_TRUE(RunUntil(
        app, [&] { return library.listaDatos.size() >= expected.size(); }, 20000))
        << "the library shows " << library.listaDatos.size() << " entries";
    std::vector<QString> titles;
    for (const auto& entry : library.listaDatos) titles.push_back(entry->txtTitulo->text());
    EXPECT_EQ(titles, expected);
}

// A fifth of the exchanges lost and every answer held back up to 1 s; in each team one player
// answers every quiz wrong, one gives every riddle up and one loses the connection for a while.
TEST_F(GameTogether, PoorNetworkStillEndsWithEveryPhoneOnTheSameEndScreen) {
    using B = sim::Behaviour;
    const sim::GameResult result = Play({0.2, 1.0, 10}, {B::QuizWrong, B::GivesUp, B::Offline}, 5);
    ExpectRoads(result, false);
    ExpectEndScreensAgreeWithTheService(result);
    ExpectStatisticsAsPlayed(result, false);
    // The kinds of statistic that are not a riddle's.
    std::set<std::string_view> notRiddles;
    {
        namespace st = protocol::statistic;
        notRiddles = {st::kPruebaCargada,      st::kValidarCalle,      st::kValidarCalleAnagrama, st::kOrdenarLetras,
                      st::kAcertijoPistaTexto, st::kAcertijoPistaMapa, st::kBonusCargado,         st::kBonus,
                      st::kBonusAceptado};
    }
    for (const auto& p : result.phones) {
        EXPECT_GT(p.network.lostRequests + p.network.lostAnswers, 0) << "phone " << p.number;
        for (const auto& s : p.statistics) {
            // A wrong answer is the only answer a player who answers wrong gives.
            if (p.behaviour == B::QuizWrong && s.tipo == protocol::statistic::kBonus) {
                EXPECT_EQ(s.ok, 0) << "phone " << p.number << " step " << s.step;
            }
            // A player who gives every riddle up solves none itself.
            if (p.behaviour == B::GivesUp && !notRiddles.count(s.tipo)) {
                EXPECT_FALSE(s.ok == 1 && s.automatic == 0) << "phone " << p.number << " " << s.tipo;
            }
        }
    }
}

// One phone of each team closes its app during a trial, one during the second trial's riddle,
// the other while the third trial's clues come, and comes back through the menu's start button;
// the others solve fast and slowly.
TEST_F(GameTogether, PhonesRestartedMidTrialRejoinAndEndWithTheirTeams) {
    using B = sim::Behaviour;
    game_.restartAt = {"2 riddle", "3"};
    const sim::GameResult result = Play({}, {B::Fast, B::Restarts, B::Slow}, 7);
    ExpectRoads(result, true);
    ExpectEndScreensAgreeWithTheService(result);
    ExpectStatisticsAsPlayed(result, true);
    // Each closed its app during the trial its team was told to, before the team left it.
    std::set<std::string> restarted;
    for (const auto& p : result.phones)
        if (p.behaviour == B::Restarts) {
            EXPECT_EQ(p.restarts, 1) << "phone " << p.number;
            EXPECT_FALSE(p.endedWhileClosed) << "phone " << p.number;
            const std::string& at = p.team == game_.teams[0] ? game_.restartAt[0] : game_.restartAt[1];
            EXPECT_EQ(Int(p.restartedOn), Int(at)) << "phone " << p.number << " on " << p.restartedOn;
            restarted.insert(p.team);
        }
    EXPECT_EQ(restarted.size(), game_.teams.size());
}

// A player closes the app during the end video and opens it again: the game is over, so the
// adventure card offers the previous game instead of a start, while the team-mate ends on the
// end screen.
TEST_F(GameTogether, AnAppOpenedAgainAfterTheEndOffersThePreviousGame) {
    using B = sim::Behaviour;
    game_.restartAt = {"end"};
    game_.restartAfter = 0;
    const sim::GameResult result = Play({}, {B::Fast, B::Restarts}, 9, 1, 2);
    ASSERT_EQ(result.phones.size(), 2u);
    const auto& stays = result.phones[0];
    const auto& reopens = result.phones[1];
    EXPECT_FALSE(stays.endedWhileClosed);
    ASSERT_TRUE(stays.end) << figures_;
    ASSERT_EQ(stays.end->rows.size(), 1u);
    EXPECT_EQ(stays.end->rows[0].team, game_.teams[0]);
    EXPECT_EQ(reopens.restarts, 1);
    EXPECT_EQ(reopens.restartedOn, "end");
    EXPECT_TRUE(reopens.endedWhileClosed) << reopens.failure << "\n" << reopens.logTail << figures_;
}

}  // namespace
}  // namespace omb

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);  // the real transport and the package server live in its event loop
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
