/*
 * Exercises the menu's team screen against a fake backend: listing, removing, renaming, leaving
 * and looking up a team. The team state lives in the preferences (team id and name, captain's id,
 * captain flag), so a test sets those first, scripts the reply, opens the screen and then compares
 * the posted form, the stored values and the widgets. Several actions fetch the member list again,
 * and that reply also rewrites the stored team name, so the name in the scripted list matters even
 * in tests about something else.
 */
#include <algorithm>

#include "app/menu/hub/ReglasEquipo.h"
#include "tests/app/menu/hub/MenuFixture.h"

namespace omb::menutest {
namespace {

// Writes the reply by hand, with the team name repeated in each record. Names are not escaped, so
// they must not contain quotes or backslashes. The order matters, since the first record is the
// one shown as captain.
QByteArray Members(const QStringList& names, const char* team = "Lobos") {
    QByteArray body = "[";
    for (int i = 0; i < names.size(); ++i) {
        if (i) body += ",";
        body += R"({"username":")" + names[i].toUtf8() + R"(","nombreEquipo":")" + team + R"("})";
    }
    return body + "]";
}

struct Equipos : MenuFixture {
    // Puts the signed-in player "u1" in team 5, as captain or under a captain "u9". The stored
    // name "Viejo" differs from the default "Lobos" of Members, so a test can tell whether a list
    // reply has been taken over.
    void InTeam(bool captain) {
        SignedIn("u1");
        t.prefs().SetInt("idEquipo", 5);
        t.prefs().SetString("nombreEquipo", "Viejo");
        t.prefs().SetString("id_Capitan", captain ? "u1" : "u9");
        t.prefs().SetInt("CapitanDelEquipo", captain ? 1 : 0);
        t.prefs().SetInt("IdPartida", 31);
    }
    void Open() {
        // Opening the screen requests the member list; the frames after it give the reply time to
        // arrive and the rows time to be made.
        menuUi->PulsarEquipoNew();
        Frames();
    }
    std::vector<FilaMiembroEquipo*> Rows() { return teams->Filas(); }
};

TEST_F(Equipos, MemberListMakesNumberedRowsWithTheCaptainFirstAndRemoveButtonsForTheCaptainOnly) {
    for (const bool captain : {true, false}) {
        InTeam(captain);
        Answer("MiembrosEquipo", Members({"ana", "bea", "carlos"}));
        // The records of the previous round are cleared, so exactly one request is expected in
        // each round.
        t.transport().ClearRecords();
        Open();
        ASSERT_EQ(Posted("MiembrosEquipo").size(), 1u);
        EXPECT_EQ(Posted("MiembrosEquipo")[0], F({{"idEquipo", "5"},
                                                  {"id_capitan", captain ? "u1" : "u9"},
                                                  {"IdPartida", "31"},
                                                  {"functionName", "MiembrosEquipo"}}));
        // The name comes from the reply and replaces the stored "Viejo".
        EXPECT_EQ(t.prefs().GetString("nombreEquipo", ""), "Lobos");
        EXPECT_EQ(teams->inputNombreEquipo->text(), "Lobos");
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), 3u) << captain;
        const QString texts[] = {"1 - ana", "2 - bea", "3 - carlos"};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->txtUser->text(), texts[i]);
            // The captain's mark goes by position, the first row, and not by comparing ids.
            EXPECT_EQ(rows[i]->imgCaptain->activeSelf(), i == 0);
            // For the captain, rows 2 and 3 have a remove button; for another member, none has.
            // The first row has none in either case, so the captain cannot be removed.
            EXPECT_EQ(rows[i]->botRejected->gameObject().activeSelf(), i > 0 && captain) << i;
        }
        EXPECT_EQ(teams->botAbandonar->activeSelf(), !captain) << "the captain cannot leave";
        EXPECT_FALSE(Shown(teams->loadingTeamMembers));
        EXPECT_TRUE(Shown(teams->panelMiEquipo));
        // Goes to another screen so that the next round opens the team screen anew.
        menuUi->PulsarAjustesNew();
        Frames();
    }
}

// The list can raise the captain flag but not lower it. First the flag is 0 while the stored
// captain is "u1", the player, and the list sets it to 1. Then the stored captain becomes "u9",
// and a new list leaves the flag at 1.
TEST_F(Equipos, TheMemberListNamesTheCaptainButNeverTakesTheTitleAway) {
    InTeam(false);
    t.prefs().SetString("id_Capitan", "u1");  // a lookup since made this player captain
    Answer("MiembrosEquipo", Members({"ana", "bea"}));
    Open();
    EXPECT_EQ(t.prefs().GetInt("CapitanDelEquipo", 0), 1);
    EXPECT_TRUE(Rows()[1]->botRejected->gameObject().activeSelf());

    t.prefs().SetString("id_Capitan", "u9");
    Answer("MiembrosEquipo", Members({"bea", "ana"}));
    teams->PulsarEditarNombreEquipo();  // refreshes the list
    Frames();
    EXPECT_EQ(t.prefs().GetInt("CapitanDelEquipo", 0), 1);
}

TEST_F(Equipos, AnEmptyMemberListRemovesEveryRow) {
    InTeam(true);
    Answer("MiembrosEquipo", Members({"ana", "bea"}));
    Open();
    ASSERT_EQ(Rows().size(), 2u);
    // Replaces the scripted answer, so the refresh below receives an empty list where the first
    // one had two members.
    Answer("MiembrosEquipo", "[]");
    teams->PulsarEditarNombreEquipo();
    Frames();
    EXPECT_TRUE(Rows().empty());
    // Checks the container as well as the screen's own list, so that no row object stays behind in
    // the scene.
    EXPECT_TRUE(teams->contenedorJugadoresEquipo->children().empty());
    EXPECT_FALSE(Shown(teams->loadingTeamMembers));
}

TEST_F(Equipos, WithoutATeamNoListIsAskedAndTheTeamPanelStaysHidden) {
    // Both values mean no team: 0 is stored when a lookup finds none, and -1 after leaving one.
    for (const int id : {0, -1}) {
        InTeam(false);
        t.prefs().SetInt("idEquipo", id);
        t.transport().ClearRecords();
        Open();
        EXPECT_TRUE(Posted("MiembrosEquipo").empty()) << id;
        EXPECT_FALSE(Shown(teams->panelMiEquipo)) << id;
        EXPECT_FALSE(Shown(teams->loadingTeamMembers)) << id;
        EXPECT_TRUE(Shown("SinEquipo"));
        menuUi->PulsarAjustesNew();
    }
}

// The twelfth row has the two-digit prefix "12 - ", so cutting off a fixed number of characters
// that suits rows 1 to 9 would send a wrong name. The request must carry "jugador12" without the
// number.
TEST_F(Equipos, RemovingTheTwelfthMemberSendsItsBareUserName) {
    InTeam(true);
    QStringList names;
    for (int i = 1; i <= 12; ++i) names << QString("jugador%1").arg(i);
    Answer("MiembrosEquipo", Members(names));
    Open();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[11]->txtUser->text(), "12 - jugador12");
    ASSERT_TRUE(rows[11]->botRejected->Click());
    EXPECT_TRUE(Shown(teams->AlertDeleteMessage));
    EXPECT_EQ(teams->miembroAEliminar, "jugador12");

    // The refusal comes first, with the confirmation still open afterwards, so the same button can
    // then be pressed again for the accepted removal.
    Answer("EliminarMiembroEquipo", "KO");
    Button(*teams->AlertDeleteMessage, "BotonSi").Click();
    Frames();
    auto sent = t.transport().PostedWith("EliminarMiembroEquipo");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form, F({{"idEquipo", "5"},
                               {"nombreMiembro", "jugador12"},
                               {"functionName", "EliminarMiembroEquipo"},
                               {"idRemitente", "u1"}}));
    EXPECT_EQ(sent[0].timeLimitSeconds, std::optional<double>(2.0));
    EXPECT_TRUE(Shown(teams->AlertDeleteMessage)) << "a refusal leaves the confirmation open";
    EXPECT_FALSE(Shown(teams->loadingTeamMembers));

    Answer("EliminarMiembroEquipo", "done");
    // The list reply is delayed by 1 s so that the loading sign can be seen between the accepted
    // removal and the new rows.
    Answer("MiembrosEquipo", Members(names.mid(0, 11)), 1.0);
    Button(*teams->AlertDeleteMessage, "BotonSi").Click();
    Frames();
    EXPECT_FALSE(Shown(teams->AlertDeleteMessage));
    EXPECT_TRUE(Shown(teams->loadingTeamMembers));
    t.loop().RunFor(1.1);
    EXPECT_EQ(Rows().size(), 11u);
    EXPECT_FALSE(Shown(teams->loadingTeamMembers));
}

TEST_F(Equipos, ARemovalThatTimesOutIsRefused) {
    InTeam(true);
    Answer("MiembrosEquipo", Members({"ana", "bea"}));
    Open();
    Rows()[1]->botRejected->Click();
    // The request has a limit of 2 s, so after 2.5 s it has ended without a reply, which counts as
    // a refusal.
    t.transport().Queue("EliminarMiembroEquipo", net::FakeTransport::NeverAnswers());
    teams->botYesAlertEliminaJugador();
    t.loop().RunFor(2.5);
    EXPECT_TRUE(Shown(teams->AlertDeleteMessage));
    // This one request is from opening the screen: a failed removal does not fetch the list again.
    EXPECT_EQ(t.transport().PostedWith("MiembrosEquipo").size(), 1u);
}

TEST_F(Equipos, RenamingStoresTheTypedNameOrSaysWhyNot) {
    InTeam(false);
    Answer("MiembrosEquipo", Members({"ana"}));
    Open();
    struct Case {
        QByteArray reply;
        const char* popupKey;  // nullptr: renamed
    };
    // A reply other than "done" leaves the name unchanged; the text about another team has a popup
    // of its own and "no" gets the general one.
    const Case cases[] = {{"Ya hay otro equipo", "YaExisteEquipo"}, {"no", "ErrorInesperado"}, {"done", nullptr}};
    for (const auto& c : cases) {
        // Editing refreshes the list, and its reply stores the team name. Answering with "Viejo"
        // gives each case the same old name to keep or to replace.
        Answer("MiembrosEquipo", Members({"ana"}, "Viejo"));
        teams->PulsarEditarNombreEquipo();
        EXPECT_TRUE(Shown(teams->panelEditarNombreEquipo));
        // The double space must reach the backend and the preferences unchanged.
        EXPECT_TRUE(teams->inputNombreEquipo->PlayerEdit("Los  Lobos Rojos"));
        Answer("EditarEquipo", c.reply);
        t.transport().ClearRecords();
        teams->PulsarGuardarNombreEquipo();
        Frames();
        ASSERT_EQ(Posted("EditarEquipo").size(), 1u);
        EXPECT_EQ(Posted("EditarEquipo")[0], F({{"idTeam", "5"},
                                                {"nombreEquipo", "Los  Lobos Rojos"},
                                                {"functionName", "EditarEquipo"},
                                                {"idRemitente", "u1"}}));
        if (c.popupKey) {
            EXPECT_EQ(Popups().back(), Text(c.popupKey));
            EXPECT_EQ(t.prefs().GetString("nombreEquipo", ""), "Viejo");
            // Cancelling puts the stored name back in the field and locks it again.
            teams->PulsarCancelarEditarNombreEquipo();
            EXPECT_EQ(teams->inputNombreEquipo->text(), "Viejo");
            EXPECT_FALSE(teams->inputNombreEquipo->interactable());
        } else {
            EXPECT_EQ(t.prefs().GetString("nombreEquipo", ""), "Los  Lobos Rojos");
            EXPECT_EQ(teams->inputNombreEquipo->text(), "Los  Lobos Rojos");
            EXPECT_FALSE(Shown(teams->panelEditarNombreEquipo));
            EXPECT_FALSE(teams->inputNombreEquipo->interactable());
        }
    }
}

TEST_F(Equipos, AnEmptyNameOrNoConnectionSendsNoRename) {
    InTeam(false);
    Answer("MiembrosEquipo", Members({"ana"}));
    Open();
    teams->PulsarEditarNombreEquipo();
    teams->inputNombreEquipo->PlayerEdit("");
    teams->PulsarGuardarNombreEquipo();
    Frames();
    EXPECT_EQ(Popups(), QStringList{Text("NombreEquipoVacio")});
    // Lets the first popup run out, so that the list compared below holds the second one alone.
    t.loop().RunFor(2.5);
    // The connection probe before the request fails, so the rename itself is never posted.
    t.transport().QueueGet(kProbe, net::FakeTransport::Fail(net::Outcome::ConnectionError));
    teams->inputNombreEquipo->PlayerEdit("Nuevo");
    teams->PulsarGuardarNombreEquipo();
    Frames();
    EXPECT_TRUE(Posted("EditarEquipo").empty());
    EXPECT_EQ(Popups(), QStringList{Text("NoInternetUniversal")});
}

// One team-name rule: trimmed at both ends, 1 to 40 Unicode characters, within the form field's
// bytes. The field takes no more than that; a name that breaks the rule is explained, not sent.
TEST_F(Equipos, TeamNamesAreTrimmedLimitedToFortyCharactersAndExplainedWhenRefused) {
    InTeam(false);
    Answer("MiembrosEquipo", Members({"ana"}));
    Open();
    // Decodes the piece as UTF-8 and repeats it as text, so n counts characters: "ñ" is one
    // character here although it takes two bytes.
    const auto times = [](const char* piece, int n) {
        QString text;
        for (int i = 0; i < n; ++i) text += QString::fromUtf8(piece);
        return text;
    };
    // Whichever limit is reached first applies. If the field allowed 60 bytes, 30 letters would
    // fit; from 80 bytes on, the limit of 40 characters decides. The division rounds down, so half
    // a letter is never expected.
    const int accented = std::min(40, static_cast<int>(BytesNombreEquipo()) / 2);  // "ñ" is two bytes
    struct Case {
        const char* name;
        QString typed;
        bool limited;       // false: the field's own limits are lifted, as if the text came from elsewhere
        QString sent;       // empty: nothing sent
        const char* popup;  // nullptr: no popup
    };
    // In the limited rows the field itself cuts 45 typed letters down to what fits. The last row
    // lifts those limits: its leading space is trimmed, and the 41 letters left are one too many,
    // so the name is refused and not shortened.
    const Case cases[] = {
        {"trimmed", QStringLiteral("  Los Lobos \t"), true, QStringLiteral("Los Lobos"), nullptr},
        {"forty letters kept", times("a", 45), true, times("a", 40), nullptr},
        {"accented letters whole", times("ñ", 45), true, times("ñ", accented), nullptr},
        {"only spaces", QStringLiteral("    "), true, QString(), "NombreEquipoVacio"},
        {"too long", QStringLiteral(" ") + times("a", 41), false, QString(), "NombreEquipoDemasiadoLargo"},
    };
    for (const auto& c : cases) {
        t.loop().RunFor(2.5);  // the previous popup has gone
        Answer("MiembrosEquipo", Members({"ana"}, "Viejo"));
        teams->PulsarEditarNombreEquipo();
        Frames();
        if (!c.limited) {
            // Zero means no limit. Nothing in this loop sets the limits again, so a row that lifts
            // them belongs at the end of the table.
            teams->inputNombreEquipo->SetCharacterLimit(0);
            teams->inputNombreEquipo->SetByteLimit(0);
        }
        ASSERT_TRUE(teams->inputNombreEquipo->PlayerEdit(c.typed)) << c.name;
        // A reply is scripted just for the rows that are expected to send something.
        if (!c.sent.isEmpty()) Answer("EditarEquipo", "done");
        t.transport().ClearRecords();
        teams->PulsarGuardarNombreEquipo();
        Frames();
        if (c.sent.isEmpty()) {
            EXPECT_TRUE(Posted("EditarEquipo").empty()) << c.name;
            EXPECT_EQ(Popups(), QStringList{Text(c.popup)}) << c.name;
            EXPECT_EQ(t.prefs().GetString("nombreEquipo", ""), "Viejo") << c.name;
            teams->PulsarCancelarEditarNombreEquipo();
            continue;
        }
        ASSERT_EQ(Posted("EditarEquipo").size(), 1u) << c.name;
        EXPECT_EQ(Posted("EditarEquipo")[0], F({{"idTeam", "5"},
                                                {"nombreEquipo", c.sent.toStdString()},
                                                {"functionName", "EditarEquipo"},
                                                {"idRemitente", "u1"}}))
            << c.name;
        EXPECT_TRUE(Popups().isEmpty()) << c.name;
        EXPECT_EQ(QString::fromStdString(t.prefs().GetString("nombreEquipo", "")), c.sent) << c.name;
        EXPECT_EQ(teams->inputNombreEquipo->text(), c.sent) << c.name;
        // A successful rename has stored the new name, so the old one is put back for the next
        // case.
        t.prefs().SetString("nombreEquipo", "Viejo");
    }
}

// A successful departure stores -1 as the team, an empty name and a captain flag of 0, and keeps
// the player signed in. The fallbacks passed to the reads differ from these values, so a missing
// key would not pass.
TEST_F(Equipos, LeavingStoresMinusOneAndTheTeamPanelStaysHiddenAfterwards) {
    InTeam(false);
    Answer("MiembrosEquipo", Members({"bea", "ana"}));
    Open();
    teams->botAbandonar->GetComponent<ui::Button>()->Click();
    ASSERT_TRUE(Shown(teams->AlertAbandonMessage));
    // The delay of half a second leaves time to see the confirmation already closed and the
    // loading sign shown while the reply is pending.
    Answer("SalirDeEquipo", "done", 0.5);
    Button(*teams->AlertAbandonMessage, "BotonSi").Click();
    EXPECT_FALSE(Shown(teams->AlertAbandonMessage));
    EXPECT_TRUE(Shown(teams->loadingTeamMembers));
    t.loop().RunFor(1.0);
    EXPECT_EQ(Posted("SalirDeEquipo"),
              std::vector<net::Form>{F(
                  {{"idEquipo", "5"}, {"idUsuario", "u1"}, {"functionName", "SalirDeEquipo"}, {"idRemitente", "u1"}})});
    EXPECT_EQ(t.prefs().GetInt("idEquipo", 0), -1);
    EXPECT_EQ(t.prefs().GetString("nombreEquipo", "?"), "");
    EXPECT_EQ(t.prefs().GetInt("CapitanDelEquipo", 9), 0);
    EXPECT_EQ(t.prefs().GetInt("Logueado", 0), 1) << "leaving a team is not signing out";
    EXPECT_FALSE(Shown(teams->loadingTeamMembers));
    EXPECT_FALSE(Shown(teams->panelMiEquipo));
    EXPECT_FALSE(menuUi->botonEquipo->GetComponent<ui::Button>()->interactable());

    menuUi->PulsarAjustesNew();
    // Calls the handler directly, because the team button itself is now disabled. The panel must
    // stay hidden on this way in as well.
    menuUi->PulsarEquipoNew();
    Frames();
    EXPECT_FALSE(Shown(teams->panelMiEquipo));
}

TEST_F(Equipos, LeavingIsRefusedOrImpossibleWithoutAnyNetwork) {
    InTeam(false);
    Answer("MiembrosEquipo", Members({"bea", "ana"}));
    Open();
    Answer("SalirDeEquipo", "no");
    teams->botYesAlertAbandonaEquipo();
    Frames();
    EXPECT_EQ(t.prefs().GetInt("idEquipo", 0), 5);
    EXPECT_FALSE(Shown(teams->loadingTeamMembers));

    // Without any network the request is not sent at all. The confirmation stays open, unlike
    // after a reply, and the popup has no time limit.
    device->red = false;
    t.transport().ClearRecords();
    // The confirmation is opened by hand, since the handler is called here without the click that
    // would normally show it.
    teams->AlertAbandonMessage->SetActive(true);
    teams->botYesAlertAbandonaEquipo();
    Frames();
    EXPECT_TRUE(Posted("SalirDeEquipo").empty());
    EXPECT_TRUE(Shown(teams->AlertAbandonMessage));
    ASSERT_EQ(Popups().size(), 1);
    auto* popup = t.scenes().FindAll<CartelAviso>().back();
    EXPECT_EQ(popup->titulo->text(), Text("NoInternetUniversal"));
    EXPECT_EQ(popup->texto->text(), Text("NoInternetUniversalSub"));
    EXPECT_EQ(popup->espera, 0.0) << "it stays until the player closes it";
}

TEST_F(Equipos, TheFirstLookupAfterASignInIsTheLoginScreensAndTheSecondTheMenus) {
    SignedIn("u1");
    t.prefs().SetInt("IdPartida", 31);
    Answer("MirarSiTengoEquipo", R"([{"name":"Lobos","id":4,"id_capitan":"u1"}])");
    auto* gatewayTeams = BaseDeDatosEquipos::De(t.app());
    ASSERT_NE(gatewayTeams, nullptr);
    // The reply names "u1" as captain, which is the signed-in player, so the captain flag becomes
    // 1 along with team id 4.
    gatewayTeams->MirarSiTengoEquipo2();
    Frames();
    EXPECT_EQ(
        Posted("MirarSiTengoEquipo"),
        std::vector<net::Form>{F({{"idUsuario", "u1"}, {"IdPartida", "31"}, {"functionName", "MirarSiTengoEquipo"}})});
    EXPECT_EQ(t.prefs().GetInt("idEquipo", 0), 4);
    EXPECT_EQ(t.prefs().GetInt("CapitanDelEquipo", 0), 1);
    EXPECT_EQ(Listas(), 1);
    EXPECT_FALSE(Shown(login->panelLogOut)) << "the second form leaves the login screen alone";

    // A second lookup that finds nothing: "idEquipo" 0 and the booking's team choice.
    booking->dataCodReserva.resize(1);
    booking->dataCodReserva[0].idTeam = 7;
    booking->dataCodReserva[0].JugadoresEquipo = 3;
    Answer("MirarSiTengoEquipo", "[]");
    gatewayTeams->MirarSiTengoEquipo2();
    Frames();
    // HasKey tells a stored 0 from an absent key, and the fallback -5 below does the same for the
    // value.
    EXPECT_TRUE(t.prefs().HasKey("idEquipo"));
    EXPECT_EQ(t.prefs().GetInt("idEquipo", -5), 0);
    EXPECT_TRUE(booking->SeleccionEquipoMostrada());
}

// The answer false starts no lookup and true starts one. Here the captain is "u2" and not the
// signed-in "u1", so the flag is stored as 0; the fallback -1 would show that it had not been
// written.
TEST_F(Equipos, UserStillExistsRunsTheSecondLookup) {
    SignedIn("u1");
    menuUi->ControlSiUsuarioAunExiste(false);
    Frames();
    EXPECT_TRUE(Posted("MirarSiTengoEquipo").empty());
    Answer("MirarSiTengoEquipo", R"([{"name":"Lobos","id":4,"id_capitan":"u2"}])");
    menuUi->ControlSiUsuarioAunExiste(true);
    Frames();
    EXPECT_EQ(Posted("MirarSiTengoEquipo").size(), 1u);
    EXPECT_EQ(t.prefs().GetInt("CapitanDelEquipo", -1), 0);
}

}  // namespace
}  // namespace omb::menutest
