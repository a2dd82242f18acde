/*
 * Exercises the menu's database gateway over a fake transport and a virtual clock: connection
 * probes and their popup, diagnostics text, request lifetime, clearing of stored state, and the
 * two policies that send a form again. The fixture builds a menu scene holding the gateway; a test
 * scripts replies on the transport, calls the gateway, then runs the loop so that replies and
 * timers arrive. Outcomes are read back from recorded requests, preferences, log, scene objects
 * and callback results. Replies are queued before the call, because a request may go out at once.
 * The remaining tests cover exact reply words, the popups by themselves and the colour names.
 */
#include <gtest/gtest.h>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/CartelAviso.h"
#include "app/backend/Reseteador.h"
#include "app/backend/SesionGuardada.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "tests/support/TestApp.h"

namespace omb {
namespace {

using net::FakeTransport;
using net::Outcome;

// The gateway is built with this address and is expected to store it under "urlDB".
constexpr const char* kUrl = "https://api.test/ombravela";
// Stored as the ordinary probe's address, which keeps it distinguishable from the default address
// the initial probe uses.
constexpr const char* kProbe = "https://probe.test/";

// Leaves every test with the menu scene loaded and its gateway alive; the popup tests derive from
// it.
struct GatewayFixture : ::testing::Test {
    testing::TestApp t;
    // One entry per callback, in order of arrival, so an empty vector means that no callback has
    // run.
    std::vector<bool> results;

    // The dictionary and the probe address go in before the scene is loaded, so the gateway finds
    // them whenever it needs them.
    void SetUp() override {
        // Semicolon-separated table: the first row names the columns and the lambda picks
        // "English", so the key T1 shows as "First". It hangs from the persistent root, apart from
        // the menu scene that some tests replace.
        t.scenes().persistent().AddRoot("Diccionario").AddComponent<DictionaryManager>(
            QStringLiteral("KEY;English\n"
                           "NoInternetUniversal;No connection\nNoInternetUniversalSub;Check your connection\n"
                           "T1;First\nB1;Body one\nT2;Second\nB2;Body two\n"),
            [] { return QStringLiteral("English"); });
        t.prefs().SetString("urlProbarInternet", kProbe);
        t.scenes().Register("menuPrincipal", [](Scene& s) {
            auto& canvas = s.AddRoot("Canvas");
            auto& messages = canvas.AddChild("CanvasMensajes");
            auto& dev = canvas.AddChild("mensajeErrorDev");
            auto& devText = dev.AddComponent<ui::Text>();
            auto& count = canvas.AddChild("CuantasCheckBBDD").AddComponent<ui::InputField>();
            // The popup factory passes a wait of 0, so a gateway popup closes by itself only when
            // the message brings its own seconds.
            auto& gw = canvas.AddChild("DatabaseMenus").AddComponent<BaseDeDatosInMenu>(
                kUrl, "", [](GameObject& parent) -> CartelAviso& { return CrearCartelAviso(parent, 0); });
            gw.CanvasMensajes = &messages;
            gw.mensajeErrorDev = RefTo(devText);
            gw.CuantasCheckBBDD = RefTo(count);
        });
        // A scene with nothing but a root, opened beside the menu or in its place to see what
        // becomes of the gateway.
        t.scenes().Register("overlay", [](Scene& s) { s.AddRoot("Overlay"); });
        t.scenes().Load("menuPrincipal");
        // Load only requests the scene; this call carries the change out, so the gateway exists
        // when the test body starts.
        t.scenes().ApplyPending();
    }
    // Dereferences the instance, so it may be called only while the gateway lives. The test that
    // expects it gone asks Instance directly.
    BaseDeDatosInMenu& gateway() { return *BaseDeDatosInMenu::Instance(t.app()); }
    QString devText() { return t.scenes().Find<ui::Text>("mensajeErrorDev")->text(); }
    // Searches the scenes anew on each call; the pointers should not be kept across loop runs,
    // since a popup may close in between.
    std::vector<CartelAviso*> popups() { return t.scenes().FindAll<CartelAviso>(); }
    // The callback captures the fixture and appends to results, so it must not run after the
    // fixture is gone.
    std::function<void(bool)> Record() {
        return [this](bool ok) { results.push_back(ok); };
    }
};

// SetUp has already created the gateway, so there is nothing to call here.
TEST_F(GatewayFixture, CreationStoresTheEndpointAndBecomesTheInstance) {
    EXPECT_EQ(t.prefs().GetString("urlDB", ""), kUrl);
    EXPECT_NE(BaseDeDatosInMenu::Instance(t.app()), nullptr);
}

// No "TiempoTimeOut" is stored, hence the 3 s default. The loop stops at 2.9 s, before the limit,
// and then at 3.1 s, just past it.
TEST_F(GatewayFixture, ProbeWithoutAnswerFailsAfterTheDefaultThreeSecondsAndShowsThePopup) {
    // With no answer ever coming, the time limit is the one thing that can end this probe.
    t.transport().SetDefaultGet(kProbe, FakeTransport::NeverAnswers());
    gateway().CheckInternetConnection(true, Record());
    ASSERT_EQ(t.transport().Fetched().size(), 1u);  // sent at once, no frame wait
    EXPECT_EQ(t.transport().Fetched()[0].timeLimitSeconds, std::optional<double>(3.0));
    t.loop().RunFor(2.9);
    EXPECT_TRUE(results.empty());
    t.loop().RunFor(0.2);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "Internet Not Available desde DBMENU"));
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->titulo->text(), "No connection");
    EXPECT_EQ(popups()[0]->texto->text(), "Check your connection");
}

// The two queued replies are used in order: the failure opens the popup, the success closes it.
TEST_F(GatewayFixture, ProbeTimeLimitComesFromTheStoredSettingAndASuccessClosesThePopup) {
    t.prefs().SetInt("TiempoTimeOut", 7);
    t.transport().QueueGet(kProbe, FakeTransport::Fail(Outcome::ConnectionError));
    t.transport().QueueGet(kProbe, FakeTransport::Answer(""));
    gateway().CheckInternetConnection(true, Record());
    t.loop().RunFrames(2);
    EXPECT_EQ(t.transport().Fetched()[0].timeLimitSeconds, std::optional<double>(7.0));
    ASSERT_NE(gateway().cartelAviso(), nullptr);
    // Passing false here does not keep the successful probe from removing the popup left by the
    // earlier one.
    gateway().CheckInternetConnection(false, Record());
    t.loop().RunFrames(2);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(gateway().cartelAviso(), nullptr);
    EXPECT_TRUE(popups().empty());
}

// "urlProbarInternet" holds kProbe, yet the request must go to the built-in address, with a limit
// of 5 s instead of 3.
TEST_F(GatewayFixture, InitialProbeUsesItsOwnAddressAndFiveSeconds) {
    t.transport().SetDefaultGet(BaseDeDatosInMenu::kDefaultProbeUrl, FakeTransport::NeverAnswers());
    gateway().CheckInternetConnectionInicial(Record());
    ASSERT_EQ(t.transport().Fetched().size(), 1u);
    EXPECT_EQ(t.transport().Fetched()[0].url, BaseDeDatosInMenu::kDefaultProbeUrl);
    EXPECT_EQ(t.transport().Fetched()[0].timeLimitSeconds, std::optional<double>(5.0));
    t.loop().RunFor(5.1);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(popups().size(), 1u);
}

// The first fill would close at 3 s. The second, made at 2 s with another 3 s, moves that to 5 s:
// the popup is still there at 4.5 s and gone at 5.5 s. The third argument is appended to the
// translated body as it stands.
TEST_F(GatewayFixture, OneGatewayPopupIsReusedAndItsTimerRestarts) {
    gateway().MostrarMensaje("T1", "B1", "", 3);
    t.loop().RunFor(2.0);
    gateway().MostrarMensaje("T2", "B2", " (42)", 3);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->titulo->text(), "Second");
    EXPECT_EQ(popups()[0]->texto->text(), "Body two (42)");
    t.loop().RunFor(2.5);  // 4.5 s after the first fill: still open
    EXPECT_EQ(popups().size(), 1u);
    t.loop().RunFor(1.0);
    EXPECT_TRUE(popups().empty());
    gateway().MostrarMensaje("T1", "B1", "", 0);  // a closed popup counts as absent: a new one
    EXPECT_EQ(popups().size(), 1u);
}

TEST_F(GatewayFixture, DiagnosticsWriteTheirLinesInOrder) {
    // The half-second delay leaves room for EstaConectado(1) to run before the reply and report
    // DOWN; after a further second EstaConectado(2) reports UP.
    t.transport().SetDefault("ComprobarConexion", FakeTransport::Answer("whatever", 0.5));
    gateway().CheckBBDD();
    // CheckBBDD returns before its reply is in, so the flag is still false.
    EXPECT_FALSE(gateway().bResponde);
    gateway().EstaConectado(1);
    t.loop().RunFor(1.0);
    gateway().EstaConectado(2);
    t.loop().RunFrames(1);
    EXPECT_EQ(devText(),
              "\n CheckBBDD empieza."
              "\n1 - CheckBBDDConnection antes del Post."
              "\n1 - CheckBBDDConnection antes del SendWebRequest"
              "\n1 - La conexion está DOWN"
              "\n1 - CheckBBDDConnection despues del SendWebRequest"
              "\n CheckBBDD isConnected true."
              "\n2 - La conexion está UP");
    const auto posted = t.transport().Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].form, (net::Form{{"functionName", "ComprobarConexion"}}));
    EXPECT_EQ(posted[0].timeLimitSeconds, std::optional<double>(5.0));
}

// The number is read from the input field's text: "3" starts checks 0, 1 and 2, each with its own
// post and its own failure line.
TEST_F(GatewayFixture, LoopBBDDStartsTheTypedNumberOfChecksAndReportsFailures) {
    t.transport().SetDefault("ComprobarConexion", FakeTransport::Fail(Outcome::ProtocolError));
    t.scenes().Find<ui::InputField>("CuantasCheckBBDD")->SetText("3");
    gateway().LoopBBDD();
    t.loop().RunFrames(2);
    EXPECT_EQ(t.transport().Posted().size(), 3u);
    const QString text = devText();
    EXPECT_TRUE(text.startsWith("\nLoopBBDD empieza.\n0 - CheckBBDDConnection antes del Post."));
    EXPECT_EQ(text.count("\n LoopBBDD isConnected false."), 3);
    EXPECT_TRUE(text.contains("\n2 - CheckBBDDConnection Error: "));
}

// An additive load keeps the menu scene, so the gateway component has to remove itself while the
// object that carried it remains.
TEST_F(GatewayFixture, GatewayLeavesWhenAnotherSceneOpensBesideItsMenu) {
    t.scenes().Load("overlay", LoadMode::Additive);
    t.scenes().ApplyPending();
    EXPECT_EQ(BaseDeDatosInMenu::Instance(t.app()), nullptr);
    EXPECT_NE(t.scenes().Find("DatabaseMenus"), nullptr);  // its object stays
}

// The reply is due after 1 s but the scene is replaced first. Running 2 s shows that the callback
// stays silent, and the in-flight count that the request was dropped with its scene.
TEST_F(GatewayFixture, ARequestOfADeadScreenIsNeverHandled) {
    t.transport().SetDefault("ComprobarConexion", FakeTransport::Answer("ok", 1.0));
    gateway().CheckBBDDConnection(0, Record());
    t.scenes().Load("overlay");  // the menu goes away with its gateway
    t.scenes().ApplyPending();
    t.loop().RunFor(2.0);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(t.transport().InFlight(), 0u);
}

// The kept keys are read with a default of 0 or "", which differs from the stored value, so a key
// deleted by mistake would show. The password must be absent, not merely empty.
TEST_F(GatewayFixture, SignOutClearingDeletesThePlayerStateAndKeepsTheRest) {
    auto& prefs = t.prefs();
    for (const auto key : kClavesSesion) prefs.SetString(key, "x");
    t.credentials().Write("password", "secret");
    prefs.SetString("Idioma", "Basque");
    prefs.SetInt("IdiomaSeleccionado", 1);
    prefs.SetInt("PanelesAvisos", 1);
    prefs.SetInt("Ciudad", 4);
    prefs.SetInt("Aventura", 9);
    prefs.SetInt("TiempoMensajeNoInternet", 10);
    gateway().BorrarDatosSesion();
    for (const auto key : kClavesSesion) EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_FALSE(t.credentials().Read("password").has_value());
    EXPECT_EQ(prefs.GetString("Idioma", ""), "Basque");
    EXPECT_EQ(prefs.GetInt("IdiomaSeleccionado", 0), 1);
    EXPECT_EQ(prefs.GetInt("PanelesAvisos", 0), 1);
    EXPECT_EQ(prefs.GetInt("Ciudad", 0), 4);
    EXPECT_EQ(prefs.GetInt("Aventura", 0), 9);
    EXPECT_EQ(prefs.GetInt("TiempoMensajeNoInternet", 0), 10);
}

// Unlike clearing the session, the reset writes values: 0 and empty strings. The defaults 9 and
// "?" differ from those, so a missing key cannot pass for a reset one.
TEST_F(GatewayFixture, ResetWritesFirstRunValues) {
    t.prefs().SetInt("Logueado", 1);
    t.prefs().SetInt("idEquipo", 12);
    t.prefs().SetString("usuario", "ana");
    t.prefs().SetString("IdReserva", "ABC");
    t.credentials().Write("password", "secret");
    auto& reset = t.scenes().Find("Canvas")->AddComponent<Reseteador>();
    reset.Resetea();
    EXPECT_EQ(t.prefs().GetInt("Logueado", 9), 0);
    EXPECT_EQ(t.prefs().GetInt("idEquipo", 9), 0);
    EXPECT_TRUE(t.prefs().HasKey("usuario"));
    EXPECT_EQ(t.prefs().GetString("usuario", "?"), "");
    EXPECT_EQ(t.credentials().Read("password").value_or("?"), "");
    EXPECT_EQ(t.prefs().GetString("IdReserva", ""), "ABC");  // the reset leaves the booking alone
}

// The post count is checked 0.1 s before the pause ends and 0.2 s after it: at 1.9 s and 2.2 s
// without a setting, at 9.9 s and 10.2 s with 10 stored.
TEST_F(GatewayFixture, RetryAfterAPauseWaitsTheStoredSecondsOrTwo) {
    struct Case {
        std::optional<int> stored;
        double pause;
    };
    for (const Case c : {Case{std::nullopt, 2.0}, Case{10, 10.0}}) {
        // Both cases share one fixture, so the setting is written or deleted explicitly, and the
        // recorded posts are cleared below to start the count at zero.
        if (c.stored) t.prefs().SetInt("TiempoMensajeNoInternet", *c.stored);
        else t.prefs().DeleteKey("TiempoMensajeNoInternet");
        t.transport().ClearRecords();
        t.transport().Queue("CargarConfiguracion", FakeTransport::Fail(Outcome::ConnectionError));
        t.transport().Queue("CargarConfiguracion", FakeTransport::Answer("[]"));
        std::optional<QString> body;
        const net::Form form{{"functionName", "CargarConfiguracion"}};
        // The coroutine lambda captures nothing: the closure dies at the end of this statement
        // while the task is still suspended, whereas parameters are kept in the coroutine's frame.
        // The reference parameters must therefore name objects that outlive the loop run.
        gateway().StartTask([](BaseDeDatosInMenu& g, net::Form f, std::optional<QString>& out) -> Task<> {
            const auto reply = co_await g.EnviarReintentando(std::move(f), true);
            out = backend::BodyText(reply);
        }(gateway(), form, body));
        t.loop().RunFor(c.pause - 0.1);
        EXPECT_EQ(t.transport().PostedWith("CargarConfiguracion").size(), 1u) << c.pause;
        ASSERT_NE(gateway().cartelAviso(), nullptr);  // the connection error showed "NoInternet"
        t.loop().RunFor(0.3);
        EXPECT_EQ(t.transport().PostedWith("CargarConfiguracion").size(), 2u) << c.pause;
        EXPECT_EQ(body, std::optional<QString>("[]"));
    }
}

// Two failures of different kinds and then an answer make three sends, within six frames and with
// no pause in seconds. All three must carry an identical form, so the user's data is not lost on a
// resend.
TEST_F(GatewayFixture, ResendAtOnceRepeatsTheSameFormAFrameApart) {
    t.transport().Queue("EstoyListo", FakeTransport::Fail(Outcome::ProtocolError));
    t.transport().Queue("EstoyListo", FakeTransport::Fail(Outcome::DataProcessingError));
    t.transport().Queue("EstoyListo", FakeTransport::Answer(" done"));
    // Starts empty, so a task that never finished is told apart from one that finished with the
    // verdict false.
    std::optional<bool> exactDone;
    const net::Form form{{"functionName", "EstoyListo"}, {"idUsuario", "u1"}, {"estoyListo", "1"}};
    gateway().StartTask([](BaseDeDatosInMenu& g, net::Form f, std::optional<bool>& out) -> Task<> {
        const auto reply = co_await g.EnviarReenviando(f);
        out = backend::Is(reply, "done");
    }(gateway(), form, exactDone));
    t.loop().RunFrames(6);
    const auto posted = t.transport().PostedWith("EstoyListo");
    ASSERT_EQ(posted.size(), 3u);
    for (const auto& p : posted) EXPECT_EQ(p.form, form);
    EXPECT_EQ(exactDone, std::optional<bool>(false));  // " done" is not "done"
}

// The 400, 403, 404 and 413 cases are final after one send; 500, 503 and the transport failures
// lead to a second. Each case runs under both policies.
TEST_F(GatewayFixture, ARefusalEndsBothRetryingPoliciesAndEverythingElseIsTriedAgain) {
    struct Case {
        const char* id;
        FakeTransport::Script first;
        std::size_t sends;  // when every later attempt succeeds
    };
    // Answers whatever is not scripted: the queued reply serves the first attempt, so a second
    // attempt succeeds and the count stops at 2.
    t.transport().SetDefault("ModificarUsuario", FakeTransport::Answer("[]"));
    const Case cases[] = {
        {"400 bad form", FakeTransport::Status(400, "Error: formulario"), 1},
        {"403 not a member", FakeTransport::Status(403, "Error: permiso"), 1},
        {"404 unknown game", FakeTransport::Status(404, "Error: no existe"), 1},
        {"413 too large", FakeTransport::Status(413, "Error: demasiado grande"), 1},
        {"connection error", FakeTransport::Fail(Outcome::ConnectionError), 2},
        {"500 server failure", FakeTransport::Status(500), 2},
        {"503 busy", FakeTransport::Status(503, "Error: ocupado"), 2},
        {"cut short", FakeTransport::Fail(Outcome::DataProcessingError), 2},
    };
    for (const bool pause : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.id) + (pause ? ", retry after a pause" : ", resend at once"));
            t.transport().ClearRecords();
            t.log().Clear();
            t.transport().Queue("ModificarUsuario", c.first);
            std::optional<net::Reply> got;
            const net::Form form{{"idUsuario", "u1"}, {"functionName", "ModificarUsuario"}};
            gateway().StartTask(
                [](BaseDeDatosInMenu& g, net::Form f, bool p, std::optional<net::Reply>& out) -> Task<> {
                    if (p)
                        out = co_await g.EnviarReintentando(std::move(f), false);
                    else
                        out = co_await g.EnviarReenviando(std::move(f));
                }(gateway(), form, pause, got));
            // Long enough for the 2 s default pause of the retrying policy, as no other pause is
            // stored.
            t.loop().RunFor(5.0);
            EXPECT_EQ(t.transport().PostedWith("ModificarUsuario").size(), c.sends);
            ASSERT_TRUE(got.has_value());
            // A refusal is still handed back to the caller, as a reply that is not Ok, instead of
            // leaving the task waiting.
            EXPECT_EQ(got->Ok(), c.sends == 2);
            EXPECT_EQ(t.log().ContainsFragment(LogLevel::Warning, "ModificarUsuario refused by the service"),
                      c.sends == 1);
        }
    }
}

// Case, inner blanks and a trailing newline all count: "done" differs from "Done" and "done\n",
// and "[ ]" is not the empty list "[]". Contains is the looser test, for words inside a longer
// message.
TEST(ReplyWords, AreComparedExactlyBeforeAnythingReadsJson) {
    struct Case {
        const char* body;
        const char* word;
        bool is;
    };
    const Case cases[] = {{"done", "done", true},   {" done", "done", false}, {"done\n", "done", false},
                          {"Done", "done", false},  {"[]", "[]", true},       {"[ ]", "[]", false},
                          {"", "", true},           {"password Incorrecto", "password Incorrecto", true}};
    for (const auto& c : cases) {
        net::Reply reply;
        reply.outcome = Outcome::Success;
        reply.body = QByteArray(c.body);
        EXPECT_EQ(backend::Is(reply, c.word), c.is) << c.body;
    }
    net::Reply relogin;
    relogin.body = "Error: password Incorrecto para 17";
    EXPECT_TRUE(backend::Contains(relogin, "password Incorrecto"));
    EXPECT_FALSE(backend::Is(relogin, "password Incorrecto"));
}

// ---- popups ---------------------------------------------------------------------------------

struct PopupFixture : GatewayFixture {
    // Creates a new popup on every call; espera is the wait used when a message passes 0 seconds.
    CartelAviso& Aviso(double espera) { return CrearCartelAviso(*t.scenes().Find("CanvasMensajes"), espera); }
};

// An empty body key hides the text object and centres the title. The same popup is then filled
// again, because the hidden body and the moved title must both be undone for the next message.
TEST_F(PopupFixture, TitleOnlyMessageFillsTheMiddleAndHidesTheBody) {
    auto& popup = Aviso(0);
    popup.LanzarAviso("T1", "", 0);
    auto* layout = popup.titulo->gameObject().GetComponent<ui::Layout>();
    EXPECT_EQ(layout->anchorMin(), (ui::Vec2{0.1, 0.3}));
    EXPECT_EQ(layout->anchorMax(), (ui::Vec2{0.9, 0.7}));
    EXPECT_FALSE(popup.texto->gameObject().activeSelf());
    popup.LanzarAviso("T2", "B2", 0);
    EXPECT_TRUE(popup.texto->gameObject().activeSelf());
    EXPECT_NE(layout->anchorMin(), (ui::Vec2{0.1, 0.3}));  // back above the body
}

TEST_F(PopupFixture, SelfClosingPopupIgnoresItsCloseButton) {
    auto& timed = Aviso(0);
    timed.LanzarAviso("T1", "B1", 2);
    EXPECT_FALSE(timed.gameObject().Find(CartelAviso::kBotonCerrar)->activeSelf());  // not offered
    // Fails only if the click is accepted and also closes the popup; a refused click is fine.
    EXPECT_FALSE(timed.gameObject().Find(CartelAviso::kBotonCerrar)->GetComponent<ui::Button>()->Click() &&
                 timed.Closed());
    EXPECT_FALSE(timed.Closed());
    t.loop().RunFor(2.1);
    EXPECT_TRUE(popups().empty());

    auto& sticky = Aviso(0);
    sticky.LanzarAviso("T1", "B1", 0);  // keeps the template's wait: 0
    EXPECT_TRUE(sticky.gameObject().Find(CartelAviso::kBotonCerrar)->activeSelf());
    t.loop().RunFor(30);
    EXPECT_EQ(popups().size(), 1u);
    sticky.gameObject().Find(CartelAviso::kBotonCerrar)->GetComponent<ui::Button>()->Click();
    // No frame is run after the click, so the popup must be gone at once.
    EXPECT_TRUE(popups().empty());
}

// This variant trims and shows its texts literally, so "T1" stays "T1"; LanzarExplicacion on the
// same popup looks the key up and shows "First".
TEST_F(PopupFixture, LibraryExplanationShowsTextsAsGivenTrimmed) {
    auto& popup = CrearCartelExplicacion(*t.scenes().Find("CanvasMensajes"), 0);
    auto sprite = ui::MakeSprite(QImage(4, 4, QImage::Format_ARGB32));
    popup.LanzarExplicacionBiblioteca("  La Bretxa \n", " T1 ", sprite, 0);
    EXPECT_EQ(popup.titulo->text(), "La Bretxa");
    EXPECT_EQ(popup.texto->text(), "T1");  // not looked up as a key
    EXPECT_EQ(popup.imagen->sprite(), sprite);
    popup.LanzarExplicacion("T1", "B1", sprite, 0);
    EXPECT_EQ(popup.titulo->text(), "First");
}

}  // namespace
}  // namespace omb

#include "app/backend/FuncionesGenerales.h"

namespace omb {
namespace {
// Lower case, a trailing space and the empty name all miss the exact match and give the colour of
// "AMARILLO", 225, 198, 29.
TEST(SeleccionarColor, NamesMapExactlyAndAnythingElseIsYellow) {
    struct Case {
        const char* name;
        int r, g, b;
    };
    const Case cases[] = {{"AZUL", 67, 136, 230},        {"AZUL OSCURO", 23, 110, 229}, {"ROJO", 216, 43, 24},
                          {"ROJO OSCURO", 188, 28, 10},  {"VERDE", 34, 178, 65},        {"VERDE OSCURO", 8, 132, 35},
                          {"AMARILLO", 225, 198, 29},    {"AMARILLO OSCURO", 197, 169, 0},
                          {"azul", 225, 198, 29},        {"AZUL ", 225, 198, 29},       {"", 225, 198, 29}};
    for (const auto& c : cases) EXPECT_EQ(SeleccionarColor(c.name), QColor(c.r, c.g, c.b)) << c.name;
}
}  // namespace
}  // namespace omb
