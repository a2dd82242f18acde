// Hostile and broken requests: each gets a clear refusal and changes nothing; SQL
// metacharacters are plain data; slow and idle clients do not hold the service.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

// Sends malformed, hostile, slow and oversized requests to a running service, then checks the
// replies, the connection's fate and the stored data. Raw posts a string exactly as given, while
// MakeForm and RunTable build proper forms for tests where only the values are hostile. Ids
// produced by a JoinAs row travel in Vars to later requests, so the join has to run first. The
// fixture shortens the client time-out so that a stalled connection can be observed quickly. The
// SIGTERM test ends the service itself, so its checks afterwards use only counters and the exit
// status.
class Robustness : public ServiceFixture {
protected:
    // The slow-client test depends on this value: its 5 s ceiling has to stay above the time-out
    // set here.
    std::vector<std::string> ServiceFlags() const override { return {"--client-timeout", "2"}; }

    std::string Snapshot() const { return db_->Snapshot(); }

    // Bypasses MakeForm so that bad escapes, repeated names and raw bytes reach the service
    // unaltered. Each call opens its own connection, so a refusal that closes it cannot disturb
    // the next case.
    HttpResult Raw(const std::string& body, const std::string& type = "application/x-www-form-urlencoded",
                   const std::string& path = "/") {
        HttpConnection c(port());
        return c.PostBody(body, type, path);
    }
};

// One refused request: id labels a failure through SCOPED_TRACE, and reply must equal the whole
// response body, not just its beginning.
struct Refusal {
    std::string id;
    std::string body;
    int status;
    std::string reply;
};

TEST_P(Robustness, BrokenFormsAreRefusedClearlyAndChangeNothing) {
    Vars vars;
    RunTable(port(), {JoinAs("ana", "201")}, vars);
    // Taken after the join, which itself writes to the database; taken earlier, the final
    // comparison would fail on that legitimate change.
    const std::string before = Snapshot();
    // Two refusals share status 400: a form that breaks a rule, and a form without a known
    // operation. An operation named twice belongs to the first kind, because the repeated name
    // already spoils the form.
    const std::string form = "Error: formulario";
    const std::string unknown = "Error: operacion";
    // The encoded cases fail for distinct reasons. In %C3%28 the first byte announces a
    // continuation byte but 28 is an opening parenthesis; %C0%AF is a two-byte spelling of a
    // slash; %ED%A0%80 encodes the surrogate U+D800. In idTeam=+101 the plus decodes to a blank,
    // so the number is read as blank-101. The 8193-byte trace expects 400 for its field, whereas
    // the megabyte trace expects 413 for the size of the request.
    const std::vector<Refusal> cases = {
        {"unknown operation", "functionName=BorrarTodo&idUsuario=" + vars.Get("ana"), 400, unknown},
        {"operation names are case-sensitive", "functionName=borrarusuario&idUsuario=" + vars.Get("ana"), 400, unknown},
        {"no operation", "idUsuario=" + vars.Get("ana"), 400, unknown},
        {"empty body", "", 400, unknown},
        {"unknown names in every field", "BorrarTodo=BorrarTodo&DROP=DROP&x=y", 400, unknown},
        {"operation named twice", "functionName=ComprobarConexion&functionName=BorrarUsuario", 400, form},
        {"field named twice", "functionName=BorrarUsuario&idUsuario=a&idUsuario=" + vars.Get("ana"), 400, form},
        {"bad escape", "functionName=BorrarUsuario&idUsuario=%ZZ", 400, form},
        {"cut escape", "functionName=BorrarUsuario&idUsuario=%4", 400, form},
        {"invalid UTF-8", "functionName=EditarEquipo&idTeam=101&nombreEquipo=%C3%28", 400, form},
        {"overlong UTF-8", "functionName=EditarEquipo&idTeam=101&nombreEquipo=%C0%AF", 400, form},
        {"UTF-16 surrogate", "functionName=EditarEquipo&idTeam=101&nombreEquipo=%ED%A0%80", 400, form},
        {"NUL byte", "functionName=EditarEquipo&idTeam=101&nombreEquipo=a%00b", 400, form},
        {"raw bytes that are not UTF-8", "functionName=EditarEquipo&idTeam=101&nombreEquipo=\xff\xfe", 400, form},
        {"missing field", "functionName=EditarEquipo&idTeam=101", 400, form},
        {"integer with letters", "functionName=EditarEquipo&idTeam=101a&nombreEquipo=X", 400, form},
        {"integer out of range", "functionName=EditarEquipo&idTeam=99999999999&nombreEquipo=X", 400, form},
        {"integer with blanks", "functionName=EditarEquipo&idTeam=+101&nombreEquipo=X", 400, form},
        {"flag that is no 0 or 1",
         "functionName=EstoyListo&idUsuario=" + vars.Get("ana") + "&IdPartida=201&estoyListo=true", 400, form},
        {"field over its limit", "functionName=EditarEquipo&idTeam=101&nombreEquipo=" + std::string(65, 'x'), 400,
         form},
        {"trace over its limit", "functionName=GuardarTraza&Traza=" + std::string(8193, 't'), 400, form},
        {"a position with a line break",
         "functionName=GetInfoJuego&IdPartida=201&idUsuario=" + vars.Get("ana") + "&coordenadas=43.3%0A-1.9", 400,
         form},
        {"a megabyte in one field", "functionName=GuardarTraza&Traza=" + std::string(1 << 20, 'm'), 413,
         "Error: demasiado grande"},
        {"a clue stage out of range",
         "functionName=CalleValidada&prueba=1&IdPartida=201&idUsuario=" + vars.Get("ana") + "&pistaMostrada=9", 400,
         form},
        {"too many fields",
         [] {
             std::string b = "functionName=ComprobarConexion";
             // The names f0 to f69 are all different, so the form is not refused for a repeated
             // name. With functionName it holds 71 fields.
             for (int i = 0; i < 70; ++i) b += "&f" + std::to_string(i) + "=1";
             return b;
         }(),
         400, form},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const HttpResult r = Raw(c.body);
        EXPECT_EQ(r.status, c.status) << r.body;
        EXPECT_EQ(r.body, c.reply);
    }
    // Every operation with an unreadable number (or, without numbers, an over-long text).
    for (const auto& operation : protocol::kOperations) {
        SCOPED_TRACE(std::string(operation.name));
        Fields fields;
        // Set once a field has been spoiled, so an operation carries a single deliberately bad
        // value and its other fields hold "1".
        bool broken = false;
        for (const auto& f : operation.fields) {
            // The operation's name is passed to MakeForm separately, so it is not filled in here.
            if (f.name == protocol::field::kFunctionName) continue;
            if (f.kind == protocol::FieldKind::Integer && !broken)
                fields[std::string(f.name)] = "1;DROP TABLE teams", broken = true;
            else
                fields[std::string(f.name)] = "1";
        }
        // Reached with broken still false only when the operation has no Integer field. The first
        // Text field then has its "1" replaced by a text one character over its own declared
        // limit, so the test follows the protocol table when limits change.
        for (const auto& f : operation.fields)
            if (!broken && f.kind == protocol::FieldKind::Text && f.name != protocol::field::kFunctionName)
                fields[std::string(f.name)] = std::string(f.maxLength + 1, 'x'), broken = true;
        if (!broken) continue;  // operations with no fields at all
        HttpConnection c(port());
        const HttpResult r = c.Post(MakeForm(operation.name, fields));
        EXPECT_EQ(r.status, 400) << r.body;
        EXPECT_EQ(r.body, form);
    }
    // Not a form at all.
    EXPECT_EQ(Raw("{\"functionName\":\"Login\"}", "application/json").status, 415);
    // The same body is answered with 200 when sent as a form to "/", so here only the content type
    // can cause the refusal, and in the next check only the path.
    EXPECT_EQ(Raw("functionName=ComprobarConexion", "text/plain").status, 415);
    EXPECT_EQ(Raw("functionName=ComprobarConexion", "application/x-www-form-urlencoded", "/admin").status, 404);
    EXPECT_EQ(Get(port(), "/").status, 405);
    EXPECT_EQ(Get(port(), "/health").body, "ok");

    // One comparison after all the refusals covers the whole batch; if it fails, it does not tell
    // which request made the change.
    EXPECT_EQ(Snapshot(), before) << "a refused request changed the database";
    // No internals leak: the log names the problem, replies never do.
    EXPECT_NE(service_->LogText().find("refused"), std::string::npos);
}

TEST_P(Robustness, SqlMetacharactersAreJustText) {
    Vars vars;
    // Pasted into a quoted SQL literal, the apostrophe would end the literal, the semicolon would
    // start a second statement and the dashes would hide the rest.
    const std::string nasty = "Robert'); DROP TABLE teams;--";
    // The rows run in order and build on each other: the join supplies ${ana}, the first rename is
    // read back by the next row, and the second rename by the last. A row with std::nullopt leaves
    // the body to its own check function.
    const std::vector<Row> rows = {
        JoinAs("ana", "201"),
        {"a team name with SQL in it",
         std::string(op::kEditarEquipo),
         {{"idTeam", "101"}, {"nombreEquipo", nasty}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"stored and shown as typed",
         std::string(op::kMiembrosEquipo),
         {{"idEquipo", "101"}, {"id_capitan", ""}, {"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<Miembros>(1, [&](const auto& r, Vars&) { EXPECT_EQ(r[0].nombreEquipo, nasty); })},
        {"a sign-in that tries to be always true",
         std::string(op::kLogin),
         {{"usuario", "' OR '1'='1"}, {"password", "' OR '1'='1"}},
         200,
         "password Incorrecto",
         {}},
        {"a re-login that tries the same",
         std::string(op::kLoginPorID),
         {{"idUsuario", "' OR 1=1 --"}, {"password", "x"}},
         200,
         "[]",
         {}},
        {"a booking code that tries the same",
         std::string(op::kComprobarCodigoReserva),
         {{"IdReserva", "' OR 1=1 --"}},
         200,
         "[]",
         {}},
        {"a configuration key that tries the same",
         std::string(op::kConsultarConfiguracion),
         {{"Clave", "x' OR 'a'='a"}},
         200,
         "[]",
         {}},
        {"a ranking filter of wildcards",
         std::string(op::kObtenerRanking),
         {{"id_aventura", "1"}, {"idUsuario", "%"}, {"teamName", "%_'\""}},
         200,
         "[]",
         {}},
        {"a trace with quotes and a statement",
         std::string(op::kGuardarTraza),
         {{"Traza", "\"; DELETE FROM players; --'"}},
         200,
         "done",
         {}},
        {"braces in a name cannot break the app's cutting",
         std::string(op::kEditarEquipo),
         {{"idTeam", "101"}, {"nombreEquipo", "a},{\"b\":1}]"}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"the resume data still reads",
         std::string(op::kResumeGame),
         {{"IdPartida", "201"}},
         200,
         std::nullopt,
         [](const HttpResult& result, Vars&) {
             // The team name contains "},{", the same characters that stand between two records,
             // so a cut inside the name would change the count of 5. ASSERT is needed because
             // pieces[2] is read next; it leaves only this lambda, not the whole test.
             const auto pieces = CutLikeTheApp(result.body);
             ASSERT_EQ(pieces.size(), 5u) << result.body;
             EXPECT_EQ(Piece<DataIniEquipos>(pieces[2]).name, "a},{\"b\":1}]");
         }},
    };
    RunTable(port(), rows, vars);
    // Reads the database directly, so the checks do not depend on how the service presents its
    // data.
    auto store = db_->Open();
    EXPECT_EQ(store->TracesTable(1).at(1).at(2), "\"; DELETE FROM players; --'");
    // Only ana joined, so one player must remain; had the DELETE inside the trace been executed,
    // the count would be 0.
    EXPECT_EQ(store->connection().Query("SELECT COUNT(*) FROM players", {}).at(0).Int64(0), 1);
}

TEST_P(Robustness, SlowAndIdleClientsDoNotHoldTheService) {
    // A client that never finishes its headers is dropped after the client time-out (2 s here).
    HttpConnection slow(port(), 6000);
    ASSERT_TRUE(slow.connected());
    const auto started = std::chrono::steady_clock::now();
    // The text ends after a header line without the blank line that closes the headers, so the
    // service is left waiting for more.
    const HttpResult cut =
        slow.Exchange("POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n");
    // Status 0 means that no HTTP answer arrived before the connection ended.
    EXPECT_EQ(cut.status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

    // Hundreds of idle connections, and a new client is still served at once.
    std::vector<std::unique_ptr<HttpConnection>> idle;
    // The vector keeps all 400 connections open while the next request is made; without it each
    // would close at once and nothing would be idle.
    for (int i = 0; i < 400; ++i) idle.push_back(std::make_unique<HttpConnection>(port()));
    const HttpResult r = Post(port(), MakeForm(op::kComprobarConexion, {}));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "done");
    // And each of them can still talk.
    EXPECT_EQ(idle.front()->Post(MakeForm(op::kComprobarConexion, {})).body, "done");
    EXPECT_EQ(idle.back()->Post(MakeForm(op::kComprobarConexion, {})).body, "done");
}

TEST_P(Robustness, AnOverLongBodyGetsItsRefusalAndAnOrderlyClose) {
    // The client sends its whole body, as phones do, before it reads; the refusal came after the
    // headers. Closing on the unread body would reset the connection and could lose the answer.
    for (const std::size_t size : {std::size_t(1) << 17, std::size_t(1) << 20}) {
        SCOPED_TRACE(size);
        HttpConnection c(port());
        const HttpResult r = c.PostBody("functionName=GuardarTraza&Traza=" + std::string(size, 'm'));
        // The whole body must have been accepted even though the refusal was already decided,
        // which shows that the service keeps reading.
        EXPECT_TRUE(r.sentAll);
        EXPECT_EQ(r.status, 413);
        EXPECT_EQ(r.body, "Error: demasiado grande");
        EXPECT_NE(r.headers.find("Connection: close"), std::string::npos) << r.headers;
        // Checked on the same connection after the answer was read, since a reset may only show at
        // the end of the stream.
        EXPECT_TRUE(c.EndsInOrder()) << "reset instead of closed";
    }
    // The service is still there for everyone else.
    EXPECT_EQ(Post(port(), MakeForm(op::kComprobarConexion, {})).body, "done");
}

TEST_P(Robustness, SigtermAnswersWhatItReceivedThenExits) {
    Vars vars;
    RunTable(port(), {JoinAs("ana", "201")}, vars);
    const protocol::FormPairs poll =
        MakeForm(op::kGetInfoJuego, {{"IdPartida", "201"}, {"idUsuario", vars.Get("ana")}, {"coordenadas", ""}});
    // Shared by the polling threads and the main thread, hence atomic.
    std::atomic<int> answered{0}, closing{0}, wrong{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> phones;
    // Each thread owns its connection but captures the counters, stop and poll by reference, so it
    // must be joined before this test's locals go away.
    for (int i = 0; i < 8; ++i)
        phones.emplace_back([&] {
            auto c = std::make_unique<HttpConnection>(port());
            while (!stop.load()) {
                const HttpResult r = c->Post(poll);
                if (r.status == 0) {
                    // Closed after an answer that said so, or refused: a new connection, if any.
                    c = std::make_unique<HttpConnection>(port());
                    // Once the service no longer accepts connections the thread ends here, without
                    // waiting for stop.
                    if (!c->connected()) return;
                    continue;
                }
                if (r.status != 200 || r.body.rfind("[{", 0) != 0) ++wrong;
                ++answered;
                if (r.headers.find("Connection: close") != std::string::npos) ++closing;
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Read before the signal, so the later check for more than 20 answers proves that the clients
    // were really busy when it arrived.
    const int before = answered.load();
    // The clients keep polling during the shutdown, because stop is set only after the exit.
    // Setting it earlier could leave no requests to answer during the drain.
    const int status = service_->Stop();  // SIGTERM, wait for the exit
    stop = true;
    // Join before any check that could return early: destroying a std::thread that is still
    // joinable terminates the test program.
    for (auto& t : phones) t.join();
    EXPECT_EQ(status, 0) << service_->Ending();
    EXPECT_GT(before, 20);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(closing.load(), 0) << "answers during the drain ask the client to close";
}

OMB_SERVICE_BACKENDS(Robustness);

}  // namespace
}  // namespace omb::test
