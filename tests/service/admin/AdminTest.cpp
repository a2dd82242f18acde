// ombravela-admin on both databases, and the demo seed as the app will see it.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/service/common/AdminCommand.h"
#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

using Output = AdminOutput;

// Without OMB_SOURCE_DIR the path is relative, so the test then has to run from the top of the
// source tree.
std::string DemoSeed() {
    const char* root = std::getenv("OMB_SOURCE_DIR");
    return std::string(root ? root : ".") + "/content/demo/seed/seed.json";
}

// The order counts: the street row compares this list with the reply index by index, and its size
// is the number of records expected.
const std::vector<std::string> kStreets = {
    "Calle Mayor",       "Calle 31 de Agosto",    "Calle Fermín Calbetón",    "Calle Narrika",
    "Calle Iñigo",       "Calle San Jerónimo",    "Calle del Puerto",         "Calle Embeltrán",
    "Calle San Vicente", "Calle Pescadería",      "Calle Juan de Bilbao",     "Calle Esterlines",
    "Calle Aldamar",     "Alameda del Boulevard", "Plaza de la Constitución", "Plaza de la Trinidad",
    "Plaza Sarriegi",    "Paseo Nuevo",           "Calle Campanario"};

// The parameter is the database backend, so each case below runs once for each backend under test.
class AdminAndDemo : public ::testing::TestWithParam<Backend> {};

// The steps build on each other: migrate, seed, serve, play through the rows, then read with the
// admin tool what those rows stored. Moving one means checking the numbers and names expected
// after it.
TEST_P(AdminAndDemo, SeedsTheDemoAndServesItAsTheAppExpects) {
    TestDatabase db(GetParam());
    ASSERT_FALSE(db.address().empty()) << db.error();
    const std::string where = "--db " + db.address();
    const Output migrate = Admin(where + " migrate");
    ASSERT_EQ(migrate.status, 0) << migrate.text;
    // The version is the number of the newest migration, so it changes with each one added;
    // CreatesAFreshDatabase expects the same number.
    EXPECT_NE(migrate.text.find("schema version 3"), std::string::npos) << migrate.text;

    // The base address given here comes back in two replies below, the adventure's URLDescarga and
    // the urlArchivoIdioma setting, which shows that the seed's placeholder was filled in.
    const std::string seed = where + " seed " + DemoSeed() + " --set PACKAGE_BASE_URL=http://127.0.0.1:7001/p";
    const Output first = Admin(seed);
    ASSERT_EQ(first.status, 0) << first.text;
    EXPECT_NE(first.text.find("bookings created 1, kept 0"), std::string::npos) << first.text;
    EXPECT_NE(first.text.find("booking DEMO1"), std::string::npos) << first.text;
    const Output again = Admin(seed);  // loading twice keeps the booking and its games
    ASSERT_EQ(again.status, 0) << again.text;
    EXPECT_NE(again.text.find("bookings created 0, kept 1"), std::string::npos) << again.text;
    // A seed file that does not exist and a --set without its value must both end in a non-zero
    // status.
    EXPECT_NE(Admin(where + " seed /nonexistent.json").status, 0);
    EXPECT_NE(Admin(where + " seed " + DemoSeed() + " --set").status, 0);

    // Started after seeding, on the same database the admin tool has just filled.
    ServiceProcess service(db.address());
    ASSERT_TRUE(service.Start()) << service.LogText();
    Vars vars;
    // RunTable takes the rows in order with one set of variables. The row with the three teams
    // stores ${game}, the join row needs it, and the rows after the join use ${ana}, so these must
    // keep their order.
    const std::vector<Row> rows = {
        {"the four languages with their identifiers and PNG flags",
         std::string(op::kObtenerIdiomas),
         {},
         200,
         std::nullopt,
         Records<Idioma>(4,
                         [](const auto& r, Vars&) {
                             const std::vector<std::string> ids = {"Spanish", "Basque", "French", "English"};
                             // Indexing up to 4 is in range because Records asserts the count
                             // first and does not call this check when it differs.
                             for (std::size_t i = 0; i < 4; ++i) {
                                 EXPECT_EQ(r[i].IdiomaCor, ids[i]);
                                 EXPECT_EQ(r[i].BANDERA.rfind("iVBORw0KGgo", 0), 0u)
                                     << r[i].IDIOMA;  // Base64 of a PNG signature
                             }
                         })},
        {"city 1",
         std::string(op::kObtenerCiudades),
         {},
         200,
         std::nullopt,
         Records<Ciudad>(1,
                         [](const auto& r, Vars&) {
                             EXPECT_EQ(r[0].ID, 1);
                             EXPECT_EQ(r[0].CIUDAD, "Donostia / San Sebastián");
                         })},
        {"the adventure with its package and languages",
         std::string(op::kObtenerAventuras),
         {{"idioma", "Basque"}, {"ciudad", "1"}, {"IdReserva", "DEMO1"}, {"ModoPrueba", "0"}},
         200,
         std::nullopt,
         Records<DatoAventura>(1,
                               [](const auto& r, Vars&) {
                                   EXPECT_EQ(r[0].ID, 1);
                                   // The title is in Basque because the form asked for that
                                   // language, while IdiomasDisponibles still lists all four.
                                   EXPECT_EQ(r[0].Titulo, "Alde Zaharreko sekretuak");
                                   EXPECT_EQ(r[0].NombreBundle, "parte_vieja");
                                   EXPECT_EQ(r[0].VersionBundle, 1);
                                   EXPECT_EQ(r[0].IdiomasDisponibles, "Spanish,Basque,French,English");
                                   // The base address from --set followed by the bundle's file
                                   // name.
                                   EXPECT_EQ(r[0].URLDescarga, "http://127.0.0.1:7001/p/parte_vieja.ombpack");
                               })},
        {"the configuration package address is a setting too",
         std::string(op::kConsultarConfiguracion),
         {{"Clave", "urlArchivoIdioma"}},
         200,
         std::nullopt,
         Records<DatoConfiguracion>(
             1, [](const auto& r, Vars&) { EXPECT_EQ(r[0].Valor, "http://127.0.0.1:7001/p/configuracion.ombpack"); })},
        {"the street list, exactly the solutions' names",
         std::string(op::kObtenerCalles),
         {{"aventura", "1"}, {"idioma", "Spanish"}, {"prueba", "1"}},
         200,
         std::nullopt,
         Records<DatoCalle>(static_cast<int>(kStreets.size()),
                            [](const auto& r, Vars&) {
                                for (std::size_t i = 0; i < kStreets.size(); ++i) EXPECT_EQ(r[i].Nombre, kStreets[i]);
                            })},
        {"the demo booking's three teams",
         std::string(op::kComprobarCodigoReserva),
         {{"IdReserva", "demo1"}},
         200,
         std::nullopt,
         Records<DataComprobarCodigoReserva>(3,
                                             [](const auto& r, Vars& v) {
                                                 // The form sends "demo1" although the booking is
                                                 // DEMO1, so the code has to be found whatever its
                                                 // case. The replies are also expected in a fixed
                                                 // order, with Gaviotas first.
                                                 EXPECT_EQ(r[0].NombreEquipo, "Gaviotas");
                                                 EXPECT_EQ(r[1].Color, "ROJO");
                                                 EXPECT_EQ(r[2].JugadoresEquipo, 4);
                                                 // Kept as text because form fields are strings.
                                                 // Taking the first record makes Gaviotas the team
                                                 // that joins, starts and shows up in the checks on
                                                 // the admin tool.
                                                 v.Set("game", std::to_string(r[0].id));
                                             })},
        {"tips in Basque",
         std::string(op::kObtenerConsejos),
         {{"idioma", "Basque"}, {"IdPartida", "${game}"}},
         200,
         std::nullopt,
         Records<DatoConsejo>(2)},
        {"questions in French",
         std::string(op::kObtenerPreguntasFrecuentes),
         {{"idioma", "French"}},
         200,
         std::nullopt,
         Records<DatoPreguntasFrecuentes>(2)},
        {"library in English",
         std::string(op::kObtenerBiblioteca),
         {{"ID_AVENTURA", "1"}, {"idioma", "English"}, {"idUsuario", ""}},
         200,
         std::nullopt,
         Records<DatoBiblio>(2)},
        JoinAs("ana", "${game}"),
        {"start",
         std::string(op::kSetPartidaActivaProg),
         {{"IdPartida", "${game}"}, {"idRemitente", "${ana}"}},
         200,
         "done",
         {}},
        {"a statistic with a comma and a quote",
         std::string(op::kGuardarEstadistica),
         {{"id_game", "${game}"},
          {"id_user", "${ana}"},
          {"posicion", "1"},
          {"id_prueba", "1"},
          {"nombrePrueba", "Plaza"},
          {"pistasMostradas", "1"},
          {"tipo", "VALIDAR CALLE"},
          {"respuesta_ok", "1"},
          {"respuesta_auto", "0"},
          {"respuesta", "Calle Mayor, \"la\" mayor"},
          {"penalizacion", "0"},
          {"device", "Pixel"},
          {"OS", "Android 14"}},
         200,
         "done",
         {}},
    };
    RunTable(service.port(), rows, vars);
    // Zero means the service ended in good order when told to stop; the admin commands that follow
    // read the database without it running.
    EXPECT_EQ(service.Stop(), 0);

    // The rows started one game, that of Gaviotas, so --running has to list it and leave
    // Txipirones out.
    const Output running = Admin(where + " games --running");
    ASSERT_EQ(running.status, 0) << running.text;
    EXPECT_NE(running.text.find("Gaviotas"), std::string::npos) << running.text;
    EXPECT_NE(running.text.find("playing"), std::string::npos) << running.text;
    EXPECT_EQ(running.text.find("Txipirones"), std::string::npos) << running.text;

    // The export goes to a directory of its own, which is removed as a whole once the checks are
    // done.
    const std::string csv = MakeTempDir("omb-csv") + "/stats.csv";
    ASSERT_EQ(Admin(where + " stats --game " + vars.Get("game") + " --out " + csv).status, 0);
    std::ifstream in(csv);
    std::stringstream text;
    text << in.rdbuf();
    // Found at position 0, so the header line comes first and begins with these columns in this
    // order.
    EXPECT_EQ(text.str().rfind("id,at,id_game,jugador,posicion,", 0), 0u) << text.str();
    // The answer sent was Calle Mayor, "la" mayor. Its comma forces quotes around the CSV field,
    // and each quote inside is doubled.
    EXPECT_NE(text.str().find(",\"Calle Mayor, \"\"la\"\" mayor\","), std::string::npos) << text.str();
    // The jugador column must carry the player's name, stored as ana_name, and the id handed out
    // by the join must appear nowhere in the file.
    EXPECT_EQ(text.str().find(vars.Get("ana")), std::string::npos) << "the export shows the secret player id";
    EXPECT_NE(text.str().find(vars.Get("ana_name")), std::string::npos);
    RemoveTree(csv.substr(0, csv.rfind('/')));

    const Output status = Admin(where + " status");
    // One, because the rows posted a single statistic. The blanks belong to the printed column
    // layout, so a change there breaks this match.
    EXPECT_NE(status.text.find("statistics      1"), std::string::npos) << status.text;
}

TEST_P(AdminAndDemo, CreatesAFreshDatabase) {
    TestDatabase db(GetParam());
    ASSERT_FALSE(db.address().empty()) << db.error();
    std::string fresh = db.address() + "_new";  // a database that does not exist yet
    // An SQLite address ends in a file, so the new database is a file beside it; for PostgreSQL
    // the suffix above makes a new database name.
    if (GetParam() == Backend::Sqlite) fresh = db.address() + ".new.sqlite";
    const Output created = Admin("--db " + fresh + " create");
    ASSERT_EQ(created.status, 0) << created.text;
    // A new database gets all three migrations at once. The second run must succeed too and apply
    // none, so create can be repeated on an existing database.
    EXPECT_NE(created.text.find("schema version 3 (3 migrations applied)"), std::string::npos) << created.text;
    const Output twice = Admin("--db " + fresh + " create");
    ASSERT_EQ(twice.status, 0) << twice.text;
    EXPECT_NE(twice.text.find("(0 migrations applied)"), std::string::npos) << twice.text;
    if (GetParam() == Backend::Postgres) {
        // Leave the cluster as we found it.
        auto store = db.Open();
        // The database name is what follows the last slash of the address.
        const std::string name = fresh.substr(fresh.rfind('/') + 1);
        // Runs over the connection to the first database, since PostgreSQL refuses to drop the one
        // a session is using. FORCE ends sessions still open on the new database, which would
        // otherwise block the drop.
        store->connection().ExecScript("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    }
    EXPECT_NE(Admin("--db " + fresh + " nonsense").status, 0);
}

// ParamName turns the backend into the suffix of the test name, so a failure tells which database
// it happened on.
INSTANTIATE_TEST_SUITE_P(Db, AdminAndDemo, ::testing::ValuesIn(BackendsUnderTest()), ParamName);

}  // namespace
}  // namespace omb::test
