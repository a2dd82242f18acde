// The organiser's live page: what its data says of a game, who may see it, and the page itself
// in headless Chromium following a game the service's own operations play.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "service/main/OrganiserPage.h"
#include "tests/fixtures/browser/Browser.h"
#include "tests/service/common/AdminCommand.h"
#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

using service::OrganiserJson;
using service::OrganiserOptions;
using service::OrganiserTeam;
using service::OrganiserView;

// Accepted forms include a decimal comma, U+2212 as the minus sign, spaces around the numbers, an
// explicit plus and leading zeros. Refused are a missing or third part, trailing letters, "nan",
// and values beyond 90 degrees of latitude or 180 of longitude.
TEST(OrganiserData, PositionsAsPhonesWriteThem) {
    struct Case {
        const char* text;
        bool ok;
        double lat, lon;
    } const cases[] = {
        {"43.3236;-1.9853", true, 43.3236, -1.9853},
        {"43,3236;\u22121,9853", true, 43.3236, -1.9853},  // decimal comma, minus sign
        {" 43.3 ; +2.5 ", true, 43.3, 2.5},
        {"43.2020;02.3030", true, 43.202, 2.303},
        {"", false, 0, 0},
        {"43.3236", false, 0, 0},
        {"91;0", false, 0, 0},
        {"0;181", false, 0, 0},
        {"nan;0", false, 0, 0},
        {"43.1x;2", false, 0, 0},
        {"1;2;3", false, 0, 0},
    };
    for (const auto& c : cases) {
        // The start values lie far from the expected ones, so a parser that returns true without
        // writing both is caught. After a refusal the outputs are not checked.
        double lat = -1, lon = -1;
        EXPECT_EQ(service::ParsePosition(c.text, lat, lon), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(lat, c.lat, 1e-9) << c.text;
            EXPECT_NEAR(lon, c.lon, 1e-9) << c.text;
        }
    }
}

// A tile address needs an http or https scheme and all three placeholders.
TEST(OrganiserData, TileAddresses) {
    EXPECT_TRUE(service::IsTileUrl("https://tiles.example/{z}/{x}/{y}.png"));
    EXPECT_TRUE(service::IsTileUrl("http://127.0.0.1:8088/t/{z}/{x}/{y}"));
    EXPECT_FALSE(service::IsTileUrl("ftp://tiles.example/{z}/{x}/{y}.png"));
    EXPECT_FALSE(service::IsTileUrl("https://tiles.example/{z}/{x}.png"));
    // The quote would end an HTML attribute and let the rest add a script handler.
    EXPECT_FALSE(service::IsTileUrl("https://tiles.example/{z}/{x}/{y}.png\" onload=\"x"));
    // It has all three placeholders, so only its scheme can get it refused.
    EXPECT_FALSE(service::IsTileUrl("javascript:alert(1)//{z}{x}{y}"));
}

TEST(OrganiserData, StagesRanksAndNamesThatCannotBreakThePage) {
    OrganiserView view;
    view.bookingCode = "DIA1";
    view.adventure = "Parte </script> Vieja";
    view.steps = 8;
    // Makes a started team at step 3 in blue and then lets the callback alter it, so each entry
    // below names just what sets it apart.
    const auto team = [](std::string name, auto change) {
        OrganiserTeam t;
        t.name = std::move(name);
        t.color = "AZUL";
        t.step = 3;
        t.started = true;
        change(t);
        return t;
    };
    view.teams = {
        team("waiting", [](OrganiserTeam& t) { t.started = false; }),
        team("street", [](OrganiserTeam& t) { t.street = 2; }),
        team("riddle", [](OrganiserTeam& t) { t.riddleShown = true; }),
        team("quiz", [](OrganiserTeam& t) { t.riddleShown = t.quizShown = true; }),
        team("slow", [](OrganiserTeam& t) { t.finished = true, t.totalSeconds = 4000; }),
        team("fast", [](OrganiserTeam& t) { t.finished = true, t.totalSeconds = 3000, t.color = "VERDE OSCURO"; }),
        team("tied", [](OrganiserTeam& t) { t.finished = true, t.totalSeconds = 3000, t.color = "rosa"; }),
        team("\"<b>\"", [](OrganiserTeam& t) { t.position = "43,32;\u22121,98"; }),
    };
    const auto json = nlohmann::json::parse(OrganiserJson(view, {}, 100));
    const auto& teams = json["teams"];
    ASSERT_EQ(teams.size(), 8u);
    // In the order of the teams above. The quiz team has its riddle shown too, so the later stage
    // wins, and the last team, started with nothing shown, is on the street.
    const std::vector<std::string> stages = {"waiting",  "street",   "riddle",   "quiz",
                                             "finished", "finished", "finished", "street"};
    // Only finished teams are ranked; the others get 0. The two with 3000 seconds share rank 1,
    // and the one with 4000 gets 3, because two teams are ahead of it.
    const std::vector<int> ranks = {0, 0, 0, 0, 3, 1, 1, 0};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(teams[i]["stage"], stages[i]) << i;
        EXPECT_EQ(teams[i]["rank"], ranks[i]) << i;
    }
    EXPECT_EQ(teams[1]["clues"], 2);
    EXPECT_EQ(teams[5]["colour"], "#088423");
    EXPECT_EQ(teams[6]["colour"], "#e1c61d");  // an unknown colour is the app's yellow
    EXPECT_EQ(teams[4]["totalSeconds"], 4000);
    // A team that has not finished has a null total, not 0, which could pass for a real time.
    EXPECT_TRUE(teams[1]["totalSeconds"].is_null());
    EXPECT_TRUE(teams[1]["position"].is_null());
    EXPECT_NEAR(teams[7]["position"]["lat"].get<double>(), 43.32, 1e-9);
    EXPECT_NEAR(teams[7]["position"]["lon"].get<double>(), -1.98, 1e-9);
    // Parsing undoes the escapes, so the name must come back exactly as it was given.
    EXPECT_EQ(teams[7]["name"], "\"<b>\"");
    EXPECT_EQ(json["adventure"], "Parte </script> Vieja");
    // The raw text is searched here because the parsed form no longer shows escapes. Without them,
    // the "</script>" in the adventure's name could end a script element that holds this data.
    const std::string text = OrganiserJson(view, {}, 100);
    EXPECT_EQ(text.find('<'), std::string::npos) << "markup characters go out escaped";
    EXPECT_EQ(text.find('>'), std::string::npos);
}

using Output = AdminOutput;

class OrganiserPage : public ServiceFixture {
protected:
    // A tile server that does not answer (nothing listens on the discard port): the page must
    // fall back to its drawn background. Positions reach the database within 0.5 s, so a new
    // position is on the page within one refresh of the page and that.
    std::vector<std::string> ServiceFlags() const override {
        return {"--tile-url", "http://127.0.0.1:9/{z}/{x}/{y}.png", "--position-flush-ms", "500"};
    }
    std::string SeedFile() const override {
        // Without OMB_SOURCE_DIR the seed is looked up from the current directory, so the test
        // must then run from the source root.
        const char* root = std::getenv("OMB_SOURCE_DIR");
        return std::string(root ? root : ".") + "/tests/fixtures/organiser/organiser_seed.json";
    }

    // The address organiser-link prints, checked, with the part after the host.
    std::string Link(const std::string& code) {
        const std::string base = "http://127.0.0.1:" + std::to_string(port());
        // The base is passed with a trailing slash, while the check below expects a single slash
        // before "organiser".
        const Output out = Admin("--db " + db_->address() + " organiser-link " + code + " --base " + base + "/");
        EXPECT_EQ(out.status, 0) << out.text;
        EXPECT_EQ(out.text.rfind(base + "/organiser/?booking=" + code + "&token=", 0), 0u) << out.text;
        if (out.text.empty() || out.text.back() != '\n') return {};
        // The last - 1 drops the newline.
        return out.text.substr(base.size(), out.text.size() - base.size() - 1);
    }

    // Joins with an empty idUsuario and returns the one in the reply, which later operations must
    // send. A failed join is reported here and gives an empty string.
    std::string Join(const std::string& game) {
        const auto reply =
            Post(port(), MakeForm(op::kUnirseAPartidaConReserva, {{"IdPartida", game}, {"idUsuario", ""}}));
        const auto parsed = omb::json::FromJson<DataUnirseAPartidaConReserva>(reply.body);
        EXPECT_TRUE(parsed.ok() && parsed.items.size() == 1) << reply.body;
        return parsed.items.empty() ? std::string() : parsed.items[0].idUsuario;
    }

    // Failures are recorded but do not stop the test. With no expected text, only the status is
    // checked.
    void Send(std::string_view operation, const Fields& fields, const std::string& expected = "") {
        const auto reply = Post(port(), MakeForm(operation, fields));
        EXPECT_EQ(reply.status, 200) << operation << ": " << reply.body;
        if (!expected.empty()) {
            EXPECT_EQ(reply.body, expected) << operation;
        }
    }
};

// "&token=" is 7 characters long; a link without it gives an empty token.
std::string Token(const std::string& link) {
    const auto at = link.find("&token=");
    return at == std::string::npos ? std::string() : link.substr(at + 7);
}

// Tries right, wrong, missing, shortened and swapped tokens on the page and on its data, then
// checks that a new link replaces the old.
TEST_P(OrganiserPage, OnlyTheBookingsTokenOpensThePageAndItsData) {
    const std::string link = Link("DIA1");
    ASSERT_FALSE(link.empty());
    const std::string token = Token(link);
    ASSERT_EQ(token.size(), 64u);
    const std::string other = Link("OTRA");
    // It has the right length but can never equal the token, as its last character is chosen to
    // differ: "c" when the token ends in "b", otherwise "b".
    const std::string wrong = std::string(63, 'a') + (token.back() == 'b' ? "c" : "b");
    EXPECT_NE(Admin("--db " + db_->address() + " organiser-link NADA").status, 0) << "no token for no booking";

    struct Case {
        std::string path;
        int status;
    } const cases[] = {
        {link, 200},
        {"/organiser/state?booking=DIA1&token=" + token, 200},
        {"/organiser/?booking=DIA1&token=" + wrong, 403},
        {"/organiser/state?booking=DIA1&token=" + wrong, 403},
        {"/organiser/?booking=DIA1", 403},
        {"/organiser/state?booking=DIA1&token=", 403},
        {"/organiser/state?booking=OTRA&token=" + token, 403},  // a token opens its own booking only
        {"/organiser/state?booking=DIA1&token=" + Token(other), 403},
        {"/organiser/state?booking=NADA&token=" + token, 403},
        {"/organiser/state?booking=DIA1%27--&token=" + token, 403},
        {"/organiser/state?booking=DIA1&token=" + token.substr(0, 63), 403},
        {"/organiser/organiser.js", 200},
        {"/organiser/organiser.css", 200},
        {"/organiser/../health", 404},
        {"/organiser/nothing.js", 404},
    };
    for (const auto& c : cases) {
        const auto reply = Get(port(), c.path);
        EXPECT_EQ(reply.status, c.status) << c.path << "\n" << reply.body.substr(0, 200);
        // Every refusal has the same body, so the answer for the unknown booking NADA cannot be
        // told from that for a wrong token.
        if (c.status == 403) {
            EXPECT_EQ(reply.body, "Error: no autorizado") << c.path;
        }
    }
    const auto page = Get(port(), link);
    // The token is part of the page's address, and this header keeps the browser from passing that
    // address on to the tile server as the referrer.
    EXPECT_NE(page.headers.find("Referrer-Policy: no-referrer"), std::string::npos) << page.headers;
    EXPECT_NE(page.headers.find("Content-Security-Policy"), std::string::npos) << page.headers;
    EXPECT_NE(page.body.find("/organiser/organiser.js"), std::string::npos);

    // A new link for the booking ends the old one.
    const std::string again = Link("DIA1");
    // Checked after the new link is made, since the first one opened the page until then.
    EXPECT_EQ(Get(port(), link).status, 403);
    EXPECT_EQ(Get(port(), again).status, 200);
    EXPECT_EQ(db_->Snapshot().find(Token(again)), std::string::npos) << "the token is stored hashed only";
}

// Waits for `done` on what the page shows (a JSON text of its cards and markers).
struct Shown {
    // Both stay null when a read fails. A null list has size 0 and nothing to iterate, so
    // conditions on it come out false without special handling.
    nlohmann::json cards, markers;
    std::string text;
};

// Looks at the organiser page through script in the browser, so tests judge what is in the
// document and not what the service sent. The Browser is borrowed and must outlive this object.
class Page {
public:
    explicit Page(Browser& browser) : browser_(browser) {}
    // One script gathers cards and markers together, so both come from the same moment. Dataset
    // values are strings, hence comparisons such as step == "2"; marker places are turned into
    // numbers by parseFloat.
    Shown Read() {
        const auto value = browser_.Evaluate(
            "JSON.stringify({cards: [...document.querySelectorAll('.team')].map(e => ({team: e.dataset.team, "
            "step: e.dataset.step, stage: e.dataset.stage, clues: e.dataset.clues, penalty: e.dataset.penalty, "
            "rank: e.dataset.rank, text: e.innerText})), markers: "
            "[...document.querySelectorAll('.marker')].map(e => ({team: e.dataset.team, step: e.dataset.step, "
            "x: parseFloat(e.style.left), y: parseFloat(e.style.top)}))})");
        Shown s;
        // A failed evaluation gives an empty Shown, and WaitFor simply tries again.
        if (!value.is_string()) return s;
        const auto parsed = nlohmann::json::parse(value.get<std::string>(), nullptr, false);
        if (parsed.is_discarded()) return s;
        s.cards = parsed["cards"];
        s.markers = parsed["markers"];
        s.text = value.get<std::string>();
        return s;
    }
    // True when `done` held before the deadline; `last` is what was shown last.
    template <class Fn>
    bool WaitFor(std::chrono::milliseconds within, Fn done, Shown& last) {
        // The deadline is tested after each look, so the page is read at least once. It does not
        // interrupt a look: a single Evaluate may itself wait up to the 20 s of Browser::Call.
        const auto deadline = std::chrono::steady_clock::now() + within;
        for (;;) {
            last = Read();
            if (done(last)) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

private:
    Browser& browser_;
};

// The pointer leads into the list passed in, so it is valid only until that list changes; the next
// WaitFor into the same Shown replaces it.
const nlohmann::json* Find(const nlohmann::json& list, const std::string& team) {
    for (const auto& e : list)
        if (e.value("team", "") == team) return &e;
    return nullptr;
}

// Gives an empty string for a team that is not there, so callers can compare without a null check.
std::string Step(const nlohmann::json& list, const std::string& team) {
    const auto* e = Find(list, team);
    return e ? e->value("step", "") : "";
}

// Plays four games through the service's operations and checks after each phase that the open page
// shows the change. Later phases build on earlier ones, so their order is fixed.
TEST_P(OrganiserPage, FollowsAGameInHeadlessChromium) {
    const std::string link = Link("DIA1");
    ASSERT_FALSE(link.empty());
    const std::vector<std::pair<std::string, std::string>> teams = {
        {"Lobos", "401"}, {"Osos", "402"}, {"Linces", "403"}, {"Zorros <b>&", "404"}};
    std::vector<std::string> players;
    // players[i] belongs to teams[i]; the index ties them together throughout the test.
    for (const auto& [name, game] : teams) players.push_back(Join(game));
    // A second player in game 401 who never reports ready, which makes Lobos "Ready 1 / 2" below.
    // The same player sends that team's finish later.
    const std::string second = Join("401");
    Send(op::kEstoyListo,
         {{"idUsuario", players[0]}, {"IdPartida", "401"}, {"estoyListo", "1"}, {"idRemitente", players[0]}});

    // A local object, so Chromium is ended and its profile removed even when an ASSERT leaves the
    // test early.
    Browser browser;
    std::string error;
    ASSERT_TRUE(browser.Start(error)) << error;
    ASSERT_TRUE(browser.Open("http://127.0.0.1:" + std::to_string(port()) + link, error)) << error;
    Page page(browser);
    Shown shown;
    // Before the start: every team listed, waiting, with its ready players.
    ASSERT_TRUE(page.WaitFor(
        std::chrono::seconds(15), [](const Shown& s) { return s.cards.size() == 4; }, shown))
        << shown.text;
    // "Zorros <b>&" must be found under exactly this name, which shows that the page treats it as
    // text and not as markup.
    for (const auto& [name, game] : teams) {
        const auto* card = Find(shown.cards, name);
        ASSERT_NE(card, nullptr) << name << " in " << shown.text;
        EXPECT_EQ(card->value("stage", ""), "waiting") << name;
    }
    // Find cannot return null here, as the loop above has asserted that every team has a card.
    EXPECT_NE(Find(shown.cards, "Lobos")->value("text", "").find("Ready 1 / 2"), std::string::npos)
        << Find(shown.cards, "Lobos")->dump();
    EXPECT_EQ(shown.markers.size(), 0u) << "no team has reported a position yet";

    // The start, and every team's phone reporting where it is.
    const char* const places[] = {"43,3236;\u22121,9853", "43.3226;-1.9862", "43.3248;-1.9838", "43.3231;-1.9871"};
    // Each game is started before its phone reports a position. The first position uses the
    // decimal comma and U+2212, so that form is tested all the way to the map.
    for (std::size_t i = 0; i < teams.size(); ++i) {
        Send(op::kSetPartidaActivaProg, {{"IdPartida", teams[i].second}, {"idRemitente", players[i]}}, "done");
        Send(op::kGetInfoJuego,
             {{"IdPartida", teams[i].second}, {"idUsuario", players[i]}, {"coordenadas", places[i]}});
    }
    auto changed = std::chrono::steady_clock::now();
    EXPECT_TRUE(page.WaitFor(
        std::chrono::seconds(5),
        [](const Shown& s) {
            // Both parts are needed: the stage can change before the positions have been flushed
            // to the database.
            if (s.markers.size() != 4) return false;
            for (const auto& c : s.cards)
                if (c.value("stage", "") != "street") return false;
            return true;
        },
        shown))
        << "every team on the map within 5 s: " << shown.text;
    for (const auto& [name, game] : teams) EXPECT_NE(Find(shown.markers, name), nullptr) << name << " on the map";
    // Further east is further right, further north higher up.
    const auto* west = Find(shown.markers, "Lobos");
    // Linces at 43.3248;-1.9838 lies north and east of Lobos at 43.3236;-1.9853. Its x must be
    // larger and its y smaller, because CSS "top" grows downwards.
    const auto* east = Find(shown.markers, "Linces");
    ASSERT_TRUE(west && east);
    EXPECT_LT((*west)["x"].get<double>(), (*east)["x"].get<double>());
    EXPECT_GT((*west)["y"].get<double>(), (*east)["y"].get<double>());

    // Steps and stages change; the page follows within 5 s of each change.
    Send(op::kActualizaPrueba,
         {{"prueba", "1"},
          {"IdPartida", "401"},
          {"partidaTerminada", "0"},
          {"idUsuario", players[0]},
          {"tiempoTotal", "00:10:00"},
          {"idRemitente", players[0]}},
         "Actualizado:2");
    // pistaMostrada 2 is what the Osos card must show as clues "2".
    Send(op::kCalleValidada, {{"prueba", "1"},
                              {"IdPartida", "402"},
                              {"idUsuario", players[1]},
                              {"pistaMostrada", "2"},
                              {"idRemitente", players[1]}});
    Send(op::kEstadoAcertijo, {{"prueba", "1"}, {"IdPartida", "403"}, {"idRemitente", players[2]}});
    Send(op::kEstadoAcertijo, {{"prueba", "1"}, {"IdPartida", "404"}, {"idRemitente", players[3]}});
    // Zorros had its riddle reported just above, so the card has to move on from "riddle" to
    // "quiz".
    Send(op::kEstadoQuiz,
         {{"prueba", "1"}, {"IdPartida", "404"}, {"idUsuario", players[3]}, {"idRemitente", players[3]}});
    Send(op::kAddPenalizacion, {{"IdPartida", "404"}, {"penalizacion", "30"}, {"idRemitente", players[3]}});
    // Taken after the last operation, so the time printed below leaves out the sending.
    changed = std::chrono::steady_clock::now();
    const bool followed = page.WaitFor(
        std::chrono::seconds(5),
        [](const Shown& s) {
            const auto* osos = Find(s.cards, "Osos");
            const auto* linces = Find(s.cards, "Linces");
            const auto* zorros = Find(s.cards, "Zorros <b>&");
            // The pointers are tested before they are used, as a card may be missing in a single
            // look. Lobos must reach step 2 on its card and on its map marker.
            return Step(s.cards, "Lobos") == "2" && Step(s.markers, "Lobos") == "2" && osos && linces && zorros &&
                   osos->value("clues", "") == "2" && linces->value("stage", "") == "riddle" &&
                   zorros->value("stage", "") == "quiz" && zorros->value("penalty", "") == "30";
        },
        shown);
    EXPECT_TRUE(followed) << "the page did not follow within 5 s: " << shown.text;
    // Printed whether or not the page followed; the figure includes the 100 ms pauses between
    // looks.
    std::printf(
        "page followed the change after %lld ms\n",
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - changed).count()));

    // A hidden note reads as an empty string, so text left in a hidden element cannot satisfy the
    // check.
    const auto note = browser.Evaluate(
        "document.getElementById('map-note').hidden ? '' : "
        "document.getElementById('map-note').textContent");
    EXPECT_EQ(note, "Drawn map: the tile server does not answer");
    // A failed evaluation would give null, which is not equal to 0, so this cannot pass by
    // accident.
    EXPECT_EQ(browser.Evaluate("document.querySelectorAll('#tiles img.loaded').length"), 0);

    const char* dir = std::getenv("OMB_ORGANISER_SHOTS");
    // The backend's name is in the file name, so runs on different backends do not overwrite each
    // other's pictures.
    const std::string prefix = std::string(dir ? dir : ".") + "/organiser-" + BackendName(GetParam());
    EXPECT_TRUE(browser.Screenshot(prefix + "-midgame.png", 1280, 800, 1, false, error)) << error;
    // 390 by 844 CSS pixels at a ratio of 2 give a picture of 780 by 1688. The tab keeps this size
    // until the last screenshot sets 1280 by 800 again.
    EXPECT_TRUE(browser.Screenshot(prefix + "-phone.png", 390, 844, 2, true, error)) << error;

    // The end: two teams finish, the faster one first.
    Send(op::kActualizaPrueba,
         {{"prueba", "2"},
          {"IdPartida", "401"},
          {"partidaTerminada", "1"},
          {"idUsuario", second},
          {"tiempoTotal", "01:02:05"},
          {"idRemitente", second}},
         "done");
    // Osos finishes after Lobos in sending order but with 58:00, 3480 s, against 1:02:05, 3725 s.
    // Ranks 1 and 2 therefore have to come from the total time and not from who reported first.
    Send(op::kActualizaPrueba,
         {{"prueba", "1"},
          {"IdPartida", "402"},
          {"partidaTerminada", "1"},
          {"idUsuario", players[1]},
          {"tiempoTotal", "00:58:00"},
          {"idRemitente", players[1]}},
         "done");
    EXPECT_TRUE(page.WaitFor(
        std::chrono::seconds(5),
        [](const Shown& s) {
            const auto* lobos = Find(s.cards, "Lobos");
            const auto* osos = Find(s.cards, "Osos");
            return lobos && osos && lobos->value("stage", "") == "finished" && osos->value("rank", "") == "1" &&
                   lobos->value("rank", "") == "2" && lobos->value("text", "").find("1:02:05") != std::string::npos;
        },
        shown))
        << "ranking and finished times: " << shown.text;
    EXPECT_TRUE(browser.Screenshot(prefix + "-end.png", 1280, 800, 1, false, error)) << error;

    // A wrong token: the page shows no data at all.
    const std::string wrong = link.substr(0, link.size() - 1) + (link.back() == '0' ? "1" : "0");
    EXPECT_EQ(Get(port(), wrong).status, 403);
}

OMB_SERVICE_BACKENDS(OrganiserPage);

}  // namespace
}  // namespace omb::test
