// Several service processes on one SQLite file (a city's phones spread over processes): they
// share one port, and a poll answered from one process's copy of the state shows what another
// process wrote just before.
#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

class SharedDatabase : public ServiceFixture {
protected:
    std::vector<std::string> ServiceFlags() const override { return {"--reuse-port", "on"}; }
};

Row StepOfMember(const std::string& id, int step) {
    return {id,
            std::string(op::kGetInfoJuego),
            {{"IdPartida", "211"}, {"idUsuario", "${p1}"}, {"coordenadas", "43.3236;-1.9853"}},
            200,
            std::nullopt,
            State([step](const GameState& s, Vars&) {
                ASSERT_EQ(s.members.size(), 1u);
                EXPECT_EQ(s.members[0].pruebaActual, step);
            })};
}

Row SetStep(const std::string& id, int step) {
    return {id,
            std::string(op::kActualizaPruebaPlayer),
            {{"idUsuario", "${p1}"}, {"prueba", std::to_string(step)}, {"IdPartida", "211"}, {"idRemitente", "${p1}"}},
            200,
            "done",
            {}};
}

TEST_P(SharedDatabase, ProcessesShareThePortAndSeeEachOthersWrites) {
    if (GetParam() != Backend::Sqlite) GTEST_SKIP() << "several processes keep copies with SQLite only";
    const std::string shared = "127.0.0.1:" + std::to_string(port());
    ServiceProcess second(db_->address(), {"--reuse-port", "on", "--listen", shared});
    ASSERT_TRUE(second.Start()) << second.LogText();
    EXPECT_EQ(second.port(), port());
    ServiceProcess unshared(db_->address(), {"--listen", shared});  // did not ask to share: refused
    EXPECT_FALSE(unshared.Start());
    ServiceProcess other(db_->address());  // a process of its own port: the poll is sure to reach it
    ASSERT_TRUE(other.Start()) << other.LogText();

    // Writes through the shared port (either process), polls through the other one.
    RunTable(port(),
             {JoinAs("p1", "211"),
              {"start",
               std::string(op::kSetPartidaActivaProg),
               {{"IdPartida", "211"}, {"idRemitente", "${p1}"}},
               200,
               "done",
               {}}},
             vars_);
    RunTable(other.port(), {StepOfMember("the first poll fills the copy", 0)}, vars_);
    for (int step = 1; step <= 3; ++step) {
        RunTable(port(), {SetStep("a step written by another process", step)}, vars_);
        RunTable(other.port(), {StepOfMember("the next poll shows it", step)}, vars_);
    }
    // Every connection of the shared port is answered, whichever process the kernel gave it to.
    for (int i = 0; i < 20; ++i) RunTable(port(), {StepOfMember("through the shared port", 3)}, vars_);
}

OMB_SERVICE_BACKENDS(SharedDatabase);

}  // namespace
}  // namespace omb::test
