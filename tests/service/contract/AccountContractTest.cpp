// Booking codes, joining (which makes accounts), sign-in, re-login, profile and deletion.
#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

// Drives the running service over its port with tables of requests and compares the answers: codes
// and joins, sign-in and profile, and the limits on repeated attempts. The rows of a table share
// one service and one set of variables, so a row builds on what earlier ones left: a join makes
// the account that later rows name as ${ana}, and check functions read those variables or add new
// ones. Moving or removing a row can therefore break those after it. A second fixture starts the
// service with small limits, so that a handful of rows reaches them.
class AccountContract : public ServiceFixture {};

// Follows the member counts of the play's teams while two accounts are made. Ana joins game 201,
// which is r[0] in the lists, and Bea joins 202, which is r[1]. One member fills the team of 202,
// so the next join there gets EQUIPO LLENO, while an unknown game gets an empty list. Both
// refusals keep status 200, so the body alone carries the outcome.
TEST_P(AccountContract, BookingCodeAndJoining) {
    // The whole table is built before the first request is sent, so a value that only an answer
    // can supply, such as Ana's id, has to stand here as a ${...} placeholder or be read through
    // Vars inside a check function.
    const std::vector<Row> rows = {
        {"a code in lower case with a blank lists every team of the play",
         std::string(op::kComprobarCodigoReserva),
         {{"IdReserva", "contract1 "}},
         200,
         std::nullopt,
         Records<DataComprobarCodigoReserva>(3,
                                             [](const auto& r, Vars&) {
                                                 EXPECT_EQ(r[0].id, 201);
                                                 EXPECT_EQ(r[0].Ciudad, 1);
                                                 EXPECT_EQ(r[0].id_reserva, "CONTRACT1");
                                                 EXPECT_EQ(r[0].idTeam, 101);
                                                 EXPECT_EQ(r[0].NombreEquipo, "Lobos");
                                                 EXPECT_EQ(r[0].Color, "AZUL");
                                                 EXPECT_EQ(r[0].Fecha_Reserva, "2030-06-01 18:00:00");
                                                 EXPECT_FALSE(r[0].partidaEmpezada);
                                                 EXPECT_FALSE(r[0].partidaTerminada);
                                                 EXPECT_EQ(r[0].id_aventura, 1);
                                                 EXPECT_EQ(r[0].TutorialEnlazado, 3);
                                                 // Nobody has joined yet. The same field is 1 once
                                                 // Ana is in and must still be 1 after her second
                                                 // join, which tells a kept place from a second one.
                                                 EXPECT_EQ(r[0].cuantos, 0);
                                                 EXPECT_EQ(r[0].JugadoresEquipo, 3);
                                                 EXPECT_EQ(r[1].NombreEquipo, "Osos");
                                                 // A team of another booking of the same play: shown, but neither its
                                                 // code nor its game is given away.
                                                 EXPECT_EQ(r[2].NombreEquipo, "Linces");
                                                 // The game number and the code are blanked together,
                                                 // while the team's own id stays. For the booking's
                                                 // own teams this field is the number that a join
                                                 // takes as IdPartida.
                                                 EXPECT_EQ(r[2].id, 0);
                                                 EXPECT_EQ(r[2].id_reserva, "");
                                                 EXPECT_EQ(r[2].idTeam, 103);
                                             })},
        {"unknown code", std::string(op::kComprobarCodigoReserva), {{"IdReserva", "NOPE"}}, 200, "[]", {}},
        {"empty code", std::string(op::kComprobarCodigoReserva), {{"IdReserva", "  "}}, 200, "[]", {}},
        JoinAs("ana", "201"),
        {"the new account is a member",
         std::string(op::kComprobarCodigoReserva),
         {{"IdReserva", "CONTRACT1"}},
         200,
         std::nullopt,
         Records<DataComprobarCodigoReserva>(3, [](const auto& r, Vars&) { EXPECT_EQ(r[0].cuantos, 1); })},
        JoinAs("bea", "202"),
        {"a full team",
         std::string(op::kUnirseAPartidaConReserva),
         {{"IdPartida", "202"}, {"idUsuario", ""}},
         200,
         "EQUIPO LLENO",
         {}},
        {"an unknown game",
         std::string(op::kUnirseAPartidaConReserva),
         {{"IdPartida", "999"}, {"idUsuario", ""}},
         200,
         "[]",
         {}},
        {"a repeated join keeps the place and issues a fresh credential",
         std::string(op::kUnirseAPartidaConReserva),
         {{"IdPartida", "201"}, {"idUsuario", "${ana}"}},
         200,
         std::nullopt,
         Records<DataUnirseAPartidaConReserva>(1,
                                               [](const auto& r, Vars& v) {
                                                   EXPECT_EQ(r[0].idPartida, 201);
                                                   EXPECT_EQ(r[0].idTeam, 101);
                                                   EXPECT_EQ(r[0].idAventura, 1);
                                                   EXPECT_EQ(r[0].id_reserva, "CONTRACT1");
                                                   EXPECT_EQ(r[0].idUsuario, v.Get("ana"));
                                                   EXPECT_EQ(r[0].name, v.Get("ana_name"));
                                                   // The id sent was Ana's own, so account and name
                                                   // come back unchanged and the credential is the one
                                                   // thing that differs from the first join.
                                                   EXPECT_NE(r[0].pass, v.Get("ana_pass"));
                                                   v.Set("ana_pass2", r[0].pass);
                                               })},
        {"still one place taken",
         std::string(op::kComprobarCodigoReserva),
         {{"IdReserva", "CONTRACT1"}},
         200,
         std::nullopt,
         Records<DataComprobarCodigoReserva>(3,
                                             [](const auto& r, Vars&) {
                                                 EXPECT_EQ(r[0].cuantos, 1);
                                                 EXPECT_EQ(r[1].cuantos, 1);
                                             })},
    };
    RunTable(port(), rows, vars_);
}

// Takes Ana through re-login, sign-in and renaming, then Bea through refused changes, a new
// password and deletion. Ana has to hold the new name before Bea can be refused it, and Bea's
// deletion has to follow the rows that sign her in.
TEST_P(AccountContract, SignInReLoginProfileAndDeletion) {
    // A known id with a wrong credential gets "password Incorrecto", while an id nobody has gets
    // an empty list. Sign-in by name makes no such difference between a wrong password and an
    // unknown name.
    const std::vector<Row> rows = {
        JoinAs("ana", "201"),
        JoinAs("bea", "202"),
        {"silent re-login with the credential of the join",
         std::string(op::kLoginPorID),
         {{"idUsuario", "${ana}"}, {"password", "${ana_pass}"}},
         200,
         std::nullopt,
         Records<DatoUsuario>(1,
                              [](const auto& r, Vars& v) {
                                  EXPECT_EQ(r[0].id, v.Get("ana"));
                                  // Re-login hands back the credential it was sent; sign-in by
                                  // name, further down, issues a new one.
                                  EXPECT_EQ(r[0].password, v.Get("ana_pass"));
                                  EXPECT_EQ(r[0].username, v.Get("ana_name"));
                              })},
        {"re-login with a wrong credential",
         std::string(op::kLoginPorID),
         {{"idUsuario", "${ana}"}, {"password", "x"}},
         200,
         "password Incorrecto",
         {}},
        {"re-login of nobody",
         std::string(op::kLoginPorID),
         {{"idUsuario", "00000000000000000000000000000000"}, {"password", "x"}},
         200,
         "[]",
         {}},
        {"sign-in by name with the first credential, name in capitals",
         std::string(op::kLogin),
         {{"usuario", "${ana_name}"}, {"password", "${ana_pass}"}},
         200,
         std::nullopt,
         Records<DataLogin>(1,
                            [](const auto& r, Vars& v) {
                                EXPECT_EQ(r[0].id, v.Get("ana"));
                                EXPECT_EQ(r[0].username, v.Get("ana_name"));
                                EXPECT_TRUE(IsHex32(r[0].password));
                                EXPECT_NE(r[0].password, v.Get("ana_pass"));  // a new credential for this device
                                // Kept for the next two rows, which re-login with this credential
                                // and then with ana_pass: a sign-in on one device must not cancel
                                // the credential of another.
                                v.Set("ana_device2", r[0].password);
                            })},
        {"both devices can re-login",
         std::string(op::kLoginPorID),
         {{"idUsuario", "${ana}"}, {"password", "${ana_device2}"}},
         200,
         std::nullopt,
         Records<DatoUsuario>(1)},
        {"still the first device too",
         std::string(op::kLoginPorID),
         {{"idUsuario", "${ana}"}, {"password", "${ana_pass}"}},
         200,
         std::nullopt,
         Records<DatoUsuario>(1)},
        {"wrong password",
         std::string(op::kLogin),
         {{"usuario", "${ana_name}"}, {"password", "nope"}},
         200,
         "password Incorrecto",
         {}},
        {"unknown user: the same answer",
         std::string(op::kLogin),
         {{"usuario", "nadie"}, {"password", "nope"}},
         200,
         "password Incorrecto",
         {}},
        {"profile change keeping the password",
         std::string(op::kModificarUsuario),
         {{"idUsuario", "${ana}"},
          {"usuario", " Ana María "},
          {"email", "ana@example.com"},
          {"telefono", "+34 600 000 000"},
          {"password", "${ana_pass}"}},
         200,
         std::nullopt,
         Records<DataUpdateUser>(1,
                                 [](const auto& r, Vars& v) {
                                     EXPECT_EQ(r[0].idUsuario, v.Get("ana"));
                                     EXPECT_EQ(r[0].pass, v.Get("ana_pass"));
                                     // Outer blanks are cut, while capitals and the accent stay.
                                     // Names are compared more loosely than they are shown: once
                                     // the name reads ANA MARÍA, sign-in as "ana maría" finds it
                                     // and Bea is refused "Ana maría". The Í shows that case
                                     // folding reaches beyond ASCII.
                                     EXPECT_EQ(r[0].name, "Ana María");
                                     EXPECT_EQ(r[0].email, "ana@example.com");
                                     EXPECT_EQ(r[0].telefono, "+34 600 000 000");
                                 })},
        {"the profile sends the name back in capitals",
         std::string(op::kModificarUsuario),
         {{"idUsuario", "${ana}"},
          {"usuario", "ANA MARÍA"},
          {"email", "ana@example.com"},
          {"telefono", ""},
          {"password", "${ana_pass}"}},
         200,
         std::nullopt,
         Records<DataUpdateUser>(1)},
        {"sign-in by the new name in any case",
         std::string(op::kLogin),
         {{"usuario", "ana maría"}, {"password", "${ana_pass}"}},
         200,
         std::nullopt,
         Records<DataLogin>(1, [](const auto& r, Vars&) { EXPECT_EQ(r[0].username, "ANA MARÍA"); })},
        {"another player cannot take that name",
         std::string(op::kModificarUsuario),
         {{"idUsuario", "${bea}"}, {"usuario", "Ana maría"}, {"email", ""}, {"telefono", ""}, {"password", ""}},
         200,
         "USUARIO YA EXISTE",
         {}},
        {"a malformed e-mail",
         std::string(op::kModificarUsuario),
         {{"idUsuario", "${bea}"}, {"usuario", "Bea"}, {"email", "bea@"}, {"telefono", ""}, {"password", ""}},
         200,
         "Error",
         {}},
        {"an empty name",
         std::string(op::kModificarUsuario),
         {{"idUsuario", "${bea}"}, {"usuario", "  "}, {"email", ""}, {"telefono", ""}, {"password", ""}},
         200,
         "Error",
         {}},
        {"unknown player",
         std::string(op::kModificarUsuario),
         {{"idUsuario", "00000000000000000000000000000000"},
          {"usuario", "X"},
          {"email", ""},
          {"telefono", ""},
          {"password", ""}},
         200,
         "[]",
         {}},
        {"a new password",
         std::string(op::kModificarUsuario),
         {{"idUsuario", "${bea}"}, {"usuario", "Bea"}, {"email", ""}, {"telefono", ""}, {"password", "secreto 1"}},
         200,
         std::nullopt,
         Records<DataUpdateUser>(1, [](const auto& r, Vars&) { EXPECT_EQ(r[0].pass, "secreto 1"); })},
        {"sign-in with it",
         std::string(op::kLogin),
         {{"usuario", "bea"}, {"password", "secreto 1"}},
         200,
         std::nullopt,
         Records<DataLogin>(1, [](const auto& r, Vars& v) { EXPECT_EQ(r[0].id, v.Get("bea")); })},
        {"the stored credential still re-logs in",
         std::string(op::kLoginPorID),
         {{"idUsuario", "${bea}"}, {"password", "${bea_pass}"}},
         200,
         std::nullopt,
         Records<DatoUsuario>(1)},
        {"deletion", std::string(op::kBorrarUsuario), {{"idUsuario", "${bea}"}}, 200, "done", {}},
        {"deleting again", std::string(op::kBorrarUsuario), {{"idUsuario", "${bea}"}}, 200, "Error", {}},
        {"a deleted player cannot re-login",
         std::string(op::kLoginPorID),
         {{"idUsuario", "${bea}"}, {"password", "${bea_pass}"}},
         200,
         "[]",
         {}},
        {"and the place is free again",
         std::string(op::kComprobarCodigoReserva),
         {{"IdReserva", "CONTRACT1"}},
         200,
         std::nullopt,
         Records<DataComprobarCodigoReserva>(3, [](const auto& r, Vars&) { EXPECT_EQ(r[1].cuantos, 0); })},
    };
    // Bea's last rows depend on each other. Her new password leaves the credential of her join
    // valid, so two secrets lead to her account until it is deleted. After that a second deletion
    // answers Error, the old credential gets the empty list of an unknown id, and r[1].cuantos is
    // back at 0.
    RunTable(port(), rows, vars_);
}

OMB_SERVICE_BACKENDS(AccountContract);

// The limits as the running service applies them (their clock is the service's own, so the
// rows stay well inside one refill: one attempt a minute after the burst).
class SignInLimits : public ServiceFixture {
protected:
    // The first number is the burst: 3:1 lets three sign-ins for one name through and cuts the
    // fourth, 4:1 cuts the fifth re-login, and 2:1 the third tutorial mail. The rows below go just
    // one or two requests past each burst, so a change here needs a change there.
    std::vector<std::string> ServiceFlags() const override {
        return {"--limit-login-name", "3:1", "--limit-relogin", "4:1", "--limit-tutorial-name", "2:1"};
    }
};

// Spends the three bursts one after another. A cut request gets status 429, unlike an ordinary
// failure, which stays at 200. The luis rows show what the counts are kept by: another name still
// gets the normal answer while ana is refused, and so does another mail address. Re-logins have a
// count of their own, since four pass after the sign-ins were cut.
TEST_P(SignInLimits, ABurstIsRefusedWithTheBusyAnswerAndOthersGoOn) {
    // Here id is the title of the row. The account name is fixed, so that the five calls count
    // against the same name.
    const auto guess = [](const std::string& id, int status, const std::string& body) {
        return Row{id, std::string(op::kLogin), {{"usuario", "ana"}, {"password", "nope"}}, status, body, {}};
    };
    // Nobody has this id, so an attempt that gets through answers with an empty list. Attempts on
    // unknown ids therefore use up the burst as well.
    const auto relogin = [](const std::string& id, int status, const std::string& body) {
        return Row{id,
                   std::string(op::kLoginPorID),
                   {{"idUsuario", "0123456789abcdef0123456789abcdef"}, {"password", "nope"}},
                   status,
                   body,
                   {}};
    };
    const auto tutorial = [](const std::string& id, const std::string& mail, int status) {
        return Row{
            id, std::string(op::kCrearPartidaTutorial), {{"id_aventura", "3"}, {"email", mail}}, status, std::nullopt,
            {}};
    };
    const std::vector<Row> rows = {
        guess("guess 1", 200, "password Incorrecto"),
        guess("guess 2", 200, "password Incorrecto"),
        guess("guess 3", 200, "password Incorrecto"),
        guess("guess 4: cut", 429, "Error: ocupado"),
        guess("guess 5: cut", 429, "Error: ocupado"),
        {"another name signs in meanwhile",
         std::string(op::kLogin),
         {{"usuario", "luis"}, {"password", "x"}},
         200,
         "password Incorrecto",
         {}},
        relogin("re-login 1", 200, "[]"),
        relogin("re-login 2", 200, "[]"),
        relogin("re-login 3", 200, "[]"),
        relogin("re-login 4", 200, "[]"),
        relogin("re-login 5 from the same address: cut", 429, "Error: ocupado"),
        tutorial("tutorial mail 1", "Ana@Example.org", 200),
        tutorial("tutorial mail 2, the same address written otherwise", " ana@example.org", 200),
        tutorial("tutorial mail 3: cut", "ana@example.org", 429),
        tutorial("tutorial to another address", "luis@example.org", 200),
    };
    RunTable(port(), rows, vars_);
    // The client learns only that the service is busy; the reason stands in the log, under the
    // operation's name.
    EXPECT_NE(service_->LogText().find("refused Login: too many attempts"), std::string::npos);
}

OMB_SERVICE_BACKENDS(SignInLimits);

}  // namespace
}  // namespace omb::test
