// The in-game gateway's writes and the team synchronisation driven by the state replies.
#include "tests/app/game/JuegoFixture.h"

namespace omb::juegotest {
namespace {

using Opciones = Dispositivo::Opciones;

// Keeps the names in the order the form holds them, so a comparison with a literal list checks the
// field order as well as the set of fields. The values are dropped.
std::vector<std::string> Nombres(const net::Form& form) {
    std::vector<std::string> names;
    for (const auto& [name, value] : form) names.push_back(name);
    return names;
}

// Each case answers the first send with one text and counts the sends. The first three texts are
// taken as success, so one send is enough; "que?" contains none of the accepted words and the same
// write goes out a second time.
TEST(BaseDeDatosInGame, ActualizaPruebaIsAcceptedOnAnyOfItsWords) {
    struct Caso {
        const char* respuesta;
        std::size_t envios;
    } casos[] = {{"prueba:7", 1}, {"Actualizado:4", 1}, {"done", 1}, {"que?", 2}};
    for (const auto& c : casos) {
        Opciones o;
        // Loading is held back so that tiempoDePartida is already stored when Cargar brings up the
        // game.
        o.cargar = false;
        Dispositivo d(o);
        d.t.prefs().SetInt("tiempoDePartida", 3725);
        d.Cargar();
        d.t.transport().Queue("ActualizaPrueba", net::FakeTransport::Answer(c.respuesta));
        d.gateway().ActualizaPrueba(3, false, false);
        // Six frames leave room for the answer to arrive and for the resend of the "que?" case, so
        // a count of 1 means that no resend followed.
        d.Frames(6);
        const auto sent = d.Posted("ActualizaPrueba");
        ASSERT_EQ(sent.size(), c.envios) << c.respuesta;
        EXPECT_EQ(Nombres(sent[0]), (std::vector<std::string>{"functionName", "prueba", "IdPartida", "partidaTerminada",
                                                              "idUsuario", "tiempoTotal", "idRemitente"}));
        EXPECT_EQ(Valor(sent[0], "prueba"), "3");
        EXPECT_EQ(Valor(sent[0], "partidaTerminada"), "0");
        EXPECT_EQ(Valor(sent[0], "idUsuario"), kJugador);
        // 3725 s is 3600 + 120 + 5, hence one hour, two minutes and five seconds, padded to two
        // digits each.
        EXPECT_EQ(Valor(sent[0], "tiempoTotal"), "01:02:05");
    }
}

TEST(BaseDeDatosInGame, ResendsCarryTheLatestValues) {
    Dispositivo d;
    // The unusable answer is held for a second, so the first write is still waiting when the
    // second call is made. That fixes the order checked below: first call, second call, then the
    // resend of the first.
    d.t.transport().Queue("ActualizaPrueba", net::FakeTransport::Answer("que?", 1.0));
    d.gateway().ActualizaPrueba(3, false, false);
    d.Frames(3);
    // Same write with newer values: step 4 and game over. The last argument replaces the player by
    // "TIEMPO" in idUsuario, while idRemitente still names the sending player.
    d.gateway().ActualizaPrueba(4, true, true);
    d.For(2);
    const auto sent = d.Posted("ActualizaPrueba");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(Valor(sent[1], "prueba"), "4");
    EXPECT_EQ(Valor(sent[1], "idUsuario"), "TIEMPO");
    EXPECT_EQ(Valor(sent[1], "idRemitente"), kJugador);
    // The first call's resend: the latest step and game-over flag, its own time flag.
    EXPECT_EQ(Valor(sent[2], "prueba"), "4");
    EXPECT_EQ(Valor(sent[2], "partidaTerminada"), "1");
    EXPECT_EQ(Valor(sent[2], "idUsuario"), kJugador);
}

// One fault is queued per operation before any call is made, so every first send meets its own
// fault. The counts are then read at 1 s, 2.5 s and 7.5 s after the calls, which separates an
// immediate resend, a delayed one and none at all.
TEST(BaseDeDatosInGame, FailurePolicies) {
    Dispositivo d;
    auto& tr = d.t.transport();
    // Writes the game needs: again 2 s after a transport failure.
    tr.Queue("ActualizaPrueba", net::FakeTransport::Fail(net::Outcome::ConnectionError));
    tr.Queue("GuardarNombrePrueba", net::FakeTransport::Fail(net::Outcome::ConnectionError));
    // Logged only: no resend after a transport failure.
    tr.Queue("AddPenalizacion", net::FakeTransport::Fail(net::Outcome::ConnectionError));
    // Statistics and traces are never resent.
    tr.Queue("GuardarEstadistica", net::FakeTransport::Fail(net::Outcome::ConnectionError));
    tr.Queue("GuardarTraza", net::FakeTransport::Fail(net::Outcome::ProtocolError));
    // A refusal of the service is final.
    tr.Queue("EstadoQuiz", net::FakeTransport::Status(403, "Error: no autorizado"));
    // The bonus resends at once after a failure.
    tr.Queue("AddPenalizacionBonus", net::FakeTransport::Fail(net::Outcome::ConnectionError));
    // The second answer is what the bonus resend receives. Its acceptance also makes the gateway
    // send a statistic of its own, which is why GuardarEstadistica is counted twice at the end.
    tr.Queue("AddPenalizacionBonus", net::FakeTransport::Answer("Actualizado"));
    auto& g = d.gateway();
    g.ActualizaPrueba(1, false, false);
    g.GuardarNombrePrueba(1, "Uno");
    g.AddPenalizacion(30);
    g.GuardarEstadistica({});
    g.GuardarTraza("x");
    g.EstadoQuiz(false);
    g.AddPenalizacionBonus(-60, "b");
    // One second is short of the 2 s pause: the two needed writes still stand at one send, while
    // the bonus already has its second.
    d.For(1);
    EXPECT_EQ(d.Posted("ActualizaPrueba").size(), 1u);
    EXPECT_EQ(d.Posted("GuardarNombrePrueba").size(), 1u);
    EXPECT_EQ(d.Posted("AddPenalizacionBonus").size(), 2u);
    EXPECT_EQ(g.penal, 0);
    // Now 2.5 s after the calls, past the pause, so the two delayed resends must have gone out.
    d.For(1.5);
    EXPECT_EQ(d.Posted("ActualizaPrueba").size(), 2u);
    EXPECT_EQ(d.Posted("GuardarNombrePrueba").size(), 2u);
    // The extra time gives an unwanted resend the chance to show up, which makes the counts of one
    // below meaningful.
    d.For(5);
    EXPECT_EQ(d.Posted("AddPenalizacion").size(), 1u);
    EXPECT_EQ(d.Posted("GuardarEstadistica").size(), 2u);  // the failed one and "BONUS ACEPTADO"
    EXPECT_EQ(d.Posted("GuardarTraza").size(), 1u);
    EXPECT_EQ(d.Posted("EstadoQuiz").size(), 1u);
    const auto bonus = d.Posted("AddPenalizacionBonus");
    // The resend is compared, not the first send, so the repeated form must keep its full set of
    // fields and their order.
    EXPECT_EQ(Nombres(bonus[1]),
              (std::vector<std::string>{"IdPartida", "bonusActivo", "penalizacion", "functionName", "idRemitente"}));
    EXPECT_EQ(Valor(bonus[1], "penalizacion"), "-60");
    // Index 1, because index 0 is the empty statistic the test itself sent and lost.
    EXPECT_EQ(Valor(d.Posted("GuardarEstadistica")[1], "tipo"), "BONUS ACEPTADO");
    const auto traza = Valor(d.Posted("GuardarTraza")[0], "Traza");
    // rfind with position 0 can match only at the start, so this is a prefix check: the text given
    // by the caller comes first and the device details are appended to it.
    EXPECT_EQ(traza.rfind("x; Device: ", 0), 0u) << traza;
    EXPECT_NE(traza.find("; OS:"), std::string::npos) << traza;
}

// The writes the team record must show are sent again (latest values, after a pause and a newer
// state reply) while the record disagrees; they stop once it agrees or the step moves on.
TEST(BaseDeDatosInGame, KeptWritesRepeatUntilTheTeamRecordShowsThem) {
    // One kept write: op is the operation to count, enviar provokes it, acuerdo and
    // miembrosAcuerdo are the state records that at last agree with it, and campo must hold valor
    // in the sends after the first.
    struct Caso {
        const char* op;
        std::function<void(Dispositivo&)> enviar;
        std::vector<protocol::DataJuegoEquipos> acuerdo;
        std::vector<protocol::DataJuegoMiEquipo> miembrosAcuerdo;
        const char* campo;
        const char* valor;
    };
    const std::vector<Caso> casos = {
        {"EstoyEnElSitio",
         [](Dispositivo& d) { d.mapa.enSitio = true; },  // the player walks in
         {Equipo(1)},
         {{1, true}},
         "inPlace",
         "1"},
        {"EstadoAcertijo",
         [](Dispositivo& d) { d.gateway().EstadoAcertijo(); },
         {Equipo(1, 4, true)},
         {},
         "prueba",
         "1"},
        // The later, higher stage is what every repeat announces.
        {"CalleValidada",
         [](Dispositivo& d) {
             d.gateway().CalleValidada(2, false);
             d.gateway().CalleValidada(4, true);
         },
         {Equipo(1, 4)},
         {},
         "pistaMostrada",
         "4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.op);
        Dispositivo d;
        // The starting record disagrees with all three writes: street stage not 4, riddle not
        // shown, member not in place. The 4 s after it let the device read it and settle on step 1
        // before anything is sent.
        d.Estado({Equipo(1)}, {{1, false}});
        d.For(4);
        // Two different kinds of loss in a row: the connection fails, then the reply cannot be
        // processed. Neither may end the repetition.
        d.t.transport().Queue(c.op, net::FakeTransport::Fail(net::Outcome::ConnectionError));
        d.t.transport().Queue(c.op, net::FakeTransport::Fail(net::Outcome::DataProcessingError));
        c.enviar(d);
        d.For(12);
        // Two lost, then taken; the record still disagrees, so it goes on.
        const std::size_t enDesacuerdo = d.Posted(c.op).size();
        // At least three sends: the two lost ones and one that was taken. Being taken does not end
        // the series, since only the team record decides.
        EXPECT_GE(enDesacuerdo, 3u);
        EXPECT_LE(enDesacuerdo, 6u);  // each call at once, then one per pause and state reply
        const auto sent = d.Posted(c.op);
        // Starts at 1 because the first CalleValidada send carries stage 2. From the second send
        // on, the value must be the final one, here stage 4.
        for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(Valor(sent[i], c.campo), c.valor) << i;
        d.Estado(c.acuerdo, c.miembrosAcuerdo);
        // The agreeing record has to be fetched first, so the count is taken only after 12 s; a
        // repeat sent before that reply is still allowed.
        d.For(12);
        const std::size_t alAcordar = d.Posted(c.op).size();
        d.For(20);
        EXPECT_EQ(d.Posted(c.op).size(), alAcordar) << "sent again after the record agreed";
    }
}

// Here the record never shows the write for step 1. What ends the repetition is the team's move to
// step 2, after which the riddle of step 1 no longer matters.
TEST(BaseDeDatosInGame, AKeptWriteStopsWhenTheStepMovesOn) {
    Dispositivo d;
    d.Estado({Equipo(1)}, {{1, false}});
    d.For(4);
    d.t.transport().Queue("EstadoAcertijo", net::FakeTransport::Fail(net::Outcome::ConnectionError));
    d.gateway().EstadoAcertijo();
    d.For(8);
    // The lost send and at least one repeat, proving that the write was being kept before the step
    // changes.
    EXPECT_GE(d.Posted("EstadoAcertijo").size(), 2u);
    // Another member finished the step: nothing more for step 1.
    d.Estado({Equipo(2, 0, false, false, "otro")}, {{2, false}});
    // Leaves time for the new step to be read; a repeat sent before that may still be in the
    // count, and from then on it must stand still.
    d.For(10);
    const std::size_t tras = d.Posted("EstadoAcertijo").size();
    d.For(20);
    EXPECT_EQ(d.Posted("EstadoAcertijo").size(), tras);
    // A repeat must not be relabelled with the new step: that would announce the riddle of step 2
    // as shown before the team reached it.
    for (const auto& form : d.Posted("EstadoAcertijo")) EXPECT_EQ(Valor(form, "prueba"), "1");
}

// Leaving again before the arrival was taken: the repeats carry the latest flag, and a refusal of
// the service ends them.
TEST(BaseDeDatosInGame, TheInPlaceFlagRepeatsItsLatestValueUntilTaken) {
    Dispositivo d;
    d.Estado({Equipo(1)}, {{1, false}});
    d.For(4);
    auto& tr = d.t.transport();
    tr.Queue("EstoyEnElSitio", net::FakeTransport::Fail(net::Outcome::ConnectionError));
    d.mapa.enSitio = true;
    // Two frames are enough for the arrival to be noticed and sent. The player leaves before a
    // repeat is due, so the lost "1" must not be sent again afterwards.
    d.Frames(2);
    d.mapa.enSitio = false;
    d.For(10);
    auto sent = d.Posted("EstoyEnElSitio");
    ASSERT_EQ(sent.size(), 2u);  // the lost arrival, then the leaving, taken at once
    EXPECT_EQ(Valor(sent[0], "inPlace"), "1");
    EXPECT_EQ(Valor(sent[1], "inPlace"), "0");
    // The member record still says false while the player is now in place. That disagreement would
    // normally cause repeats, yet the 403 stops them: 20 s later there is just this third send.
    tr.Queue("EstoyEnElSitio", net::FakeTransport::Status(403, "Error: no autorizado"));
    d.mapa.enSitio = true;
    d.For(20);
    EXPECT_EQ(d.Posted("EstoyEnElSitio").size(), 3u);
}

// Follows the state query from the start sequence through two kinds of failure to a usable reply.
// A failed query must leave a trace and must not break the cycle.
TEST(BaseDeDatosInGame, OneStateCycleWithItsFailureTraces) {
    Dispositivo d;
    auto& tr = d.t.transport();
    const auto polls = d.Posted("GetInfoJuego");
    ASSERT_EQ(polls.size(), 1u);  // sent by the start sequence
    EXPECT_EQ(Nombres(polls[0]), (std::vector<std::string>{"functionName", "IdPartida", "idUsuario", "coordenadas"}));
    EXPECT_EQ(Valor(polls[0], "coordenadas"), "43.2020;02.3030");  // no fix yet
    d.gateway().GetInfoJuego();                                    // a second cycle is never started
    // No second query after 2.5 s but one after 3.5 s, so the pause lies between them. A second
    // cycle started by the call above would show as an extra query.
    d.For(2.5);
    EXPECT_EQ(d.Posted("GetInfoJuego").size(), 1u);
    d.For(1);
    EXPECT_EQ(d.Posted("GetInfoJuego").size(), 2u);

    tr.Queue("GetInfoJuego", net::FakeTransport::Fail(net::Outcome::ConnectionError));
    // This reply arrives but its JSON is cut off, so it fails in the reading and not in the
    // transport. The two failures are told apart by their trace texts.
    tr.Queue("GetInfoJuego", net::FakeTransport::Answer("[{\"id_team\":"));
    d.Estado({Equipo(1)});
    d.SiguienteRespuesta();
    d.SiguienteRespuesta();
    const auto trazas = d.Posted("GuardarTraza");
    ASSERT_EQ(trazas.size(), 2u);
    EXPECT_EQ(Valor(trazas[0], "Traza").rfind("error al obtener getinfo de la BBDD: ", 0), 0u);
    EXPECT_EQ(Valor(trazas[1], "Traza").rfind("error al obtener getinfo de la BBDD (recoger datos)", 0), 0u);
    // Still 0: neither failed reply may change the step.
    EXPECT_EQ(d.base().pruebaEnLaQueEstoy, 0);
    d.SiguienteRespuesta();
    EXPECT_EQ(d.base().pruebaEnLaQueEstoy, 1);  // the cycle went on and loaded the trial
}

// Two members have the in-place flag set, the first and the third, and two are on step 1, the
// first and the second. The flag is counted even for the member already on step 2, so both results
// are 2 for different reasons.
TEST(Sincronizacion, CountsAndOtherTeamsPositions) {
    Dispositivo d;
    d.ubicacion.MoveTo({43.3237, -1.9846});
    auto otro = Equipo(3);
    // A different team id makes this record a rival's: its step 3 goes to PosEquipo2, and
    // PosEquipo3 stays 0 because there is no further team.
    otro.id_team = 6;
    d.Estado({Equipo(1), otro}, {{1, true}, {1, false}, {2, true}});
    d.SiguienteRespuesta();
    EXPECT_EQ(d.Pref("cuantosEnPos"), 2);
    EXPECT_EQ(d.Pref("cuantosEnPruebaActual"), 2);
    EXPECT_EQ(d.Pref("PosEquipo2"), 3);
    EXPECT_EQ(d.Pref("PosEquipo3"), 0);
    EXPECT_EQ(Valor(d.Posted("GetInfoJuego").back(), "coordenadas"), "43.3237;-1.9846");
}

// The route letter turns the step into a trial of the adventure. On route B step 3 is trial 1, so
// IdPrueba 101 is loaded, while the writes to the service still carry step 3.
TEST(Sincronizacion, RouteDecidesTheTrialOfAStep) {
    struct Caso {
        const char* ruta;
        int paso;
        int idPrueba;
    } casos[] = {{"B", 3, 101}, {"G", 2, 103}, {"A", 2, 102}, {"Z", 1, 104}};
    for (const auto& c : casos) {
        Opciones o;
        o.ruta = c.ruta;
        o.paso = c.paso;
        Dispositivo d(o);
        d.Estado({Equipo(c.paso)});
        d.SiguienteRespuesta();
        ASSERT_NE(d.base().pruebaEscritableActual, nullptr) << c.ruta;
        EXPECT_EQ(d.base().pruebaEscritableActual->IdPrueba, c.idPrueba) << c.ruta << " step " << c.paso;
        ASSERT_NE(d.prueba(), nullptr);
        EXPECT_TRUE(d.prueba()->principalMostrada);
        const auto jugador = d.Posted("ActualizaPruebaPlayer");
        ASSERT_FALSE(jugador.empty());
        // The step is reported, not the trial number. Sending the mapped number would put the team
        // at the wrong place in the record.
        EXPECT_EQ(Valor(jugador[0], "prueba"), std::to_string(c.paso));
        const auto nombre = d.Posted("GuardarNombrePrueba");
        ASSERT_EQ(nombre.size(), 1u);
        EXPECT_EQ(Valor(nombre[0], "prueba"), std::to_string(c.paso));
        EXPECT_EQ(Valor(nombre[0], "idRemitente"), kJugador);
    }
}

// The device starts on a step whose riddle a teammate has already opened. It must go straight to
// the riddle, past the street search and the walk, without announcing an arrival that did not
// happen here.
TEST(Sincronizacion, ResumeAtStepThreeWithTheRiddleOpen) {
    Opciones o;
    o.paso = 3;
    Dispositivo d(o);
    d.Estado({Equipo(3, 4, true, false, "otro")});
    d.SiguienteRespuesta();
    EXPECT_EQ(d.Popups(), QStringList{"The riddle opens"});
    EXPECT_EQ(d.Pref("acertijomostrado"), 1);
    // The popup stands for about two seconds before the riddle replaces the trial screen.
    d.For(2.2);
    auto& base = d.base();
    EXPECT_EQ(base.queJuego, "AcertijoCryptex");
    EXPECT_EQ(base.pruebaEnLaQueEstoy, 3);
    EXPECT_FALSE(base.buscandoDondeIr);
    EXPECT_TRUE(base.puedoVerMarcasEnMapa);
    EXPECT_FALSE(d.t.scenes().IsLoaded(kEscenaPrueba));
    EXPECT_TRUE(d.Posted("EstoyEnElSitio").empty());
    d.For(4);  // later replies change nothing
    EXPECT_TRUE(d.Popups().isEmpty());
    EXPECT_FALSE(d.t.scenes().IsLoaded(kEscenaPrueba));
}

// The device is on step 3 and the record says 2, as an outdated reply would. Its riddle and quiz
// flags belong to the lower step and are left alone, but the penalty of 120 is taken and animated
// once.
TEST(Sincronizacion, ALowerStepIsIgnoredApartFromThePenalty) {
    Opciones o;
    o.paso = 3;
    Dispositivo d(o);
    d.Estado({Equipo(2, 4, true, true, "otro", 120)});
    d.SiguienteRespuesta();
    EXPECT_EQ(d.Pref("penalizaciones"), 120);
    EXPECT_EQ(d.base().penalizaciones, 120);
    EXPECT_EQ(d.base().animacionesPenalizacion, 1);
    EXPECT_EQ(d.Pref("PosMiEquipo"), 3);
    // Neither flag may take the 1 that the lower record carries.
    EXPECT_EQ(d.Pref("acertijomostrado"), -1);
    EXPECT_EQ(d.Pref("quizMostrado"), -1);
    EXPECT_FALSE(d.t.scenes().IsLoaded(kEscenaPrueba));
    EXPECT_TRUE(d.Popups().isEmpty());
    EXPECT_TRUE(d.Posted("ActualizaPruebaPlayer").empty());
}

// Stages below 4 reveal clues up to that number; stage 4 means the street itself is known. The
// stored preference follows the record, whereas the trial's own calleValidada becomes true only
// after the popups have run.
TEST(Sincronizacion, StreetStagesFromTheTeamRecord) {
    Dispositivo d;
    d.Estado({Equipo(1)});
    d.SiguienteRespuesta();
    ASSERT_NE(d.prueba(), nullptr);
    d.Estado({Equipo(1, 2, false, false, "otro")});
    d.SiguienteRespuesta();
    EXPECT_EQ(d.prueba()->pistaMaxMostrada, 2);
    EXPECT_TRUE(d.prueba()->ClueVisible(2));
    EXPECT_FALSE(d.prueba()->ClueVisible(3));
    EXPECT_EQ(d.Pref("calleValidada"), 2);
    EXPECT_FALSE(d.prueba()->calleValidada);
    // Found by time: the give-up popup, then the street popup, then the street counts as found.
    d.Estado({Equipo(1, 4, false, false, "TIEMPO")});
    d.SiguienteRespuesta();
    EXPECT_EQ(d.Popups(), QStringList{"Time is up"});
    d.For(3);
    EXPECT_EQ(d.Popups(), QStringList{"Street found"});
    // The street popup is still up at this point, so the street must not count yet; map marks and
    // destination follow once it has closed.
    EXPECT_FALSE(d.prueba()->calleValidada);
    d.For(3);
    EXPECT_TRUE(d.prueba()->calleValidada);
    EXPECT_TRUE(d.base().puedoVerMarcasEnMapa);
    EXPECT_EQ(d.mapa.destino, "43.3237,-1.9846");
    EXPECT_EQ(d.Pref("calleValidada"), 4);
}

// An explanation waits for the player, unlike the timed popups. The state cycle waits with it, so
// no later reply can open the riddle on top of the text being read.
TEST(Sincronizacion, TheStreetExplanationHoldsTheCycleUntilThePlayerClosesIt) {
    Dispositivo d;
    // The key starts with 101, the IdPrueba loaded for step 1. Having a text under it is what
    // makes the explanation appear.
    DictionaryManager::dictionaryInstance(d.t.app())->SetTextFile("Key;English\n101_ExplicacionCalle;Because\n");
    d.Estado({Equipo(1)});
    d.SiguienteRespuesta();
    d.Estado({Equipo(1, 4, false, false, "TIEMPO")});
    d.SiguienteRespuesta();
    d.For(6.5);  // the give-up and street popups
    const auto explicaciones = d.t.scenes().FindAll<CartelExplicacion>();
    ASSERT_EQ(explicaciones.size(), 1u);
    EXPECT_FALSE(d.prueba()->calleValidada);
    const std::size_t consultas = d.Posted("GetInfoJuego").size();
    // With roughly three seconds between queries, 10 s would normally bring several; an unchanged
    // count shows the cycle is held.
    d.For(10);
    EXPECT_EQ(d.Posted("GetInfoJuego").size(), consultas) << "no query while the explanation is open";
    // Closed by the player: the street counts as found and the cycle goes on; the next reply
    // clears the gateway's popup (the closed one, gone by then) and opens the riddle.
    ASSERT_TRUE(explicaciones[0]->gameObject().Find(CartelAviso::kBotonCerrar)->GetComponent<ui::Button>()->Click());
    d.Frames(3);
    EXPECT_TRUE(d.prueba()->calleValidada);
    d.Estado({Equipo(1, 4, true)});
    d.SiguienteRespuesta();
    EXPECT_EQ(d.Popups(), QStringList{"The riddle opens"});
    EXPECT_EQ(d.Pref("acertijomostrado"), 1);
}

// A teammate's move to step 2 replaces the trial on this device and clears the stage flags of the
// old step. Otherwise trial 102 would start with its street already found.
TEST(Sincronizacion, MovingOnLoadsTheNextTrial) {
    Dispositivo d;
    d.Estado({Equipo(1)});
    d.SiguienteRespuesta();
    ASSERT_EQ(d.base().pruebaEscritableActual->IdPrueba, 101);
    // Set to 4 beforehand so that the 0 checked later can only come from the reset.
    d.t.prefs().SetInt("calleValidada", 4);
    d.Estado({Equipo(2, 0, false, false, "otro")});
    d.SiguienteRespuesta();
    d.Frames(3);
    EXPECT_EQ(d.Pref("PosMiEquipo"), 2);
    EXPECT_EQ(d.Pref("calleValidada"), 0);
    EXPECT_EQ(d.Pref("acertijomostrado"), 0);
    EXPECT_EQ(d.base().pruebaEscritableActual->IdPrueba, 102);
    ASSERT_NE(d.prueba(), nullptr);
    EXPECT_TRUE(d.prueba()->pruebaInicializada);
    EXPECT_EQ(d.prueba()->miPrueba->IdPrueba, 102);
}

// Three devices of one team stand on the open riddle of step 4, and each learns from the state
// reply that the game is over. All must reach the end scene, including the two that did not solve
// it.
TEST(Sincronizacion, TheLastStepEndsEveryDevice) {
    const char* jugadores[] = {"u7", "u8", "u9"};
    std::vector<std::unique_ptr<Dispositivo>> equipo;
    for (const char* j : jugadores) {
        Opciones o;
        o.jugador = j;
        o.paso = 4;
        equipo.push_back(std::make_unique<Dispositivo>(o));
        equipo.back()->Estado({Equipo(4, 4, true, false, j)});
    }
    for (auto& d : equipo) {
        d->SiguienteRespuesta();
        d->For(2.2);
    }
    // The record is tailored per device: the first sees its own id as the last to modify it and
    // gets no popup, the others see someone else and are told a teammate passed it.
    for (std::size_t i = 0; i < equipo.size(); ++i)
        equipo[i]->Estado({Equipo(4, 4, true, false, i == 0 ? "u7" : "otro", 0, true)});
    for (std::size_t i = 0; i < equipo.size(); ++i) {
        auto& d = *equipo[i];
        d.SiguienteRespuesta();
        EXPECT_EQ(d.Popups(), i == 0 ? QStringList{} : QStringList{"A teammate passed it"}) << jugadores[i];
    }
    for (std::size_t i = 0; i < equipo.size(); ++i) {
        auto& d = *equipo[i];
        // Taken right after the final reply. The count must be the same 20 s later, when the base
        // scene has gone and the cycle with it.
        const std::size_t polls = d.Posted("GetInfoJuego").size();
        d.For(10);
        EXPECT_TRUE(d.t.scenes().IsLoaded(kEscenaFin)) << jugadores[i];
        EXPECT_FALSE(d.t.scenes().IsLoaded(kEscenaBaseJuego)) << jugadores[i];
        EXPECT_EQ(d.video.ultimo, "media/v.webm") << jugadores[i];  // the in-time ending
        d.For(10);
        EXPECT_EQ(d.Posted("GetInfoJuego").size(), polls) << jugadores[i] << ": no query after the end";
    }
}

TEST(Sincronizacion, AGameOverTimeEndsWithItsOtherVideo) {
    Opciones o;
    o.paso = 4;
    o.horaMaxima = 60;
    Dispositivo d(o);
    d.Estado({Equipo(4)});
    d.SiguienteRespuesta();
    // One second past the limit of 60, so the clock has left green before the game-over record
    // arrives; the choice of ending depends on that.
    d.For(61);
    ASSERT_FALSE(d.base().RelojEnVerde());
    d.Estado({Equipo(4, 4, true, false, kJugador, 0, true)});
    d.SiguienteRespuesta();
    d.For(7);
    EXPECT_EQ(d.video.ultimo, "media/e.webm");
    EXPECT_TRUE(d.t.scenes().IsLoaded(kEscenaFin));
}

// Loading a trial that does not exist fails after the reply was read. Each reply tries again and
// leaves a trace, two replies giving two, and the cycle stays active so that a later record could
// still succeed.
TEST(Sincronizacion, AFailedStageIsTracedAndRetriedByTheNextReply) {
    Opciones o;
    o.paso = 7;  // beyond the adventure's four trials
    Dispositivo d(o);
    d.Estado({Equipo(7)});
    d.SiguienteRespuesta();
    d.SiguienteRespuesta();
    const auto trazas = d.Posted("GuardarTraza");
    ASSERT_EQ(trazas.size(), 2u);
    EXPECT_EQ(Valor(trazas[0], "Traza").rfind("error al obtener getinfo de la BBDD (cargarPrueba2)", 0), 0u);
    EXPECT_FALSE(d.t.scenes().IsLoaded(kEscenaPrueba));
    EXPECT_TRUE(d.gateway().CicloActivo());
}

}  // namespace
}  // namespace omb::juegotest

namespace omb::juegotest {
namespace {

// The riddle controller a puzzle scene carries: records what it was asked to show.
class AcertijoAbierto final : public Component, public IAcertijo {
public:
    // Notes the request at once but finishes a second later, which lets a test tell "asked to show
    // the solution" from "done showing it".
    Task<> Resolver(double intervalo, bool mostrarExplicacion) override {
        pedidos.emplace_back(intervalo, mostrarExplicacion);
        co_await WaitSeconds(1);
        resuelto = true;
    }
    std::vector<std::pair<double, bool>> pedidos;
    bool resuelto = false;
};

// Follows the whole sequence on a device whose riddle a teammate solved: popup, solution, closing
// video, next trial. Each stage must wait for the one before it, so the checks are placed just
// before and just after the changes.
TEST(Sincronizacion, AnotherMemberSolvedTheRiddleShownHere) {
    Opciones o;
    o.paso = 2;
    // The puzzle scene must be registered before the game can ask for it, so loading is started by
    // hand.
    o.cargar = false;
    Dispositivo d(o);
    AcertijoAbierto* acertijo = nullptr;
    // The scene owns the component and the test only borrows the pointer, which is valid while the
    // scene is loaded. It is not used again once the scene has been unloaded.
    d.t.scenes().Register("AcertijoCryptex", [&acertijo](Scene& s) {
        acertijo = &s.AddRoot(kObjetoControladorJuego).AddComponent<AcertijoAbierto>();
    });
    d.Cargar();
    d.Estado({Equipo(2, 4, true)});
    d.SiguienteRespuesta();
    d.For(2.2);
    ASSERT_TRUE(d.t.scenes().IsLoaded("AcertijoCryptex"));
    ASSERT_NE(acertijo, nullptr);

    d.Estado({Equipo(3, 0, false, false, "otro")});
    d.SiguienteRespuesta();
    EXPECT_EQ(d.Popups(), QStringList{"A teammate passed it"});
    EXPECT_TRUE(acertijo->pedidos.empty());
    d.For(2.1);
    ASSERT_EQ(acertijo->pedidos.size(), 1u);
    // Interval 0 and no explanation: the answer is shown immediately, since the team has already
    // moved on.
    EXPECT_EQ(acertijo->pedidos[0], std::make_pair(0.0, false));
    d.For(1.1);
    EXPECT_TRUE(acertijo->resuelto);
    EXPECT_TRUE(d.base().n.camaraVideo->activeSelf());  // trial 2's closing video
    EXPECT_EQ(d.video.ultimo, "media/v.webm");
    d.For(6.2);
    EXPECT_FALSE(d.t.scenes().IsLoaded("AcertijoCryptex"));
    EXPECT_EQ(d.base().pruebaEscritableActual->IdPrueba, 103);
    EXPECT_TRUE(d.t.scenes().IsLoaded(kEscenaPrueba));
}

// Given up, and another member finishes the step while the answer shows: nothing of this riddle
// is reported on the team's new step.
TEST(ControlBaseJuego, AGivenUpRiddleOvertakenByTheTeamReportsNothing) {
    Dispositivo d;
    d.t.prefs().SetInt("SegundosActualizarBBDD", 1);
    d.Estado({Equipo(1, 4, true)});
    d.SiguienteRespuesta();
    d.For(2.2);
    d.base().AcertijoResuelto(true);
    // Queued while the answer is still showing, so step 2 arrives before the give-up has been
    // reported.
    d.Estado({Equipo(2, 0, false, false, "otro")});
    d.For(8);
    EXPECT_EQ(d.Pref("PosMiEquipo"), 2);
    // A report sent now would come from a riddle the team has left behind, so neither the step nor
    // the quiz may be written.
    EXPECT_TRUE(d.Posted("ActualizaPrueba").empty());
    EXPECT_TRUE(d.Posted("EstadoQuiz").empty());
}

// The same give-up on an ordinary step and on the last one. With four trials only step 4 reports
// partidaTerminada as "1".
TEST(ControlBaseJuego, ASolvedRiddleFinishesTheStep) {
    struct Caso {
        int paso;
        const char* terminada;
    } casos[] = {{1, "0"}, {4, "1"}};
    for (const auto& c : casos) {
        Opciones o;
        o.paso = c.paso;
        Dispositivo d(o);
        d.Estado({Equipo(c.paso, 4, true)});
        d.SiguienteRespuesta();
        d.For(2.2);
        d.base().AcertijoResuelto(true);
        d.Frames(3);
        // Given up: its popup first, then the step.
        EXPECT_EQ(d.Popups(), QStringList{"Time is up"});
        EXPECT_TRUE(d.Posted("ActualizaPrueba").empty());
        // The write waits for the give-up popup to finish, so it is looked for only after this
        // pause.
        d.For(4.2);
        const auto sent = d.Posted("ActualizaPrueba");
        ASSERT_EQ(sent.size(), 1u) << c.paso;
        EXPECT_EQ(Valor(sent[0], "prueba"), std::to_string(c.paso));
        EXPECT_EQ(Valor(sent[0], "partidaTerminada"), c.terminada);
        EXPECT_EQ(Valor(sent[0], "idUsuario"), "TIEMPO");
        EXPECT_EQ(Valor(sent[0], "idRemitente"), kJugador);
        const auto jugador = d.Posted("ActualizaPruebaPlayer");
        ASSERT_FALSE(jugador.empty());
        EXPECT_EQ(Valor(jugador.back(), "prueba"), std::to_string(c.paso));
    }
}

}  // namespace
}  // namespace omb::juegotest
