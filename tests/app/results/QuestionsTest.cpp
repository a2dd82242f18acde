/*
 * Checks the frequent questions panel: how it is reached, what it asks for, how the rows open and
 * how a failed request is repeated. The panel sends a request each time it opens, fills
 * listaPreguntas from the reply and empties it again on closing. Frames or seconds must be run
 * after opening before the rows can be read.
 */
#include <gtest/gtest.h>

#include "tests/app/results/ResultsScene.h"

namespace omb {
namespace {

using protocol::DatoPreguntasFrecuentes;
using testing::ResultsScene;

using QuestionsFixture = ResultsScene;

// Follows one panel through opening, closing and reopening, so rows left over from the first reply
// would show up in the second.
TEST_F(QuestionsFixture, TheSupportSheetOpensTheQuestionsAndReopeningListsANewReply) {
    Responder("ObtenerPreguntasFrecuentes",
              std::vector<DatoPreguntasFrecuentes>{{"¿Cuánto dura?", "Hora y media."}, {"¿Internet?", "Sí."}});
    m.t.prefs().SetString("Idioma", "Spanish");
    m.Nodo<ui::Button>("canvasPrincipal/Cabecera/BotonSoporte").Click();
    ASSERT_TRUE(m.Nodo<ui::Button>("canvasPrincipal/panelSoporte/BotonPreguntasFrecuentes").Click());
    EXPECT_FALSE(m.visible("panelSoporte"));
    m.t.loop().RunFrames(4);
    auto& control = *PreguntasFrecuentesControl::De(m.t.app());
    ASSERT_TRUE(control.gameObject().activeSelf());
    auto posted = m.t.transport().PostedWith("ObtenerPreguntasFrecuentes");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].form, (net::Form{{"functionName", "ObtenerPreguntasFrecuentes"}, {"idioma", "Spanish"}}));
    ASSERT_EQ(control.listaPreguntas.size(), 2u);
    auto& primera = *control.listaPreguntas[0].get();
    // The question is written in two headers, one for the folded and one for the unfolded row, and
    // both must carry the same text.
    EXPECT_EQ(primera.HeaderExpandir->Find("Pregunta")->GetComponent<ui::Text>()->text(), "¿Cuánto dura?");
    EXPECT_EQ(primera.HeaderEncoger->Find("Pregunta")->GetComponent<ui::Text>()->text(), "¿Cuánto dura?");
    EXPECT_EQ(primera.Respuesta->text(), "Hora y media.");
    EXPECT_FALSE(primera.abierta());
    ASSERT_TRUE(primera.HeaderExpandir->GetComponent<ui::Button>()->Click());
    EXPECT_TRUE(primera.abierta());
    EXPECT_TRUE(primera.Respuesta->gameObject().activeSelf());

    m.Nodo<ui::Button>("canvasPrincipal/PreguntasFrecuentes/botonCerrar").Click();
    EXPECT_FALSE(control.gameObject().activeSelf());
    EXPECT_TRUE(control.listaPreguntas.empty());

    Responder("ObtenerPreguntasFrecuentes", std::vector<DatoPreguntasFrecuentes>{{"¿Perros?", "Sí, con correa."}});
    control.Abrir();
    m.t.loop().RunFrames(4);
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerPreguntasFrecuentes").size(), 2u);
    ASSERT_EQ(control.listaPreguntas.size(), 1u);
    EXPECT_EQ(control.listaPreguntas[0]->Respuesta->text(), "Sí, con correa.");
    // After one more frame the container holds just the new row, so the two earlier rows are gone
    // from the scene as well as from the list.
    m.t.loop().RunFrames(1);
    EXPECT_EQ(control.contenedor->children().size(), 1u);
}

TEST_F(QuestionsFixture, AFailedRequestIsSentAgainTwoSecondsLater) {
    // The queued failure is used up by the first request; the retry then gets the good answer set
    // on the next line.
    m.t.transport().Queue("ObtenerPreguntasFrecuentes", net::FakeTransport::Fail(net::Outcome::ProtocolError));
    Responder("ObtenerPreguntasFrecuentes", std::vector<DatoPreguntasFrecuentes>{{"¿Perros?", "Sí."}});
    auto& control = *PreguntasFrecuentesControl::De(m.t.app());
    control.Abrir();
    // Stops at 1.5 s, before the retry is due; the further second below takes the clock to 2.5 s,
    // past it.
    m.t.loop().RunFor(1.5);
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerPreguntasFrecuentes").size(), 1u);
    EXPECT_TRUE(control.listaPreguntas.empty());
    m.t.loop().RunFor(1.0);
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerPreguntasFrecuentes").size(), 2u);
    EXPECT_EQ(control.listaPreguntas.size(), 1u);
}

}  // namespace
}  // namespace omb
