// A headless app device against the real service: a first start with no stored preferences, played
// by the first-run tour from the language list to the adventure cards of the booking's city.
// OMB_SHOW_LOG=1 prints the app's log and the service's after the run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "app/backend/SesionGuardada.h"
#include "app/boot/AppServices.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "engine/json/JsonHelper.h"
#include "engine/log/Log.h"
#include "engine/net/QtTransport.h"
#include "engine/scene/App.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"
#include "tests/fixtures/backend/DemoBackend.h"
#include "tests/fixtures/tour/FirstRun.h"
#include "tests/integration/LanguageText.h"
#include "tests/integration/RecordingTransport.h"
#include "tests/service/common/HttpClient.h"

// Readable QString values in failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace omb {
namespace {

using test::RecordingTransport;

constexpr double kStepSeconds = 10.0;
constexpr int kRunLimitMillis = 28000;

template <class T>
std::vector<T> Records(const RecordingTransport::Exchange& exchange) {
    if (!exchange.reply) return {};
    const auto parsed = json::FromJson<T>(exchange.reply->body.toStdString());
    return parsed.ok() ? parsed.items : std::vector<T>{};
}

template <class T>
T* Node(App& app, const std::string& path) {
    auto* object = tour::FindObject(app, path);
    return object ? object->GetComponent<T>() : nullptr;
}

class FirstRun : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string problem = backend.Start();
        ASSERT_TRUE(problem.empty()) << problem;
    }

    // Fills a team of the demo booking with players of other devices.
    void FillTeam(const std::string& name) {
        const auto booking =
            test::Post(backend.servicePort(), {{"functionName", "ComprobarCodigoReserva"}, {"IdReserva", "DEMO1"}});
        ASSERT_EQ(booking.status, 200) << booking.body;
        const auto entries = json::FromJson<protocol::DataComprobarCodigoReserva>(booking.body);
        ASSERT_TRUE(entries.ok()) << booking.body;
        for (const auto& entry : entries.items) {
            if (entry.NombreEquipo != name) continue;
            for (int i = entry.cuantos; i < entry.JugadoresEquipo; ++i) {
                const auto joined = test::Post(backend.servicePort(), {{"functionName", "UnirseAPartidaConReserva"},
                                                                       {"IdPartida", std::to_string(entry.id)},
                                                                       {"idUsuario", ""}});
                ASSERT_EQ(joined.status, 200) << joined.body;
            }
            return;
        }
        FAIL() << "no team " << name << " in " << booking.body;
    }

    // Ticks the app's frame loop in real time while Qt delivers replies, until `done` holds or
    // the time is up.
    void RunUntil(const std::function<bool()>& done, int limitMillis) {
        QEventLoop events;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            app.loop().Tick();
            if (done()) events.quit();
        });
        QTimer::singleShot(limitMillis, &events, &QEventLoop::quit);
        ticker.start();
        if (!done()) events.exec();
        ticker.stop();
    }

    std::string Diagnostics() const {
        std::string text = "\n--- app log ---\n";
        for (const auto& entry : log.Entries()) text += entry.line + "\n";
        return text + "--- service log ---\n" + backend.ServiceLog();
    }

    test::DemoBackend backend;
    SystemClock clock;
    MemoryLog log;
    net::QtTransport qt;
    RecordingTransport transport{qt};
    App app{clock, log, 7};
};

TEST_F(FirstRun, FromNoPreferencesToTheBookingsAdventureCards) {
    ASSERT_NO_FATAL_FAILURE(FillTeam("Gaviotas"));

    InstallHeadlessServices(app, transport);
    AjustesEscenaMenu ajustes;
    ajustes.urlDB = backend.endpoint();
    ajustes.urlCheckInternetInicial = backend.probe();
    RegistrarEscenaMenu(app, ajustes);
    auto& prefs = app.Get<Prefs>();
    ASSERT_EQ(prefs.Size(), 0u);
    app.scenes().Load(kEscenaMenuPrincipal);
    app.scenes().ApplyPending();

    tour::FirstRunChoices choices;
    choices.language = QStringLiteral("Euskara");
    choices.bookingCode = QStringLiteral("demo1 ");
    choices.timeLimit = kStepSeconds;
    tour::Tour player(app, tour::FirstRunSteps(choices));

    // What each screen showed when the player got there.
    std::map<std::string, std::string> storedCode;
    bool firstTeamSelectable = true, secondTeamSelectable = false;
    QString firstTeam, bookingTitle;
    player.OnScreen([&](const tour::Step& step, int) {
        storedCode[step.name] = prefs.GetString("IdReserva", "(none)");
        if (step.name == "code typed")
            if (auto* title = Node<ui::Text>(app, "ControladorCodigoReserva/Titulo")) bookingTitle = title->text();
        if (step.name == "team choice") {
            const std::string teams = "ControladorCodigoReserva/SeleccionEquipo/panelEquipos/";
            if (auto* name = Node<ui::Text>(app, teams + "Equipo1/NombreEquipo")) firstTeam = name->text();
            if (auto* b = Node<ui::Button>(app, teams + "Equipo1")) firstTeamSelectable = b->interactable();
            if (auto* b = Node<ui::Button>(app, teams + "Equipo2")) secondTeamSelectable = b->interactable();
        }
    });
    player.Start();
    RunUntil([&player] { return !player.Running(); }, kRunLimitMillis);
    ASSERT_TRUE(player.Done()) << (player.Failed() ? player.failure() : "the run took too long") << Diagnostics();

    if (std::getenv("OMB_SHOW_LOG")) std::printf("%s\n", Diagnostics().c_str());
    // Start-up: the probe went to the local service, the configuration package came from the
    // package address of the remote configuration.
    ASSERT_FALSE(transport.exchanges().empty());
    EXPECT_EQ(transport.exchanges().front().method, "GET");
    EXPECT_EQ(transport.exchanges().front().url, backend.probe());
    EXPECT_TRUE(backend.files().requests().contains(QStringLiteral("/configuracion.ombpack")));
    EXPECT_EQ(prefs.GetString("urlProbarInternet", ""), backend.probe());

    // Language and notices.
    EXPECT_EQ(prefs.GetString("Idioma", ""), "Basque");
    EXPECT_EQ(prefs.GetInt("IdiomaSeleccionado", 0), 1);
    EXPECT_EQ(prefs.GetInt("PanelesAvisos", 0), 1);
    EXPECT_EQ(bookingTitle, test::LanguageText("app/content/dictionary/texts/TextsFile.csv",
                                               QStringLiteral("ReservaTitulo"), QStringLiteral("Basque")));

    // The code: stored upper case and trimmed while checking, sent upper case as typed.
    const auto checks = transport.Posted("ComprobarCodigoReserva");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0]->form, (net::Form{{"functionName", "ComprobarCodigoReserva"}, {"IdReserva", "DEMO1 "}}));
    EXPECT_EQ(storedCode["team choice"], "DEMO1");
    const auto entries = Records<protocol::DataComprobarCodigoReserva>(*checks[0]);
    ASSERT_EQ(entries.size(), 3u);

    // The full team is shown but not selectable; the player joined the next one.
    EXPECT_EQ(firstTeam, "Gaviotas");
    EXPECT_FALSE(firstTeamSelectable);
    EXPECT_TRUE(secondTeamSelectable);
    const auto joins = transport.Posted("UnirseAPartidaConReserva");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0]->form, (net::Form{{"functionName", "UnirseAPartidaConReserva"},
                                         {"IdPartida", std::to_string(entries[1].id)},
                                         {"idUsuario", ""}}));
    const auto joined = Records<protocol::DataUnirseAPartidaConReserva>(*joins[0]);
    ASSERT_EQ(joined.size(), 1u);

    // Signed in and in that team.
    EXPECT_FALSE(joined[0].idUsuario.empty());
    EXPECT_EQ(prefs.GetString("idUsuario", ""), joined[0].idUsuario);
    EXPECT_EQ(prefs.GetInt("idEquipo", 0), entries[1].idTeam);
    EXPECT_EQ(prefs.GetString("nombreEquipo", ""), "Txipirones");
    EXPECT_EQ(prefs.GetInt("Logueado", 0), 1);

    // The credential is in the protected store, never among the plain preferences.
    const std::string credential = app.Get<CredentialStore>().Read(std::string(kClaveCredencial)).value_or("");
    EXPECT_FALSE(credential.empty());
    EXPECT_EQ(credential, joined[0].pass);
    EXPECT_FALSE(prefs.HasKey("password"));
    for (const auto& key : prefs.Keys())
        EXPECT_NE(prefs.GetString(key, ""), credential) << "the credential is stored in the clear under " << key;

    // The adventure cards of the booking's city, in the chosen language.
    EXPECT_EQ(prefs.GetInt("Ciudad", 0), entries[0].Ciudad);
    const auto lists = transport.Posted("ObtenerAventuras");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(net::FormValue(lists.back()->form, "ciudad"), std::to_string(entries[0].Ciudad));
    EXPECT_EQ(net::FormValue(lists.back()->form, "idioma"), "Basque");
    EXPECT_EQ(net::FormValue(lists.back()->form, "IdReserva"), "");  // the code went once joined
    auto* pages = tour::FindObject(app, "panelSelectorNivel/horizontalScrollSnap/panel");
    ASSERT_NE(pages, nullptr);
    std::vector<QString> titles;
    for (const auto& card : pages->children())
        if (auto* title = card->Find("panelDatos/Titulo"); title && card->activeInHierarchy())
            titles.push_back(title->GetComponent<ui::Text>()->text());
    EXPECT_EQ(titles, std::vector<QString>{QStringLiteral("Alde Zaharreko sekretuak")});

    // The card asks for the player's status of its adventure, which names the booking again.
    RunUntil(
        [&] {
            const auto status = transport.Posted("ComprobarAventuraUsuario");
            return !status.empty() && status.back()->reply.has_value();
        },
        kRunLimitMillis);
    app.loop().Tick();
    EXPECT_EQ(prefs.GetString("IdReserva", ""), "DEMO1");
    auto* code = tour::FindObject(
        app, "panelSelectorNivel/horizontalScrollSnap/panel/BloqueAventura/panelInformacion/CodigoReserva");
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->GetComponent<ui::Text>()->text().endsWith(QStringLiteral(": DEMO1")))
        << code->GetComponent<ui::Text>()->text().toStdString();

    // What another device started later would read from the service: the player is in the team.
    const auto members =
        test::Post(backend.servicePort(),
                   {{"functionName", "MirarSiTengoEquipo"}, {"idUsuario", joined[0].idUsuario}, {"IdPartida", "0"}});
    EXPECT_NE(members.body.find("Txipirones"), std::string::npos) << members.body;
}

}  // namespace
}  // namespace omb

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);  // the real transport and the package server live in its event loop
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
