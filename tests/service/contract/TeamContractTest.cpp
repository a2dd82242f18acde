// The player's team: lookup with the captain rule, members, renaming, removing, leaving.
#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

class TeamContract : public ServiceFixture {};

// A name of `count` two-byte letters.
std::string Enes(int count) {
    std::string name;
    for (int i = 0; i < count; ++i) name += "ñ";
    return name;
}

TEST_P(TeamContract, TeamsAndCaptains) {
    const std::vector<Row> rows = {
        JoinAs("ana", "201"),
        JoinAs("carl", "201"),
        {"the first member is the captain and learns so",
         std::string(op::kMirarSiTengoEquipo),
         {{"idUsuario", "${ana}"}, {"IdPartida", "0"}},
         200,
         std::nullopt,
         Records<DataTengoEquipos>(1,
                                   [](const auto& r, Vars& v) {
                                       EXPECT_EQ(r[0].name, "Lobos");
                                       EXPECT_EQ(r[0].id, 101);
                                       EXPECT_EQ(r[0].id_capitan, v.Get("ana"));
                                   })},
        {"another member learns he is not, without the captain's id",
         std::string(op::kMirarSiTengoEquipo),
         {{"idUsuario", "${carl}"}, {"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<DataTengoEquipos>(1,
                                   [](const auto& r, Vars& v) {
                                       EXPECT_EQ(r[0].id, 101);
                                       EXPECT_NE(r[0].id_capitan, v.Get("carl"));
                                       EXPECT_NE(r[0].id_capitan, v.Get("ana"));
                                       EXPECT_FALSE(r[0].id_capitan.empty());
                                   })},
        {"nobody signed in",
         std::string(op::kMirarSiTengoEquipo),
         {{"idUsuario", ""}, {"IdPartida", "0"}},
         200,
         "[]",
         {}},
        {"members, captain first",
         std::string(op::kMiembrosEquipo),
         {{"idEquipo", "101"}, {"id_capitan", "x"}, {"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<Miembros>(2,
                           [](const auto& r, Vars& v) {
                               EXPECT_EQ(r[0].username, v.Get("ana_name"));
                               EXPECT_EQ(r[1].username, v.Get("carl_name"));
                               EXPECT_EQ(r[0].nombreEquipo, "Lobos");
                           })},
        {"renaming, blanks inside kept",
         std::string(op::kEditarEquipo),
         {{"idTeam", "101"}, {"nombreEquipo", "Lobos  Grises"}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"the members show the new name",
         std::string(op::kMiembrosEquipo),
         {{"idEquipo", "101"}, {"id_capitan", ""}, {"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<Miembros>(2, [](const auto& r, Vars&) { EXPECT_EQ(r[0].nombreEquipo, "Lobos  Grises"); })},
        {"the name of another team of the play, in another case",
         std::string(op::kEditarEquipo),
         {{"idTeam", "101"}, {"nombreEquipo", "OSOS"}, {"idRemitente", "${ana}"}},
         200,
         "Ya hay otro equipo",
         {}},
        {"the name of a team of the other booking of the same play",
         std::string(op::kEditarEquipo),
         {{"idTeam", "101"}, {"nombreEquipo", "linces"}, {"idRemitente", "${ana}"}},
         200,
         "Ya hay otro equipo",
         {}},
        {"its own name again",
         std::string(op::kEditarEquipo),
         {{"idTeam", "101"}, {"nombreEquipo", "Lobos  Grises"}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"an empty name",
         std::string(op::kEditarEquipo),
         {{"idTeam", "101"}, {"nombreEquipo", "   "}, {"idRemitente", "${ana}"}},
         200,
         "Error",
         {}},
        {"a name too long: refused for good",
         std::string(op::kEditarEquipo),
         {{"idTeam", "101"}, {"nombreEquipo", std::string(41, 'x')}, {"idRemitente", "${ana}"}},
         400,
         "Error: formulario",
         {}},
        {"forty accented letters between blanks fit the limit",
         std::string(op::kEditarEquipo),
         {{"idTeam", "101"}, {"nombreEquipo", "  " + Enes(40) + " \t"}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"forty-one of them are refused for good",
         std::string(op::kEditarEquipo),
         {{"idTeam", "101"}, {"nombreEquipo", Enes(41)}, {"idRemitente", "${ana}"}},
         400,
         "Error: formulario",
         {}},
        {"the stored name is the trimmed one",
         std::string(op::kMiembrosEquipo),
         {{"idEquipo", "101"}, {"id_capitan", ""}, {"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<Miembros>(2, [](const auto& r, Vars&) { EXPECT_EQ(r[0].nombreEquipo, Enes(40)); })},
        {"back to the earlier name",
         std::string(op::kEditarEquipo),
         {{"idTeam", "101"}, {"nombreEquipo", "Lobos  Grises"}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"an unknown team",
         std::string(op::kEditarEquipo),
         {{"idTeam", "999"}, {"nombreEquipo", "X"}, {"idRemitente", "${ana}"}},
         200,
         "Error",
         {}},
        {"the captain cannot be removed",
         std::string(op::kEliminarMiembroEquipo),
         {{"idEquipo", "101"}, {"nombreMiembro", "${ana_name}"}, {"idRemitente", "${ana}"}},
         200,
         "Error",
         {}},
        {"removing a member by name",
         std::string(op::kEliminarMiembroEquipo),
         {{"idEquipo", "101"}, {"nombreMiembro", "${carl_name}"}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"removing again: already gone",
         std::string(op::kEliminarMiembroEquipo),
         {{"idEquipo", "101"}, {"nombreMiembro", "${carl_name}"}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"the removed member has no team",
         std::string(op::kMirarSiTengoEquipo),
         {{"idUsuario", "${carl}"}, {"IdPartida", "201"}},
         200,
         "[]",
         {}},
        {"one member left",
         std::string(op::kMiembrosEquipo),
         {{"idEquipo", "101"}, {"id_capitan", ""}, {"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<Miembros>(1)},
        JoinAs("dan", "201"),
        {"joining a team of the other booking of the play moves the player",
         std::string(op::kUnirseAPartidaConReserva),
         {{"IdPartida", "203"}, {"idUsuario", "${dan}"}},
         200,
         std::nullopt,
         Records<DataUnirseAPartidaConReserva>(1)},
        {"now in Linces",
         std::string(op::kMirarSiTengoEquipo),
         {{"idUsuario", "${dan}"}, {"IdPartida", "0"}},
         200,
         std::nullopt,
         Records<DataTengoEquipos>(1,
                                   [](const auto& r, Vars& v) {
                                       EXPECT_EQ(r[0].name, "Linces");
                                       EXPECT_EQ(r[0].id_capitan, v.Get("dan"));
                                   })},
        {"and no longer in Lobos",
         std::string(op::kMiembrosEquipo),
         {{"idEquipo", "101"}, {"id_capitan", ""}, {"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<Miembros>(1)},
        {"leaving (the captain too: logging out leaves the team)",
         std::string(op::kSalirDeEquipo),
         {{"idEquipo", "101"}, {"idUsuario", "${ana}"}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"no team after leaving",
         std::string(op::kMirarSiTengoEquipo),
         {{"idUsuario", "${ana}"}, {"IdPartida", "0"}},
         200,
         "[]",
         {}},
        {"leaving without a team",
         std::string(op::kSalirDeEquipo),
         {{"idEquipo", "-1"}, {"idUsuario", "${ana}"}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"an empty team",
         std::string(op::kMiembrosEquipo),
         {{"idEquipo", "101"}, {"id_capitan", ""}, {"IdPartida", "201"}},
         200,
         "[]",
         {}},
    };
    RunTable(port(), rows, vars_);
}

// A returning player types the code of a new booking: the lookup answers for the play that the
// form names, and a finished game's team is no team to go back to, so the player gets the team
// choice; after joining, the new team, whichever game id the app still holds. Asked about the
// finished game itself, with no newer team, the lookup answers with that game's team.
TEST_P(TeamContract, TheTeamIsTheOneOfThePlayTheFormNames) {
    const auto lookup = [](const std::string& id, const std::string& game, const std::string& team) -> Row {
        Row row{id, std::string(op::kMirarSiTengoEquipo), {{"idUsuario", "${vet}"}, {"IdPartida", game}}, 200, {}, {}};
        if (team.empty())
            row.body = "[]";
        else
            row.check = Records<DataTengoEquipos>(1, [team](const auto& r, Vars&) { EXPECT_EQ(r[0].name, team); });
        return row;
    };
    const std::vector<Row> rows = {
        JoinAs("vet", "201"),
        {"the old game ends",
         std::string(op::kActualizaPrueba),
         {{"prueba", "1"},
          {"IdPartida", "201"},
          {"partidaTerminada", "1"},
          {"idUsuario", "${vet}"},
          {"tiempoTotal", "01:00:00"},
          {"idRemitente", "${vet}"}},
         200,
         "done",
         {}},
        lookup("the old game itself, nothing newer: its team, to show how it ended", "201", "Lobos"),
        lookup("a new booking: no team in it", "211", ""),
        lookup("the old game's own play: over, so no team to go back to", "203", ""),
        lookup("no game named: no current team, the old game is over", "0", ""),
        lookup("a game that does not exist", "999", ""),
        JoinAs("newcomer", "211"),
        {"joins the new booking",
         std::string(op::kUnirseAPartidaConReserva),
         {{"IdPartida", "212"}, {"idUsuario", "${vet}"}},
         200,
         std::nullopt,
         Records<DataUnirseAPartidaConReserva>(1)},
        lookup("the new booking: the new team", "211", "Verdes"),
        lookup("no game named: the new team", "0", "Verdes"),
        lookup("the old game's id, still stored after joining: the new team", "201", "Verdes"),
        {"a player in a game not over asks about a booking of another play: no team in it",
         std::string(op::kMirarSiTengoEquipo),
         {{"idUsuario", "${newcomer}"}, {"IdPartida", "201"}},
         200,
         "[]",
         {}},
    };
    RunTable(port(), rows, vars_);
}

OMB_SERVICE_BACKENDS(TeamContract);

}  // namespace
}  // namespace omb::test
