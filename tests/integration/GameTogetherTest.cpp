// Two teams of three phones play the demo adventure from a fresh install to the end screen
// against the real service, the service and the phones on one clock sped up 40 times. Every phone
// of a team must go through the same stages (trial loaded, street validated, riddle, quiz where
// the trial has one, next step ... game over, end screen), and each stage must reach every member
// with the state reply that follows the first member's: within one poll interval plus the reply
// time of the first. That is counted in state replies, not in seconds, so a busy machine that
// stretches the sped-up clock cannot make it fail or pass.
// After the game a fresh phone on the same service, in another language, opens the demo card's
// ranking (both teams with the times the service holds) and library (the entries of its language).
// OMB_SHOW_LOG=1 prints the figures after the run.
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
#include <string>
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
#include "protocol/Records.h"
#include "tests/fixtures/backend/DemoBackend.h"
#include "tests/fixtures/tour/FirstRun.h"
#include "tests/fixtures/tour/Launch.h"
#include "tests/integration/DemoGame.h"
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

// A text of the demo adventure's language file in one language.
QString DemoText(const QString& key, const QString& language) {
    QFile file(QString::fromStdString(test::SourcePath("content/demo/adventure/textos.csv")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    const auto column = lines.value(0).trimmed().split(';').indexOf(language);
    for (const auto& line : lines)
        if (line.section(';', 0, 0) == key) return line.trimmed().split(';').value(column);
    return {};
}

TEST(GameTogether, TwoTeamsOfThreePhonesMoveThroughEveryStageTogether) {
    test::DemoBackend::Options options;
    options.clockSpeed = kSpeed;
    test::DemoBackend backend(options);
    std::vector<std::string> booked;
    const std::string problem = test::StartDemo(backend, booked);
    ASSERT_TRUE(problem.empty()) << problem;
    ASSERT_GE(booked.size(), 3u);

    SystemClock system;
    ScaledClock clock(system, kSpeed);
    sim::GameOptions game = test::DemoGameOptions(backend, kSpeed);
    game.teams = {booked[0], booked[1]};
    game.phonesPerTeam = kPhones;
    game.seed = 3;
    const sim::GameResult result = sim::PlayGame(clock, game, {});
    const sim::Summary summary = sim::Summarise(result);
    const std::string figures = sim::Text(result, summary);
    if (std::getenv("OMB_SHOW_LOG")) std::printf("%s\n", figures.c_str());

    ASSERT_EQ(result.phones.size(), 2u * kPhones);
    for (const auto& phone : result.phones) {
        SCOPED_TRACE("phone " + std::to_string(phone.number) + " of " + phone.team);
        EXPECT_FALSE(phone.stuck) << phone.failure << "\n" << phone.logTail << figures;
        EXPECT_EQ(Stages(phone), kRoad) << figures;
    }
    EXPECT_TRUE(summary.ok()) << figures;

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
    choices.team = QString::fromStdString(booked[2]);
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
              DemoText(QStringLiteral("Titulo_Aventura"), QStringLiteral("Basque")));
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

}  // namespace
}  // namespace omb

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);  // the real transport and the package server live in its event loop
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
