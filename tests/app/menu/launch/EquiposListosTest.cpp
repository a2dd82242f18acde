/*
 * Drives the ready check through its public calls and judges it by the requests it posts and what
 * its team slots, popups and notices show. Listos builds the server's team list, Check queues it
 * and opens the check, and the virtual clock then runs the automatic queries. A manual start uses
 * the same query, but its reply may raise a message or start the countdown, while an automatic one
 * stays silent unless it fails or another device has already begun the countdown. Replies have to
 * be queued before the action that sends the request.
 */
#include "app/backend/FuncionesGenerales.h"
#include "app/menu/launch/TemporizadorUnico.h"
#include "tests/app/menu/launch/LanzamientoFixture.h"

namespace omb::launchtest {
namespace {

// One team as the server reports it. The two flags default to false, so a case spells them out
// just when it needs them: {"B", "ROJO", 0, 1, true} is a mandatory team, and {"B", "ROJO", 2, 2,
// false, true} is an optional one whose countdown has begun.
struct Equipo {
    const char* nombre;
    const char* color;
    int listos;
    int totales;
    bool obligatorio = false;
    bool cuentaAtras = false;
};

// Builds the JSON array that answers ComprobarEquiposListos. Team ids follow list order from 11,
// so the third team is 13; an empty list gives "[]".
QByteArray Listos(std::initializer_list<Equipo> equipos) {
    QByteArray body = "[";
    int id = 11;
    for (const auto& e : equipos) {
        // The body holds just "[" before the first team, so a length above 1 means a separator is
        // due.
        if (body.size() > 1) body += ",";
        // Each arg call fills the lowest-numbered marker still left in the text, so the calls must
        // stay in the order %1 to %8. A team name containing something like "%5" would be taken
        // for a marker.
        body += QString(R"({"id":%1,"id_team":%2,"NombreEquipo":"%3","Color":"%4","JugadoresListos":%5,)"
                        R"("JugadoresTotales":%6,"CuentaAtrasEmpezada":%7,"EquipoObligatorioEspera":%8})")
                    .arg(kPartida)
                    .arg(id++)
                    .arg(e.nombre)
                    .arg(e.color)
                    .arg(e.listos)
                    .arg(e.totales)
                    .arg(e.cuentaAtras ? "true" : "false")
                    .arg(e.obligatorio ? "true" : "false")
                    .toUtf8();
    }
    return body + "]";
}

// Kept apart from the gtest class so that a table test can build a fresh scene for each case
// inside one test body.
struct Check : Escena {
    ControladorEquiposListos& check() { return *pantallas.equiposListos; }
    // Opens the check; "ready" is answered and the first automatic query gets `equipos`.
    void Abrir(const QByteArray& equipos) {
        // Opening posts "ready" first and the team query after it, so both replies wait in the
        // queue before Abrir runs.
        Answer("EstoyListo", "done");
        Answer("ComprobarEquiposListos", equipos);
        check().Abrir(RefTo(*inicio));
        Frames(12);
    }
    std::vector<EquipoListo*> Slots() { return {check().Equipo1, check().Equipo2, check().Equipo3, check().Equipo4}; }
};

struct EquiposListosTest : ::testing::Test, Check {};

TEST_F(EquiposListosTest, ReadyIsSentWithItsSenderAndTheTeamsArePaintedInTheirColours) {
    Abrir(Listos({{"Lobos", "AZUL", 2, 4}, {"Osos", "ROJO", 1, 4}, {"Linces", "VERDE", 0, 1}}));
    // The forms are compared with their fields in order, so this also pins the order in which the
    // gateway adds them.
    EXPECT_EQ(Posted("EstoyListo"), std::vector<net::Form>{F({{"idUsuario", kJugador},
                                                              {"IdPartida", "42"},
                                                              {"estoyListo", "1"},
                                                              {"functionName", "EstoyListo"},
                                                              {"idRemitente", kJugador}})});
    EXPECT_EQ(Posted("ComprobarEquiposListos"),
              std::vector<net::Form>{F({{"IdPartida", "42"}, {"functionName", "ComprobarEquiposListos"}})});
    struct Expect {
        const char* nombre;
        const char* color;
        const char* listos;
        const char* totales;
        bool marca;
    };
    // The mark needs at least half of the team: 2 of 4 has it, 1 of 4 and 0 of 1 do not.
    const Expect expected[] = {
        {"Lobos", "AZUL", "2", "4", true}, {"Osos", "ROJO", "1", "4", false}, {"Linces", "VERDE", "0", "1", false}};
    const auto casillas = Slots();
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].nombre);
        EXPECT_TRUE(Shown(casillas[i]));
        EXPECT_EQ(casillas[i]->NombreEquipo->text(), expected[i].nombre);
        EXPECT_EQ(casillas[i]->imagen->color(), SeleccionarColor(expected[i].color));
        EXPECT_EQ(casillas[i]->cuantos->text(), expected[i].listos);
        EXPECT_EQ(casillas[i]->cuantosTotal->text(), expected[i].totales);
        EXPECT_EQ(Shown(casillas[i]->CheckEquipoListo), expected[i].marca);
        // Listos numbers from 11, so slot 0 holds 11 and slot 2 holds 13.
        EXPECT_EQ(casillas[i]->IdEquipo, 11 + static_cast<int>(i));
    }
    EXPECT_FALSE(Shown(casillas[3]));
    EXPECT_TRUE(Popups().isEmpty()) << "an automatic query shows no message";
    EXPECT_TRUE(Posted("ComenzarCuentaAtras").empty()) << "an automatic query never starts the countdown";
}

// Traces the query count: 1 on opening, 2 after the five-second wait, 4 after two manual starts,
// then one more for each further interval. If a manual start left the old task running, the later
// counts would grow faster.
TEST_F(EquiposListosTest, PollingKeepsOnePendingQueryAndAManualStartReplacesIt) {
    const QByteArray mitad = Listos({{"Lobos", "AZUL", 1, 4}});
    // Abrir queues one reply for the first query; this default serves the later ones, which must
    // succeed for the polling to go on.
    t.transport().SetDefault("ComprobarEquiposListos", net::FakeTransport::Answer(mitad));
    Abrir(mitad);
    ASSERT_EQ(Posted("ComprobarEquiposListos").size(), 1u);
    For(4.5);
    EXPECT_EQ(Posted("ComprobarEquiposListos").size(), 1u);
    For(1.0);
    EXPECT_EQ(Posted("ComprobarEquiposListos").size(), 2u) << "every 5 seconds after a reply";

    // The player presses start twice in a row: the pending query is replaced, never doubled.
    check().EmpezarPartida();
    check().EmpezarPartida();
    Frames(6);
    EXPECT_EQ(Posted("ComprobarEquiposListos").size(), 4u);
    // Both manual replies have been handled by now, yet a single task is left waiting for the next
    // query.
    EXPECT_EQ(check().consultaProgramada.get()->RunningTasks(), 1u);
    For(5.2);
    EXPECT_EQ(Posted("ComprobarEquiposListos").size(), 5u) << "one automatic query, not three";
    For(5.0);
    EXPECT_EQ(Posted("ComprobarEquiposListos").size(), 6u);
}

// Each row is sent twice, first to the silent automatic query and then to a manual start, which
// gives one of three results: a popup, a notice or the countdown.
TEST_F(EquiposListosTest, TheStartRules) {
    struct Case {
        const char* name;
        std::initializer_list<Equipo> equipos;
        bool tutorial;
        const char* popup;  // title key of the message, or nullptr
        const char* aviso;  // notice shown, or nullptr
        bool cuentaAtras;   // the manual start starts the countdown
        bool marcaPrimero;  // the first slot's ready mark
    };
    // Half of a team is enough, so 2 of 4 starts and 1 of 4 is stopped. A team of one with nobody
    // ready blocks the start, but in a tutorial it brings the play-alone notice instead. In the
    // last row the fifth team has 0 of 3 ready and would block the start if it counted.
    const Case cases[] = {
        {"team of 4 with 2 ready", {{"A", "AZUL", 2, 4}, {"B", "ROJO", 3, 3}}, false, nullptr, nullptr, true, true},
        {"team of 4 with 1 ready",
         {{"A", "AZUL", 1, 4}, {"B", "ROJO", 3, 3}},
         false,
         "MitadJugadoresParaEmpezar",
         nullptr,
         false,
         false},
        {"team of 1 with 0 ready",
         {{"A", "AZUL", 0, 1}, {"B", "ROJO", 3, 3}},
         false,
         "FaltanEquiposListos",
         nullptr,
         false,
         false},
        {"team of 1 with 0 ready, tutorial", {{"A", "AZUL", 0, 1}}, true, nullptr, "mensajeJugarSolos", false, false},
        {"team of 0", {{"A", "AZUL", 2, 2}, {"B", "ROJO", 0, 0}}, false, nullptr, "mensajeIgnorarEquipos", false, true},
        {"mandatory team with 0 ready",
         {{"A", "AZUL", 2, 2}, {"B", "ROJO", 0, 1, true}},
         false,
         "FaltanEquiposListosObligatorios",
         nullptr,
         false,
         true},
        {"five teams: the fifth takes no part",
         {{"A", "AZUL", 2, 2}, {"B", "ROJO", 1, 1}, {"C", "VERDE", 3, 4}, {"D", "AMARILLO", 1, 1}, {"E", "AZUL", 0, 3}},
         false,
         nullptr,
         nullptr,
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per row keeps popups, queued replies and counters of one case out of the
        // next.
        Check local;
        // The countdown request stays unanswered, so the check can be inspected right after the
        // start is posted.
        local.t.transport().SetDefault("ComenzarCuentaAtras", net::FakeTransport::NeverAnswers());
        local.ficha->datoAventura.esTutorial = c.tutorial;
        const QByteArray reply = Listos(c.equipos);
        local.Abrir(reply);
        EXPECT_TRUE(local.Popups().isEmpty());
        // Abrir's copy went to the automatic query; the manual start sends its own and needs a
        // second one.
        local.Answer("ComprobarEquiposListos", reply);
        local.check().EmpezarPartida();
        local.Frames(6);
        EXPECT_EQ(Shown(local.check().Equipo1->CheckEquipoListo), c.marcaPrimero);
        EXPECT_EQ(local.Popups(), c.popup ? QStringList{local.Text(c.popup)} : QStringList{});
        // Both notices are looked at in each row, so showing the wrong one fails as well as
        // showing none.
        for (const char* aviso : {"mensajeIgnorarEquipos", "mensajeJugarSolos"})
            EXPECT_EQ(Shown(local.t.scenes().Find(aviso)), c.aviso && std::string(c.aviso) == aviso) << aviso;
        const auto comenzar = local.Posted("ComenzarCuentaAtras");
        EXPECT_EQ(comenzar.size(), c.cuentaAtras ? 1u : 0u);
        if (c.cuentaAtras && !comenzar.empty()) {
            EXPECT_EQ(comenzar.front(), F({{"IdPartida", "42"},
                                           {"CambiarParaTodos", "1"},
                                           {"functionName", "ComenzarCuentaAtras"},
                                           {"idRemitente", kJugador}}));
        }
        EXPECT_EQ(local.check().consultaProgramada.get()->Pendiente(), !c.cuentaAtras)
            << "a blocked start keeps polling; a started one does not";
        if (c.equipos.size() > 4) {
            EXPECT_EQ(local.check().listaEquipos.size(), 4u);
        }
    }
}

TEST_F(EquiposListosTest, TheNoticesStartForAllTeamsOrForThisTeamAlone) {
    Abrir(Listos({{"A", "AZUL", 2, 2}, {"B", "ROJO", 0, 0}}));
    // Any reply but "done" leaves the check as it is, which lets the second start be sent from the
    // same window.
    Answer("ComenzarCuentaAtras", "no");
    check().IniciarPartida();
    Answer("ComenzarCuentaAtras", "no");
    check().EmpezarPartidaSolos();
    Frames(4);
    const auto forms = Posted("ComenzarCuentaAtras");
    ASSERT_EQ(forms.size(), 2u);
    // Index 1 is the form's second field, after IdPartida.
    EXPECT_EQ(forms[0][1], (std::pair<std::string, std::string>{"CambiarParaTodos", "1"}));
    EXPECT_EQ(forms[1][1], (std::pair<std::string, std::string>{"CambiarParaTodos", "0"}));
    EXPECT_FALSE(Shown(pantallas.cuentaAtras)) << "only \"done\" opens the countdown";
}

// Team A has 1 of 2 ready and nobody presses start; the flag on team B alone makes this device
// post its own start and open the countdown.
TEST_F(EquiposListosTest, ACountdownStartedOnAnotherDeviceIsFollowedWithoutPressingAnything) {
    t.transport().SetDefault("ObtenerConsejos", net::FakeTransport::NeverAnswers());
    Answer("ComenzarCuentaAtras", "done");
    Abrir(Listos({{"A", "AZUL", 1, 2}, {"B", "ROJO", 2, 2, false, true}}));
    EXPECT_EQ(Posted("ComenzarCuentaAtras").size(), 1u);
    EXPECT_TRUE(Shown(pantallas.cuentaAtras));
    EXPECT_FALSE(check().consultaProgramada.get()->Pendiente());
    EXPECT_EQ(Posted("ObtenerConsejos").size(), 2u) << "the panel and the opening both ask";
    EXPECT_EQ(Posted("ObtenerConsejos").front(),
              F({{"idioma", "English"}, {"IdPartida", "42"}, {"functionName", "ObtenerConsejos"}}));
    // Twelve seconds would hold two more queries if the polling were still running.
    For(12);
    EXPECT_EQ(Posted("ComprobarEquiposListos").size(), 1u) << "no more ready queries";
}

TEST_F(EquiposListosTest, AFailedReadinessReplyStopsThePollingAndClosingWaitsForDone) {
    Abrir("Error");
    EXPECT_EQ(Popups(), QStringList{Text("ErrorConexion")});
    For(12);
    EXPECT_EQ(Posted("ComprobarEquiposListos").size(), 1u);
    // Abrir used up its "done" on the opening; closing posts EstoyListo again, now with "0".
    Answer("EstoyListo", "done");
    check().CerrarVentana();
    // The request is only on its way here. The window hides once the reply has been handled in the
    // frames that follow.
    EXPECT_TRUE(Shown(&check()));
    Frames(6);
    EXPECT_EQ(Posted("EstoyListo").back()[2], (std::pair<std::string, std::string>{"estoyListo", "0"}));
    EXPECT_FALSE(Shown(&check()));
}

TEST_F(EquiposListosTest, ReadyWithoutAConnectionShowsThePopupAndIsSentAfterThePause) {
    // Only the first probe fails. The next one falls back to the fixture's default answer, so the
    // second attempt goes through.
    t.transport().QueueGet(kProbe, net::FakeTransport::Fail(net::Outcome::ConnectionError));
    Answer("EstoyListo", "done");
    t.transport().SetDefault("ComprobarEquiposListos", net::FakeTransport::NeverAnswers());
    check().Abrir(RefTo(*inicio));
    Frames(4);
    EXPECT_EQ(Popups(), QStringList{Text("NoInternetUniversal")});
    EXPECT_TRUE(Posted("EstoyListo").empty());
    // The pause before the new attempt is over within these 2.1 seconds, and nobody has to press
    // anything.
    For(2.1);
    EXPECT_EQ(Posted("EstoyListo").size(), 1u);
}

}  // namespace
}  // namespace omb::launchtest
