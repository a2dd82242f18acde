/*
 * Checks the ranking panel: its request, the rows built from the reply, the name search, the font
 * fitting and the handling of failures. Showing the panel is what sends the request, so a test
 * that needs a second reply goes back to the adventures panel and opens the ranking again. The
 * rows in listaDatos follow the reply's order, and searching hides rows without removing them.
 * Replies are built by one helper, whose default names, times and third-row mark the row checks
 * rely on.
 */
#include <gtest/gtest.h>

#include "tests/app/results/ResultsScene.h"

namespace omb {
namespace {

using protocol::DatosRanking;
using testing::ResultsScene;

// Makes one entry per position; names may be fewer, and the rest are numbered from 1. Index 3
// without a name gives "Equipo 4", 103 and "01:23:05". Only the third entry has its last field set
// to 1, which is what highlights its row. The times keep two-digit minutes for up to ten entries.
std::vector<DatosRanking> Equipos(const std::vector<int>& posiciones, const std::vector<std::string>& nombres = {}) {
    std::vector<DatosRanking> datos;
    for (std::size_t i = 0; i < posiciones.size(); ++i)
        datos.push_back({posiciones[i], i < nombres.size() ? nombres[i] : "Equipo " + std::to_string(i + 1),
                         static_cast<int>(100 + i), "01:2" + std::to_string(i) + ":05", i == 2 ? 1 : 0});
    return datos;
}

using RankingFixture = ResultsScene;

// The search text travels as teamName and is sent even when empty. The request also carries a
// limit of 5 seconds.
TEST_F(RankingFixture, ShowingThePanelAsksForTheCardsAdventureWithTheSearchText) {
    Responder("ObtenerRanking", Equipos({1}));
    AbrirRanking();
    const auto posted = m.t.transport().PostedWith("ObtenerRanking");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(
        posted[0].form,
        (net::Form{{"functionName", "ObtenerRanking"}, {"id_aventura", "7"}, {"idUsuario", "p-17"}, {"teamName", ""}}));
    EXPECT_EQ(posted[0].timeLimitSeconds, std::optional<double>(5.0));
    // Each showing asks again.
    menu().SeleccionarPanelAventuras();
    AbrirRanking();
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerRanking").size(), 2u);
}

// Both lists run parallel to the rows, so they need one item for each of the five rows the test
// reads.
struct CasoTrofeos {
    const char* nombre;
    std::vector<int> posiciones;
    std::vector<QString> trofeos;  // "" for none
};

// Trophies go by the position in the reply and not by the row number: positions 1, 1, 2, 3, 4 give
// two golds, then silver and bronze, and the fifth row has none.
TEST_F(RankingFixture, RowsFollowTheReplyWithDarkerOddRowsTrophiesAndTheTeamHighlighted) {
    const CasoTrofeos casos[] = {
        {"five in order", {1, 2, 3, 4, 5}, {"trophy/gold", "trophy/silver", "trophy/bronze", "", ""}},
        {"two firsts", {1, 1, 2, 3, 4}, {"trophy/gold", "trophy/gold", "trophy/silver", "trophy/bronze", ""}},
        {"no podium", {4, 5, 6, 7, 8}, {"", "", "", "", ""}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Responder("ObtenerRanking", Equipos(caso.posiciones));
        // Leaving the ranking first makes the next call a new showing, which fetches this case's
        // reply.
        menu().SeleccionarPanelAventuras();
        AbrirRanking();
        auto& r = ranking();
        ASSERT_EQ(r.listaDatos.size(), 5u);
        EXPECT_EQ(r.contenedor->children().size(), 5u);  // the previous reply's rows are gone
        // The first row has the template's colour; even rows are compared with it and odd rows
        // with the fixed darker one.
        const QColor plantilla = r.listaDatos[0]->fondo->color();
        for (std::size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            auto& fila = *r.listaDatos[i].get();
            EXPECT_EQ(fila.txtUrl->text(), QString::number(caso.posiciones[i]));
            EXPECT_EQ(fila.txtDato->text(), QString::fromStdString("Equipo " + std::to_string(i + 1)));
            EXPECT_EQ(fila.txtTexto2->text(), QString::fromStdString("01:2" + std::to_string(i) + ":05"));
            EXPECT_EQ(fila.fondo->color(), i % 2 == 1 ? ControladorRanking::ColorFilaImpar() : plantilla);
            // Index 2 is the entry the helper marks, whatever its position in the ranking.
            EXPECT_EQ(fila.fondoAmarillo->activeSelf(), i == 2);
            EXPECT_EQ(fila.botMapa->gameObject().activeSelf(), !caso.trofeos[i].isEmpty());
            // The picture is compared only where a trophy shows; for the other rows it is enough
            // that the object is hidden.
            if (!caso.trofeos[i].isEmpty()) {
                EXPECT_EQ(fila.botMapa->source(), caso.trofeos[i]);
            }
        }
        // Without this the row colours could all be equal and the alternation check above would
        // still pass.
        EXPECT_NE(plantilla, ControladorRanking::ColorFilaImpar());
        EXPECT_TRUE(r.panelLista->activeSelf());
        EXPECT_FALSE(r.txtNoHay->activeSelf());
        EXPECT_FALSE(r.spinnerLoading->activeSelf());
    }
}

// The text may match anywhere in the name: "LOB" finds "Lobos" and "Los lobitos del puerto", and
// "viot" finds "Gaviotas" from its middle.
TEST_F(RankingFixture, SearchIgnoresCapitalsAndFiltersOnlyTheRowsReceived) {
    Responder("ObtenerRanking", Equipos({1, 2, 3}, {"Lobos", "Gaviotas", "Los lobitos del puerto"}));
    AbrirRanking();
    auto& r = ranking();
    // Reads visibility row by row in list order; a filtered row stays in listaDatos with its
    // object switched off.
    auto shown = [&r] {
        std::vector<bool> v;
        for (const auto& fila : r.listaDatos) v.push_back(fila->gameObject().activeSelf());
        return v;
    };
    ASSERT_TRUE(r.filtroNombreEquipo->PlayerEdit("LOB"));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true}));
    ASSERT_TRUE(r.filtroNombreEquipo->PlayerEdit("viot"));
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(r.filtroNombreEquipo->PlayerEdit(""));
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    // Runs a second so that a delayed request caused by the edits would have time to go out; the
    // count must still be the one from opening.
    m.t.loop().RunFor(1);
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerRanking").size(), 1u);
}

// The smallest fitted size is shared by all names, so the column looks even. Names may use two
// lines and positions one, each measured against its own box.
TEST_F(RankingFixture, EveryNameTakesTheSizeThatFitsTheLongestName) {
    Responder("ObtenerRanking", Equipos({1, 2, 3}, {"Ana", "Los Caminantes Incansables de la Parte Vieja", "Bea"}));
    AbrirRanking();
    auto& r = ranking();
    const double largo =
        TamanoQueCabe("Los Caminantes Incansables de la Parte Vieja", r.cajaNombre.x, r.cajaNombre.y, 2);
    const double corto = TamanoQueCabe("Ana", r.cajaNombre.x, r.cajaNombre.y, 2);
    // Guards the comparison below: if both names fitted at the same size, equal rows would prove
    // nothing about the longest one deciding.
    ASSERT_LT(largo, corto);
    ASSERT_EQ(r.textoLargo2.get(), r.listaDatos[1]->txtDato.get());
    for (const auto& fila : r.listaDatos) EXPECT_EQ(fila->txtDato->fontSize(), largo);
    // Positions are fitted on their own: all one-digit, one size.
    for (const auto& fila : r.listaDatos)
        EXPECT_EQ(fila->txtUrl->fontSize(), TamanoQueCabe("1", r.cajaPosicion.x, r.cajaPosicion.y, 1));
}

// A second line more than doubles the long name's size, from 6 to 13 in the same box. The empty
// text gets the 28 that "1" gets in that box, so it never leads to a size of zero.
TEST(TamanoQueCabe, TheBoxHeightLimitsShortTextsAndTheWidthLongOnesOnUpToTheLinesAllowed) {
    struct Caso {
        const char* texto;
        double ancho, alto;
        int lineas;
        double tamano;
    };
    const Caso casos[] = {
        {"Ana", 170, 44, 2, 35},                                           // one line, by height
        {"Los Caminantes Incansables de la Parte Vieja", 170, 44, 1, 6},   // one line, by width
        {"Los Caminantes Incansables de la Parte Vieja", 170, 44, 2, 13},  // two lines
        {"1", 40, 36, 1, 28},
        {"", 40, 36, 1, 28},        // as one character
        {"Ana", 0.5, 44, 1, 1},     // never below 1
        {"A", 4000, 4000, 1, 300},  // nor above 300
    };
    for (const auto& caso : casos)
        EXPECT_EQ(TamanoQueCabe(caso.texto, caso.ancho, caso.alto, caso.lineas), caso.tamano) << caso.texto;
}

// The same row is filled twice, so the second call must also undo the first: the address button
// goes off and the second text comes on. The two flags are swapped between the calls, and the map
// object follows from hidden to shown.
TEST_F(RankingFixture, TheGeneralRowFillerShowsEitherTheAddressButtonOrTheSecondText) {
    Responder("ObtenerRanking", Equipos({1}));
    AbrirRanking();
    auto& fila = *ranking().listaDatos.front().get();
    fila.DatoConstructor("Nombre", "https://ombravela.test", "segundo", false, true);
    EXPECT_EQ(fila.txtDato->text(), "Nombre");
    EXPECT_EQ(fila.txtUrl->text(), "https://ombravela.test");
    EXPECT_TRUE(fila.botURL->activeSelf());
    EXPECT_FALSE(fila.Texto2->activeSelf());
    EXPECT_FALSE(fila.botMapa->gameObject().activeSelf());
    fila.DatoConstructor("Otro", "", "segundo", true, false);
    EXPECT_FALSE(fila.botURL->activeSelf());
    EXPECT_TRUE(fila.Texto2->activeSelf());
    EXPECT_EQ(fila.txtTexto2->text(), "segundo");
    EXPECT_TRUE(fila.botMapa->gameObject().activeSelf());
}

// A reply with two teams comes first, so the empty one has to clear existing rows and hide a list
// that was in use.
TEST_F(RankingFixture, AnEmptyReplyShowsTheNoResultsTextAndNoList) {
    Responder("ObtenerRanking", Equipos({1, 2}));
    AbrirRanking();
    Responder("ObtenerRanking", std::vector<DatosRanking>{});
    menu().SeleccionarPanelAventuras();
    AbrirRanking();
    auto& r = ranking();
    EXPECT_TRUE(r.listaDatos.empty());
    EXPECT_TRUE(r.txtNoHay->activeSelf());
    EXPECT_FALSE(r.panelLista->activeSelf());
    EXPECT_FALSE(r.spinnerLoading->activeSelf());
}

// Two failures with different waits: when the ranking request itself fails it is repeated after 2
// seconds, but when the connection check fails the ranking request is not sent at all and the
// check starts over after 5.
TEST_F(RankingFixture, FailuresAreRetriedAndAnUnreachableBackendSaysSo) {
    // A failed exchange: again 2 seconds later.
    m.t.transport().Queue("ObtenerRanking", net::FakeTransport::Fail(net::Outcome::ConnectionError));
    Responder("ObtenerRanking", Equipos({1, 2}));
    AbrirRanking();
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerRanking").size(), 1u);
    // Just past the 2-second wait, so exactly one retry has gone out and its two rows are listed.
    m.t.loop().RunFor(2.1);
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerRanking").size(), 2u);
    EXPECT_EQ(ranking().listaDatos.size(), 2u);

    // Backend unreachable: the popup, and the whole check again 5 seconds later.
    m.t.transport().SetDefault("ComprobarConexion", net::FakeTransport::Fail(net::Outcome::ConnectionError));
    menu().SeleccionarPanelAventuras();
    AbrirRanking();
    EXPECT_TRUE(m.t.log().ContainsFragment(LogLevel::Info, "Internet Not Available"));
    EXPECT_EQ(m.tituloPopup(), testing::EscenaMenu::Texto("NoInternet"));
    // Still the two requests from the first half: the failed check held the third one back.
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerRanking").size(), 2u);
    // Counted before the connection is restored, so any higher number afterwards comes from the
    // repeated check.
    const auto checks = m.t.transport().PostedWith("ComprobarConexion").size();
    m.t.transport().SetDefault("ComprobarConexion", net::FakeTransport::Answer("done"));
    m.t.loop().RunFor(5.2);
    EXPECT_GT(m.t.transport().PostedWith("ComprobarConexion").size(), checks);
    // Once the check succeeds the ranking is requested without the panel being opened again.
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerRanking").size(), 3u);
}

}  // namespace
}  // namespace omb
