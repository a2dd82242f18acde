/*
 * Checks the menu's start-up as a chain: connection probe, configuration request, package
 * download, language list and notices. Tests on ArranqueFixture script the network and the
 * preferences, load the scene and then advance the loop, because the sequence starts with the
 * scene. Tests on PantallaFixture load the same scene with the sequence switched off and call the
 * notices, the location check and the camera button directly. Waits are measured in the loop's own
 * time, so the checks sit just before and just after a pause ends.
 */
#include <gtest/gtest.h>

#include "app/menu/startup/AvisoCondiciones.h"
#include "engine/json/JsonHelper.h"
#include "tests/app/menu/startup/EscenaMenu.h"

namespace omb {
namespace {

using net::FakeTransport;
using net::Outcome;
using protocol::DatoConfiguracion;
using testing::EscenaMenu;
using testing::kUrlPaquete;

// Fixes the record type, which the Json template cannot deduce from a braced list; that is what
// lets tests write Configuracion({Entero(...), Texto(...)}).
QByteArray Configuracion(const std::vector<DatoConfiguracion>& items) {
    return EscenaMenu::Json(items);
}

// The value travels as text for integers too, and the type field decides how it is stored. With
// siempre set, the item replaces a value that is already stored.
DatoConfiguracion Texto(std::string clave, std::string valor, bool siempre = false) {
    return {std::move(clave), std::move(valor), protocol::kTipoTexto, siempre};
}
DatoConfiguracion Entero(std::string clave, std::string valor, bool siempre = false) {
    return {std::move(clave), std::move(valor), protocol::kTipoEntero, siempre};
}

// One key in two languages: a test that stores "Spanish" as its language expects the second
// column, "Elige idioma".
const QString kTextosPaquete = QStringLiteral("KEY;Spanish;English\nElegirIdioma;Elige idioma;Pick a language\n");

struct ArranqueFixture : ::testing::Test {
    EscenaMenu m;
    ui::Image& barra() { return *m.ventana().imageCargando.get(); }
    // The transport records probes and downloads in one list, so downloads are picked out by their
    // method.
    std::size_t descargas() {
        std::size_t n = 0;
        for (const auto& r : m.t.transport().Fetched())
            if (r.method == FakeTransport::Method::Download) ++n;
        return n;
    }
    // Scripts a complete successful start. The configuration reply carries the package address,
    // which is stored under "urlArchivoIdioma" and then used for the download, so both replies
    // have to name the same address. The item has siempre set and so wins over an address stored
    // earlier. These are default answers, which also serve repeated requests.
    void ConfiguracionNormal() {
        m.EnLinea();
        m.t.transport().SetDefault(
            "CargarConfiguracion",
            FakeTransport::Answer(Configuracion({Texto("urlArchivoIdioma", kUrlPaquete, true)})));
        m.t.transport().SetDefaultDownload(kUrlPaquete,
                                           FakeTransport::Answer(EscenaMenu::PaqueteConfiguracion(kTextosPaquete)));
    }
};

TEST_F(ArranqueFixture, FirstStartGoesFromProbeToLanguageToNotices) {
    ConfiguracionNormal();
    protocol::Idioma es{1, "Español", "", "Spanish"};
    protocol::Idioma en{2, "English", "", "English"};
    m.t.transport().SetDefault("ObtenerIdiomas",
                               FakeTransport::Answer(EscenaMenu::Json(std::vector<protocol::Idioma>{es, en})));
    // The simulated system language is English, so a Spanish title and Spanish preselected in the
    // list can come only from this stored choice.
    m.t.prefs().SetString("Idioma", "Spanish");
    m.Cargar();
    // The scripted answers carry no delay, so twelve frames are enough to take the sequence from
    // the probe to the language list.
    m.t.loop().RunFrames(12);

    EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "Internet Available!"));
    const auto posted = m.t.transport().PostedWith("CargarConfiguracion");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].form, (net::Form{{"functionName", "CargarConfiguracion"}}));
    EXPECT_EQ(m.t.prefs().GetString("urlArchivoIdioma", ""), kUrlPaquete);
    EXPECT_EQ(descargas(), 1u);
    EXPECT_DOUBLE_EQ(barra().fillAmount(), 1.0);
    // The package's language file is in the dictionary and on screen at once.
    EXPECT_EQ(m.Nodo<ui::Text>("canvasPrincipal/panelCargarAventuras/dListaIdiomas/Titulo").text(), "Elige idioma");

    auto& dropdown = *m.ventana().dListaIdiomas.get();
    // Asserted before the entries are read, since indexing a shorter list would be invalid.
    ASSERT_EQ(dropdown.options().size(), 2u);
    EXPECT_EQ(dropdown.options()[0].text, "Español");
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_TRUE(m.visible("botonAceptarIdioma"));

    // Accepting the language is the step that stores the choice, closes the loading window and
    // brings up the notices, so everything checked below depends on this click.
    ASSERT_TRUE(m.ventana().botonAceptarIdioma->Click());
    EXPECT_EQ(m.t.prefs().GetInt("IdiomaSeleccionado", 0), 1);
    EXPECT_FALSE(m.ventana().gameObject().activeSelf());
    for (const char* panel : {"panelCondiciones", "panelBateria", "panelAvisoGPS", "panelAvisoCamara", "CartelCodigo"})
        EXPECT_TRUE(m.visible(panel)) << panel;
    EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "pintar avisos"));
}

// Applies one item at a time to a set of preferences. An absent key is filled; a stored one is
// kept unless the item has siempre set or the call is a forced refresh.
TEST_F(ArranqueFixture, ConfigurationRulesForStoredKeysAndTypes) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        DatoConfiguracion item;
        bool forzar;
        // The expected value, in the type it must be stored as. When both this and texto are
        // empty, the key must not exist afterwards.
        std::optional<int> entero;
        std::optional<std::string> texto;
    };
    // With 5 stored and "8" arriving, the result is 5 without flags and 8 with siempre. The
    // refresh row goes from 1 to 0, which shows that zero is stored like any other value. The text
    // row with siempre set replaces a stored integer, so a key can change type.
    const Case cases[] = {
        {"absent key is filled", std::nullopt, Entero("TiempoTimeOut", "8"), false, 8, std::nullopt},
        {"stored key is kept", 5, Entero("TiempoTimeOut", "8"), false, 5, std::nullopt},
        {"ComprobarSiempre overwrites", 5, Entero("TiempoTimeOut", "8", true), false, 8, std::nullopt},
        {"a refresh overwrites", 1, Entero("TiempoTimeOut", "0"), true, 0, std::nullopt},
        {"text items are texts", std::nullopt, Texto("TiempoTimeOut", "8"), false, std::nullopt, "8"},
        {"stored integer replaced by a text", 5, Texto("TiempoTimeOut", "x", true), false, std::nullopt, "x"},
        {"negative integers", std::nullopt, Entero("TiempoTimeOut", "-12"), false, -12, std::nullopt},
        {"Tipo 3 is ignored", std::nullopt, {"TiempoTimeOut", "8", 3, true}, false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // New preferences for each case, so that a key stored by one row cannot decide the next.
        Prefs prefs;
        if (c.stored) prefs.SetInt("TiempoTimeOut", *c.stored);
        // Applying succeeds in all these rows, including the one whose type is ignored: an unknown
        // type is skipped and not treated as an error.
        EXPECT_TRUE(BaseDeDatosInicio::AplicarConfiguracion(prefs, {c.item}, c.forzar, m.t.log())) << c.name;
        if (c.entero) {
            // The fallbacks 999 and "?" differ from the expected values in the table, so a key
            // that was never written cannot pass as a match.
            EXPECT_EQ(prefs.GetInt("TiempoTimeOut", 999), *c.entero) << c.name;
        }
        if (c.texto) {
            EXPECT_EQ(prefs.GetString("TiempoTimeOut", "?"), *c.texto) << c.name;
        }
        if (!c.entero && !c.texto) {
            EXPECT_FALSE(prefs.HasKey("TiempoTimeOut")) << c.name;
        }
    }
}

// An empty list is a valid answer. The start-up goes on with the package address that was stored
// before, here put in by hand.
TEST_F(ArranqueFixture, EmptyConfigurationStillDownloadsThePackage) {
    m.EnLinea();
    m.t.prefs().SetString("urlArchivoIdioma", kUrlPaquete);
    m.t.transport().SetDefault("CargarConfiguracion", FakeTransport::Answer("[]"));
    m.t.transport().SetDefaultDownload(kUrlPaquete,
                                       FakeTransport::Answer(EscenaMenu::PaqueteConfiguracion(kTextosPaquete)));
    m.Cargar();
    m.t.loop().RunFrames(10);
    EXPECT_EQ(descargas(), 1u);
    // Nothing but what the gateway, the dictionary, the city list and the developer panel (its
    // refresh seconds when absent) store themselves.
    EXPECT_EQ(m.t.prefs().Keys(),
              (std::vector<std::string>{"Ciudad", "Idioma", "SegundosActualizarBBDD", "urlArchivoIdioma", "urlDB"}));
    EXPECT_TRUE(m.visible("dListaIdiomas"));
    // The configuration package stays loaded until the list is drawn, beside it the app's own
    // mini-games package.
    ASSERT_EQ(m.packages.Count(), 2u);
    // The text record "TextsFile" is what identifies the first entry as the downloaded
    // configuration package.
    EXPECT_TRUE(m.packages.All()[0].package->HasText("TextsFile"));
    EXPECT_EQ(m.packages.All()[1].package->Name(), "minijuegos");
}

// Items are applied in order, and the first one that fails ends the run: "8" is stored, "15 min"
// is refused, and the valid "1200" after it is not reached. Because "15 min" begins with digits,
// the case also shows that the whole text has to be a number, not just its start.
TEST_F(ArranqueFixture, AnIntegerThatDoesNotParseStopsTheStartUp) {
    m.EnLinea();
    m.t.prefs().SetString("urlArchivoIdioma", kUrlPaquete);
    m.t.transport().SetDefault(
        "CargarConfiguracion",
        FakeTransport::Answer(Configuracion({Entero("TiempoTimeOut", "8"), Entero("TiempoCuentraAtrasAntes", "15 min"),
                                             Entero("TiempoCuentraAtrasDespues", "1200")})));
    m.Cargar();
    // Longer than the default pause of 2 s, so a retry of the configuration request would have
    // shown up in the counts below.
    m.t.loop().RunFor(5);
    EXPECT_EQ(m.t.prefs().GetInt("TiempoTimeOut", 0), 8);
    EXPECT_FALSE(m.t.prefs().HasKey("TiempoCuentraAtrasAntes"));
    EXPECT_FALSE(m.t.prefs().HasKey("TiempoCuentraAtrasDespues"));
    EXPECT_EQ(descargas(), 0u);
    EXPECT_EQ(m.t.transport().PostedWith("CargarConfiguracion").size(), 1u);  // and it is not asked again
    // The loading window stays open, since the sequence ended before the step that offers the
    // language.
    EXPECT_TRUE(m.ventana().gameObject().activeSelf());
}

// With a language already chosen, the list is neither requested nor shown and the loading window
// closes without a click. "PanelesAvisos" stands for terms already accepted.
TEST_F(ArranqueFixture, SecondStartSkipsTheLanguageList) {
    ConfiguracionNormal();
    m.t.prefs().SetInt("IdiomaSeleccionado", 1);
    m.t.prefs().SetInt("PanelesAvisos", 1);
    bool background = false;
    // The platform hook is set before loading, because the sequence may reach it within the frames
    // run below.
    m.plataforma.permitirSegundoPlano = [&] { background = true; };
    m.Cargar();
    m.t.loop().RunFrames(12);
    EXPECT_TRUE(m.t.transport().PostedWith("ObtenerIdiomas").empty());
    EXPECT_FALSE(m.ventana().gameObject().activeSelf());
    EXPECT_FALSE(m.visible("dListaIdiomas"));
    EXPECT_TRUE(background);
    // Terms once accepted are not shown again; location, camera and the booking code always are.
    EXPECT_FALSE(m.objeto("panelCondiciones").activeSelf());
    EXPECT_FALSE(m.objeto("panelBateria").activeSelf());
    EXPECT_TRUE(m.visible("panelAvisoGPS"));
    EXPECT_TRUE(m.visible("CartelCodigo"));
}

// With a pause of 4 s, probes go out at about 0, 4 and 8 s. The checks fall at about 3.5 s (one
// probe), 4.5 s (two) and 9 s (three). The two queued failures are used up first, and then the
// default answer lets the third probe succeed.
TEST_F(ArranqueFixture, OfflineAtStartThePopupStaysAndTheProbeRepeats) {
    // Replaces the default pause of 2 s, so the test also shows that the stored value is the one
    // used.
    m.t.prefs().SetInt("TiempoMensajeNoInternet", 4);
    m.t.transport().QueueGet(testing::kProbeInicial, FakeTransport::Fail(Outcome::ConnectionError));
    m.t.transport().QueueGet(testing::kProbeInicial, FakeTransport::Fail(Outcome::ConnectionError));
    m.t.transport().SetDefaultGet(testing::kProbeInicial, FakeTransport::Answer(""));
    // Holds the sequence at the configuration request, so no download follows and the fetched list
    // contains nothing but probes.
    m.t.transport().SetDefault("CargarConfiguracion", FakeTransport::NeverAnswers());
    m.Cargar();
    m.t.loop().RunFrames(3);
    ASSERT_EQ(m.popups().size(), 1u);
    EXPECT_EQ(m.tituloPopup(), EscenaMenu::Texto("NoInternetUniversal"));
    const auto probes = [&] { return m.t.transport().Fetched().size(); };
    EXPECT_EQ(probes(), 1u);
    m.t.loop().RunFor(3.5);
    EXPECT_EQ(probes(), 1u);  // waits the stored pause
    m.t.loop().RunFor(1.0);
    EXPECT_EQ(probes(), 2u);
    EXPECT_EQ(m.popups().size(), 1u);  // still one popup
    EXPECT_TRUE(m.t.transport().PostedWith("CargarConfiguracion").empty());
    m.t.loop().RunFor(4.5);
    EXPECT_EQ(probes(), 3u);
    EXPECT_TRUE(m.popups().empty());  // the first successful probe closes it
    EXPECT_EQ(m.t.transport().PostedWith("CargarConfiguracion").size(), 1u);
    // The probe carries its own limit of 5 s, independent of the pause between probes.
    EXPECT_EQ(m.t.transport().Fetched()[0].timeLimitSeconds, std::optional<double>(5.0));
}

// After a failed configuration request the sequence goes back to the probe instead of repeating
// the request alone, so both counts rise from one to two. The first check, at 1 s, falls inside
// the pause and the second, at 2.5 s, after it.
TEST_F(ArranqueFixture, AFailedConfigurationRequestProbesAgainAfterThePause) {
    m.EnLinea();
    m.t.transport().Queue("CargarConfiguracion", FakeTransport::Fail(Outcome::ProtocolError));
    // The second request stays open, which keeps the counts still while they are checked.
    m.t.transport().SetDefault("CargarConfiguracion", FakeTransport::NeverAnswers());
    m.Cargar();
    m.t.loop().RunFor(1.0);
    EXPECT_EQ(m.t.transport().PostedWith("CargarConfiguracion").size(), 1u);
    EXPECT_EQ(m.t.transport().Fetched().size(), 1u);
    m.t.loop().RunFor(1.5);  // default pause of 2 s
    EXPECT_EQ(m.t.transport().Fetched().size(), 2u);
    EXPECT_EQ(m.t.transport().PostedWith("CargarConfiguracion").size(), 2u);
}

TEST_F(ArranqueFixture, ProgressBarFollowsTheDownloadUntilAFailureLeavesItAtATenth) {
    m.EnLinea();
    m.t.prefs().SetString("urlArchivoIdioma", kUrlPaquete);
    m.t.transport().SetDefault("CargarConfiguracion", FakeTransport::Answer("[]"));
    FakeTransport::Script primero = FakeTransport::Fail(Outcome::ProtocolError, 2.0);
    // An entry holds the time in seconds, the amount received and the total, so {0.5, 60, 100}
    // means 60 % after half a second.
    primero.progress = {{0.05, 5, 100}, {0.5, 60, 100}};
    FakeTransport::Script segundo = FakeTransport::Answer(EscenaMenu::PaqueteConfiguracion(kTextosPaquete), 2.0);
    segundo.progress = {{0.5, 80, 100}};
    // Queued answers are used in order, one per attempt, so the failing script must be queued
    // first.
    m.t.transport().QueueDownload(kUrlPaquete, primero);
    m.t.transport().QueueDownload(kUrlPaquete, segundo);
    m.Cargar();
    m.t.loop().RunFrames(6);
    ASSERT_EQ(descargas(), 1u);
    EXPECT_DOUBLE_EQ(barra().fillAmount(), 0.2);  // 5 % received: the bar does not fall below the threshold
    m.t.loop().RunFor(0.6);
    EXPECT_DOUBLE_EQ(barra().fillAmount(), 0.6);
    // The 0.6 s and 1.5 s together pass the 2 s at which the first attempt ends, and the second
    // begins in the same stretch.
    m.t.loop().RunFor(1.5);  // the first attempt fails: a new one at once, no popup
    EXPECT_EQ(descargas(), 2u);
    EXPECT_DOUBLE_EQ(barra().fillAmount(), 0.1);
    EXPECT_TRUE(m.popups().empty());
    m.t.loop().RunFor(1.0);  // 80 % of the second attempt: the bar stays at 0.1
    EXPECT_DOUBLE_EQ(barra().fillAmount(), 0.1);
    m.t.loop().RunFor(1.5);
    EXPECT_DOUBLE_EQ(barra().fillAmount(), 1.0);
    EXPECT_TRUE(m.visible("dListaIdiomas"));
}

TEST_F(ArranqueFixture, DownloadConnectionErrorShowsNoInternetAndRetriesAfterThePause) {
    m.EnLinea();
    m.plataforma.ios = true;  // and "urlArchivoIdiomaIOS" is absent: the address is empty
    // Stored on purpose although iOS reads another key: the empty address fetched below shows that
    // there is no fallback to this one.
    m.t.prefs().SetString("urlArchivoIdioma", kUrlPaquete);
    m.t.transport().SetDefault("CargarConfiguracion", FakeTransport::Answer("[]"));
    m.Cargar();
    m.t.loop().RunFrames(6);
    ASSERT_EQ(descargas(), 1u);
    EXPECT_EQ(m.t.transport().Fetched().back().url, "");
    EXPECT_EQ(m.tituloPopup(), EscenaMenu::Texto("NoInternet"));
    // Just short of the default pause of 2 s, so no second download yet; the 0.3 s that follow
    // carry it past the pause.
    m.t.loop().RunFor(1.9);
    EXPECT_EQ(descargas(), 1u);
    m.t.loop().RunFor(0.3);
    EXPECT_EQ(descargas(), 2u);
    // The second failure does not stack another popup on the first.
    EXPECT_EQ(m.popups().size(), 1u);
}

// The package arrives and opens but names no language file. That is logged as a warning and does
// not stop the start-up, which goes on with the texts the dictionary already has.
TEST_F(ArranqueFixture, APackageWithoutLanguageFileStillOffersTheLanguage) {
    m.EnLinea();
    m.t.prefs().SetString("urlArchivoIdioma", kUrlPaquete);
    m.t.transport().SetDefault("CargarConfiguracion", FakeTransport::Answer("[]"));
    PackageWriter writer;
    writer.SetRecords(nlohmann::json::object());
    m.t.transport().SetDefaultDownload(kUrlPaquete, FakeTransport::Answer(writer.Build().value()));
    m.Cargar();
    m.t.loop().RunFrames(10);
    EXPECT_EQ(descargas(), 1u);
    EXPECT_TRUE(m.t.log().ContainsFragment(LogLevel::Warning, "TextsFile"));
    EXPECT_TRUE(m.visible("dListaIdiomas"));
}

// Refreshing a single key has its own retry rules. A connection error shows the popup and waits
// for the pause, while a protocol error is sent again at once. The three posts are therefore one
// before the pause and two right after it, and the last one brings the value.
TEST_F(ArranqueFixture, RefreshingOneKeyOverwritesAndRetriesOnlyTheRequest) {
    // Keeps the start-up itself waiting at its first probe, so the requests counted here belong to
    // the refresh.
    m.t.transport().SetDefault("CargarConfiguracion", FakeTransport::NeverAnswers());
    m.t.transport().SetDefaultGet(testing::kProbeInicial, FakeTransport::NeverAnswers());
    m.Cargar();
    m.t.loop().RunFrames(1);
    m.t.prefs().SetInt("IniciarAventuraGPSFueraArea", 1);
    m.t.transport().Queue("ConsultarConfiguracion", FakeTransport::Fail(Outcome::ConnectionError));
    m.t.transport().Queue("ConsultarConfiguracion", FakeTransport::Fail(Outcome::ProtocolError));
    m.t.transport().SetDefault("ConsultarConfiguracion",
                               FakeTransport::Answer(Configuracion({Entero("IniciarAventuraGPSFueraArea", "0")})));
    m.inicio().ConsultarConfiguracion("IniciarAventuraGPSFueraArea");
    m.t.loop().RunFrames(3);
    EXPECT_EQ(m.tituloPopup(), EscenaMenu::Texto("NoInternet"));
    EXPECT_EQ(m.t.transport().PostedWith("ConsultarConfiguracion").size(), 1u);
    m.t.loop().RunFor(2.2);  // after the pause; the protocol error is sent again at once
    const auto posted = m.t.transport().PostedWith("ConsultarConfiguracion");
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].form,
              (net::Form{{"functionName", "ConsultarConfiguracion"}, {"Clave", "IniciarAventuraGPSFueraArea"}}));
    // The item does not have siempre set, yet the stored 1 becomes 0, because a refresh
    // overwrites. The fallback 9 would reveal a missing key.
    EXPECT_EQ(m.t.prefs().GetInt("IniciarAventuraGPSFueraArea", 9), 0);
    EXPECT_EQ(m.t.transport().Fetched().size(), 1u);  // no new probe
}

// The start-up screens without the start-up sequence running.
struct PantallaFixture : ::testing::Test {
    // The braces fill the first field, arranque, with false; the adventure settings keep their
    // defaults.
    EscenaMenu m{testing::OpcionesEscena{false}};
    void SetUp() override {
        m.Cargar();
        m.t.loop().RunFrames(1);
    }
};

// A refusal colours the label of each missing tick red and shows a popup. Ticking one box and
// trying again turns that label black and leaves the other red, and nothing is stored until both
// are ticked.
TEST_F(PantallaFixture, TermsNeedBothTicks) {
    m.ventana().PintarAvisos();
    auto& aviso = *m.Find<scrAvisoCondiciones>("panelCondiciones");
    const auto color = [&](const char* name) {
        return m.objeto(name).Find(scrAvisoCondiciones::kEtiqueta)->GetComponent<ui::Text>()->color();
    };
    aviso.comprobarCondicionesAceptadas();
    EXPECT_EQ(color("checkCondiciones"), QColor(Qt::red));
    EXPECT_EQ(color("checkPoliticas"), QColor(Qt::red));
    EXPECT_EQ(m.tituloPopup(), EscenaMenu::Texto("NecesarioAceptarCondiciones"));
    EXPECT_TRUE(m.visible("panelCondiciones"));
    // The popup lasts 5 s: still there at 4.9 s, gone at 5.1 s.
    m.t.loop().RunFor(4.9);
    EXPECT_EQ(m.popups().size(), 1u);
    m.t.loop().RunFor(0.2);
    EXPECT_TRUE(m.popups().empty());

    ASSERT_TRUE(aviso.checkCondiciones->PlayerToggle());
    aviso.comprobarCondicionesAceptadas();
    EXPECT_EQ(color("checkCondiciones"), QColor(Qt::black));
    EXPECT_EQ(color("checkPoliticas"), QColor(Qt::red));
    EXPECT_FALSE(m.t.prefs().HasKey("PanelesAvisos"));
    ASSERT_TRUE(aviso.checkPoliticas->PlayerToggle());
    // The last attempt goes through the real button rather than the method, so the button's
    // connection to the check is covered as well.
    ASSERT_TRUE(m.Nodo<ui::Button>("canvasPrincipal/panelCondiciones/Tarjeta/botonAceptar").Click());
    EXPECT_FALSE(m.objeto("panelCondiciones").activeSelf());
    EXPECT_EQ(m.t.prefs().GetInt("PanelesAvisos", 0), 1);
}

// The opened addresses are compared as a list, so their order and the absence of extra openings
// are checked too.
TEST_F(PantallaFixture, BookingButtonAndTermsLinksOpenTheWebSite) {
    ASSERT_TRUE(m.Nodo<ui::Button>("canvasPrincipal/panelCargarAventuras/botonReservarPartida").Click());
    m.ventana().PintarAvisos();
    ASSERT_TRUE(m.Nodo<ui::Button>("canvasPrincipal/panelCondiciones/Tarjeta/botonVerPoliticas").Click());
    EXPECT_EQ(m.urls.Opened(), (std::vector<std::string>{"https://www.ombravela.com/",
                                                         "https://www.ombravela.com/politica-de-privacidad"}));
}

// ---- location and camera -------------------------------------------------------------------

using UbicacionFixture = PantallaFixture;

// The editor passes without looking at anything else. Elsewhere a missing permission is either
// requested or explained by a popup, and when both flags are set the request wins and no popup
// appears. With the permission granted but the location switched off, solicitar has no effect,
// because there is nothing to ask for.
TEST_F(UbicacionFixture, LocationCheckTable) {
    using device::Permission;
    using device::PermissionStatus;
    struct Case {
        const char* name;
        bool editor;
        PermissionStatus status;
        bool enabled;
        bool mostrar, solicitar;
        bool result;
        const char* popup;  // nullptr: none
        int requests;
    };
    const Case cases[] = {
        {"editor", true, PermissionStatus::Denied, false, true, true, true, nullptr, 0},
        {"granted and on", false, PermissionStatus::Granted, true, true, true, true, nullptr, 0},
        {"granted, off, shown", false, PermissionStatus::Granted, false, true, false, false, "GPSDesactivado", 0},
        {"granted, off, quiet", false, PermissionStatus::Granted, false, false, true, false, nullptr, 0},
        {"missing, asked", false, PermissionStatus::NotAsked, true, true, true, false, nullptr, 1},
        {"missing, shown", false, PermissionStatus::Denied, true, true, false, false, "GPSSinPermisosAndroid", 0},
        {"missing, quiet", false, PermissionStatus::Denied, true, false, false, false, nullptr, 0},
    };
    for (const auto& c : cases) {
        // A separate scene for each row, since live popups and request counts would otherwise
        // carry over into the next one.
        EscenaMenu local{testing::OpcionesEscena{false}};
        local.Cargar();
        local.t.loop().RunFrames(1);
        local.plataforma.editor = c.editor;
        local.permisos.SetStatus(Permission::Location, c.status);
        local.ubicacion.SetEnabled(c.enabled);
        EXPECT_EQ(local.inicio().ComprobarGPSActivoYPermisos(c.mostrar, c.solicitar), c.result) << c.name;
        EXPECT_EQ(local.tituloPopup(), c.popup ? EscenaMenu::Texto(c.popup) : QString()) << c.name;
        EXPECT_EQ(local.permisos.RequestCount(Permission::Location), c.requests) << c.name;
    }
}

TEST_F(UbicacionFixture, LocationNoticeAsksThenStartsTheLocationOnceGranted) {
    // Wait leaves the dialog open until the test answers it, which makes the state in between
    // visible: one dialog open and the notice still shown.
    m.permisos.SetPolicy(device::Permission::Location, device::SimPermissions::Policy::Wait);
    m.ubicacion.MoveTo({43.3183, -1.9812});
    m.ventana().PintarAvisos();
    ASSERT_TRUE(m.Nodo<ui::Button>("canvasPrincipal/panelAvisoGPS/Tarjeta/botonActivarUbicacion").Click());
    EXPECT_EQ(m.permisos.OpenDialogs(), 1u);
    EXPECT_TRUE(m.visible("panelAvisoGPS"));
    m.permisos.Answer(device::Permission::Location, true);
    // The notice closes as part of the answer, with no frame run in between; starting the location
    // takes the seconds that follow.
    EXPECT_FALSE(m.objeto("panelAvisoGPS").activeSelf());
    m.t.loop().RunFor(3.0);
    EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "Location services is enabled."));
    EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "Location bien"));
    EXPECT_EQ(m.ubicacion.Status(), device::LocationStatus::Running);
    // The fixed start of the message is compared exactly, while the timestamp is checked by its
    // label alone because its value is not known here.
    const QString dev = m.Nodo<ui::Text>("canvasPrincipal/mensajeErrorDev").text();
    EXPECT_TRUE(dev.startsWith("\narrancando el location\nLatitud: 43.3183\nlongitud: -1.9812\nAltitud: 0"))
        << dev.toStdString();
    EXPECT_TRUE(dev.contains("\nHorizontal Accuracy: 5\nTimestamp: "));
}

// Two stages are checked. While the location is switched off, the start keeps waiting and leaves
// the compass alone. Once it is switched on, the compass is enabled and the start is tried, which
// fails because the service was made unavailable, and this produces the log entry and the popup.
TEST_F(UbicacionFixture, LocationStartWaitsForTheSwitchAndReportsAFailure) {
    m.permisos.SetStatus(device::Permission::Location, device::PermissionStatus::Granted);
    m.ubicacion.SetEnabled(false);
    m.ubicacion.SetUnavailable(true);
    bool compass = false;
    m.plataforma.brujula = [&](bool on) { compass = on; };
    m.inicio().IniciarGPS();
    m.t.loop().RunFor(2.5);
    EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "Waiting for location services to become enabled.."));
    EXPECT_FALSE(compass);
    m.ubicacion.SetEnabled(true);
    m.t.loop().RunFor(3.0);
    EXPECT_TRUE(compass);
    EXPECT_TRUE(m.t.log().Contains(LogLevel::Error, "Location Services failed to start."));
    EXPECT_EQ(m.tituloPopup(), EscenaMenu::Texto("ErrorGPS"));
}

TEST_F(UbicacionFixture, CameraNoticeGoesOnceTheCameraIsAllowed) {
    m.permisos.SetPolicy(device::Permission::Camera, device::SimPermissions::Policy::Deny);
    m.ventana().PintarAvisos();
    auto& boton = m.Nodo<ui::Button>("canvasPrincipal/panelAvisoCamara/Tarjeta/botonPermitirCamara");
    ASSERT_TRUE(boton.Click());
    // A denial leaves the notice in place so that the player can try again. The frames let the
    // simulated permissions deliver their answer.
    m.t.loop().RunFrames(2);
    EXPECT_TRUE(m.visible("panelAvisoCamara"));
    m.permisos.SetPolicy(device::Permission::Camera, device::SimPermissions::Policy::Grant);
    ASSERT_TRUE(boton.Click());
    m.t.loop().RunFrames(2);
    EXPECT_FALSE(m.objeto("panelAvisoCamara").activeSelf());
    // Two requests for two clicks: an earlier denial does not stop the button from asking again.
    EXPECT_EQ(m.permisos.RequestCount(device::Permission::Camera), 2);
}

TEST_F(ArranqueFixture, TheSequenceStopsWhenTheGatewayLeaves) {
    // The probe stays unanswered, so the sequence is sure to be still waiting when the second
    // scene arrives.
    m.t.transport().SetDefaultGet(testing::kProbeInicial, FakeTransport::NeverAnswers());
    m.Cargar();
    m.t.loop().RunFrames(1);
    EXPECT_GT(m.inicio().RunningTasks(), 0u);
    m.t.scenes().Register("overlay", [](Scene& s) { s.AddRoot("Overlay"); });
    // An additive load keeps the menu scene, so inicio() can still be asked for its running tasks
    // afterwards.
    m.t.scenes().Load("overlay", LoadMode::Additive);
    m.t.scenes().ApplyPending();
    m.t.loop().RunFrames(2);
    EXPECT_EQ(m.inicio().RunningTasks(), 0u);
    m.t.loop().RunFor(10);  // and nothing touches the gateway that went
}

}  // namespace
}  // namespace omb
