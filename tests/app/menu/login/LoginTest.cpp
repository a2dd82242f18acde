/*
 * Drives the sign-in and profile screen against scripted backend replies, from signing in through
 * editing the profile to logging out and deleting the account. Tests usually queue a reply, press
 * a button or call the screen's method, run some frames, and then check the posted forms, the
 * stored preferences and credential, the popups and the visible panels. Requests are chained, as
 * the team lookup needs the id from the sign-in reply, so replies are queued beforehand and enough
 * frames must run for the whole chain. Scene reloads are measured as a change in escenasCargadas
 * rather than as an absolute count.
 */
#include "app/backend/SesionGuardada.h"
#include "tests/app/menu/hub/MenuFixture.h"

namespace omb::menutest {
namespace {

// The name and password differ from the typed \"ana\" and \"secreta\" on purpose, so a test can
// tell whether a stored value came from the reply or from the form.
constexpr const char* kLoginRecord = R"([{"id":"u17","username":"Ana","password":"k-17","email":"ana@mail.test"}])";

struct Login : MenuFixture {
    // Opens the settings tab and gives it a frame before typing. A failed ASSERT leaves only this
    // helper, and the calling test carries on.
    void Type(const char* user, const char* password) {
        menuUi->PulsarAjustesNew();
        Frames(1);
        ASSERT_TRUE(login->logUser->PlayerEdit(user));
        ASSERT_TRUE(login->logPassword->PlayerEdit(password));
    }
    GameObject& teamIcon() { return *menuUi->botonEquipo->children().front(); }
    bool teamTabEnabled() { return menuUi->botonEquipo->GetComponent<ui::Button>()->interactable(); }
    // Opens the profile of a player who is already signed in, without a Login request. The e-mail
    // is written separately and before the tab opens, because the screen fills its fields from the
    // stored values.
    void ShowProfile() {
        SignedIn("u17", "ana", "k-17");
        t.prefs().SetString("email", "ana@mail.test");
        menuUi->PulsarAjustesNew();
        Frames(1);
    }
};

TEST_F(Login, SignInStoresThePlayerThenFindsTheTeamAndOpensTheProfile) {
    auto cards = Fichas(2);
    std::map<LoadAssetBundle*, int> asked;
    // The cards may have been checked before, so the count is noted here and the test compares
    // only the increase after the sign-in.
    for (auto* card : cards) asked[card] = Comprobaciones(*card);
    // The loading window has to be open for the sign-in to close it, and it is that closing which
    // brings up the GPS notice.
    Obj("panelCargarAventuras").SetActive(true);
    Type("ana", "secreta");
    Answer("Login", kLoginRecord);
    // The captain's id equals the player's id from the Login reply, \"u17\", so CapitanDelEquipo
    // becomes 1. With \"u2\" it becomes 0.
    Answer("MirarSiTengoEquipo", R"([{"name":"Lobos","id":4,"id_capitan":"u17"}])");
    Button(*login->panelLog, "BotonEntrar").Click();
    Frames(6);

    EXPECT_EQ(Posted("Login"),
              std::vector<net::Form>{F({{"usuario", "ana"}, {"password", "secreta"}, {"functionName", "Login"}})});
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "Internet Available!"));
    EXPECT_EQ(
        Posted("MirarSiTengoEquipo"),
        std::vector<net::Form>{F({{"idUsuario", "u17"}, {"IdPartida", "0"}, {"functionName", "MirarSiTengoEquipo"}})});
    // The stored name takes the reply's spelling, \"Ana\", and the credential is the reply's
    // \"k-17\", not the typed \"secreta\".
    EXPECT_EQ(t.prefs().GetString("usuario", ""), "Ana");
    EXPECT_EQ(t.credentials().Read("password").value_or(""), "k-17");
    EXPECT_FALSE(t.prefs().HasKey("password")) << "the credential never lands in the plain store";
    EXPECT_EQ(t.prefs().GetString("idUsuario", ""), "u17");
    EXPECT_EQ(t.prefs().GetString("email", ""), "ana@mail.test");
    EXPECT_EQ(t.prefs().GetInt("Logueado", 0), 1);
    EXPECT_EQ(t.prefs().GetString("nombreEquipo", ""), "Lobos");
    EXPECT_EQ(t.prefs().GetInt("idEquipo", 0), 4);
    EXPECT_EQ(t.prefs().GetInt("CapitanDelEquipo", 0), 1);
    EXPECT_EQ(t.prefs().GetString("id_Capitan", ""), "u17");

    EXPECT_FALSE(Shown(login->panelLog));
    EXPECT_TRUE(Shown(login->panelLogOut));
    // The profile shows the name in capitals, while the preference keeps it as received.
    EXPECT_EQ(login->usuarioInput->text(), "ANA");
    EXPECT_EQ(teamIcon().GetComponent<ui::Image>()->color(), QColor(Qt::white));
    EXPECT_TRUE(teamTabEnabled());
    EXPECT_FALSE(Shown(&loadingWindow->gameObject())) << "the loading window is closed";
    EXPECT_TRUE(Shown("panelAvisoGPS")) << "closing it puts up the notices";
    for (auto* card : cards) EXPECT_EQ(Comprobaciones(*card) - asked[card], 1);
}

TEST_F(Login, TheLoadingWindowIsOnlyClosedWhenItIsOpen) {
    loadingWindow->gameObject().SetActive(false);
    Type("ana", "secreta");
    Answer("Login", kLoginRecord);
    Answer("MirarSiTengoEquipo", R"([{"name":"Lobos","id":4,"id_capitan":"u2"}])");
    login->PulsaOKLogin();
    Frames(6);
    EXPECT_FALSE(Shown("panelAvisoGPS")) << "no closing: no notices";
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(t.prefs().GetInt("CapitanDelEquipo", -1), 0);
}

TEST_F(Login, ASignedInPlayerWithoutTeamKeepsTheSignInFormAndADisabledTeamTab) {
    Type("ana", "secreta");
    Answer("Login", kLoginRecord);
    // An empty list means no team. The player counts as signed in, yet the screen stays on the
    // form, the team icon turns dark grey and no idEquipo is written.
    Answer("MirarSiTengoEquipo", "[]");
    login->PulsaOKLogin();
    Frames(6);
    EXPECT_EQ(t.prefs().GetInt("Logueado", 0), 1);
    EXPECT_TRUE(Shown(login->panelLog));
    EXPECT_FALSE(Shown(login->panelLogOut));
    EXPECT_EQ(teamIcon().GetComponent<ui::Image>()->color(), QColor(64, 64, 64));
    EXPECT_FALSE(teamTabEnabled());
    EXPECT_FALSE(t.prefs().HasKey("idEquipo"));
}

TEST_F(Login, OnlyTheExactRefusalWordsRefuseASignIn) {
    struct Case {
        QByteArray reply;
        bool refused;
    };
    // The reply is compared whole: an empty body, an empty list or the exact words refuse the
    // sign-in. A prefix such as \"Error: \" or even one leading space makes it no refusal, and
    // then neither the popup nor the stored state changes.
    const Case cases[] = {{"", true},
                          {"[]", true},
                          {"password Incorrecto", true},
                          {"Error: password Incorrecto", false},
                          {" password Incorrecto", false}};
    for (const auto& c : cases) {
        // 7 is a value the sign-in does not write, so afterwards 0 means refused and 7 means
        // untouched.
        t.prefs().SetInt("Logueado", 7);
        t.transport().ClearRecords();
        // The log is cleared for each case, or the message of an earlier refusal would still be
        // found in the two cases that expect none.
        t.log().Clear();
        Type("ana", "mala");
        Answer("Login", c.reply);
        login->PulsaOKLogin();
        Frames(4);
        EXPECT_EQ(t.prefs().GetInt("Logueado", -1), c.refused ? 0 : 7) << c.reply.constData();
        EXPECT_EQ(Popups().contains(Text("UsuarioPassIncorrectos")), c.refused) << c.reply.constData();
        EXPECT_EQ(t.log().Contains(LogLevel::Info, "usuario o password incorrectos"), c.refused);
        EXPECT_TRUE(Posted("MirarSiTengoEquipo").empty());
        // Runs past the two seconds a popup lasts, so the next case starts without any on screen.
        t.loop().RunFor(2.1);
        EXPECT_TRUE(Popups().isEmpty()) << "the sign-in popups close after two seconds";
    }
}

TEST_F(Login, ATransportFailureSaysConnectionErrorAndNoProbeMeansNoRequest) {
    Type("ana", "x");
    Fail("Login");
    login->PulsaOKLogin();
    Frames(4);
    EXPECT_EQ(Popups(), QStringList{Text("ErrorConexion")});
    // A failed request says nothing about the account, so Logueado is not even written as 0.
    EXPECT_FALSE(t.prefs().HasKey("Logueado"));
    t.loop().RunFor(2.1);

    // Now the connectivity probe itself fails, and the credentials must not be posted at all. The
    // records are cleared so that the first attempt's Login does not count.
    t.transport().QueueGet(kProbe, net::FakeTransport::Fail(net::Outcome::ConnectionError));
    t.transport().ClearRecords();
    login->PulsaOKLogin();
    Frames(4);
    EXPECT_TRUE(Posted("Login").empty());
    EXPECT_EQ(Popups(), QStringList{Text("NoInternetUniversal")});
}

TEST_F(Login, TheProfileShowsTheStoredPlayerWithAHiddenPasswordAndNoZeroPhone) {
    struct Case {
        std::optional<int> phone;
        QString shown;
    };
    // The missing phone comes first because the preference stays set from one round to the next. A
    // stored 0 is shown as an empty field, just like no phone at all.
    for (const Case& c : {Case{std::nullopt, ""}, Case{0, ""}, Case{612345678, "612345678"}}) {
        if (c.phone) t.prefs().SetInt("telefono", *c.phone);
        ShowProfile();
        EXPECT_FALSE(Shown(login->panelLog));
        EXPECT_TRUE(Shown(login->panelLogOut));
        EXPECT_EQ(login->usuarioInput->text(), "ANA");
        EXPECT_EQ(login->email->text(), "ana@mail.test");
        EXPECT_EQ(login->telefono->text(), c.shown);
        EXPECT_EQ(login->pass->text(), "k-17");
        EXPECT_EQ(login->pass->contentType(), ui::InputField::ContentType::Password);
        // Moves to the team tab, so the next round opens the profile anew and reads the phone just
        // stored.
        menuUi->PulsarEquipoNew();
    }
    // Logueado alone decides which panel is shown: the name, id and e-mail are still stored here,
    // yet the sign-in form comes back.
    t.prefs().SetInt("Logueado", 0);
    menuUi->PulsarAjustesNew();
    EXPECT_TRUE(Shown(login->panelLog));
    EXPECT_FALSE(Shown(login->panelLogOut));
}

TEST_F(Login, EditingShowsTheEditButtonsAndCancellingPutsTheStoredValuesBack) {
    ShowProfile();
    const auto shown = [&](ui::Button* b) { return b->gameObject().activeSelf(); };
    EXPECT_FALSE(login->usuarioInput->interactable());
    login->PulsarEditar();
    EXPECT_TRUE(shown(login->botonCancelarEditar) && shown(login->botonGuardarCambios) &&
                shown(login->botonEliminarUsuario) && login->panelRepetirPass->activeSelf());
    EXPECT_FALSE(shown(login->botonEditar) || shown(login->botonLogOut) || shown(login->botonCambiarIdioma));
    for (auto* field : {login->usuarioInput, login->email, login->telefono, login->pass, login->repetirPass})
        EXPECT_TRUE(field->interactable());
    // Leaves an unsaved name in the field, so that finding \"ANA\" again after cancelling proves
    // it was refilled from the stored value.
    login->usuarioInput->PlayerEdit("otro");
    login->PulsarCancelarEdicion();
    EXPECT_TRUE(shown(login->botonEditar) && shown(login->botonLogOut) && shown(login->botonCambiarIdioma));
    EXPECT_FALSE(shown(login->botonCancelarEditar) || shown(login->botonGuardarCambios) ||
                 shown(login->botonEliminarUsuario) || login->panelRepetirPass->activeSelf());
    for (auto* field : {login->usuarioInput, login->email, login->telefono, login->pass, login->repetirPass})
        EXPECT_FALSE(field->interactable());
    EXPECT_EQ(login->usuarioInput->text(), "ANA");
}

TEST_F(Login, SavingTheProfileChecksTheRepeatAndSendsTheFieldsInOrder) {
    ShowProfile();
    login->PulsarEditar();
    // The spaces are kept: the form below sends the phone exactly as typed.
    login->telefono->PlayerEdit("600 11 22 33");
    // Differs from the \"k-17\" in the password field, so the change stops at a popup before
    // anything is posted.
    login->repetirPass->PlayerEdit("otra");
    login->GuardarCambios();
    Frames();
    EXPECT_TRUE(Posted("ModificarUsuario").empty());
    EXPECT_EQ(Popups(), QStringList{Text("PassDiferente")});

    // An empty repeat field is not compared: the password field goes as it is.
    login->repetirPass->PlayerEdit("");
    login->usuarioInput->PlayerEdit("anita");
    // Two transport failures and then an answer make three posts, which shows that the screen
    // repeats the request by itself.
    Fail("ModificarUsuario");
    Fail("ModificarUsuario");
    // The reply deliberately differs from what was sent in password, e-mail and phone, so the
    // checks below can tell which values are taken from it.
    Answer("ModificarUsuario",
           R"([{"idUsuario":"u17","pass":"nueva","name":"anita","email":"otra@mail.test","telefono":"1"}])");
    login->GuardarCambios();
    Frames(8);
    const auto sent = Posted("ModificarUsuario");
    ASSERT_EQ(sent.size(), 3u) << "a failed change is sent again at once with the same values";
    // The name and phone come from the edits, while the e-mail and password are the ones the
    // profile was opened with.
    const net::Form expected = F({{"idUsuario", "u17"},
                                  {"usuario", "anita"},
                                  {"email", "ana@mail.test"},
                                  {"telefono", "600 11 22 33"},
                                  {"password", "k-17"},
                                  {"functionName", "ModificarUsuario"}});
    for (const auto& form : sent) EXPECT_EQ(form, expected);
    EXPECT_TRUE(Popups().contains(Text("UsuarioModificado")));
    EXPECT_EQ(t.prefs().GetString("usuario", ""), "anita");
    EXPECT_EQ(login->usuario, "anita");
    // The new password reaches the screen's own member only; the credential store still holds
    // \"k-17\" after the change.
    EXPECT_EQ(login->password, "nueva");
    EXPECT_EQ(login->usuarioInput->text(), "ANITA");
    EXPECT_EQ(login->email->text(), "ana@mail.test") << "the stored e-mail changes only at the next sign-in";
    EXPECT_EQ(t.credentials().Read("password").value_or(""), "k-17");
    EXPECT_FALSE(login->usuarioInput->interactable());
}

TEST_F(Login, ARefusedProfileChangeSaysWhy) {
    ShowProfile();
    struct Case {
        QByteArray reply;
        const char* popup;
        bool staysEditing;
    };
    // A name already taken leaves the fields open so the player can choose another. The other
    // refusals end the editing.
    const Case cases[] = {{"[]", "UsuarioError", false},
                          {"Error", "UsuarioError", false},
                          {"ERROR: USUARIO YA EXISTE", "UsuarioYaExiste", true}};
    for (const auto& c : cases) {
        login->PulsarEditar();
        login->usuarioInput->PlayerEdit("bea");
        Answer("ModificarUsuario", c.reply);
        login->GuardarCambios();
        Frames(4);
        // Popups of earlier cases may still be on screen, so only the newest one is compared.
        EXPECT_EQ(Popups().back(), Text(c.popup)) << c.reply.constData();
        EXPECT_EQ(login->usuarioInput->interactable(), c.staysEditing) << c.reply.constData();
        EXPECT_EQ(t.prefs().GetString("usuario", ""), "ana");
        // The case of the taken name leaves the fields editable, so editing is ended before
        // another round would begin.
        login->PulsarCancelarEdicion();
    }
}

TEST_F(Login, AProfileChangeTheServiceRefusesIsSentOnceAndSaysItFailed) {
    ShowProfile();
    login->PulsarEditar();
    // U+00F1 takes two bytes in UTF-8, so these 40 characters make 80 bytes.
    login->usuarioInput->PlayerEdit(QString(40, QChar(0xF1)));  // a name the service refuses as too long
    t.transport().Queue("ModificarUsuario", net::FakeTransport::Status(400, "Error: formulario"));
    t.transport().ClearRecords();
    login->GuardarCambios();
    Frames(10);
    // A transport failure is repeated, but an HTTP 400 is an answer from the service, and the same
    // form would be refused again. Ten frames leave room for a repeat to show up.
    EXPECT_EQ(t.transport().PostedWith("ModificarUsuario").size(), 1u);
    EXPECT_EQ(Popups().back(), Text("UsuarioError"));
    EXPECT_TRUE(t.log().ContainsFragment(LogLevel::Warning, "ModificarUsuario refused by the service (HTTP 400)"));
    EXPECT_EQ(t.prefs().GetString("usuario", ""), "ana");
}

TEST_F(Login, DeletingTheAccountSignsOutAndStartsAfresh) {
    ShowProfile();
    t.prefs().SetInt("idEquipo", 4);
    t.prefs().SetString("Idioma", "Basque");
    const int loads = escenasCargadas;
    // Anything but \"done\" counts as a failed deletion. The player must then stay in the team, so
    // SalirDeEquipo is not posted.
    Answer("BorrarUsuario", "fallo");
    login->EliminarUsuario();
    Frames(4);
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "pulsamos borrar"));
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "error al borrar"));
    EXPECT_EQ(Popups().back(), Text("ErrorInesperado"));
    EXPECT_TRUE(Posted("SalirDeEquipo").empty());

    // Both replies are queued together because leaving the team follows on from the successful
    // deletion within the same run of frames.
    Answer("BorrarUsuario", "done");
    Answer("SalirDeEquipo", "done");
    login->EliminarUsuario();
    Frames(6);
    EXPECT_EQ(Posted("BorrarUsuario").back(), F({{"idUsuario", "u17"}, {"functionName", "BorrarUsuario"}}));
    // The player leaves by their own hand, so idRemitente repeats idUsuario.
    EXPECT_EQ(Posted("SalirDeEquipo").back(),
              F({{"idEquipo", "4"}, {"idUsuario", "u17"}, {"functionName", "SalirDeEquipo"}, {"idRemitente", "u17"}}));
    // Only the session's keys and the credential are wiped. The chosen language is not part of the
    // session and has to survive.
    for (const auto key : kClavesSesion) EXPECT_FALSE(t.prefs().HasKey(key)) << key;
    EXPECT_FALSE(t.credentials().Read("password").has_value());
    EXPECT_EQ(t.prefs().GetString("Idioma", ""), "Basque");
    EXPECT_EQ(escenasCargadas, loads + 1) << "the first scene is loaded again";
}

TEST_F(Login, LoggingOutWhileTheBackendSaysAnythingButDoneKeepsThePlayerSignedIn) {
    ShowProfile();
    t.prefs().SetInt("idEquipo", 4);
    // The indicator is put up beforehand so that its going away is a visible sign that the team
    // screen got the result.
    teams->loadingTeamMembers->SetActive(true);
    const int loads = escenasCargadas;
    // The first round has the backend answer something other than \"done\" and the second has the
    // request itself fail. In both the session stays and no scene is loaded.
    for (const bool failure : {false, true}) {
        if (failure)
            Fail("SalirDeEquipo");
        else
            Answer("SalirDeEquipo", "no");
        login->LogOut();
        Frames(4);
        EXPECT_EQ(t.prefs().GetInt("Logueado", 0), 1);
        EXPECT_EQ(t.prefs().GetString("idUsuario", ""), "u17");
        EXPECT_EQ(escenasCargadas, loads);
        EXPECT_FALSE(teams->loadingTeamMembers->activeSelf()) << "the team screen was told KO";
    }
}

TEST_F(Login, AskingForTheLanguageAgainForgetsTheChoiceAndStartsAfresh) {
    ShowProfile();
    t.prefs().SetInt("IdiomaSeleccionado", 1);
    const int loads = escenasCargadas;
    login->ReiniciarIdioma();
    // The preferences change at once, during the call, whereas the scene load waits for the next
    // frame. The language goes back to English and the player remains signed in.
    EXPECT_FALSE(t.prefs().HasKey("IdiomaSeleccionado"));
    EXPECT_EQ(t.prefs().GetString("Idioma", ""), "English");
    t.loop().RunFrames(1);  // the menu is opened afresh when the next frame begins
    EXPECT_EQ(escenasCargadas, loads + 1);
    EXPECT_EQ(t.prefs().GetInt("Logueado", 0), 1);
}

TEST_F(Login, TheDeleteButtonAsksBeforeDeleting) {
    ShowProfile();
    login->PulsarEditar();
    ASSERT_TRUE(login->botonEliminarUsuario->Click());
    GameObject& confirm = Obj("panelConfirmarEliminar");
    EXPECT_TRUE(confirm.activeSelf());
    // These frames give a request time to appear if the first click had sent one; only the
    // confirmation may do so.
    Frames(3);
    EXPECT_TRUE(Posted("BorrarUsuario").empty());
    Answer("BorrarUsuario", "no");
    Button(confirm, "BotonSi").Click();
    Frames(4);
    // The panel closes once the player has confirmed, even though the backend answered \"no\".
    EXPECT_FALSE(confirm.activeSelf());
    EXPECT_EQ(Posted("BorrarUsuario").size(), 1u);
}

// The team screen's sign-in button opens the sign-in screen on its own ("menuLogin"): it signs
// in through its own gateway, says a refusal in a popup, and leads back to the main menu.
TEST_F(Login, TheTeamScreensSignInButtonOpensTheSignInSceneThatSignsInAlone) {
    // The scene has to be registered before the button is pressed, as the button asks for it by
    // name. ConstruirMenuLogin builds it with its own settings.
    t.scenes().Register(kEscenaMenuLogin, [](Scene& s) {
        AjustesEscenaMenu ajustes;
        ajustes.urlDB = kUrl;
        ConstruirMenuLogin(s, ajustes);
    });
    teams->PulsaBotLogIn();
    // The scene change is only pending after the click and takes place here.
    t.scenes().ApplyPending();
    Frames(2);
    ASSERT_TRUE(t.scenes().IsLoaded(kEscenaMenuLogin));
    EXPECT_FALSE(t.scenes().IsLoaded(kPrimeraEscena));
    // The screen is looked up in the new scene and used through this pointer from here on, since
    // the first scene is no longer loaded.
    auto* solo = t.scenes().Find<ScriptUILogin>("controladorMenuLogin");
    ASSERT_NE(solo, nullptr);
    EXPECT_TRUE(Shown(solo->panelLog));

    // Refused first: the popup comes from the screen's own template.
    ASSERT_TRUE(solo->logUser->PlayerEdit("ana"));
    ASSERT_TRUE(solo->logPassword->PlayerEdit("mala"));
    Answer("Login", "[]");
    solo->PulsaOKLogin();
    Frames(4);
    EXPECT_EQ(Popups(), QStringList{Text("UsuarioPassIncorrectos")});
    t.loop().RunFor(2.1);

    // Only the password is typed again. The name stays in the field after a refusal, as the second
    // posted form shows by still carrying \"ana\".
    ASSERT_TRUE(solo->logPassword->PlayerEdit("secreta"));
    Answer("Login", kLoginRecord);
    Answer("MirarSiTengoEquipo", R"([{"name":"Lobos","id":4,"id_capitan":"u2"}])");
    Button(*solo->panelLog, "BotonEntrar").Click();
    Frames(6);
    // The refused attempt is the first of the two, so the successful form is the last one.
    ASSERT_EQ(Posted("Login").size(), 2u);
    EXPECT_EQ(Posted("Login").back(), F({{"usuario", "ana"}, {"password", "secreta"}, {"functionName", "Login"}}));
    EXPECT_EQ(t.prefs().GetString("idUsuario", ""), "u17");
    EXPECT_EQ(t.prefs().GetInt("idEquipo", 0), 4);
    EXPECT_EQ(t.prefs().GetInt("CapitanDelEquipo", -1), 0);
    EXPECT_TRUE(Shown(solo->panelLogOut));

    const int antes = escenasCargadas;
    t.scenes().Find("botonVolver")->GetComponent<ui::Button>()->Click();
    t.scenes().ApplyPending();
    EXPECT_TRUE(t.scenes().IsLoaded(kPrimeraEscena));
    EXPECT_EQ(escenasCargadas, antes + 1);
}

}  // namespace
}  // namespace omb::menutest
