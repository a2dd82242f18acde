/*
 * Checks the city list of the menu: how the server's reply becomes buttons, and how picking and
 * accepting a city changes what is asked for next. Cargar scripts the reply and loads the scene,
 * which sends the request by itself. Picking only changes the selection on screen; accepting
 * stores it and asks for the adventures if the city is a different one.
 */
#include <gtest/gtest.h>

#include "tests/app/menu/startup/EscenaMenu.h"

namespace omb {
namespace {

using net::FakeTransport;
using protocol::Ciudad;
using testing::EscenaMenu;

struct CiudadesFixture : ::testing::Test {
    EscenaMenu m{testing::OpcionesEscena{false}};
    // The reply is set before the scene is loaded, because loading is what triggers the request.
    // The frames then let it arrive and the buttons be built.
    void Cargar(const std::vector<Ciudad>& ciudades) {
        m.t.transport().SetDefault("ObtenerCiudades", FakeTransport::Answer(EscenaMenu::Json(ciudades)));
        m.Cargar();
        m.t.loop().RunFrames(4);
    }
    // Each button's object is named after its city, so the names show both content and order.
    std::vector<std::string> Botones() {
        std::vector<std::string> names;
        for (const auto& b : m.ciudades().botones) names.push_back(b->gameObject().name());
        return names;
    }
};

// The last value of each city decides whether it can be picked: Bilbao has 0 and is listed but
// disabled.
TEST_F(CiudadesFixture, CitiesAreRequestedOnceAndListedInReplyOrder) {
    Cargar({{1, 34, "Donostia", 1}, {2, 34, "Bilbao", 0}, {3, 33, "Biarritz", 1}});
    const auto posted = m.t.transport().PostedWith("ObtenerCiudades");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].form, (net::Form{{"functionName", "ObtenerCiudades"}}));
    EXPECT_EQ(m.t.prefs().GetInt("Ciudad", 0), 1);  // absent before the request
    EXPECT_EQ(Botones(), (std::vector<std::string>{"Donostia", "Bilbao", "Biarritz"}));
    EXPECT_TRUE(m.ciudades().botones[0]->interactable());
    EXPECT_FALSE(m.ciudades().botones[1]->interactable());  // not playable yet
    EXPECT_EQ(m.ciudades().ciudades.size(), 3u);
}

TEST_F(CiudadesFixture, PickingACityShowsItOnTheCityButton) {
    Cargar({{1, 34, "Donostia", 1}, {2, 34, "Bilbao", 0}, {3, 33, "Biarritz", 1}});
    m.Nodo<ui::Button>("canvasPrincipal/panelSelectorNivel/botonSelecionarCiudad").Click();
    EXPECT_TRUE(m.visible("PanelSelecionarCiudad"));
    ASSERT_TRUE(m.ciudades().botones[2]->Click());
    EXPECT_EQ(m.ciudades().CiudadSelecionada, 3);
    EXPECT_EQ(m.Find<ui::Text>("NombreCiudadBoton")->text(), "Biarritz");
    // A click on the disabled Bilbao is refused and the selection stays at 3.
    EXPECT_FALSE(m.ciudades().botones[1]->Click());
    EXPECT_EQ(m.ciudades().CiudadSelecionada, 3);
}

TEST_F(CiudadesFixture, AcceptingAnotherCityAsksForItsAdventures) {
    Cargar({{1, 34, "Donostia", 1}, {3, 33, "Biarritz", 1}});
    // Only the request matters here, so it is left without an answer and no reply can alter the
    // menu.
    m.t.transport().SetDefault("ObtenerAventuras", FakeTransport::NeverAnswers());
    auto& accept = m.Nodo<ui::Button>("canvasPrincipal/ListaCiudades/PanelSelecionarCiudad/Tarjeta/botonAceptarCiudad");
    m.ciudades().AbrirSeleccion();
    m.ciudades().botones[0]->Click();  // the stored city: nothing to ask
    ASSERT_TRUE(accept.Click());
    m.t.loop().RunFrames(3);
    EXPECT_TRUE(m.t.transport().PostedWith("ObtenerAventuras").empty());
    EXPECT_FALSE(m.visible("PanelSelecionarCiudad"));

    // The second round picks city 3 while 1 is stored, so exactly one request goes out and the
    // preference changes to 3.
    m.ciudades().AbrirSeleccion();
    m.ciudades().botones[1]->Click();
    ASSERT_TRUE(accept.Click());
    m.t.loop().RunFrames(3);
    const auto posted = m.t.transport().PostedWith("ObtenerAventuras");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(net::FormValue(posted[0].form, "ciudad"), "3");
    EXPECT_EQ(m.t.prefs().GetInt("Ciudad", 0), 3);
}

// Five seconds of virtual time would expose a retry, yet a single request is expected.
TEST_F(CiudadesFixture, AFailedRequestLeavesTheListEmpty) {
    m.t.transport().SetDefault("ObtenerCiudades", FakeTransport::Fail(net::Outcome::ConnectionError));
    m.Cargar();
    m.t.loop().RunFor(5);
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerCiudades").size(), 1u);
    EXPECT_TRUE(m.t.log().ContainsFragment(LogLevel::Info, "error obteniendo las ciudades: "));
    EXPECT_TRUE(m.ciudades().botones.empty());
}

}  // namespace
}  // namespace omb
