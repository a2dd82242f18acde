/*
 * Drives the booking-code screen from typing a code to joining one of its teams, with scripted
 * server replies. Booking builds the JSON of a code check, and the Reserva fixture wraps the
 * repeated steps of opening the screen and checking a code. A typical test queues its replies,
 * acts through the widgets, runs enough frames for the chained requests to be answered, then reads
 * preferences, posted forms, popups and log. Replies have to be queued before the action that
 * posts for them. State set before Open is seen by the first activation; state set after it is
 * seen only by later steps.
 */
#include "app/backend/FuncionesGenerales.h"
#include "app/backend/SesionGuardada.h"
#include "app/menu/booking/SeleccionarEquipo.h"
#include "tests/app/menu/hub/MenuFixture.h"

namespace omb::menutest {
namespace {

// One team row of a code-check reply. cuantos is sent as the players already in the team and
// plazas as its places, so 4 and 4 describe a full team.
struct Entrada {
    int id;
    const char* reserva;
    int idTeam;
    const char* nombre;
    const char* color;
    int cuantos;
    int plazas;
};

// Renders the rows as a JSON array; an empty list gives "[]". Texts are inserted without JSON
// escaping, so names and codes must not hold quotes or backslashes. The arg calls fill the markers
// one after another, so a text holding something like %5 would itself be replaced by a later
// value.
QByteArray Booking(std::initializer_list<Entrada> entries) {
    QByteArray body = "[";
    // The comma goes before every entry except the first, which leaves no trailing comma for the
    // parser to reject.
    bool first = true;
    for (const auto& e : entries) {
        if (!first) body += ",";
        first = false;
        // Only the seven values of Entrada vary; date, city and adventure are the same for every
        // row, so no test can tell rows apart by them.
        body += QString(R"({"id":%1,"Ciudad":2,"id_reserva":"%2","idTeam":%3,"NombreEquipo":"%4","Color":"%5",)"
                        R"("Fecha_Reserva":"2030-05-01 10:00:00","partidaEmpezada":false,"partidaTerminada":false,)"
                        R"("id_aventura":9,"TutorialEnlazado":0,"cuantos":%6,"JugadoresEquipo":%7})")
                    .arg(e.id)
                    .arg(e.reserva)
                    .arg(e.idTeam)
                    .arg(e.nombre)
                    .arg(e.color)
                    .arg(e.cuantos)
                    .arg(e.plazas)
                    .toUtf8();
    }
    return body + "]";
}

// Both teams have room, Lobos with 1 of 4 and Osos with 0 of 4. Tests about full teams build their
// own reply instead.
const QByteArray kTwoTeams =
    Booking({{101, "ABC12", 11, "Lobos", "AZUL", 1, 4}, {102, "ABC12", 12, "Osos", "ROJO", 0, 4}});

struct Reserva : MenuFixture {
    // Activation starts the screen's own work, such as checking a stored code, and the frame lets
    // it begin.
    void Open() {
        booking->gameObject().SetActive(true);
        Frames(1);
    }
    // Types through the field as a player would, so its edit handlers run, then clicks the check
    // button. The four frames let the request go out and its reply be handled. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void Check(const char* typed) {
        ASSERT_TRUE(booking->inputCodigoReserva->PlayerEdit(typed));
        Button(booking->gameObject(), "BotonComprobar").Click();
        Frames(4);
    }
    std::vector<SeleccionarEquipo*> Buttons() { return booking->BotonesEquipo(); }
    // Tells whether a player could press the team, which is separate from whether its button is
    // visible.
    bool Selectable(SeleccionarEquipo* b) { return b->gameObject().GetComponent<ui::Button>()->interactable(); }
};

// One typed text ends up in two forms. "abc12 " is posted as "ABC12 ", in capitals but with its
// blank, while the preference and the field end as "ABC12".
TEST_F(Reserva, ACodeTypedInLowerCaseIsStoredTrimmedAndSentAsTyped) {
    Open();
    Answer("ComprobarCodigoReserva", kTwoTeams);
    Check("abc12 ");
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "Comprobar codigo de reserva"));
    EXPECT_EQ(t.prefs().GetString("IdReserva", ""), "ABC12");
    EXPECT_EQ(Posted("ComprobarCodigoReserva"),
              std::vector<net::Form>{F({{"functionName", "ComprobarCodigoReserva"}, {"IdReserva", "ABC12 "}})});
    // Both rows of the reply are kept, one for each team.
    EXPECT_EQ(booking->dataCodReserva.size(), 2u);
    EXPECT_TRUE(booking->SeleccionEquipoMostrada()) << "nobody signed in: straight to the team choice";
    EXPECT_FALSE(Shown(booking->panelCodigoReserva));
    EXPECT_EQ(booking->inputCodigoReserva->text(), "ABC12");
}

// Each row tries one case: Lobos has room (1 of 4), Osos is full (4 of 4), Linces has room but
// carries another booking's code, Zorros is over its limit (5 of 4), and Sobra is a fifth team for
// which there is no button.
TEST_F(Reserva, TheTeamChoicePaintsEachTeamAndOnlyLetsFreeTeamsOfThisBookingBeChosen) {
    Open();
    Answer("ComprobarCodigoReserva", Booking({{101, "ABC12", 11, "Lobos", "AZUL", 1, 4},
                                              {102, "ABC12", 12, "Osos", "ROJO", 4, 4},
                                              {103, "XYZ99", 13, "Linces", "VERDE", 0, 4},
                                              {104, "abc12 ", 14, "Zorros", "amarillo", 5, 4},
                                              {105, "ABC12", 15, "Sobra", "AZUL", 0, 4}}));
    Check("ABC12");
    const auto buttons = Buttons();
    // Has to stop the test on failure, because the loop below indexes expected, which has exactly
    // four rows, with the button index.
    ASSERT_EQ(buttons.size(), 4u);
    struct Expect {
        const char* name;
        QColor normal, dark;
        bool selectable;
    };
    // The colour names in capitals have a separate "OSCURO" shade for the highlighted, pressed and
    // selected states. The lower-case "amarillo" is expected to give one and the same colour for
    // all of them.
    const Expect expected[] = {{"Lobos", SeleccionarColor("AZUL"), SeleccionarColor("AZUL OSCURO"), true},
                               {"Osos", SeleccionarColor("ROJO"), SeleccionarColor("ROJO OSCURO"), false},
                               {"Linces", SeleccionarColor("VERDE"), SeleccionarColor("VERDE OSCURO"), false},
                               {"Zorros", QColor(225, 198, 29), QColor(225, 198, 29), false}};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* b = buttons[i];
        // Object names count from one, so index 0 is "Equipo1".
        EXPECT_EQ(b->gameObject().name(), "Equipo" + std::to_string(i + 1));
        EXPECT_TRUE(b->gameObject().activeSelf());
        EXPECT_EQ(b->NombreEquipo->text(), expected[i].name);
        EXPECT_EQ(Selectable(b), expected[i].selectable) << expected[i].name;
        const auto* colours = b->gameObject().GetComponent<ColoresBoton>();
        EXPECT_EQ(colours->normalColor(), expected[i].normal) << expected[i].name;
        EXPECT_EQ(colours->highlightedColor(), expected[i].dark);
        EXPECT_EQ(colours->pressedColor(), expected[i].dark);
        EXPECT_EQ(colours->selectedColor(), expected[i].dark);
        EXPECT_EQ(colours->disabledColor(), QColor(200, 200, 200, 128)) << "the disabled colour is left";
        // What the view paints follows the button's colours.
        EXPECT_EQ(b->gameObject().GetComponent<ui::Panel>()->color(), expected[i].normal);
        // The button's own panel carries the normal colour and its child "ColorPulsado" the dark
        // one, so both have to follow the team.
        EXPECT_EQ(b->gameObject().Find("ColorPulsado")->GetComponent<ui::Panel>()->color(), expected[i].dark);
    }
    // This is the row's id, 101, not its idTeam, 11. Joining later posts this number as IdPartida.
    EXPECT_EQ(buttons[0]->IdPartida, 101);
    EXPECT_EQ(buttons[0]->IdReserva, "ABC12");
    EXPECT_EQ(buttons[0]->cuantos->text(), "1");
    EXPECT_EQ(buttons[0]->cuantosTotal->text(), "4");
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "JugadoresEquipo:4"));
}

// The teams have different sizes, 4 of 4, 3 of 3 and 2 of 2, so each must be measured against its
// own places and not against a common limit. The fourth button has no row and stays hidden.
TEST_F(Reserva, ABookingOfFullTeamsShowsThemAllAndNoneSelectableAndShorterBookingsHideTheRest) {
    Open();
    Answer("ComprobarCodigoReserva", Booking({{101, "ABC12", 11, "Lobos", "AZUL", 4, 4},
                                              {102, "ABC12", 12, "Osos", "ROJO", 3, 3},
                                              {103, "ABC12", 13, "Linces", "VERDE", 2, 2}}));
    Check("ABC12");
    auto buttons = Buttons();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(buttons[static_cast<std::size_t>(i)]->gameObject().activeSelf());
        EXPECT_FALSE(Selectable(buttons[static_cast<std::size_t>(i)]));
    }
    EXPECT_FALSE(buttons[3]->gameObject().activeSelf());

    // Emptying the field leaves the team choice and brings the code panel back, ready for a second
    // booking.
    booking->inputCodigoReserva->PlayerEdit("");
    // A single team with room, so the first button must change from not selectable to selectable
    // while the other two used before disappear.
    Answer("ComprobarCodigoReserva", Booking({{201, "QQ1", 21, "Uno", "AZUL", 0, 2}}));
    Check("QQ1");
    buttons = Buttons();
    EXPECT_TRUE(buttons[0]->gameObject().activeSelf());
    EXPECT_TRUE(Selectable(buttons[0]));
    for (std::size_t i = 1; i < buttons.size(); ++i)
        EXPECT_FALSE(buttons[i]->gameObject().activeSelf()) << "no team of the earlier booking stays up";
}

TEST_F(Reserva, AnUnknownTypedCodeEmptiesTheFieldAndSaysSo) {
    Open();
    // A leftover value makes the later check meaningful: 55 must be overwritten with 0, and the
    // default of -1 there tells a stored 0 from a missing key.
    t.prefs().SetInt("IdPartida", 55);
    Answer("ComprobarCodigoReserva", "[]");
    Check("nope");
    EXPECT_EQ(booking->inputCodigoReserva->text(), "");
    EXPECT_EQ(Popups(), QStringList{Text("CODIGONOVALIDO")});
    // The default "?" would show up if the key were missing, so this proves that an empty text was
    // stored.
    EXPECT_EQ(t.prefs().GetString("IdReserva", "?"), "");
    EXPECT_EQ(t.prefs().GetInt("IdPartida", -1), 0);
    EXPECT_TRUE(Shown(booking->panelCodigoReserva));
    // The popup closes by itself; a little over three seconds of virtual time is enough for it to
    // be gone.
    t.loop().RunFor(3.1);
    EXPECT_TRUE(Popups().isEmpty());
    EXPECT_EQ(Listas(), 0);
}

// Runs the same start twice, first signed out and then signed in. Unlike a typed code, an unknown
// stored one raises no popup; it is cleared and the flow continues.
TEST_F(Reserva, AStoredCodeIsCheckedAtTheFirstActivationAndAnUnknownOneMovesOnQuietly) {
    for (const bool signedIn : {false, true}) {
        t.prefs().SetString("IdReserva", "OLD1");
        if (signedIn) SignedIn("u5");
        Answer("ComprobarCodigoReserva", "[]");
        // Only the signed-in round asks for this reply; signed out, no LoginPorID is posted.
        Answer("LoginPorID", "[]");
        // Drops the requests of the previous round, so the counts below belong to this round
        // alone.
        t.transport().ClearRecords();
        // Loading the scene again gives a booking screen that has not been activated yet, and
        // Componer points booking at it. Without this the second round would not be a first
        // activation.
        t.scenes().Load(kPrimeraEscena);
        t.scenes().ApplyPending();
        // The log is not cleared between rounds, so the list requests are measured as a difference
        // from this count.
        const int listas = Listas();
        Open();
        Frames(6);
        EXPECT_EQ(Posted("ComprobarCodigoReserva").size(), 1u);
        EXPECT_TRUE(Popups().isEmpty()) << Popups().join(",").toStdString();
        EXPECT_EQ(t.prefs().GetString("IdReserva", ""), "");
        EXPECT_EQ(Posted("LoginPorID").size(), signedIn ? 1u : 0u);
        // Unknown code and signed out: the adventure list; signed in: the re-login (refused here,
        // which signs out and goes on with the team choice, that has no teams: the list again).
        EXPECT_EQ(Listas() - listas, 1) << signedIn;
    }
}

TEST_F(Reserva, WithoutAStoredCodeASignedInPlayerIsOnlySignedInAgain) {
    SignedIn("u5", "ana", "k-5");
    // A stored team would normally be worth looking up; it is here to show that this path does not
    // ask for it.
    t.prefs().SetInt("idEquipo", 3);
    // The reply differs from what is stored, "Ana" for "ana" and k-6 for k-5, so the checks prove
    // that its values replace the old ones. The request itself still carries k-5.
    Answer("LoginPorID", R"([{"id":"u5","password":"k-6","username":"Ana","email":"a@b.c"}])");
    Open();
    Frames(4);
    EXPECT_EQ(Posted("LoginPorID"),
              std::vector<net::Form>{F({{"idUsuario", "u5"}, {"password", "k-5"}, {"functionName", "LoginPorID"}})});
    EXPECT_EQ(t.prefs().GetString("usuario", ""), "Ana");
    EXPECT_EQ(t.credentials().Read("password").value_or(""), "k-6");
    EXPECT_EQ(t.prefs().GetInt("Logueado", 0), 1);
    EXPECT_TRUE(Posted("MirarSiTengoEquipo").empty()) << "only the sign-in was asked for";
    EXPECT_EQ(Listas(), 0);
}

TEST_F(Reserva, ARefusedReLoginSignsOutEvenWhenTheRefusalIsInsideOtherText) {
    SignedIn("u5", "ana", "k-5");
    t.prefs().SetInt("idEquipo", 3);
    // The city is not part of the session: signing out removes the keys in kClavesSesion and must
    // leave this one.
    t.prefs().SetInt("Ciudad", 2);
    // The reply is plain text and not JSON, with the refusal in the middle of a sentence, so
    // comparing the whole reply with a fixed word would miss it.
    Answer("LoginPorID", "Error: password Incorrecto para u5");
    Open();
    Frames(4);
    for (const auto key : kClavesSesion) EXPECT_FALSE(t.prefs().HasKey(key)) << key;
    EXPECT_FALSE(t.credentials().Read("password").has_value());
    EXPECT_EQ(t.prefs().GetInt("Ciudad", 0), 2);
    EXPECT_EQ(Listas(), 0) << "a sign-in only: nothing follows";
}

TEST_F(Reserva, APlayerAlreadyInOneOfTheTeamsSkipsTheChoice) {
    Open();
    // Set after Open and without signing in. Team 12 is the second row, so the match must be found
    // by searching the rows and not by looking at the first.
    t.prefs().SetInt("idEquipo", 12);
    Answer("ComprobarCodigoReserva",
           Booking({{101, "ABC12", 11, "Lobos", "AZUL", 1, 4}, {102, " abc12 ", 12, "Osos", "ROJO", 1, 4}}));
    Check("ABC12");
    EXPECT_FALSE(booking->SeleccionEquipoMostrada());
    EXPECT_FALSE(Shown(booking->panelCodigoReserva));
    // The row's " abc12 " is stored trimmed but not put in capitals, unlike a typed code.
    EXPECT_EQ(t.prefs().GetString("IdReserva", ""), "abc12") << "the entry's code, trimmed";
    EXPECT_EQ(Listas(), 1);
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "equipo: 12 Osos"));
}

// Team 12 is in this booking too, but a signed-in player's team is confirmed with the server
// first. The chain is code check, re-login, team lookup; the empty lookup resets idEquipo to 0 and
// leads to the team choice.
TEST_F(Reserva, ASignedInPlayerWhoseTeamIsGoneGetsTheTeamChoice) {
    Open();
    SignedIn("u5");
    t.prefs().SetInt("idEquipo", 12);
    Answer("ComprobarCodigoReserva", kTwoTeams);
    Answer("LoginPorID", R"([{"id":"u5","password":"k","username":"ana","email":""}])");
    Answer("MirarSiTengoEquipo", "[]");
    Check("ABC12");
    // Together with the four frames in Check this leaves time for three requests, each sent after
    // the reply to the one before.
    Frames(6);
    EXPECT_EQ(Posted("MirarSiTengoEquipo").size(), 1u) << "a stored team is looked up first";
    EXPECT_EQ(t.prefs().GetInt("idEquipo", -1), 0);
    EXPECT_TRUE(booking->SeleccionEquipoMostrada());
    EXPECT_EQ(Listas(), 0);
}

// Follows the whole chain after the click: the join reply brings a user and credential, these are
// used to sign in, and the sign-in leads to the team lookup that fills the team preferences.
TEST_F(Reserva, JoiningAFreeTeamSignsThePlayerInFindsTheTeamAndOpensTheAdventures) {
    Open();
    Answer("ComprobarCodigoReserva", kTwoTeams);
    Check("abc12");
    Answer(
        "UnirseAPartidaConReserva",
        R"([{"idPartida":101,"idTeam":11,"idAventura":9,"id_reserva":"ABC12","idUsuario":"n-1","name":"jugador1","pass":"cred-1"}])");
    Answer("LoginPorID", R"([{"id":"n-1","password":"cred-1","username":"jugador1","email":""}])");
    Answer("MirarSiTengoEquipo", R"([{"name":"Lobos","id":11,"id_capitan":"n-1"}])");
    ASSERT_TRUE(Buttons()[0]->gameObject().GetComponent<ui::Button>()->Click());
    Frames(10);
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "CLIC a UNIRSE"));
    // Nobody is signed in, so idUsuario is posted empty; the id n-1 comes from the reply.
    EXPECT_EQ(Posted("UnirseAPartidaConReserva"),
              std::vector<net::Form>{
                  F({{"functionName", "UnirseAPartidaConReserva"}, {"IdPartida", "101"}, {"idUsuario", ""}})});
    EXPECT_TRUE(t.log().ContainsFragment(LogLevel::Info, "este es el dato: "));
    EXPECT_FALSE(t.log().ContainsFragment(LogLevel::Info, "cred-1")) << "the credential is never logged";
    EXPECT_EQ(
        Posted("LoginPorID"),
        std::vector<net::Form>{F({{"idUsuario", "n-1"}, {"password", "cred-1"}, {"functionName", "LoginPorID"}})});
    // The lookup carries IdPartida 0 and not the 101 just joined.
    EXPECT_EQ(
        Posted("MirarSiTengoEquipo"),
        std::vector<net::Form>{F({{"idUsuario", "n-1"}, {"IdPartida", "0"}, {"functionName", "MirarSiTengoEquipo"}})});
    EXPECT_EQ(t.prefs().GetString("IdReserva", "?"), "");
    EXPECT_EQ(t.prefs().GetString("idUsuario", ""), "n-1");
    EXPECT_EQ(t.prefs().GetString("usuario", ""), "jugador1");
    EXPECT_EQ(t.prefs().GetInt("Logueado", 0), 1);
    EXPECT_EQ(t.prefs().GetInt("idEquipo", 0), 11);
    EXPECT_EQ(t.prefs().GetString("nombreEquipo", ""), "Lobos");
    // The reply's id_capitan and the player's own id are both n-1, so the player is stored as
    // captain.
    EXPECT_EQ(t.prefs().GetInt("CapitanDelEquipo", 0), 1);
    EXPECT_EQ(t.prefs().GetString("id_Capitan", ""), "n-1");
    // The sign-in reply has an empty email, and an empty one must not create the key.
    EXPECT_FALSE(t.prefs().HasKey("email"));
    EXPECT_EQ(Listas(), 1);
    EXPECT_FALSE(booking->gameObject().activeSelf());
    EXPECT_TRUE(menuUi->botonEquipo->GetComponent<ui::Button>()->interactable());
}

// Osos had 0 of 4 in the code check, so the refusal stands for a team that filled up between
// showing the choice and joining.
TEST_F(Reserva, JoiningAFullTeamShowsTheNoticeAndStoresNothing) {
    Open();
    Answer("ComprobarCodigoReserva", kTwoTeams);
    Check("ABC12");
    // Compares key names only, so it catches a newly stored or removed key but not a changed
    // value.
    const auto before = t.prefs().Keys();
    Answer("UnirseAPartidaConReserva", "EQUIPO LLENO");
    // Calls the button's handler directly, without the click and its interactable check.
    Buttons()[1]->UnirseEquipoPartida();
    Frames(4);
    EXPECT_TRUE(Shown(booking->panelUnirseEquipoLleno));
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "error al unirse al equipo"));
    EXPECT_EQ(t.prefs().Keys(), before);
    EXPECT_TRUE(Posted("LoginPorID").empty());
    Button(*booking->panelUnirseEquipoLleno, "BotonAceptar").Click();
    EXPECT_FALSE(Shown(booking->panelUnirseEquipoLleno)) << "the notice closes so another team can be chosen";
}

// Covers two outcomes: an empty reply, which resets the booking and shows ERROR in the main menu,
// and a connection error, which goes no further. No sign-in may follow either one.
TEST_F(Reserva, ARefusedJoinPutsErrorInTheMainMenuCodeField) {
    Open();
    Answer("ComprobarCodigoReserva", kTwoTeams);
    Check("ABC12");
    t.prefs().SetInt("IdPartida", 101);
    // Hidden first, so that finding it visible afterwards proves the refused join brought it up.
    Obj("CartelCodigo").SetActive(false);
    Answer("UnirseAPartidaConReserva", "[]");
    Buttons()[0]->UnirseEquipoPartida();
    Frames(4);
    EXPECT_TRUE(Shown(menuUi->panelCodigoReserva));
    EXPECT_TRUE(Shown("CartelCodigo"));
    EXPECT_EQ(menuUi->panelCodigoPartidaText->text(), "ERROR");
    EXPECT_EQ(t.prefs().GetString("IdReserva", "?"), "");
    EXPECT_EQ(t.prefs().GetInt("IdPartida", -1), 0);

    Fail("UnirseAPartidaConReserva");
    Buttons()[0]->UnirseEquipoPartida();
    Frames(4);
    EXPECT_TRUE(Posted("LoginPorID").empty()) << "a failed join is only logged";
}

// Two failures and one good reply are used up in order, so exactly three posts are expected
// without any action by the player between them.
TEST_F(Reserva, AFailedCodeCheckIsSentAgainAtOnce) {
    Open();
    Fail("ComprobarCodigoReserva");
    Fail("ComprobarCodigoReserva");
    Answer("ComprobarCodigoReserva", kTwoTeams);
    booking->inputCodigoReserva->PlayerEdit("abc12");
    booking->ComprobarCodigoReserva(false);
    // Changed after the first attempt stored the code. Finding "ABC12" at the end shows that a
    // retry writes it again and does not read this value back.
    t.prefs().SetString("IdReserva", "changed meanwhile");
    Frames(8);
    EXPECT_EQ(Posted("ComprobarCodigoReserva").size(), 3u);
    EXPECT_EQ(t.prefs().GetString("IdReserva", ""), "ABC12") << "every attempt stores the code again";
    EXPECT_TRUE(booking->SeleccionEquipoMostrada());
}

// The no-code button is the opposite of the field: enabled while it is empty, disabled once it
// holds a code, and enabled again when it is emptied.
TEST_F(Reserva, TheCodeFieldDrivesTheNoCodeButtonAndEmptyingItReturnsToTheCodePanel) {
    Open();
    EXPECT_TRUE(booking->botonNoTengoCodigo->interactable());
    booking->ComprobarCodigoReserva(false);
    Frames(2);
    EXPECT_TRUE(Posted("ComprobarCodigoReserva").empty()) << "an empty field sends nothing";
    Answer("ComprobarCodigoReserva", kTwoTeams);
    Check("ABC12");
    EXPECT_FALSE(booking->botonNoTengoCodigo->interactable());
    ASSERT_TRUE(booking->SeleccionEquipoMostrada());
    booking->inputCodigoReserva->PlayerEdit("");
    EXPECT_TRUE(booking->botonNoTengoCodigo->interactable());
    EXPECT_FALSE(booking->SeleccionEquipoMostrada());
    EXPECT_TRUE(Shown(booking->panelCodigoReserva));
}

TEST_F(Reserva, NoCodeGoesToTheAdventuresWithTheNeedACodeNotice) {
    Open();
    booking->botonNoTengoCodigo->Click();
    // Reads the panel's own switch, so a hidden parent cannot make this pass.
    EXPECT_FALSE(booking->panelCodigoReserva->activeSelf());
    EXPECT_EQ(Listas(), 1);
    EXPECT_TRUE(Shown(booking->panelNecesitasCodigo)) << "the notice stays up over the adventure list";
}

TEST_F(Reserva, ShowingThePanelAgainBringsBackTheCodePanelAndHidesTheLoadingPanel) {
    Open();
    // Puts the three objects in the opposite of their expected state. The screen then has to be
    // switched off and on, because it restores them when it is activated.
    booking->panelCodigoReserva->SetActive(false);
    booking->inputCodigoReserva->gameObject().SetActive(false);
    booking->panelDescargar->SetActive(true);
    booking->gameObject().SetActive(false);
    booking->gameObject().SetActive(true);
    EXPECT_TRUE(booking->panelCodigoReserva->activeSelf());
    EXPECT_TRUE(booking->inputCodigoReserva->gameObject().activeSelf());
    EXPECT_FALSE(booking->panelDescargar->activeSelf());
}

// Signing out in the middle of a booking removes the user but must keep the booking code and the
// teams already received, so the player can still join without an account.
TEST_F(Reserva, ARefusedReLoginDuringTheBookingKeepsItsTeamsSelectable) {
    Open();
    SignedIn("stale");
    Answer("ComprobarCodigoReserva", kTwoTeams);
    Answer("LoginPorID", "[]");
    Check("abc12");
    Frames(4);
    EXPECT_FALSE(t.prefs().HasKey("idUsuario"));
    ASSERT_TRUE(booking->SeleccionEquipoMostrada());
    EXPECT_TRUE(Selectable(Buttons()[0]));
    EXPECT_EQ(t.prefs().GetString("IdReserva", ""), "ABC12");
}

}  // namespace
}  // namespace omb::menutest
