// Configuration, languages, cities, tips, questions, the adventure list and tutorial games.
#include "tests/protocol/EmailCases.h"
#include "tests/service/contract/Rows.h"

namespace omb::test {
namespace {

class MenuContract : public ServiceFixture {
protected:
    // The address tables below book many tutorials from one client, some to one address: the
    // tutorial limits (their own test is with the sign-in limits) are off here.
    std::vector<std::string> ServiceFlags() const override {
        // Each flag and its value are separate arguments. They apply to every test of this
        // fixture, so a test that expects a tutorial limit to strike cannot live in this suite.
        return {"--limit-tutorial", "0", "--limit-tutorial-name", "0"};
    }
};

// These rows only read, need no player and pass nothing on to one another, so unlike the tables
// that create bookings they could be reordered. The expected values come from the seeded data and
// must change with it.
TEST_P(MenuContract, ConfigurationLanguagesAndLists) {
    const std::vector<Row> rows = {
        {"all configuration items, in seed order, settings substituted",
         std::string(op::kCargarConfiguracion),
         {},
         200,
         std::nullopt,
         Records<DatoConfiguracion>(3,
                                    [](const auto& r, Vars&) {
                                        // The items are checked by position, so seed order is part
                                        // of what is tested. The third one is covered only by the
                                        // count given to Records.
                                        EXPECT_EQ(r[0].Clave, "TiempoTimeOut");
                                        EXPECT_EQ(r[0].Valor, "8");
                                        EXPECT_EQ(r[0].Tipo, 1);
                                        EXPECT_FALSE(r[0].ComprobarSiempre);
                                        // Values travel as text in one field whether they hold a
                                        // number such as "8" or a whole address, and Tipo is 1 for
                                        // the first and 2 for the second.
                                        EXPECT_EQ(r[1].Valor, "http://127.0.0.1:9/packages/configuracion.ombpack");
                                        EXPECT_EQ(r[1].Tipo, 2);
                                        EXPECT_TRUE(r[1].ComprobarSiempre);
                                    })},
        {"one key",
         std::string(op::kConsultarConfiguracion),
         {{"Clave", "IniciarAventuraGPSFueraArea"}},
         200,
         std::nullopt,
         Records<DatoConfiguracion>(1,
                                    [](const auto& r, Vars&) {
                                        EXPECT_EQ(r[0].Valor, "0");
                                        EXPECT_EQ(r[0].Tipo, 1);
                                    })},
        {"unknown key", std::string(op::kConsultarConfiguracion), {{"Clave", "NoExiste"}}, 200, "[]", {}},
        {"languages in order",
         std::string(op::kObtenerIdiomas),
         {},
         200,
         std::nullopt,
         Records<Idioma>(2,
                         [](const auto& r, Vars&) {
                             // IDIOMA is the name in the language itself, while IdiomaCor is the
                             // English name. The latter is the form that other requests here send
                             // as idioma, such as "Spanish" for the tips.
                             EXPECT_EQ(r[0].ID, 1);
                             EXPECT_EQ(r[0].IDIOMA, "Español");
                             EXPECT_EQ(r[0].BANDERA, "AAAA");
                             EXPECT_EQ(r[0].IdiomaCor, "Spanish");
                             EXPECT_EQ(r[1].IdiomaCor, "English");
                         })},
        {"cities",
         std::string(op::kObtenerCiudades),
         {},
         200,
         std::nullopt,
         Records<Ciudad>(2,
                         [](const auto& r, Vars&) {
                             // A city that is switched off is still sent, with Habilitada 0, so
                             // the list has two entries and the receiver has to look at the flag.
                             EXPECT_EQ(r[0].CIUDAD, "Donostia / San Sebastián");
                             EXPECT_EQ(r[0].PAIS, 34);
                             EXPECT_EQ(r[0].Habilitada, 1);
                             EXPECT_EQ(r[1].Habilitada, 0);
                         })},
        {"tips of the language: general and the game's adventure, not another's",
         std::string(op::kObtenerConsejos),
         {{"idioma", "Spanish"}, {"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<DatoConsejo>(2,
                              [](const auto& r, Vars&) {
                                  // The general tip comes first and the one for the game's
                                  // adventure second. The next row sends IdPartida 0 and gets one
                                  // tip, which shows that the second depends on the game.
                                  EXPECT_EQ(r[0].Consejo, "Mirad hacia arriba");
                                  EXPECT_EQ(r[0].ColorFondo, "FFAA00");
                                  EXPECT_EQ(r[1].Consejo, "La plaza fue un coso taurino");
                              })},
        {"tips without a game",
         std::string(op::kObtenerConsejos),
         {{"idioma", "Spanish"}, {"IdPartida", "0"}},
         200,
         std::nullopt,
         Records<DatoConsejo>(1)},
        {"a language without tips borrows them: the countdown needs one",
         std::string(op::kObtenerConsejos),
         {{"idioma", "French"}, {"IdPartida", "201"}},
         200,
         std::nullopt,
         Records<DatoConsejo>(2)},
        {"questions of the language",
         std::string(op::kObtenerPreguntasFrecuentes),
         {{"idioma", "English"}},
         200,
         std::nullopt,
         Records<DatoPreguntasFrecuentes>(1,
                                          [](const auto& r, Vars&) {
                                              // Questions do not borrow from another language as
                                              // tips do: French tips fall back to two entries,
                                              // while Basque questions give an empty list.
                                              EXPECT_EQ(r[0].Pregunta, "How long?");
                                              EXPECT_EQ(r[0].Respuesta, "Ninety minutes");
                                          })},
        {"no questions in that language",
         std::string(op::kObtenerPreguntasFrecuentes),
         {{"idioma", "Basque"}},
         200,
         "[]",
         {}},
        {"connection check", std::string(op::kComprobarConexion), {}, 200, "done", {}},
    };
    RunTable(port(), rows, vars_);
}

// All rows ask for the same kind of list and vary one or two fields at a time, so a difference in
// the result can be traced to language, test mode, city or booking code.
TEST_P(MenuContract, AdventureList) {
    const std::vector<Row> rows = {
        {"the city's adventures, test adventures hidden",
         std::string(op::kObtenerAventuras),
         {{"idioma", "Spanish"}, {"ciudad", "1"}, {"IdReserva", ""}, {"ModoPrueba", "0"}},
         200,
         std::nullopt,
         Records<DatoAventura>(2,
                               [](const auto& r, Vars&) {
                                   const DatoAventura& a = r[0];
                                   EXPECT_EQ(a.ID, 1);
                                   EXPECT_EQ(a.Nombre, "parte_vieja");
                                   EXPECT_EQ(a.Titulo, "Secretos de la Parte Vieja");
                                   EXPECT_EQ(a.Lugar, "Plaza de la Constitución");
                                   EXPECT_EQ(a.Dificultad, 3);
                                   EXPECT_EQ(a.Duracion, 90);
                                   // The position is sent as text and compared character by
                                   // character, while the limits of the area are numbers and get a
                                   // floating-point comparison that tolerates rounding in the last
                                   // digits.
                                   EXPECT_EQ(a.Latitud, "43.3236");
                                   EXPECT_DOUBLE_EQ(a.LatitudMin, 43.32);
                                   EXPECT_DOUBLE_EQ(a.LongitudMax, -1.98);
                                   EXPECT_EQ(a.NombreBundle, "parte_vieja");
                                   EXPECT_EQ(a.VersionBundle, 1);
                                   EXPECT_EQ(a.URLDescarga, "http://127.0.0.1:9/packages/parte_vieja.ombpack");
                                   EXPECT_TRUE(a.Multiidioma);
                                   EXPECT_TRUE(a.Audio);
                                   EXPECT_FALSE(a.Perro);
                                   // The link is the id of another adventure, here the tutorial
                                   // with ID 3 that comes second in this same list. The tutorial
                                   // test below relies on this link when it books with id_aventura
                                   // 1.
                                   EXPECT_EQ(a.TutorialEnlazado, 3);
                                   EXPECT_EQ(a.Ciudad, 1);
                                   EXPECT_EQ(a.NombreCiudad, "Donostia / San Sebastián");
                                   // Every language name is followed by a comma, the last one
                                   // included, and the comparison is exact, so dropping the final
                                   // comma would fail.
                                   EXPECT_EQ(a.IdiomasDisponibles, "Spanish,English,");
                                   // Tutorials are not test adventures: this one is listed with
                                   // ModoPrueba 0, and switching the mode to 1 raises the count
                                   // from two to three.
                                   EXPECT_EQ(r[1].ID, 3);
                                   EXPECT_TRUE(r[1].esTutorial);
                               })},
        {"texts in the language where the adventure has them",
         std::string(op::kObtenerAventuras),
         {{"idioma", "English"}, {"ciudad", "1"}, {"IdReserva", ""}, {"ModoPrueba", "0"}},
         200,
         std::nullopt,
         Records<DatoAventura>(2,
                               [](const auto& r, Vars&) {
                                   // The fallback works field by field, not for the adventure as a
                                   // whole: title and description come in English although the
                                   // place has no translation.
                                   EXPECT_EQ(r[0].Titulo, "Secrets of the Old Town");
                                   EXPECT_EQ(r[0].Descripcion, "A walk");
                                   EXPECT_EQ(r[0].Lugar, "Plaza de la Constitución");  // not translated: the default
                               })},
        {"test mode shows test adventures",
         std::string(op::kObtenerAventuras),
         {{"idioma", "Spanish"}, {"ciudad", "1"}, {"IdReserva", ""}, {"ModoPrueba", "1"}},
         200,
         std::nullopt,
         Records<DatoAventura>(3)},
        {"another city, and the booked adventure of a code typed loosely",
         std::string(op::kObtenerAventuras),
         {{"idioma", "Spanish"}, {"ciudad", "2"}, {"IdReserva", "contract1 "}, {"ModoPrueba", "0"}},
         200,
         std::nullopt,
         Records<DatoAventura>(2,
                               [](const auto& r, Vars&) {
                                   // Adventure 1 belongs to city 1, as the first row shows, so it
                                   // can appear under city 2 only through the booking. The code
                                   // was sent as "contract1 " and still matches CONTRACT1, so case
                                   // and the trailing space must not matter.
                                   EXPECT_EQ(r[0].ID, 1);
                                   EXPECT_EQ(r[1].ID, 2);
                               })},
    };
    RunTable(port(), rows, vars_);
}

// Follows a tutorial booking from its creation to the code lookup, then the e-mail form, whose
// effect is visible only in the database. The lookup row needs the code caught by the row before
// it.
TEST_P(MenuContract, TutorialGames) {
    // Makes a checker that tests the shape of a booking code and stores it under the given name.
    // The name is captured by value because the parameter is a reference that may be gone when the
    // checker runs.
    const auto captureCode = [](const std::string& name) {
        return [name](const HttpResult& result, Vars& vars) {
            // The code is new for every booking, so only its form can be checked: exactly eight
            // capitals or digits. That also rules out a quoted or JSON reply, since quotes are
            // neither.
            EXPECT_EQ(result.body.size(), 8u) << result.body;
            for (const char c : result.body)
                EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(c)) << result.body;
            vars.Set(name, result.body);
        };
    };
    const std::vector<Row> rows = {
        {"a card's own tutorial game: the code as plain text",
         std::string(op::kCrearPartidaTutorial),
         {{"id_aventura", "3"}},
         200,
         std::nullopt,
         captureCode("code")},
        {"the new booking has one empty team of the tutorial",
         std::string(op::kComprobarCodigoReserva),
         {{"IdReserva", "${code}"}},
         200,
         std::nullopt,
         Records<DataComprobarCodigoReserva>(1,
                                             [](const auto& r, Vars& v) {
                                                 EXPECT_EQ(r[0].id_reserva, v.Get("code"));
                                                 EXPECT_EQ(r[0].id_aventura, 3);
                                                 // A fresh booking has nobody in its team yet but
                                                 // room for four. The game id is created along with
                                                 // it, so the check below asks only for a positive
                                                 // number.
                                                 EXPECT_EQ(r[0].cuantos, 0);
                                                 EXPECT_EQ(r[0].JugadoresEquipo, 4);
                                                 EXPECT_GT(r[0].id, 0);
                                             })},
        {"a regular adventure asks for its linked tutorial",
         std::string(op::kCrearPartidaTutorial),
         {{"id_aventura", "1"}},
         200,
         std::nullopt,
         captureCode("linked")},
        {"an adventure without a tutorial",
         std::string(op::kCrearPartidaTutorial),
         {{"id_aventura", "2"}},
         200,
         "Error",
         {}},
        {"an unknown adventure", std::string(op::kCrearPartidaTutorial), {{"id_aventura", "77"}}, 200, "Error", {}},
        {"by e-mail: queued, the code is not in the reply",
         std::string(op::kCrearPartidaTutorial),
         {{"id_aventura", "3"}, {"email", "ana@example.com"}},
         200,
         "done",
         {}},
        {"a text that is no address",
         std::string(op::kCrearPartidaTutorial),
         {{"id_aventura", "3"}, {"email", "ana at example"}},
         200,
         "Error",
         {}},
    };
    // The table has to finish before the outbox is read, because its e-mail row is what puts the
    // mail there.
    RunTable(port(), rows, vars_);
    const auto outbox = db_->Open()->OutboxTable(10);
    // Exactly one mail also shows that the bookings without an address and the refused "ana at
    // example" queued nothing. An ASSERT is needed because outbox[1] is read next.
    ASSERT_EQ(outbox.size(), 2u);  // header and one mail
    EXPECT_EQ(outbox[1][2], "ana@example.com");
    EXPECT_EQ(outbox[1][4], "");  // not sent: no relay configured
}

// The tutorial window sends only addresses its check accepts; the service takes exactly those,
// as typed, and refuses the rest with the word the app takes as a failure.
TEST_P(MenuContract, TutorialRequestsTakeTheAddressesTheAppTakes) {
    // One connection carries all the cases, so a refused address must also leave it usable for the
    // next request.
    HttpConnection connection(port());
    for (const auto& c : kEmailCases) {
        // Adds the address to any failure message; without it a failure in the loop would not show
        // which case broke.
        SCOPED_TRACE(std::string(c.email));
        const HttpResult result = connection.Post(
            MakeForm(op::kCrearPartidaTutorial, {{"id_aventura", "3"}, {"email", std::string(c.email)}}));
        // An accepted address has one permitted outcome, 200 with the done word. A refused one has
        // two: 200 with the error word, or 400 when the form itself cannot be read, and any other
        // status fails.
        if (c.valid) {
            EXPECT_EQ(result.status, 200);
            EXPECT_EQ(result.body, words::kDone);
        } else if (result.status == 200) {
            EXPECT_EQ(result.body, words::kError);
        } else {
            EXPECT_EQ(result.status, 400) << "only a form the HTTP front cannot read is refused otherwise";
        }
    }
}

OMB_SERVICE_BACKENDS(MenuContract);

}  // namespace
}  // namespace omb::test
