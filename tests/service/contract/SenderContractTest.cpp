// Every write to a team, its game or its booking names its sender ("idRemitente"): a sender
// outside the team (here a player of the other team of the same play, who sees every game id of
// the booking), a missing sender, a sender passing as another member, and a member where only
// the captain may write are refused with 403 and change nothing; the same form from the team is
// accepted and does change the team.
#include <set>
#include <stdexcept>

#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

class SenderContract : public ServiceFixture {};

struct SenderCase {
    std::string_view operation;
    // ${S} is the sender, ${P} the acting player named by the form (where it names one).
    Fields fields;
    std::string accepted;  // the reply to the team's own sender
    std::string insider = "${cap}";
};

Fields With(const Fields& fields, const std::string& sender, const std::string& player) {
    Fields out;
    for (auto [name, value] : fields) {
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"${S}", sender}, {"${P}", player}})
            for (auto at = value.find(from); at != std::string::npos; at = value.find(from))
                value.replace(at, from.size(), to);
        if (value != "<none>") out[name] = value;
    }
    return out;
}

TEST_P(SenderContract, WritesFromOutsideTheTeamAreRefusedAndChangeNothing) {
    // Each insider write changes the team, so each refused one would have, had it been accepted.
    // Rojos (game 211, team 111) are the team; the order follows a game from ready to leaving.
    const std::vector<SenderCase> cases = {
        {op::kEstoyListo, {{"idUsuario", "${P}"}, {"IdPartida", "211"}, {"estoyListo", "1"}}, "done"},
        {op::kComenzarCuentaAtras, {{"IdPartida", "211"}, {"CambiarParaTodos", "0"}}, "done"},
        {op::kSetPartidaActivaProg, {{"IdPartida", "211"}}, "done"},
        {op::kActualizaPruebaPlayer, {{"idUsuario", "${P}"}, {"prueba", "2"}, {"IdPartida", "211"}}, "done"},
        {op::kEstoyEnElSitio, {{"idUsuario", "${P}"}, {"inPlace", "1"}, {"IdPartida", "211"}}, "done"},
        {op::kCalleValidada,
         {{"prueba", "1"}, {"IdPartida", "211"}, {"idUsuario", "${P}"}, {"pistaMostrada", "2"}},
         "done"},
        {op::kEstadoAcertijo, {{"prueba", "1"}, {"IdPartida", "211"}}, "done"},
        {op::kEstadoAcertijoTerminado, {{"prueba", "1"}, {"IdPartida", "211"}}, "done"},
        {op::kEstadoQuiz, {{"prueba", "1"}, {"IdPartida", "211"}, {"idUsuario", "${P}"}}, "done"},
        {op::kGuardarNombrePrueba, {{"IdPartida", "211"}, {"prueba", "1"}, {"nombrePrueba", "La plaza"}}, "done"},
        {op::kAddPenalizacion, {{"IdPartida", "211"}, {"penalizacion", "15"}}, "done"},
        {op::kAddPenalizacionBonus,
         {{"IdPartida", "211"}, {"bonusActivo", "Bonus_1"}, {"penalizacion", "-60"}},
         "Actualizado"},
        {op::kActualizaPrueba,
         {{"prueba", "1"},
          {"IdPartida", "211"},
          {"partidaTerminada", "0"},
          {"idUsuario", "${P}"},
          {"tiempoTotal", "00:10:00"}},
         "Actualizado:2"},
        // A step passed by time is sent as "TIEMPO": the sender still has to be in the team.
        {op::kActualizaPrueba,
         {{"prueba", "2"},
          {"IdPartida", "211"},
          {"partidaTerminada", "1"},
          {"idUsuario", "TIEMPO"},
          {"tiempoTotal", "00:20:00"}},
         "done",
         "${mate}"},
        {op::kEditarEquipo, {{"idTeam", "111"}, {"nombreEquipo", "Rojos Vivos"}}, "done", "${mate}"},
        {op::kEliminarMiembroEquipo, {{"idEquipo", "111"}, {"nombreMiembro", "${third_name}"}}, "done"},
        {op::kSalirDeEquipo, {{"idEquipo", "111"}, {"idUsuario", "${P}"}}, "done", "${mate}"},
    };

    // The table covers every write the protocol gives a sender rule, and nothing else.
    std::set<std::string_view> guarded, tested;
    for (const auto& operation : protocol::kOperations)
        if (operation.sender.scope != protocol::SenderScope::None) guarded.insert(operation.name);
    for (const auto& c : cases) tested.insert(c.operation);
    EXPECT_EQ(tested, guarded);

    RunTable(port(), {JoinAs("cap", "211"), JoinAs("mate", "211"), JoinAs("third", "211"), JoinAs("other", "212")},
             vars_);
    ASSERT_FALSE(HasFatalFailure());
    HttpConnection connection(port());
    const auto post = [&](std::string_view operation, const Fields& fields) {
        Fields expanded;
        for (const auto& [name, value] : fields) expanded[name] = vars_.Expand(value);
        return connection.Post(MakeForm(operation, expanded));
    };

    for (const auto& c : cases) {
        const protocol::OperationSpec* operation = protocol::FindOperation(c.operation);
        ASSERT_NE(operation, nullptr);
        const protocol::SenderRule& rule = operation->sender;
        SCOPED_TRACE(std::string(c.operation) + " " + c.fields.begin()->second);
        const std::string insider = c.insider;
        struct Attempt {
            std::string why;
            std::string sender;
            std::string player;
        };
        std::vector<Attempt> refused = {{"no sender", "<none>", insider},
                                        {"an empty sender", "", insider},
                                        {"a player of another team", "${other}", insider}};
        // Acting as oneself from outside (leaving a team one is not in is no write at all).
        if (rule.memberOnly) refused.push_back({"a player of another team as itself", "${other}", "${other}"});
        bool namesPlayer = false;
        for (const auto& [name, value] : c.fields) namesPlayer = namesPlayer || value == "${P}";
        if (!rule.playerField.empty() && namesPlayer)
            refused.push_back({"a member passing as another", insider == "${cap}" ? "${mate}" : "${cap}", insider});
        if (rule.captainOnly) refused.push_back({"a member who is not the captain", "${mate}", insider});

        for (const auto& attempt : refused) {
            SCOPED_TRACE(attempt.why);
            const std::string before = db_->Snapshot();
            Fields fields = With(c.fields, attempt.sender, attempt.player);
            if (attempt.sender != "<none>") fields[std::string(protocol::field::kIdRemitente)] = attempt.sender;
            const HttpResult result = post(c.operation, fields);
            EXPECT_EQ(result.status, 403) << result.body;
            EXPECT_EQ(result.body, words::kNotAllowed);
            EXPECT_EQ(db_->Snapshot(), before) << "a refused write changed the database";
        }

        const std::string before = db_->Snapshot();
        Fields fields = With(c.fields, insider, insider);
        fields[std::string(protocol::field::kIdRemitente)] = insider;
        const HttpResult result = post(c.operation, fields);
        EXPECT_EQ(result.status, 200) << result.body;
        EXPECT_EQ(result.body, c.accepted);
        EXPECT_NE(db_->Snapshot(), before) << "the team's own write changed nothing, so its refusal proves nothing";
    }
}

// The sender is checked in the write's own transaction, the team locked: a member removed at the
// same moment cannot slip a write in, and a failed write leaves nothing of itself.
TEST_P(SenderContract, TheWriteRunsInsideTheSendersCheck) {
    RunTable(port(), {JoinAs("cap", "201")}, vars_);
    ASSERT_FALSE(HasFatalFailure());
    auto store = db_->Open();
    bool ran = false;
    EXPECT_EQ(store->AsSender({false, 101, "not-a-member", false}, [&] { ran = true; }), service::Write::NotMember);
    EXPECT_FALSE(ran);
    EXPECT_THROW(store->AsSender({false, 101, vars_.Get("cap"), false},
                                 [&] {
                                     EXPECT_EQ(store->RenameTeam(101, "Lobos Nuevos"), service::RenameResult::Renamed);
                                     throw std::runtime_error("the handler failed after its write");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(store->Members(101).at(0).nombreEquipo, "Lobos") << "the write was not part of the checked transaction";
    EXPECT_EQ(
        store->AsSender({true, 201, vars_.Get("cap"), true},
                        [&] { EXPECT_EQ(store->RenameTeam(101, "Lobos Nuevos"), service::RenameResult::Renamed); }),
        service::Write::Done);
    EXPECT_EQ(store->Members(101).at(0).nombreEquipo, "Lobos Nuevos");
    EXPECT_EQ(store->AsSender({true, 999, vars_.Get("cap"), false}, [&] { ran = true; }), service::Write::NoGame);
    EXPECT_TRUE(ran) << "a write to no team still gives its own answer";
}

OMB_SERVICE_BACKENDS(SenderContract);

}  // namespace
}  // namespace omb::test
