// The in-game operations: the state poll, every stage of a trial, penalties and bonuses,
// statistics and traces, streets, and what the end screen, the ranking and the library show.
#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

// Plays whole games against the running service and compares answers: one table takes a team from
// its first poll to the ranking, another sends time bonuses before and after the finish. Small
// builders make the rows for polls, streets and finished steps. An operation may answer done
// whether or not it changed something, so a poll row after it reads the state back and shows which
// requests took effect. Rows share the service and the players p1, p2 and p3, so their order is
// part of the test. What answers do not show is read from the database after the service stops.
class GameContract : public ServiceFixture {};

// Builds a row that asks for the state of a game as one player sees it and hands the parsed state
// to check. The player matters: the same game shows a different idUserUltimaModif to p1 and to p2.
Row Poll(const std::string& id, const std::string& game, const std::string& player,
         std::function<void(const GameState&, Vars&)> check) {
    return {id,
            std::string(op::kGetInfoJuego),
            {{"IdPartida", game}, {"idUsuario", player}, {"coordenadas", "43,3236;\u22121,9853"}},
            200,
            std::nullopt,
            State(std::move(check))};
}

// Builds a row that reports a clue or street stage for game 211. With status 200 the answer is
// done even when the stage is ignored, so a poll has to follow to see the effect. With another
// status no body is expected.
Row Street(const std::string& id, const std::string& step, const std::string& who, const std::string& stage,
           int status = 200) {
    // TIEMPO stands for the clock and is no player, so such a request still needs a real sender
    // and takes p1. For a player, idUsuario and idRemitente are the same.
    return {id,
            std::string(op::kCalleValidada),
            {{"prueba", step},
             {"IdPartida", "211"},
             {"idUsuario", who},
             {"pistaMostrada", stage},
             {"idRemitente", who == "TIEMPO" ? "${p1}" : who}},
            status,
            status == 200 ? std::optional<std::string>("done") : std::nullopt,
            {}};
}

// Builds a row that reports a step as finished, where last "1" ends the game and total is the time
// on the device. The text in expected is compared only with status 200; a refused row passes an
// empty string that goes unused.
Row Finish(const std::string& id, const std::string& game, const std::string& step, const std::string& last,
           const std::string& who, const std::string& total, const std::string& expected, int status = 200) {
    // The sender has to be a member of the game, so a step passed by TIEMPO is sent by p3 for game
    // 212 and by p1 otherwise. Both players must have joined earlier in the table.
    return {id,
            std::string(op::kActualizaPrueba),
            {{"prueba", step},
             {"IdPartida", game},
             {"partidaTerminada", last},
             {"idUsuario", who},
             {"tiempoTotal", total},
             {"idRemitente", who != "TIEMPO" ? who
                             : game == "212" ? "${p3}"
                                             : "${p1}"}},
            status,
            status == 200 ? std::optional<std::string>(expected) : std::nullopt,
            {}};
}

// Takes Rojos, game 211 with p1 and p2, through three steps to the end, with p3 of game 212 as the
// outsider. A stranger's poll gets an empty list with status 200, while a stranger's change gets
// 403. Resent and late requests are mixed in on purpose: they must get a normal answer and leave
// the state alone, and the next poll proves it.
TEST_P(GameContract, ATeamThroughItsTrials) {
    const std::vector<Row> rows = {
        JoinAs("p1", "211"),
        JoinAs("p2", "211"),
        JoinAs("p3", "212"),
        {"start",
         std::string(op::kSetPartidaActivaProg),
         {{"IdPartida", "211"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        Poll("first poll: every team of the play, every member of mine", "211", "${p1}",
             [](const GameState& s, Vars&) {
                 // The sizes are asserted first because the lines below index into both lists. A
                 // failed ASSERT leaves only this check function.
                 ASSERT_EQ(s.teams.size(), 2u);
                 ASSERT_EQ(s.members.size(), 2u);
                 EXPECT_EQ(s.teams[0].id_team, 111);
                 EXPECT_EQ(s.teams[0].pruebaActual, 1);
                 EXPECT_EQ(s.teams[0].calleValidada, 0);
                 EXPECT_FALSE(s.teams[0].quizMostrado);
                 EXPECT_FALSE(s.teams[0].acertijomostrado);
                 // Empty until somebody changes the step; afterwards it holds a player's own id, a
                 // replacement for another member's, or TIEMPO.
                 EXPECT_EQ(s.teams[0].idUserUltimaModif, "");
                 EXPECT_EQ(s.teams[0].penalizaciones, 0);
                 EXPECT_FALSE(s.teams[0].partidaTerminada);
                 EXPECT_EQ(s.teams[1].id_team, 112);
                 // A member's step is separate from the team's: it stays 0 until that member's
                 // device reports one, although the team is already at step 1.
                 EXPECT_EQ(s.members[0].pruebaActual, 0);
                 EXPECT_FALSE(s.members[0].estoyEnPos);
             }),
        {"a player of another team gets nothing of this game",
         std::string(op::kGetInfoJuego),
         {{"IdPartida", "211"}, {"idUsuario", "${p3}"}, {"coordenadas", ""}},
         200,
         "[]",
         {}},
        {"each device reports its step",
         std::string(op::kActualizaPruebaPlayer),
         {{"idUsuario", "${p1}"}, {"prueba", "1"}, {"IdPartida", "211"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        {"each device reports its step",
         std::string(op::kActualizaPruebaPlayer),
         {{"idUsuario", "${p2}"}, {"prueba", "1"}, {"IdPartida", "211"}, {"idRemitente", "${p2}"}},
         200,
         "done",
         {}},
        {"not for a game of another team",
         std::string(op::kActualizaPruebaPlayer),
         {{"idUsuario", "${p3}"}, {"prueba", "1"}, {"IdPartida", "211"}, {"idRemitente", "${p3}"}},
         403,
         std::nullopt,
         {}},
        Street("clue 1 by p1", "1", "${p1}", "1"),
        Poll("p1 sees its own change", "211", "${p1}",
             [](const GameState& s, Vars& v) {
                 EXPECT_EQ(s.teams[0].calleValidada, 1);
                 EXPECT_EQ(s.teams[0].idUserUltimaModif, v.Get("p1"));
                 EXPECT_EQ(s.members[0].pruebaActual, 1);
                 // Both devices have reported step 1 by now, each for itself.
                 EXPECT_EQ(s.members[1].pruebaActual, 1);
             }),
        Poll("p2 sees another member's change, not that member's id", "211", "${p2}",
             [](const GameState& s, Vars& v) {
                 EXPECT_EQ(s.teams[0].calleValidada, 1);
                 // p1 made the change, and p2 must see that somebody else did without learning the
                 // id. The four checks together demand a value that is not empty and is neither of
                 // the two ids nor TIEMPO, without fixing what it is.
                 EXPECT_NE(s.teams[0].idUserUltimaModif, v.Get("p2"));
                 EXPECT_NE(s.teams[0].idUserUltimaModif, v.Get("p1"));
                 EXPECT_NE(s.teams[0].idUserUltimaModif, "TIEMPO");
                 EXPECT_FALSE(s.teams[0].idUserUltimaModif.empty());
             }),
        Street("clue 1 again from p2: no change", "1", "${p2}", "1"),
        Street("clue 3", "1", "${p2}", "3"),
        Street("a late clue 2 does not go back", "1", "${p1}", "2"),
        Street("a resent stage 0 changes nothing", "1", "${p1}", "0"),
        Poll("stage 3 by p2", "211", "${p2}",
             [](const GameState& s, Vars& v) {
                 // The stage only rises within a step. From 1, the repeated 1 changes nothing and
                 // 3 is taken; the late 2 and the resent 0 are then answered with done and
                 // ignored.
                 EXPECT_EQ(s.teams[0].calleValidada, 3);
                 // p1 sent the last two requests, but they had no effect, so the credit stays with
                 // p2, who raised the stage to 3.
                 EXPECT_EQ(s.teams[0].idUserUltimaModif, v.Get("p2"));
             }),
        Street("street revealed by time", "1", "TIEMPO", "4"),
        Street("a stage of another step changes nothing", "2", "${p1}", "1"),
        Street("no stage 5", "1", "${p1}", "5", 400),
        Street("a player of another team", "1", "${p3}", "4", 403),
        Poll("validated by time", "211", "${p1}",
             [](const GameState& s, Vars&) {
                 // Stage 4 is the highest, as 5 was refused with 400. The report for step 2 came
                 // while the team was at step 1 and left this value alone.
                 EXPECT_EQ(s.teams[0].calleValidada, 4);
                 EXPECT_EQ(s.teams[0].idUserUltimaModif, "TIEMPO");
             }),
        {"arrived",
         std::string(op::kEstoyEnElSitio),
         {{"idUsuario", "${p1}"}, {"inPlace", "1"}, {"IdPartida", "211"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        Poll("one member in place", "211", "${p2}",
             [](const GameState& s, Vars&) {
                 // The flag belongs to the member. p1 alone reported arriving, and p2 sees that
                 // here.
                 EXPECT_TRUE(s.members[0].estoyEnPos);
                 EXPECT_FALSE(s.members[1].estoyEnPos);
             }),
        {"riddle opened",
         std::string(op::kEstadoAcertijo),
         {{"prueba", "1"}, {"IdPartida", "211"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        {"riddle opened twice",
         std::string(op::kEstadoAcertijo),
         {{"prueba", "1"}, {"IdPartida", "211"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        Poll("riddle flag", "211", "${p1}",
             [](const GameState& s, Vars&) {
                 // The riddle was reported open twice, so the flag is set and not toggled; the
                 // quiz flag is independent of it.
                 EXPECT_TRUE(s.teams[0].acertijomostrado);
                 EXPECT_FALSE(s.teams[0].quizMostrado);
             }),
        {"riddle finished",
         std::string(op::kEstadoAcertijoTerminado),
         {{"prueba", "1"}, {"IdPartida", "211"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        {"quiz opened by p2",
         std::string(op::kEstadoQuiz),
         {{"prueba", "1"}, {"IdPartida", "211"}, {"idUsuario", "${p2}"}, {"idRemitente", "${p2}"}},
         200,
         "done",
         {}},
        {"quiz opened again by p1 (sent twice around the video)",
         std::string(op::kEstadoQuiz),
         {{"prueba", "1"}, {"IdPartida", "211"}, {"idUsuario", "${p1}"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        Poll("quiz and riddle flags, the first opener kept", "211", "${p2}",
             [](const GameState& s, Vars& v) {
                 EXPECT_TRUE(s.teams[0].acertijomostrado);
                 EXPECT_TRUE(s.teams[0].quizMostrado);
                 // p1 opened the quiz again after p2, and the repeat did not take over the credit.
                 EXPECT_EQ(s.teams[0].idUserUltimaModif, v.Get("p2"));
             }),
        {"a right answer's time bonus",
         std::string(op::kAddPenalizacionBonus),
         {{"IdPartida", "211"}, {"bonusActivo", "Bonus_1"}, {"penalizacion", "-60"}, {"idRemitente", "${p1}"}},
         200,
         "Actualizado",
         {}},
        {"the same answer resent",
         std::string(op::kAddPenalizacionBonus),
         {{"IdPartida", "211"}, {"bonusActivo", "Bonus_1"}, {"penalizacion", "-60"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        {"another member answered wrong later",
         std::string(op::kAddPenalizacionBonus),
         {{"IdPartida", "211"}, {"bonusActivo", "Bonus_1"}, {"penalizacion", "0"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        {"a puzzle's penalty",
         std::string(op::kAddPenalizacion),
         {{"IdPartida", "211"}, {"penalizacion", "15"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        {"a penalty beyond a day",
         std::string(op::kAddPenalizacion),
         {{"IdPartida", "211"}, {"penalizacion", "90000"}, {"idRemitente", "${p1}"}},
         400,
         std::nullopt,
         {}},
        {"penalty of an unknown game",
         std::string(op::kAddPenalizacion),
         {{"IdPartida", "999"}, {"penalizacion", "15"}, {"idRemitente", "${p1}"}},
         404,
         std::nullopt,
         {}},
        Poll("penalty total", "211", "${p1}",
             [](const GameState& s, Vars&) { EXPECT_EQ(s.teams[0].penalizaciones, -45); }),
        {"trial name",
         std::string(op::kGuardarNombrePrueba),
         {{"IdPartida", "211"}, {"prueba", "1"}, {"nombrePrueba", "La plaza"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        {"a statistic",
         std::string(op::kGuardarEstadistica),
         {{"id_game", "211"},
          {"id_user", "${p1}"},
          {"posicion", "1"},
          {"id_prueba", "1"},
          {"nombrePrueba", "La plaza"},
          {"pistasMostradas", "3"},
          {"tipo", "BONUS"},
          {"respuesta_ok", "1"},
          {"respuesta_auto", "0"},
          {"respuesta", "Un coso"},
          {"penalizacion", "-60"},
          {"device", "Pixel 7"},
          {"OS", "Android 14"}},
         200,
         "done",
         {}},
        {"a statistic naming a player of another team",
         std::string(op::kGuardarEstadistica),
         {{"id_game", "211"},
          {"id_user", "${p3}"},
          {"posicion", "1"},
          {"id_prueba", "1"},
          {"nombrePrueba", ""},
          {"pistasMostradas", "0"},
          {"tipo", "BONUS"},
          {"respuesta_ok", "0"},
          {"respuesta_auto", "0"},
          {"respuesta", ""},
          {"penalizacion", "0"},
          {"device", ""},
          {"OS", ""}},
         403,
         std::nullopt,
         {}},
        {"a trace",
         std::string(op::kGuardarTraza),
         {{"Traza", "error al obtener getinfo de la BBDD: x; Device: Pixel; OS:14"}},
         200,
         "done",
         {}},
        {"the streets of the adventure's city",
         std::string(op::kObtenerCalles),
         {{"aventura", "1"}, {"idioma", "Spanish"}, {"prueba", "1"}},
         200,
         std::nullopt,
         Records<DatoCalle>(3,
                            [](const auto& r, Vars&) {
                                EXPECT_EQ(r[0].ID, 10);
                                EXPECT_EQ(r[0].Ciudad, 1);
                                EXPECT_EQ(r[0].Nombre, "Calle Mayor");
                                EXPECT_TRUE(r[0].Visible);
                                // The ñ has to come through the database and the answer unharmed.
                                EXPECT_EQ(r[2].Nombre, "Calle Iñigo");
                            })},
        {"streets of an unknown adventure: none, not the word that makes the list ask again",
         std::string(op::kObtenerCalles),
         {{"aventura", "77"}, {"idioma", "Spanish"}, {"prueba", "1"}},
         200,
         "[]",
         {}},
        Finish("step 1 finished", "211", "1", "0", "${p1}", "00:10:00", "Actualizado:2"),
        Finish("the same step finished again from another device", "211", "1", "0", "${p2}", "00:10:01", "prueba:2"),
        Poll("a fresh step: flags cleared, nobody in place", "211", "${p2}",
             [](const GameState& s, Vars&) {
                 // The first report moved the team from 1 to 2 and was answered Actualizado:2. The
                 // second, from p2 for the same step, got prueba:2 and must not move it on to 3.
                 EXPECT_EQ(s.teams[0].pruebaActual, 2);
                 EXPECT_EQ(s.teams[0].calleValidada, 0);
                 EXPECT_FALSE(s.teams[0].acertijomostrado);
                 EXPECT_FALSE(s.teams[0].quizMostrado);
                 // The total belongs to the game and not to the step, so it survives the change:
                 // -60 for the bonus plus 15 for the puzzle gives -45. The resent bonus and its
                 // later version with 0 added nothing, and 90000 was refused for exceeding a day's
                 // 86400 seconds.
                 EXPECT_EQ(s.teams[0].penalizaciones, -45);
                 EXPECT_FALSE(s.members[0].estoyEnPos);
                 EXPECT_EQ(s.teams[1].pruebaActual, 1);  // the other team is where it was
             }),
        Finish("step 2 passed by time", "211", "2", "0", "TIEMPO", "00:20:00", "Actualizado:3"),
        Finish("a player of another team", "211", "3", "0", "${p3}", "00:20:00", "", 403),
        Finish("a step ahead of the team changes nothing", "211", "5", "0", "${p1}", "00:20:00", "prueba:3"),
        Finish("the last step", "211", "3", "1", "${p1}", "01:02:05", "done"),
        Finish("the last step again", "211", "3", "1", "${p2}", "01:02:09", "done"),
        Poll("finished", "211", "${p2}",
             [](const GameState& s, Vars&) {
                 EXPECT_TRUE(s.teams[0].partidaTerminada);
                 // Ending the game does not advance the step: it stays at 3, the step that was
                 // reported with last set to 1.
                 EXPECT_EQ(s.teams[0].pruebaActual, 3);
             }),
        {"a penalty after the end changes nothing",
         std::string(op::kAddPenalizacion),
         {{"IdPartida", "211"}, {"penalizacion", "15"}, {"idRemitente", "${p1}"}},
         200,
         "done",
         {}},
        Poll("total unchanged", "211", "${p1}",
             [](const GameState& s, Vars&) { EXPECT_EQ(s.teams[0].penalizaciones, -45); }),
        {"end screen while the other team plays",
         std::string(op::kTiempoPartidaAnterior),
         {{"idUsuario", "${p1}"}, {"id_aventura", "1"}},
         200,
         std::nullopt,
         [](const HttpResult& result, Vars&) {
             // This answer mixes two record types, one adventure followed by its teams, so it is
             // cut into pieces and each is parsed as its own type.
             const auto pieces = CutLikeTheApp(result.body);
             ASSERT_EQ(pieces.size(), 3u) << result.body;
             const auto adventure = Piece<aventuraDatos>(pieces[0]);
             EXPECT_EQ(adventure.duracion, 90);
             EXPECT_EQ(adventure.Nombre, "parte_vieja");
             EXPECT_EQ(adventure.URLValorar, "https://example.invalid/valorar");
             EXPECT_FALSE(adventure.esTutorial);
             const auto first = Piece<tiempoFinal>(pieces[1]);
             EXPECT_EQ(first.name, "Rojos");
             EXPECT_EQ(first.id, 111);
             // The time is the one p1 sent first; p2's repeat of the last step with 01:02:09 did
             // not replace it. It is also not lowered by the -45 gathered before the finish. The
             // hour loses its leading zero on the way out.
             EXPECT_EQ(first.time_final, "1:02:05");
             EXPECT_TRUE(first.partidaTerminada);
             const auto second = Piece<tiempoFinal>(pieces[2]);
             // A team that has not even started is listed too, after the finished one.
             EXPECT_EQ(second.name, "Verdes");
             EXPECT_FALSE(second.partidaEmpezada);
             EXPECT_FALSE(second.partidaTerminada);
         }},
        {"ranking of the adventure",
         std::string(op::kObtenerRanking),
         {{"id_aventura", "1"}, {"idUsuario", "${p1}"}, {"teamName", ""}},
         200,
         std::nullopt,
         Records<DatosRanking>(1,
                               [](const auto& r, Vars&) {
                                   EXPECT_EQ(r[0].posicion, 1);
                                   EXPECT_EQ(r[0].name, "Rojos");
                                   EXPECT_EQ(r[0].id_team, 111);
                                   EXPECT_EQ(r[0].time_final, "1:02:05");
                                   // A mark on the requester's own row and not a rank, as the next
                                   // ranking shows: there Rojos stand second and the value is
                                   // still 1.
                                   EXPECT_EQ(r[0].miPosicion, 1);
                               })},
        {"start of the other team",
         std::string(op::kSetPartidaActivaProg),
         {{"IdPartida", "212"}, {"idRemitente", "${p3}"}},
         200,
         "done",
         {}},
        Finish("the other team finishes faster", "212", "1", "1", "${p3}", "00:50:00", "done"),
        {"ranking by time, the requester's row marked",
         std::string(op::kObtenerRanking),
         {{"id_aventura", "1"}, {"idUsuario", "${p1}"}, {"teamName", ""}},
         200,
         std::nullopt,
         Records<DatosRanking>(2,
                               [](const auto& r, Vars&) {
                                   EXPECT_EQ(r[0].posicion, 1);
                                   EXPECT_EQ(r[0].name, "Verdes");
                                   // 0:50:00 beats 1:02:05, so Verdes take the first place
                                   // although they finished later.
                                   EXPECT_EQ(r[0].time_final, "0:50:00");
                                   EXPECT_EQ(r[0].miPosicion, 0);
                                   EXPECT_EQ(r[1].posicion, 2);
                                   EXPECT_EQ(r[1].miPosicion, 1);
                               })},
        {"ranking filtered by a part of a name, any case",
         std::string(op::kObtenerRanking),
         {{"id_aventura", "1"}, {"idUsuario", ""}, {"teamName", "OJO"}},
         200,
         std::nullopt,
         Records<DatosRanking>(1,
                               [](const auto& r, Vars&) {
                                   EXPECT_EQ(r[0].name, "Rojos");
                                   // The filter hides rows but does not renumber them: Rojos are
                                   // the only match for OJO and keep place 2 of the full ranking.
                                   // In the next row "%" finds nothing, so it is taken as a plain
                                   // character and not as a wildcard.
                                   EXPECT_EQ(r[0].posicion, 2);
                               })},
        {"no team of that name",
         std::string(op::kObtenerRanking),
         {{"id_aventura", "1"}, {"idUsuario", ""}, {"teamName", "%"}},
         200,
         "[]",
         {}},
        {"end screen once all have finished",
         std::string(op::kTiempoPartidaAnterior),
         {{"idUsuario", "${p3}"}, {"id_aventura", "1"}},
         200,
         std::nullopt,
         [](const HttpResult& result, Vars&) {
             const auto pieces = CutLikeTheApp(result.body);
             ASSERT_EQ(pieces.size(), 3u) << result.body;
             // Finished teams come by time, so Verdes now stand before Rojos; on the first end
             // screen Rojos came first.
             EXPECT_EQ(Piece<tiempoFinal>(pieces[1]).name, "Verdes");
             EXPECT_EQ(Piece<tiempoFinal>(pieces[2]).time_final, "1:02:05");
         }},
        {"no previous game",
         std::string(op::kTiempoPartidaAnterior),
         {{"idUsuario", "${p3}"}, {"id_aventura", "2"}},
         200,
         "[]",
         {}},
        {"library of the adventure",
         std::string(op::kObtenerBiblioteca),
         {{"ID_AVENTURA", "1"}, {"idioma", "Spanish"}, {"idUsuario", "${p1}"}},
         200,
         std::nullopt,
         Records<DatoBiblio>(2,
                             [](const auto& r, Vars&) {
                                 EXPECT_EQ(r[0].Titulo, "La plaza");
                                 EXPECT_EQ(r[0].DATO, "Antiguo coso");
                                 EXPECT_EQ(r[0].Latitud, "43.3236");
                                 EXPECT_EQ(r[0].Longitud, "-1.9853");
                                 EXPECT_EQ(r[1].URL, "https://example.invalid/historia");
                                 // An entry may have a link and no text; the missing text arrives
                                 // as an empty string.
                                 EXPECT_EQ(r[1].DATO, "");
                             })},
        {"library in a language it lacks: its first language",
         std::string(op::kObtenerBiblioteca),
         {{"ID_AVENTURA", "1"}, {"idioma", "French"}, {"idUsuario", ""}},
         200,
         std::nullopt,
         Records<DatoBiblio>(2)},
        {"an adventure without library",
         std::string(op::kObtenerBiblioteca),
         {{"ID_AVENTURA", "2"}, {"idioma", "Spanish"}, {"idUsuario", ""}},
         200,
         "[]",
         {}},
    };
    // The checks after this read what the table stored, so a new row that adds a statistic or a
    // trace changes the sizes expected there.
    RunTable(port(), rows, vars_);

    // Positions reach the database in batches; stopping writes the last batch.
    ASSERT_EQ(service_->Stop(), 0);
    auto store = db_->Open();
    const auto where =
        store->connection().Query("SELECT coordenadas FROM members WHERE player_id = $1", {vars_.Get("p1")});
    ASSERT_EQ(where.size(), 1u);
    // Stored exactly as the polls sent it, with commas and the U+2212 sign; nothing has turned it
    // into numbers.
    EXPECT_EQ(where[0].Text(0), "43,3236;\u22121,9853");
    const auto stats = store->StatisticsTable(211);
    // One statistic was accepted, and its record is at index 1, after a leading row. The one
    // naming p3 was refused with 403 and must have left nothing behind.
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[1][3], vars_.Get("p1_name"));  // exported by name, not by the secret id
    EXPECT_EQ(stats[1][8], "BONUS");
    EXPECT_EQ(stats[1][12], "-60");
    const auto traces = store->TracesTable(5);
    // The same layout: a leading row, then the single trace that the table sent.
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[1][2], "error al obtener getinfo de la BBDD: x; Device: Pixel; OS:14");
}

// A time bonus counts in the final time whichever of the bonus and the finish arrives first, and
// once however often it is sent.
TEST_P(GameContract, ABonusCountsInTheFinalTimeInEitherOrder) {
    // The bonus name is the same in each call, so that a resend can be recognised. The answer
    // tells the two cases apart: Actualizado when the bonus was applied, done when it had been
    // counted already. Rojos and Verdes use the same name without disturbing each other, so
    // bonuses are counted per game.
    const auto bonus = [](const std::string& id, const std::string& game, const std::string& sender,
                          const std::string& expected) -> Row {
        return {id,
                std::string(op::kAddPenalizacionBonus),
                {{"IdPartida", game}, {"bonusActivo", "Bonus_9"}, {"penalizacion", "-60"}, {"idRemitente", sender}},
                200,
                expected,
                {}};
    };
    const auto finalTimes = [](const std::string& id, const std::string& rojos, const std::string& verdes) -> Row {
        return {id,
                std::string(op::kObtenerRanking),
                {{"id_aventura", "1"}, {"idUsuario", ""}, {"teamName", ""}},
                200,
                std::nullopt,
                Records<DatosRanking>(2, [rojos, verdes](const auto& r, Vars&) {
                    // The expected times are captured by value because this check runs later, from
                    // RunTable, when the arguments of finalTimes are gone. Teams are matched by
                    // name, so the order of the ranking plays no part here.
                    for (const auto& team : r) EXPECT_EQ(team.time_final, team.name == "Rojos" ? rojos : verdes);
                })};
    };
    // Both teams send 01:00:00 and one bonus of -60, in opposite order. For Rojos the time was
    // reported before the bonus, so the service has to take the minute off: 0:59:00. Verdes'
    // device already had the bonus in the total it reported, so the time stays 1:00:00, and taking
    // off another minute would count it twice.
    const std::vector<Row> rows = {
        JoinAs("p1", "211"),
        JoinAs("p3", "212"),
        // Rojos: the finish first (the bonus was lost and is resent afterwards).
        Finish("Rojos finish", "211", "1", "1", "${p1}", "01:00:00", "done"),
        bonus("the late bonus is applied", "211", "${p1}", "Actualizado"),
        bonus("and once only", "211", "${p1}", "done"),
        // Verdes: the bonus first; the device's clock showed it before the finish.
        bonus("Verdes' bonus", "212", "${p3}", "Actualizado"),
        Poll("the device sees the bonus in its total", "212", "${p3}",
             [](const GameState& s, Vars&) {
                 // Teams keep their place in the list whichever game is asked for: Verdes are at
                 // index 1 in a poll of their own game 212 as well.
                 ASSERT_EQ(s.teams.size(), 2u);
                 EXPECT_EQ(s.teams[1].penalizaciones, -60);
             }),
        Finish("Verdes finish with that total", "212", "1", "1", "${p3}", "01:00:00", "done"),
        bonus("a repeat after the finish", "212", "${p3}", "done"),
        finalTimes("both final times have the bonus once", "0:59:00", "1:00:00"),
        Poll("the late bonus is in Rojos' penalties too", "211", "${p1}",
             [](const GameState& s, Vars&) {
                 ASSERT_EQ(s.teams.size(), 2u);
                 // The late bonus lands in the total as well as in the final time, unlike the
                 // ordinary penalty of the first test, which was ignored after the end. The repeat
                 // did not make it -120.
                 EXPECT_EQ(s.teams[0].penalizaciones, -60);
             }),
    };
    RunTable(port(), rows, vars_);
}

OMB_SERVICE_BACKENDS(GameContract);

}  // namespace
}  // namespace omb::test
