/*
 * Builds the main menu scene with headless services and a fake transport, and checks what the
 * composed scene promises to the rest of the app: object names, the start-up requests, the
 * developer strip, the dictionary's lifetime, field limits and text keys. SetUp only registers the
 * scene; each test loads it with Load followed by ApplyPending, since a load stays pending until
 * then. Preferences, credentials and the dictionary belong to the app and outlive a reload, while
 * scene objects are replaced and must be looked up again.
 */
#include <gtest/gtest.h>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/boot/AppServices.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/content/dictionary/TextManager.h"
#include "app/devmode/DevMode.h"
#include "app/menu/common/Construir.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "engine/log/Log.h"
#include "engine/net/FakeTransport.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Node.h"
#include "protocol/Operations.h"

namespace omb {
namespace {

// The member order matters. The app takes the clock and the log, and the transport takes the
// clock, so these come first. The pump is declared last and is therefore destroyed first, before
// the transport its callback uses.
struct MenuScene : ::testing::Test {
    ManualClock clock;
    MemoryLog log;
    App app{clock, log, 1};
    net::FakeTransport transport{clock};
    // Delivers the fake transport's replies on each update of the loop. Without it requests would
    // be recorded but not answered.
    std::unique_ptr<FrameLoop::Registration> pump = app.loop().OnUpdate([this] { transport.Pump(); });

    void SetUp() override {
        // The services go in before the scene is registered, so that they are there when a test
        // loads it. The default answers below keep the start-up requests from failing in tests
        // that do not care about them.
        InstallHeadlessServices(app, transport);
        AjustesEscenaMenu ajustes;
        ajustes.urlDB = "http://backend.test/";
        ajustes.urlCheckInternetInicial = "http://probe.test/";
        RegistrarEscenaMenu(app, ajustes);
        transport.SetDefaultGet("http://probe.test/", net::FakeTransport::Answer(""));
        transport.SetDefault("CargarConfiguracion", net::FakeTransport::Answer("[]"));
    }
};

TEST_F(MenuScene, ComposesEveryScreenUnderTheNamesOtherScenesUse) {
    app.scenes().Load(kEscenaMenuPrincipal);
    app.scenes().ApplyPending();
    for (const char* name : {"DatabaseMenus", "controladorMenuLogin", "controladorMenuEquipos", "panelSelectorNivel",
                             "panelCargarAventuras", "ControladorCodigoReserva", "ListaCiudades", "CanvasMensajes"})
        EXPECT_NE(app.scenes().Find(name), nullptr) << name;
    EXPECT_NE(BaseDeDatosInMenu::Instance(app), nullptr);
    // One second covers the start-up sequence and would also reveal a second configuration
    // request.
    app.loop().RunFor(1.0);
    EXPECT_EQ(transport.PostedWith("CargarConfiguracion").size(), 1u);
    // Has to be an ASSERT, because calling front() on an empty list is undefined.
    ASSERT_FALSE(transport.Fetched().empty());
    EXPECT_EQ(transport.Fetched().front().url, "http://probe.test/");  // the start-up probe came first
}

TEST_F(MenuScene, TheDeveloperTextFillsAlwaysButShowsInDeveloperModeOnly) {
    app.scenes().Load(kEscenaMenuPrincipal);
    app.scenes().ApplyPending();
    GameObject* dev = app.scenes().Find("mensajeErrorDev");
    ASSERT_NE(dev, nullptr);
    EXPECT_FALSE(dev->activeSelf());
    // The text is written while its object is hidden, so messages from before developer mode is on
    // are not lost.
    BaseDeDatosInMenu::Instance(app)->AddDevText("\nlinea");
    EXPECT_EQ(dev->GetComponent<ui::Text>()->text(), "\nlinea");

    // The mode is read when the scene comes up, so the menu is loaded again and given one frame
    // before the strip is checked.
    app.Get<Prefs>().SetInt("InDevMode", 1);
    app.scenes().Load(kEscenaMenuPrincipal);
    app.scenes().ApplyPending();
    app.loop().RunFrames(1);
    // The reload replaced the scene's objects, so the earlier pointer must not be used any more.
    dev = app.scenes().Find("mensajeErrorDev");
    ASSERT_NE(dev, nullptr);
    EXPECT_TRUE(dev->activeSelf());
}

TEST_F(MenuScene, TheDictionaryIsMadeOnceAndOutlivesMenuReloads) {
    app.scenes().Load(kEscenaMenuPrincipal);
    app.scenes().ApplyPending();
    auto* first = DictionaryManager::dictionaryInstance(app);
    ASSERT_NE(first, nullptr);
    // The first row names the languages and each further row holds a key and its texts, so MERGED
    // reads \"yes\" in English. The entry marks this instance: a dictionary made anew by the
    // reload would not have it.
    first->ReadFile(QStringLiteral("KEY;English\nMERGED;yes"));
    app.scenes().Load(kEscenaMenuPrincipal);
    app.scenes().ApplyPending();
    EXPECT_EQ(DictionaryManager::dictionaryInstance(app), first);
    // GetTextValue takes its column from this preference, so the language is set before the key is
    // read.
    app.Get<Prefs>().SetString("Idioma", "English");
    EXPECT_EQ(first->GetTextValue("MERGED"), "yes");
}

// The reset button lives in the developer strip: shown in developer mode only, it returns the
// player, team and session keys to their first-run values and leaves the booking alone.
TEST_F(MenuScene, TheDeveloperStripsResetButtonWritesFirstRunValues) {
    auto& prefs = app.Get<Prefs>();
    app.scenes().Load(kEscenaMenuPrincipal);
    app.scenes().ApplyPending();
    auto* button = app.scenes().Find<ui::Button>(kBotonResetear);
    ASSERT_NE(button, nullptr);
    // Asks for activity in the hierarchy, because the button can be active itself while the strip
    // around it is hidden.
    EXPECT_FALSE(button->gameObject().activeInHierarchy()) << "hidden outside developer mode";

    prefs.SetInt("InDevMode", 1);
    // Each key gets a value other than its first-run one, so the reset has to change every one of
    // them to pass.
    prefs.SetInt("Logueado", 1);
    prefs.SetString("idUsuario", "u7");
    prefs.SetInt("idEquipo", 12);
    prefs.SetString("usuario", "ana");
    prefs.SetString("nombreEquipo", "Lobos");
    prefs.SetInt("CapitanDelEquipo", 1);
    prefs.SetString("id_Capitan", "u7");
    prefs.SetInt("TiempoTotalDePartida", 600);
    prefs.SetString("IdReserva", "ABC12");
    app.Get<CredentialStore>().Write("password", "k-7");
    app.scenes().Load(kEscenaMenuPrincipal);
    app.scenes().ApplyPending();
    app.loop().RunFrames(1);
    button = app.scenes().Find<ui::Button>(kBotonResetear);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy());
    ASSERT_TRUE(button->Click());
    // The defaults 9 and \"?\" are neither the old nor the expected values. Reading 0 or an empty
    // text therefore proves that the key was written, not removed.
    EXPECT_EQ(prefs.GetInt("Logueado", 9), 0);
    EXPECT_EQ(prefs.GetString("idUsuario", "?"), "");
    EXPECT_EQ(prefs.GetInt("idEquipo", 9), 0);
    EXPECT_EQ(prefs.GetString("usuario", "?"), "");
    EXPECT_EQ(prefs.GetString("nombreEquipo", "?"), "");
    EXPECT_EQ(prefs.GetInt("CapitanDelEquipo", 9), 0);
    EXPECT_EQ(prefs.GetString("id_Capitan", "?"), "");
    EXPECT_EQ(prefs.GetInt("TiempoTotalDePartida", 9), 0);
    // The credential is likewise overwritten with an empty text; had it been erased, value_or
    // would give \"?\".
    EXPECT_EQ(app.Get<CredentialStore>().Read("password").value_or("?"), "");
    EXPECT_EQ(prefs.GetString("IdReserva", ""), "ABC12");
}

// Every text field of the menu takes no more than the form field it is sent in accepts, in UTF-8
// bytes, and the ones the design counts in characters say how many.
TEST_F(MenuScene, EveryTextFieldIsLimitedToItsFormFieldsBytes) {
    using namespace protocol;  // NOLINT(google-build-using-namespace)
    app.scenes().Load(kEscenaMenuPrincipal);
    app.scenes().ApplyPending();
    // The path is relative to canvasPrincipal. A count of 0 characters marks a field that is
    // limited in bytes only.
    struct Case {
        const char* path;
        std::size_t bytes;
        int characters;
    };
    // The byte limit is looked up by form and field together, so the password has one row for
    // Login and others for ModificarUsuario. The repeated password uses the limit of the password
    // it is compared with, although it is not sent itself.
    const Case cases[] = {
        {"controladorMenuLogin/panelLog/logUser", menu::BytesDe(form::kLogin, field::kUsuario), 0},
        {"controladorMenuLogin/panelLog/logPassword", menu::BytesDe(form::kLogin, field::kPassword), 0},
        {"controladorMenuLogin/panelLogOut/usuarioInput", menu::BytesDe(form::kModificarUsuario, field::kUsuario), 0},
        {"controladorMenuLogin/panelLogOut/email", menu::BytesDe(form::kModificarUsuario, field::kEmail), 0},
        {"controladorMenuLogin/panelLogOut/telefono", menu::BytesDe(form::kModificarUsuario, field::kTelefono), 20},
        {"controladorMenuLogin/panelLogOut/pass", menu::BytesDe(form::kModificarUsuario, field::kPassword), 0},
        {"controladorMenuLogin/panelLogOut/panelRepetirPass/repetirPass",
         menu::BytesDe(form::kModificarUsuario, field::kPassword), 0},
        {"controladorMenuEquipos/panelMiEquipo/inputNombreEquipo",
         menu::BytesDe(form::kEditarEquipo, field::kNombreEquipo), static_cast<int>(limits::kNombreEquipoChars)},
        {"ControladorCodigoReserva/InputCodigoReserva", menu::BytesDe(form::kComprobarCodigoReserva, field::kIdReserva),
         32},
        {"panelSolicitarTutorial/Tarjeta/email", menu::BytesDe(form::kCrearPartidaTutorial, field::kEmail), 0},
        {"DevMode/panelDesarrollo/hoja/textoClave", DevMode::kBytesClave, 0},
        {"DevMode/panelDesarrollo/hoja/campoValor", static_cast<std::size_t>(DevMode::kCaracteresValor),
         DevMode::kCaracteresValor},
    };
    Scene* scene = app.scenes().Get(kEscenaMenuPrincipal);
    ASSERT_NE(scene, nullptr);
    for (const auto& c : cases) {
        GameObject* object = scene->FindPath(std::string("canvasPrincipal/") + c.path);
        ASSERT_NE(object, nullptr) << c.path;
        const auto* input = object->GetComponent<ui::InputField>();
        ASSERT_NE(input, nullptr) << c.path;
        // Guards the next check: if the lookup gave 0 and the field had no limit either, the two
        // would agree and the gap would go unnoticed.
        EXPECT_GT(c.bytes, 0u) << c.path;
        EXPECT_EQ(input->byteLimit(), static_cast<int>(c.bytes)) << c.path;
        EXPECT_EQ(input->characterLimit(), c.characters) << c.path;
    }
    // And no field of the scene is left without a limit.
    const auto fields = app.scenes().FindAll<ui::InputField>();
    // Ties the table to the scene: a text field added to the menu fails here until it gets a row
    // of its own above.
    EXPECT_EQ(fields.size(), std::size(cases));
    for (const auto* input : fields) EXPECT_GT(input->byteLimit(), 0) << input->gameObject().name();
}

// Every text the menu's screens show by key is in the built-in language file, in every language, so
// a fresh install without its configuration package never shows a missing-key marker.
TEST_F(MenuScene, EveryTextKeyOfTheMenuIsInTheBuiltInFileInEveryLanguage) {
    app.scenes().Load(kEscenaMenuPrincipal);
    app.scenes().ApplyPending();
    auto* dictionary = DictionaryManager::dictionaryInstance(app);
    ASSERT_NE(dictionary, nullptr);
    const auto texts = app.scenes().FindAll<TextManager>();
    // Without a lower bound, a scene that yielded no texts would pass, as the loops below would
    // have nothing to check.
    ASSERT_GT(texts.size(), 50u);
    for (const char* language : {"Spanish", "Basque", "French", "English"}) {
        // The lookup goes by the language stored in the preferences, so switching it is enough and
        // the scene need not be loaded again.
        app.Get<Prefs>().SetString("Idioma", language);
        for (const auto* text : texts) {
            // A text without a key has nothing to look up in the dictionary, so it is passed over.
            if (text->textKey.isEmpty()) continue;
            EXPECT_TRUE(dictionary->ExisteTextoIdioma(text->textKey))
                << text->textKey.toStdString() << " in " << language << " on " << text->gameObject().name();
        }
    }
}

}  // namespace
}  // namespace omb
