/*
 * Checks what pressing a card's start button leads to, from the language and linked-tutorial
 * checks to the ResumeGame reply and the window it opens. Reanudar writes that reply, Ficha places
 * the player inside the start area and prepares the card, and Iniciar queues the reply and clicks.
 * The reply's own clock, compared with the start time, selects the scheduled window, the ready
 * check, the too-late panel or, for a running game, the game scene. Tests then read the posted
 * forms, the visible windows and the stored preferences, where the team state is kept for the
 * game.
 */
#include "tests/app/menu/launch/LanzamientoFixture.h"

namespace omb::launchtest {
namespace {

// A team of the game as listed after the first two objects of the resume reply. The player's own
// team is in this list too and is recognised by its id.
struct Equipo {
    int id;
    const char* color;
    const char* ruta;
};

// The resume reply: the player's team, the times, then the game's teams.
QByteArray Reanudar(int miEquipo, const char* horaNow, std::initializer_list<Equipo> equipos, bool empezada = false,
                    int prueba = 1, int penalizaciones = 0) {
    // The shown time, 10:05, differs from the real start, 10:00, on purpose: the windows are
    // measured from 10:00 while the texts show 10:05, so a mix-up of the two fields is noticed.
    // The player's route "B" and colour "ROJO" are fixed here, so a list entry for the same team
    // should agree with them.
    QByteArray body = QString(R"([{"id_team":%1,"Ruta":"B","Color":"ROJO","pruebaActual":%2,"calleValidada":false,)"
                              R"("quizMostrado":false,"acertijomostrado":false,"penalizaciones":%3,)"
                              R"("partidaEmpezada":%4,"partidaTerminada":false},)"
                              R"({"Fecha_Reserva":"2030-05-01 10:00:00","Fecha_Mostrar":"2030-05-01 10:05:00",)"
                              R"("hora_inicio":"2030-05-01 10:00:00","horaNow":"%5"})")
                          .arg(miEquipo)
                          .arg(prueba)
                          .arg(penalizaciones)
                          .arg(empezada ? "true" : "false")
                          .arg(horaNow)
                          .toUtf8();
    // Two objects already stand before the teams, so a leading comma is right even for the first.
    // A single arg call fills both uses of %1, giving "Equipo 12" and id 12 from one number.
    for (const auto& e : equipos)
        body += QString(R"(,{"name":"Equipo %1","id":%1,"Ruta":"%2","Color":"%3"})")
                    .arg(e.id)
                    .arg(e.ruta)
                    .arg(e.color)
                    .toUtf8();
    return body + "]";
}

// The backing array of a namespace-scope list lives as long as the list itself, so tests can pass
// it around freely.
const std::initializer_list<Equipo> kDosEquipos = {{11, "AZUL", "A"}, {12, "ROJO", "B"}};

// Adds a card that is ready to start. It is separate from the gtest class so that table tests can
// create one per case.
struct Ficha : Escena {
    Ficha() {
        // Permission is granted and the position set before the service starts, so the card has a
        // fix by the time of the first click.
        permisos.SetStatus(device::Permission::Location, device::PermissionStatus::Granted);
        ubicacion.MoveTo({43.3183, -1.9812});
        ubicacion.SetStartDelay(0);
        ubicacion.Start(10, 5);
        ficha->datoAventura.ID = 9;
        // The list ends in a comma; the language test expects two lines from it, with no empty
        // third one.
        ficha->datoAventura.IdiomasDisponibles = "Spanish,English,";
        // The box contains the position set above: 43.3183 lies between 43.30 and 43.33, and
        // -1.9812 between -2.0 and -1.9.
        ficha->datoAventura.LatitudMin = 43.30;
        ficha->datoAventura.LatitudMax = 43.33;
        ficha->datoAventura.LongitudMin = -2.0;
        ficha->datoAventura.LongitudMax = -1.9;
        ficha->idPartida = kPartida;
        // Gives the user data a value, so that a test can set PartidaAsociada through it. Left as
        // it is, no linked tutorial is asked about and the click goes on to ResumeGame.
        ficha->datoAventuraUsuario = protocol::DatoAventuraUsuario{};
        // What the package step leaves: the start button shown.
        ficha->botonIniciar.get()->gameObject().SetActive(true);
        ficha->gameObject().GetComponent<DatosBloqueAventura>()->panelPrincipal->SetActive(true);
        // With "ready" unanswered, an opened ready check stops at that one request and sends no
        // team queries that would need replies.
        t.transport().SetDefault("EstoyListo", net::FakeTransport::NeverAnswers());
        Frames(4);
    }
    // Queues the reply before the click. Tests that delay the reply or expect no request click the
    // button themselves.
    void Iniciar(const QByteArray& reanudar) {
        Answer("ResumeGame", reanudar);
        ficha->botonIniciar.get()->Click();
        Frames(6);
    }
    // Latitude 40.4168 is below the box's 43.30, so the player is outside it. The two frames let
    // the new position arrive before a test goes on.
    void Fuera() {
        ubicacion.MoveTo({40.4168, -3.7038});
        Frames(2);
    }
};

struct InicioPartidaTest : ::testing::Test, Ficha {};

// Pins both edges around the 10:00 start. 09:45:00, exactly 15 minutes early, already opens the
// ready check and 09:44:59 does not; 10:19:59 still opens it, while 10:20:00, exactly 20 minutes
// late, gives the too-late panel.
TEST_F(InicioPartidaTest, TheStartWindows) {
    struct Case {
        const char* name;
        const char* horaNow;
        bool enZona;
        const char* abierto;  // the window that opens, or nullptr
        const char* popup;    // title key of the gateway popup, or nullptr
    };
    const Case cases[] = {
        {"20 minutes early", "2030-05-01 09:40:00", true, ControladorInicioPartida::kObjeto, nullptr},
        {"10 minutes early, in the area", "2030-05-01 09:50:00", true, ControladorEquiposListos::kObjeto, nullptr},
        {"10 minutes early, away", "2030-05-01 09:50:00", false, nullptr, "DirigeteAInicio"},
        {"exactly 15 minutes early opens the ready check", "2030-05-01 09:45:00", true,
         ControladorEquiposListos::kObjeto, nullptr},
        {"15 minutes and 1 second early", "2030-05-01 09:44:59", true, ControladorInicioPartida::kObjeto, nullptr},
        {"19 minutes 59 late", "2030-05-01 10:19:59", true, ControladorEquiposListos::kObjeto, nullptr},
        {"exactly 20 minutes late", "2030-05-01 10:20:00", true, "panelFueraDeHora", nullptr},
        {"25 minutes late", "2030-05-01 10:25:00", true, "panelFueraDeHora", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ficha local;
        if (!c.enZona) local.Fuera();
        local.Iniciar(Reanudar(12, c.horaNow, kDosEquipos));
        EXPECT_EQ(local.Posted("ResumeGame"),
                  std::vector<net::Form>{F({{"IdPartida", "42"}, {"functionName", "ResumeGame"}})});
        // All three windows are checked in each row, so a second one opening beside the expected
        // one fails too.
        for (const char* window :
             {ControladorInicioPartida::kObjeto, ControladorEquiposListos::kObjeto, "panelFueraDeHora"})
            EXPECT_EQ(Shown(local.t.scenes().Find(window)), c.abierto && std::string(c.abierto) == window) << window;
        EXPECT_EQ(local.Popups(), c.popup ? QStringList{local.Text(c.popup)} : QStringList{});
        // "Ready" goes out once when the ready check opens, and with no other window.
        EXPECT_EQ(local.Posted("EstoyListo").size(),
                  c.abierto && std::string(c.abierto) == ControladorEquiposListos::kObjeto ? 1u : 0u);
        // Away from the start, nothing of the team state is written.
        EXPECT_EQ(local.t.prefs().HasKey("CuantosEquipos"), c.popup == nullptr);
        // None of these games has begun, so none may be marked active on the server.
        EXPECT_TRUE(local.Posted("SetPartidaActivaProg").empty());
    }
}

TEST_F(InicioPartidaTest, TheScheduledWindowShowsTheStartAndTheTeams) {
    Iniciar(Reanudar(12, "2030-05-01 09:40:00", kDosEquipos));
    auto* window = pantallas.partidaProgramada;
    // Comes from Fecha_Mostrar, turned into day-month-year without seconds; the real start at
    // 10:00 does not appear.
    EXPECT_EQ(window->txtSPCPFechaPartida->text(), "01-05-2030 10:05");
    // The window has four team buttons for two teams. Those at index 0 and 1 belong to teams 11
    // and 12, and the rest cannot be pressed.
    ASSERT_EQ(window->equiposPanelPartidaProgramada.size(), 4u);
    EXPECT_TRUE(window->equiposPanelPartidaProgramada[1]->interactable());
    EXPECT_EQ(window->equiposPanelPartidaProgramada[1]->gameObject().Find("Texto")->GetComponent<ui::Text>()->text(),
              "Equipo 12");
    EXPECT_FALSE(window->equiposPanelPartidaProgramada[2]->interactable());
}

TEST_F(InicioPartidaTest, AwayFromTheStartThePopupCarriesTheShownStartTime) {
    Fuera();
    Iniciar(Reanudar(12, "2030-05-01 09:50:00", kDosEquipos));
    const auto popups = t.scenes().FindAll<CartelAviso>();
    ASSERT_FALSE(popups.empty());
    // The text is translated, so only its end is compared: the hour and minute of Fecha_Mostrar.
    EXPECT_TRUE(popups.back()->texto->text().endsWith("10:05")) << popups.back()->texto->text().toStdString();
}

// The player's team gets the keys without a number, and the others fill 2, 3 and 4 in list order.
// Team 13 is skipped, so team 14, fourth in the list, still lands in idEquipo4.
TEST_F(InicioPartidaTest, FourTeamsWithThePlayersThirdStoreTheOtherThreeInListOrder) {
    Iniciar(Reanudar(13, "2030-05-01 09:50:00",
                     {{11, "AZUL", "A"}, {12, "VERDE", "C"}, {13, "ROJO", "B"}, {14, "AMARILLO", "D"}}));
    const auto& p = t.prefs();
    EXPECT_EQ(p.GetInt("idEquipo", 0), 13);
    // The route is kept in two forms, as the number 2 under this key and as the letter "B" under
    // RutaMiEquipo2.
    EXPECT_EQ(p.GetInt("RutaMiEquipo", -1), 2);
    EXPECT_EQ(p.GetString("RutaMiEquipo2", ""), "B");
    EXPECT_EQ(p.GetString("ColorMiEquipo", ""), "ROJO");
    EXPECT_EQ(p.GetInt("CuantosEquipos", 0), 4);
    EXPECT_EQ(p.GetInt("PosMiEquipo", 0), 1);
    const std::pair<const char*, int> ids[] = {{"idEquipo2", 11}, {"idEquipo3", 12}, {"idEquipo4", 14}};
    for (const auto& [key, id] : ids) EXPECT_EQ(p.GetInt(key, 0), id) << key;
    const std::pair<const char*, const char*> colours[] = {
        {"ColorEquipo2", "AZUL"}, {"ColorEquipo3", "VERDE"}, {"ColorEquipo4", "AMARILLO"}};
    for (const auto& [key, colour] : colours) EXPECT_EQ(p.GetString(key, ""), colour) << key;
}

TEST_F(InicioPartidaTest, ARunningGameResumesAtOnceWithItsProgressAndOpensTheGame) {
    // The fixture stores 42 already. Clearing it proves that the start writes the id from the
    // card.
    t.prefs().SetInt("IdPartida", 0);
    // The first reply is not "done", so the request is sent again and takes the second. That is
    // why two posts are expected below.
    Answer("SetPartidaActivaProg", "otra cosa");
    Answer("SetPartidaActivaProg", "done");
    // 10:30 is beyond the 20-minute limit, but a game that has begun skips the time windows and
    // goes on from test 4 with 120 in penalties.
    Iniciar(Reanudar(12, "2030-05-01 10:30:15", kDosEquipos, true, 4, 120));
    Frames(6);
    const auto& p = t.prefs();
    EXPECT_EQ(p.GetInt("IdPartida", 0), 42) << "stored from the card";
    EXPECT_EQ(p.GetInt("PosMiEquipo", 0), 4);
    EXPECT_EQ(p.GetInt("penalizaciones", 0), 120);
    // Time played is horaNow minus hora_inicio: 10:30:15 less 10:00:00 is 1815 seconds.
    EXPECT_EQ(p.GetInt("tiempoDePartida", 0), 30 * 60 + 15);
    EXPECT_EQ(p.GetInt("idEquipo2", 0), 11);
    EXPECT_EQ(Posted("SetPartidaActivaProg").size(), 2u) << "anything but done is sent again";
    EXPECT_TRUE(t.scenes().IsLoaded(kEscenaJuego));
    EXPECT_EQ(p.GetInt("Aventura", 0), 9);
}

// A game with a linked tutorial asks for the tutorial's state before its own. Only a finished
// tutorial lets the start go on to ResumeGame; otherwise one of two panels explains why it stops.
TEST_F(InicioPartidaTest, ALinkedTutorialGameIsCheckedFirst) {
    struct Case {
        const char* name;
        const char* estado;
        const char* panel;  // shown, or nullptr
        bool reanuda;
    };
    const Case cases[] = {
        {"tutorial being played", R"([{"partidaEmpezada":true,"partidaTerminada":false}])", "panelMiniJuegoJugandose",
         false},
        {"tutorial finished", R"([{"partidaEmpezada":false,"partidaTerminada":true}])", nullptr, true},
        {"tutorial still to play", R"([{"partidaEmpezada":false,"partidaTerminada":false}])", "panelMiniJuegoPendiente",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ficha local;
        // Differs from the card's own 42, so the form below shows which of the two games is asked
        // about.
        local.ficha->datoAventuraUsuario->PartidaAsociada = 77;
        local.Answer("EstaPartidaActiva", c.estado);
        local.Iniciar(Reanudar(12, "2030-05-01 09:40:00", kDosEquipos));
        EXPECT_EQ(local.Posted("EstaPartidaActiva"),
                  std::vector<net::Form>{F({{"IdPartida", "77"}, {"functionName", "EstaPartidaActiva"}})});
        for (const char* panel : {"panelMiniJuegoJugandose", "panelMiniJuegoPendiente"})
            EXPECT_EQ(Shown(local.ficha->gameObject().Find(panel)), c.panel && std::string(c.panel) == panel) << panel;
        EXPECT_EQ(local.Posted("ResumeGame").size(), c.reanuda ? 1u : 0u);
    }
}

// The language is compared with the card's list before anything is sent, so no ResumeGame is
// posted.
TEST_F(InicioPartidaTest, ALanguageTheAdventureDoesNotOfferListsTheOffered) {
    t.prefs().SetString("Idioma", "French");
    ficha->botonIniciar.get()->Click();
    Frames(4);
    EXPECT_TRUE(Posted("ResumeGame").empty());
    const auto popups = t.scenes().FindAll<CartelAviso>();
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back()->titulo->text(), Text("AventuraSinIdioma"));
    // The offered languages come one per line at the end of the text, in the order of the card's
    // list.
    EXPECT_TRUE(popups.back()->texto->text().endsWith("\nSpanish\nEnglish"));
}

TEST_F(InicioPartidaTest, UnreadableResumeDataOrDatesOpenNothing) {
    // Three ways to be unreadable: valid JSON without the expected fields, broken JSON, and a
    // complete reply whose horaNow is in another date format.
    for (const QByteArray& reply :
         {QByteArray("[{\"id_team\":3}]"), QByteArray("[{]"), Reanudar(12, "01/05/2030 09:50", kDosEquipos)}) {
        Ficha local;
        local.Iniciar(reply);
        for (const char* window :
             {ControladorInicioPartida::kObjeto, ControladorEquiposListos::kObjeto, "panelFueraDeHora"})
            EXPECT_FALSE(Shown(local.t.scenes().Find(window))) << window;
        // Each of them leaves an error in the log, so the start does not stop without a trace.
        EXPECT_TRUE(local.t.log().ContainsFragment(LogLevel::Error, "ilegible")) << reply.toStdString();
    }
}

// Here the card asks about its own game without a click. It resumes only on partidaEmpezada true;
// an empty array counts as not started.
TEST_F(InicioPartidaTest, TheCardResumesAGameOnlyWhenItHasStarted) {
    struct Case {
        const char* name;
        const char* estado;
        bool reanuda;
    };
    const Case cases[] = {
        {"started", R"([{"partidaEmpezada":true,"partidaTerminada":false}])", true},
        {"not started", R"([{"partidaEmpezada":false,"partidaTerminada":false}])", false},
        {"no record", "[]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ficha local;
        local.Answer("EstaPartidaActiva", c.estado);
        // The one-second delay holds the resume open, so the loading panel can be seen after four
        // frames. In the rows that do not resume, this reply stays unused.
        local.Answer("ResumeGame", Reanudar(12, "2030-05-01 10:30:00", kDosEquipos, true, 4, 120), 1.0);
        local.Answer("SetPartidaActivaProg", "done");
        local.inicio->EstaPartidaActiva();
        local.Frames(4);
        EXPECT_EQ(local.Posted("EstaPartidaActiva"),
                  std::vector<net::Form>{F({{"IdPartida", "42"}, {"functionName", "EstaPartidaActiva"}})});
        EXPECT_EQ(Shown(local.pantallas.partidaProgramada->panelLoading), c.reanuda)
            << "the loading panel shows while the game's state is read back";
        EXPECT_EQ(local.Posted("ResumeGame").size(), c.reanuda ? 1u : 0u);
        // Passes the one-second delay and leaves time for the active mark and the scene change.
        local.For(1.5);
        EXPECT_EQ(local.t.scenes().IsLoaded(kEscenaJuego), c.reanuda);
        if (!c.reanuda) continue;
        const auto& p = local.t.prefs();
        EXPECT_EQ(p.GetInt("PosMiEquipo", 0), 4);
        EXPECT_EQ(p.GetInt("penalizaciones", 0), 120);
        EXPECT_EQ(p.GetInt("tiempoDePartida", 0), 30 * 60);
    }
}

// The click asks for the area setting and the resume data side by side, and the decision uses
// whatever is stored when the resume reply arrives. In both rows the player is away, 10 minutes
// early, and the setting changes from 1 to 0.
TEST_F(InicioPartidaTest, TheStartAsksForTheAreaSettingAgainAndUsesItWhenItCameFirst) {
    struct Case {
        const char* name;
        double ajusteTras;    // seconds until the setting's reply
        double reanudarTras;  // seconds until the resume reply
        bool equiposListos;   // else the go-to-the-start popup
    };
    // Row one has the setting at 0 s and the resume at 0.5 s, so the new 0 is read and the ready
    // check opens. Row two has the resume at 0 s and the setting at 1 s, so the old 1 is read and
    // the popup appears.
    const Case cases[] = {
        {"the setting came first: a start away from the area proceeds", 0.0, 0.5, true},
        {"the resume came first: the stored setting still asks for the area", 1.0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ficha local;
        local.t.prefs().SetInt("IniciarAventuraGPSFueraArea", 1);
        local.Fuera();
        local.Answer("ConsultarConfiguracion",
                     R"([{"Clave":"IniciarAventuraGPSFueraArea","Valor":"0","Tipo":1,"ComprobarSiempre":false}])",
                     c.ajusteTras);
        local.Answer("ResumeGame", Reanudar(12, "2030-05-01 09:50:00", kDosEquipos), c.reanudarTras);
        local.ficha->botonIniciar.get()->Click();
        local.Frames(2);
        // Both requests are in flight together: the start does not wait for the setting.
        const auto ajustes = local.Posted("ConsultarConfiguracion");
        // A failed size check must end the test here, because the next line reads the first form.
        ASSERT_EQ(ajustes.size(), 1u);
        EXPECT_EQ(net::FormValue(ajustes[0], "Clave"), "IniciarAventuraGPSFueraArea");
        EXPECT_EQ(local.Posted("ResumeGame").size(), 1u);
        // Covers the longest delay, 1.0 s, so both replies have arrived in either order.
        local.For(1.5);
        EXPECT_EQ(local.t.prefs().GetInt("IniciarAventuraGPSFueraArea", 1), 0) << "the refreshed value is stored";
        EXPECT_EQ(Shown(local.t.scenes().Find(ControladorEquiposListos::kObjeto)), c.equiposListos);
        EXPECT_EQ(local.Popups(), c.equiposListos ? QStringList{} : QStringList{local.Text("DirigeteAInicio")});
    }
}

// The same button does two things: for an adventure it opens the booking address, and for a
// tutorial it asks the server to create a game. Each row also checks that the other action did not
// happen.
TEST_F(InicioPartidaTest, ThePreviousGamePanelOffersTheAdventureAgain) {
    struct Case {
        const char* name;
        bool tutorial;
        const char* etiqueta;
    };
    for (const auto& c : {Case{"an adventure", false, "PLAY"}, Case{"a tutorial", true, "CREARPARTIDA"}}) {
        SCOPED_TRACE(c.name);
        Ficha local;
        device::SimUrlOpener navegador;
        // Replaces the opener for this scene with one that records addresses, so no browser is
        // involved.
        local.t.app().Provide<device::UrlOpener>(navegador);
        local.ficha->datoAventura.esTutorial = c.tutorial;
        local.ficha->datoAventura.URLReservar = "https://ombravela.test/reservar";
        // Matches the card's own adventure ID, which Ficha sets to 9.
        local.t.prefs().SetInt("Aventura", 9);
        local.Answer("CrearPartidaTutorial", "TUTO7");
        // 20 minutes early leads to the scheduled window, which holds the previous-game button.
        local.Iniciar(Reanudar(12, "2030-05-01 09:40:00", kDosEquipos));
        GameObject& window = local.pantallas.partidaProgramada->gameObject();
        GameObject* panel = window.Find("panelPartidaAnterior");
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(Shown(panel));
        // The click's result is asserted, so a button that cannot be pressed fails here and not at
        // a later check.
        ASSERT_TRUE(window.Find("botonPartidaAnterior")->GetComponent<ui::Button>()->Click());
        ASSERT_TRUE(Shown(panel));
        auto* reservar = panel->Find("botonReservarDesdeAnterior");
        EXPECT_EQ(reservar->Find("Texto")->GetComponent<ui::Text>()->text(), local.Text(c.etiqueta));
        ASSERT_TRUE(reservar->GetComponent<ui::Button>()->Click());
        local.Frames(4);
        EXPECT_EQ(local.Posted("CrearPartidaTutorial").size(), c.tutorial ? 1u : 0u);
        EXPECT_EQ(navegador.Opened(), c.tutorial ? std::vector<std::string>{}
                                                 : std::vector<std::string>{"https://ombravela.test/reservar"});
        ASSERT_TRUE(panel->Find("botonCerrar")->GetComponent<ui::Button>()->Click());
        EXPECT_FALSE(Shown(panel));
        EXPECT_TRUE(Shown(&window)) << "closing the panel leaves the window";
    }
}

}  // namespace
}  // namespace omb::launchtest
