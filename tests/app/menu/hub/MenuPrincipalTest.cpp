/*
 * Drives the menu hub as a player would, by calling the handlers behind its tabs and links, and
 * then checks what that did to the widgets, the stored prefs, the opened addresses and the posted
 * requests. The prefs are shared state: the menu reads badges, player and team from them and
 * writes back what it learns. A test therefore stores its values before the call that reads them.
 * Several tests run a few frames before they look, because scene loads, replies and card checks
 * take effect in the app loop.
 */
#include <QUrlQuery>
#include <functional>

#include "app/menu/hub/CambiarImagenBoton.h"
#include "app/menu/hub/ScriptUIPartida.h"
#include "tests/app/menu/hub/MenuFixture.h"

namespace omb::menutest {
namespace {

// The bar's children are addressed by position. Children 1 to 5 are the tabs, numbered as
// MoverBotonera numbers them, and child 0 is a piece that takes the horizontal place of the
// selected tab. Inserting another child in front would shift the numbering these tests rely on.
struct MenuPrincipal : MenuFixture {
    GameObject& bar() { return *menuUi->panelBotonera; }
    // The component is dereferenced unchecked, so the object passed in must carry a ui::Layout.
    ui::Layout& layout(GameObject& o) { return *o.GetComponent<ui::Layout>(); }
    GameObject& tab(int i) { return *bar().children()[static_cast<std::size_t>(i)]; }
};

TEST_F(MenuPrincipal, StartsOnTheAdventuresTabWithTheStoredBadgesAndTheScreenKeptOn) {
    t.prefs().SetInt("NotifRanking", 1);
    t.prefs().SetInt("NotifBiblio", 0);
    t.scenes().Load(kPrimeraEscena);  // the menu reads the badges when it is shown
    t.scenes().ApplyPending();
    Frames(1);
    EXPECT_TRUE(device->pantallaEncendida);
    EXPECT_EQ(menuUi->PestanaSeleccionada(), ScriptUIMenuPrincipal::kAventuras);
    EXPECT_TRUE(Shown(menuUi->NotifRanking));
    EXPECT_FALSE(Shown(menuUi->NotifBiblio));

    menuUi->PulsarRankingNew();
    // Opening the ranking marks its news as seen by storing 0. The default of 9 tells that stored
    // 0 from a key that is missing.
    EXPECT_EQ(t.prefs().GetInt("NotifRanking", 9), 0);
    EXPECT_FALSE(Shown(menuUi->NotifRanking));
}

TEST_F(MenuPrincipal, TheSelectedTabTakesWideSpaceAndTheOthersShareTheRestOfTheBar) {
    Frames(1);
    for (int selected = 1; selected <= 5; ++selected) {
        menuUi->MoverBotonera(selected);
        double left = 0;
        for (int i = 1; i <= 5; ++i) {
            const auto& l = layout(tab(i));
            const double width = i == selected ? 0.28 : 0.18;
            // A tab must begin where the one before it ended, so the bar has neither gaps nor
            // overlaps. The width below gets a small tolerance because it is the difference of two
            // running sums.
            EXPECT_DOUBLE_EQ(l.anchorMin().x, left) << selected << "/" << i;
            EXPECT_NEAR(l.anchorMax().x - l.anchorMin().x, width, 1e-12) << selected << "/" << i;
            EXPECT_EQ(l.anchorMin().y, 0.0);
            EXPECT_EQ(l.anchorMax().y, 1.0);
            const auto& look = *tab(i).GetComponent<CambiarImagenBoton>();
            EXPECT_EQ(look.Icono->source(), i == selected ? look.imgSelecionada : look.imgNormal);
            EXPECT_EQ(look.Text->gameObject().activeSelf(), i == selected);
            const auto& icon = layout(look.Icono->gameObject());
            // The selected icon is moved up by more than the others, spanning 0.3 to 1.3 of the
            // tab's height, so it reaches past the tab's own edge. Its horizontal span stays the
            // same in both states.
            EXPECT_EQ(icon.anchorMin(), i == selected ? (ui::Vec2{0.1, 0.3}) : (ui::Vec2{0.1, 0.05}));
            EXPECT_EQ(icon.anchorMax(), i == selected ? (ui::Vec2{0.9, 1.3}) : (ui::Vec2{0.9, 0.95}));
            left = l.anchorMax().x;
        }
        EXPECT_NEAR(left, 1.0, 1e-12);  // 0.28 + 4 x 0.18
        // Child 0 is compared exactly, with no tolerance: it has to end up on the same numbers as
        // the selected tab.
        EXPECT_EQ(layout(tab(0)).anchorMin().x, layout(tab(selected)).anchorMin().x);
        EXPECT_EQ(layout(tab(0)).anchorMax().x, layout(tab(selected)).anchorMax().x);
    }
}

TEST_F(MenuPrincipal, EachTabShowsItsPanelAndAsksTheCardsForTheRightPanels) {
    Frames(1);
    auto cards = Fichas(1);
    GameObject* datos = carousel->Tarjetas().front()->panelDatos;
    // What a tab asks of the cards: leave their data panel as it is, show it and check the card's
    // status again, or hide it.
    enum Cards : int { kUnchanged, kFull, kSummary };
    // The handlers are held as member pointers, so one loop can run them against the same
    // expectations.
    struct Case {
        const char* name;
        void (ScriptUIMenuPrincipal::*action)();
        int tab;
        bool settings, team, carousel;
        Cards cards;
    };
    static constexpr Case cases[] = {
        {"settings", &ScriptUIMenuPrincipal::PulsarAjustesNew, 1, true, false, false, kUnchanged},
        {"team", &ScriptUIMenuPrincipal::PulsarEquipoNew, 2, false, true, false, kUnchanged},
        {"adventures", &ScriptUIMenuPrincipal::SeleccionarPanelAventuras, 3, false, false, true, kUnchanged},
        {"play", &ScriptUIMenuPrincipal::PulsarPlayNew, 3, false, false, true, kFull},
        {"ranking", &ScriptUIMenuPrincipal::PulsarRankingNew, 4, false, false, true, kSummary},
        {"library", &ScriptUIMenuPrincipal::PulsarBiblioNew, 5, false, false, true, kSummary},
    };
    // The cases share one menu, so each starts from the panels the previous one left open. That is
    // how closing is tested too: the team case fails if the settings panel stays open.
    for (const auto& c : cases) {
        // The card's data panel starts opposite to what the tab asks for (hidden when unchanged).
        datos->SetActive(c.cards == kSummary);
        // The counter keeps growing over the cases, so only the difference belongs to this one.
        const int asked = Comprobaciones(*cards[0]);
        // Hidden beforehand so that the handler itself has to bring the main canvas back.
        menuUi->canvasPrincipal->SetActive(false);
        ScriptUIMenuPrincipal& hub = *menuUi;
        std::invoke(c.action, hub);
        Frames(2);
        EXPECT_EQ(menuUi->PestanaSeleccionada(), c.tab) << c.name;
        EXPECT_TRUE(menuUi->canvasPrincipal->activeSelf()) << c.name;
        EXPECT_EQ(menuUi->panelAjustes->activeSelf(), c.settings) << c.name;
        EXPECT_EQ(menuUi->panelEquipo->activeSelf(), c.team) << c.name;
        EXPECT_EQ(menuUi->panelSelectorNivel->activeSelf(), c.carousel) << c.name;
        EXPECT_EQ(datos->activeSelf(), c.cards == kFull) << c.name;
        EXPECT_EQ(Comprobaciones(*cards[0]) - asked, c.cards == kFull ? 1 : 0)
            << c.name << ": only the full panels ask the cards for their status again";
    }
}

TEST_F(MenuPrincipal, CardRankingAndLibraryPanelsFollowTheirTabsEvenAfterTheCardsAreRedrawn) {
    Frames(1);
    auto cards = Fichas(2);
    // Looks the panel up by name on each call, so no pointer to a panel outlives the card it
    // belongs to.
    const auto panel = [](LoadAssetBundle* card, const char* name) {
        return card->gameObject().Find(name)->activeSelf();
    };
    menuUi->PulsarRankingNew();
    EXPECT_TRUE(panel(cards[0], "panelRanking") && panel(cards[1], "panelRanking"));
    menuUi->PulsarBiblioNew();
    for (auto* card : cards) {
        EXPECT_FALSE(panel(card, "panelRanking"));
        EXPECT_TRUE(panel(card, "panelBiblioteca"));
    }
    // The carousel draws its cards again: the remembered panels went with their cards, and the
    // next switch must not reach for them.
    auto fresh = Fichas(1);  // the carousel destroys its old cards
    // The library was the selected tab when the old cards were destroyed, so leaving it is the
    // first switch that could touch their panels. Coming back must then open the panel of the new
    // card.
    menuUi->PulsarAjustesNew();
    menuUi->PulsarBiblioNew();
    EXPECT_TRUE(panel(fresh[0], "panelBiblioteca"));
    // The team tab leaves the card's data panel alone, but it still closes the library panel.
    menuUi->PulsarEquipoNew();
    EXPECT_FALSE(panel(fresh[0], "panelBiblioteca"));
}

TEST_F(MenuPrincipal, SupportChatCarriesTheBookingAndThePlayerInItsText) {
    t.prefs().SetString("IdReserva", "RES-9");
    t.prefs().SetString("usuario", "ana");
    t.prefs().SetString("idUsuario", "17");
    t.prefs().SetString("nombreEquipo", "Lobos");
    // The team number is stored as an int while the player's id is a string. The text puts both in
    // brackets after their names, giving Lobos(4) and ana(17).
    t.prefs().SetInt("idEquipo", 4);
    const QStringList lines = menuUi->TextoWhatsApp().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], Text("EnviaMensajeWhatsApp"));
    EXPECT_EQ(lines[1], "Reserva:RES-9");
    EXPECT_EQ(lines[2], "Soy el jugador ana(17) del equipo Lobos(4)");

    menuUi->PulsarWhatsApp();
    ASSERT_EQ(opener->Opened().size(), 1u);
    const QUrl url(QString::fromStdString(opener->Opened()[0]));
    EXPECT_EQ(url.host(), "wa.me");
    EXPECT_EQ(url.path(), "/34600000000");
    // The text holds line breaks and spaces, which a link carries encoded. Decoding the query
    // value fully allows a comparison with the original text.
    EXPECT_EQ(QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded), menuUi->TextoWhatsApp());
}

TEST_F(MenuPrincipal, LinksOpenTheirAddressesAndTheMapScene) {
    // The web page address comes from this pref, whereas the legal pages and the phone number are
    // fixed.
    t.prefs().SetString("URLOmbravela", "https://site.test/");
    menuUi->AbrirPaginaWeb();
    menuUi->IrATerminos();
    menuUi->IrAPoliticas();
    menuUi->PulsarLlamada();
    const std::vector<std::string> expected = {"https://site.test/", "https://www.ombravela.com/terminos-y-condiciones",
                                               "https://www.ombravela.com/politica-de-privacidad", "tel:+34600000000"};
    // The opener keeps what it was given in call order, so the list has to follow the four calls
    // above.
    EXPECT_EQ(opener->Opened(), expected);
    // The map is a scene of the app and not a link, so it is looked for among the loaded scenes
    // after a frame.
    menuUi->AbrirMapa();
    Frames(1);
    EXPECT_TRUE(t.scenes().IsLoaded("Map"));
}

// The first popup opens at 0 s and the second at 1 s, so they close at 3 s and 4 s. The checks
// fall at 1 s, 3.2 s and 4.2 s: both are open, then the second alone, then none. A second message
// must neither replace the first nor extend its time.
TEST_F(MenuPrincipal, MessagesAreFreshPopupsThatCloseAfterThreeSeconds) {
    Frames(1);
    menuUi->MostrarMensaje("ErrorConexion");
    t.loop().RunFor(1.0);
    menuUi->MostrarMensaje("ErrorInesperado");
    EXPECT_EQ(Popups(), (QStringList{Text("ErrorConexion"), Text("ErrorInesperado")}));
    t.loop().RunFor(2.2);
    EXPECT_EQ(Popups(), QStringList{Text("ErrorInesperado")});
    t.loop().RunFor(1.0);
    EXPECT_TRUE(Popups().isEmpty());
}

TEST_F(MenuPrincipal, SecondLookupAnswerStoresTheTeamOrClearsItAndPaintsTheTab) {
    Frames(1);
    t.prefs().SetString("idUsuario", "u1");
    auto* icon = menuUi->botonEquipo->children().front()->GetComponent<ui::Image>();
    auto* tabButton = menuUi->botonEquipo->GetComponent<ui::Button>();
    struct Case {
        const char* captain;
        int expectedCaptain;
    };
    // The captain flag comes from comparing the captain's id with the stored idUsuario: u1 matches
    // and gives 1, u2 gives 0.
    for (const Case c : {Case{"u1", 1}, Case{"u2", 0}}) {
        const int listas = Listas();
        menuUi->ControlMiEquipo(8, "Lobos", c.captain);
        EXPECT_EQ(t.prefs().GetString("nombreEquipo", ""), "Lobos");
        EXPECT_EQ(t.prefs().GetInt("idEquipo", 0), 8);
        EXPECT_EQ(t.prefs().GetInt("CapitanDelEquipo", -1), c.expectedCaptain);
        EXPECT_EQ(t.prefs().GetString("id_Capitan", ""), c.captain);
        EXPECT_EQ(icon->color(), QColor(Qt::white));
        EXPECT_TRUE(tabButton->interactable());
        EXPECT_EQ(Listas() - listas, 1) << "the booking controller goes to the adventure list";
    }

    // The booking needs its record before the answer arrives, because an answer without a team
    // moves it on to its team choice within the same call.
    booking->dataCodReserva.resize(1);
    booking->dataCodReserva[0].idTeam = 3;
    booking->dataCodReserva[0].cuantos = 1;
    booking->dataCodReserva[0].JugadoresEquipo = 4;
    // A team id of 0 means the player has no team. The four keys are then removed and not set to
    // zero, which is why the check uses HasKey.
    menuUi->ControlMiEquipo(0, "", "");
    for (const char* key : {"nombreEquipo", "idEquipo", "CapitanDelEquipo", "id_Capitan"})
        EXPECT_FALSE(t.prefs().HasKey(key)) << key;
    EXPECT_EQ(icon->color(), QColor(64, 64, 64));
    // 64 / 255 = 0.2509804, the grey of the disabled tab as a fraction.
    EXPECT_NEAR(icon->color().redF(), 0.2509804, 1e-6);
    EXPECT_FALSE(tabButton->interactable());
    EXPECT_TRUE(booking->SeleccionEquipoMostrada()) << "the booking goes on with its team choice";
}

// A missing captain and a missing player would match if they were only compared for equality, so
// this case has to store 0. The default of -1 shows that the flag was really written.
TEST_F(MenuPrincipal, NobodySignedInIsNeverTheCaptainOfATeamWithoutCaptain) {
    menuUi->ControlMiEquipo(8, "Lobos", "");
    EXPECT_EQ(t.prefs().GetInt("CapitanDelEquipo", -1), 0);
}

TEST_F(MenuPrincipal, PositionerMovesTheCarouselWhileItsScreenIsShown) {
    Frames(1);
    // The menu's canvas is the positioner's screen; the carousel's own place is the whole canvas.
    auto& screen = Obj("canvasPrincipal");
    auto& positioner = *screen.GetComponent<ScriptUIPartida>();
    auto& carouselLayout = layout(*menuUi->panelSelectorNivel);
    // While its screen is shown, the positioner keeps the carousel between 9% and 93% of the
    // height. Hiding the screen gives the carousel its whole place back, and showing it again
    // applies the limits anew.
    EXPECT_EQ(carouselLayout.anchorMin(), (ui::Vec2{0, 0.09}));
    EXPECT_EQ(carouselLayout.anchorMax(), (ui::Vec2{1, 0.93}));
    screen.SetActive(false);
    EXPECT_EQ(carouselLayout.anchorMin(), (ui::Vec2{0, 0}));
    EXPECT_EQ(carouselLayout.anchorMax(), (ui::Vec2{1, 1}));
    screen.SetActive(true);
    EXPECT_EQ(carouselLayout.anchorMax(), (ui::Vec2{1, 0.93}));

    // The coordinates are strings and go into the link unchanged, latitude first, so no digits are
    // lost to rounding.
    positioner.Latitud = "43.2630126";
    positioner.Longitud = "-2.9349852";
    positioner.abrirMapa();
    EXPECT_EQ(opener->Opened(), std::vector<std::string>{"https://maps.google.com/maps?q=43.2630126,-2.9349852"});
    positioner.panelError->SetActive(true);
    positioner.DesactivarPanelError();
    EXPECT_FALSE(positioner.panelError->activeSelf());
}

TEST_F(MenuPrincipal, TheGatewayAreasLeaveWithTheCoreAndTheirStepsNeverAnswer) {
    t.scenes().Register("encima", [](Scene& s) { s.AddRoot("Encima"); });
    Frames(6);  // the start-up has settled
    // The reply is held back for a second, which leaves time to take the gateway away while the
    // login is still under way.
    Answer("Login", R"([{"id":"u1","username":"ana","password":"k","email":""}])", 1.0);
    // Counted before the login, so that the login can be recognised as exactly one more request.
    const auto before = t.transport().InFlight();  // the start-up's configuration package
    BaseDeDatosCuenta::De(t.app())->Login("ana", "pw");
    Frames(2);
    ASSERT_EQ(t.transport().InFlight(), before + 1);
    // An additive load keeps the menu's scene, so DatabaseMenus can still be found afterwards, but
    // its gateway components must be gone.
    t.scenes().Load("encima", LoadMode::Additive);
    t.scenes().ApplyPending();
    Frames(2);
    GameObject& db = Obj("DatabaseMenus");
    EXPECT_EQ(db.GetComponent<BaseDeDatosInMenu>(), nullptr);
    EXPECT_EQ(db.GetComponent<BaseDeDatosCuenta>(), nullptr);
    EXPECT_EQ(db.GetComponent<BaseDeDatosEquipos>(), nullptr);
    EXPECT_EQ(db.GetComponent<BaseDeDatosReserva>(), nullptr);
    // Two seconds take the loop past the delayed reply. The transport has finished its requests,
    // yet the login's next steps must not run: nothing is stored and no team lookup is posted.
    t.loop().RunFor(2.0);
    EXPECT_EQ(t.transport().InFlight(), 0u);
    EXPECT_FALSE(t.prefs().HasKey("Logueado"));
    EXPECT_TRUE(Posted("MirarSiTengoEquipo").empty());
}

}  // namespace
}  // namespace omb::menutest
