/*
 * Takes the menu's adventure list from request to drawn cards, with scripted server answers and a
 * loop the tests advance by hand. A typical case queues an answer, asks for the list and runs
 * frames; the answer becomes cards, dots and stored preferences. The cards then ask for the
 * player's status, and that reply decides which buttons and panels they show. An answer has to be
 * queued before the frames that consume it, and the defaults set in SetUp cover status requests
 * with nothing queued. The later fixture starts from two drawn cards, a plain adventure and a
 * tutorial, to test booking and tutorial games.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/menu/adventures/CarruselPaginado.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/common/Construir.h"
#include "tests/app/menu/startup/EscenaMenu.h"

namespace omb {
namespace {

using net::FakeTransport;
using net::Outcome;
using protocol::DatoAventura;
using protocol::DatoAventuraUsuario;
using testing::EscenaMenu;

// Builds an adventure whose name, titles and booking link carry its id, so a test can tell which
// card it is looking at. The box from 43.32 to 43.33 and from -1.99 to -1.98 is the start area
// used by the location tests: (43.325, -1.985) lies inside it and (43.0, -2.5) outside.
DatoAventura Aventura(int id, int ciudad = 4, std::string nombreCiudad = "Donostia") {
    DatoAventura a;
    a.ID = id;
    a.Nombre = "aventura" + std::to_string(id);
    a.Titulo = "Aventura " + std::to_string(id);
    a.Lugar = "Plaza de la Constitución";
    a.Latitud = "43.32361";
    a.Longitud = "-1.98510";
    a.LatitudMin = 43.32;
    a.LatitudMax = 43.33;
    a.LongitudMin = -1.99;
    a.LongitudMax = -1.98;
    a.Descripcion = "Una aventura por la parte vieja.";
    a.Dificultad = 2;
    a.Duracion = 90;
    a.URLReservar = "https://www.ombravela.com/reservar/" + std::to_string(id);
    a.Ciudad = ciudad;
    a.NombreCiudad = std::move(nombreCiudad);
    a.IdiomasDisponibles = "Spanish,English,";
    return a;
}

QByteArray Json(const std::vector<DatoAventura>& list) {
    return EscenaMenu::Json(list);
}
QByteArray Json(const std::vector<DatoAventuraUsuario>& list) {
    return EscenaMenu::Json(list);
}

// Loads the menu scene over a fake transport and reaches its parts through short accessors.
// References to cards, dots and controls belong to the current drawing, so they are fetched again
// after each new list.
struct AventurasFixture : ::testing::Test {
    EscenaMenu m{testing::OpcionesEscena{false}};
    void SetUp() override {
        // Both defaults are set before the scene loads, so a request made during loading already
        // finds its answer. An empty status list means the player has booked nothing.
        m.t.transport().SetDefault("ObtenerCiudades", FakeTransport::Answer("[]"));
        m.t.transport().SetDefault("ComprobarAventuraUsuario", FakeTransport::Answer("[]"));
        m.Cargar();
        m.t.loop().RunFrames(2);
    }
    // Asks for the list as the booking controller does and lets the answer arrive.
    void Pedir(const std::vector<DatoAventura>& list) {
        m.t.transport().Queue("ObtenerAventuras", FakeTransport::Answer(Json(list)));
        m.peticion().ObtenerAventuras();
        // Six frames cover more than the list's answer: the cards are drawn and have sent their
        // own status requests by then.
        m.t.loop().RunFrames(6);
    }
    HorizontalScrollSnap& carrusel() { return *m.selector().horizontalScrollSnap.get(); }
    PaginationManager& puntos() { return *m.selector().paginationManager.get(); }
    // at() throws on a card that was not drawn, rather than reading past the end.
    DatosBloqueAventura& tarjeta(int i) { return *m.tarjetas().at(static_cast<std::size_t>(i)); }
    LoadAssetBundle& controles(int i) { return *tarjeta(i).gameObject().GetComponent<LoadAssetBundle>(); }
    // Needs the object and its parents to be active, so a panel switched on inside a hidden card
    // does not count. A null object counts as hidden.
    static bool Visible(GameObject* object) { return object && object->activeInHierarchy(); }
    static bool Visible(const Ref<ui::Button>& button) { return button && button->gameObject().activeInHierarchy(); }
};

// ---- the list request ----------------------------------------------------------------------

TEST_F(AventurasFixture, ListRequestSendsTheStoredStateAndDrawsTheCards) {
    m.t.prefs().SetString("Idioma", "Basque");
    m.t.prefs().SetString("IdReserva", "ABC123");
    m.t.prefs().SetInt("ModoPrueba", 1);
    m.t.prefs().SetInt("Ciudad", 4);
    // Gives the request a loaded package to drop: the count is back to zero as soon as
    // ObtenerAventuras returns.
    m.packages.Add(Package::OpenBytes(EscenaMenu::PaqueteConfiguracion("KEY;English\n"), "config").value());
    // The half-second delay holds the answer back, so the loading panel can be examined while the
    // request is still open.
    m.t.transport().Queue("ObtenerAventuras", FakeTransport::Answer(Json({Aventura(7), Aventura(8)}), 0.5));
    m.peticion().ObtenerAventuras();
    EXPECT_EQ(m.packages.Count(), 0u);
    // No frame has run yet, so the panel, its texts and the log line must all be set within the
    // call itself.
    EXPECT_TRUE(m.visible(ControladorCodigoReserva::kObjeto));
    EXPECT_TRUE(m.visible("panelDescargar"));
    EXPECT_FALSE(m.objeto("InputCodigoReserva").activeSelf());
    EXPECT_EQ(m.peticion().tituloDescargar->text(), EscenaMenu::Texto("CARGANDOJUEGO", "Basque"));
    EXPECT_EQ(m.peticion().textoCarga->text(), EscenaMenu::Texto("CARGANDO", "Basque"));
    EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "obtener aventuras: 4 con codigo: ABC123"));
    m.t.loop().RunFrames(3);
    const auto posted = m.t.transport().PostedWith("ObtenerAventuras");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].form, (net::Form{{"functionName", "ObtenerAventuras"},
                                         {"idioma", "Basque"},
                                         {"ciudad", "4"},
                                         {"IdReserva", "ABC123"},
                                         {"ModoPrueba", "1"}}));
    // The progress text has moved on from CARGANDO now that the request is on its way.
    EXPECT_EQ(m.peticion().textoCarga->text(), EscenaMenu::Texto("CARGANDOJUEGO", "Basque"));
    // Together with the three frames above, 0.6 seconds gets past the 0.5-second delay, and the
    // booking screen gives way to the cards.
    m.t.loop().RunFor(0.6);
    EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "Form upload complete!"));
    EXPECT_FALSE(m.objeto(ControladorCodigoReserva::kObjeto).activeSelf());
    ASSERT_EQ(m.tarjetas().size(), 2u);
    EXPECT_EQ(tarjeta(1).Titulo->text(), "Aventura 8");
}

TEST_F(AventurasFixture, TheCityComesFromTheBookingOrTheCityList) {
    // One combination of city sources. An empty stored value means the key is missing, which is a
    // different case from a stored 0; reserva is the booking's city and lista the one picked in
    // the city list.
    struct Case {
        const char* name;
        std::optional<int> stored;
        std::optional<int> reserva;
        int lista;
        std::string sent;
    };
    // With no city stored, or 0 stored, the request carries 1, even though 5 is picked in the
    // second row. Once a city is stored, the booking's city comes first (6 over the stored 2), and
    // without a booking the picked city is sent (5 over the stored 2).
    const Case cases[] = {
        {"none stored", std::nullopt, std::nullopt, 0, "1"},
        {"zero stored", 0, std::nullopt, 5, "1"},
        {"the booking's city", 2, 6, 0, "6"},
        {"the city picked", 2, std::nullopt, 5, "5"},
        {"the city picked is the stored one", 2, std::nullopt, 2, "2"},
    };
    for (const auto& c : cases) {
        if (c.stored)
            m.t.prefs().SetInt("Ciudad", *c.stored);
        else
            m.t.prefs().DeleteKey("Ciudad");
        // The value is captured by copy, because the controller keeps this function after the loop
        // pass that set it.
        m.peticion().ciudadReserva = [r = c.reserva] { return r; };
        m.ciudades().CiudadSelecionada = c.lista;
        // Without this, the requests of earlier cases would add to the count of one expected
        // below.
        m.t.transport().ClearRecords();
        m.t.transport().Queue("ObtenerAventuras", FakeTransport::Answer("[]"));
        m.peticion().ObtenerAventuras();
        m.t.loop().RunFrames(4);
        const auto posted = m.t.transport().PostedWith("ObtenerAventuras");
        ASSERT_EQ(posted.size(), 1u) << c.name;
        EXPECT_EQ(net::FormValue(posted[0].form, "ciudad"), c.sent) << c.name;
    }
}

TEST_F(AventurasFixture, NoConnectionRetriesAfterThePauseOtherFailuresStop) {
    // The pause is three seconds. After 2.8 seconds there is still one request; 0.4 seconds later,
    // past the three, the second has gone out.
    m.t.prefs().SetInt("TiempoMensajeNoInternet", 3);
    m.t.transport().Queue("ObtenerAventuras", FakeTransport::Fail(Outcome::ConnectionError));
    // The second attempt gets a different failure, which must not be tried again.
    m.t.transport().Queue("ObtenerAventuras", FakeTransport::Fail(Outcome::ProtocolError));
    m.peticion().ObtenerAventuras();
    m.t.loop().RunFrames(4);
    EXPECT_EQ(m.tituloPopup(), EscenaMenu::Texto("NoInternet"));
    m.t.loop().RunFor(2.8);
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerAventuras").size(), 1u);
    m.t.loop().RunFor(0.4);
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerAventuras").size(), 2u);
    // Ten seconds would be enough for three more pauses, so a count that stays at two shows that
    // the retries have stopped.
    m.t.loop().RunFor(10);
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerAventuras").size(), 2u);
    EXPECT_EQ(m.peticion().textoCarga->text(), "Error de descarga");
    EXPECT_TRUE(m.t.log().ContainsFragment(LogLevel::Info, "error descargando: "));
    EXPECT_TRUE(m.visible("panelDescargar"));
}

TEST_F(AventurasFixture, AnUnreadableListIsADownloadError) {
    // The exchange itself succeeds here, but the body is no list. It ends in the same message as a
    // failed download, with no cards and a carousel that cannot be moved.
    m.t.transport().Queue("ObtenerAventuras", FakeTransport::Answer("<html>"));
    m.peticion().ObtenerAventuras();
    m.t.loop().RunFrames(5);
    EXPECT_EQ(m.peticion().textoCarga->text(), "Error de descarga");
    EXPECT_TRUE(m.tarjetas().empty());
    EXPECT_FALSE(carrusel().interactable());
}

// ---- drawing the cards ----------------------------------------------------------------------

TEST_F(AventurasFixture, DrawingStoresTheCityAndSelectsTheStoredAdventure) {
    // Adventure 12 is third in the list, so page 2 is opened, counting from zero. The city comes
    // from the adventures drawn: 3 replaces the 4 picked by default in the builder.
    m.t.prefs().SetInt("Aventura", 12);
    Pedir({Aventura(10, 3, "Bilbao"), Aventura(11, 3, "Bilbao"), Aventura(12, 3, "Bilbao")});
    EXPECT_EQ(m.t.prefs().GetInt("Ciudad", 0), 3);
    EXPECT_EQ(m.ciudades().CiudadSelecionada, 3);
    EXPECT_EQ(m.Find<ui::Text>("NombreCiudadBoton")->text(), "Bilbao");
    EXPECT_EQ(carrusel().PageCount(), 3);
    EXPECT_EQ(carrusel().CurrentPage(), 2);
    EXPECT_EQ(m.selector().minImageNum, 2);
    EXPECT_TRUE(carrusel().interactable());
    EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "Aventura: 12 en posicion: 2"));
    EXPECT_EQ(m.t.prefs().GetInt("Aventura", 0), 12);

    // The stored 12 is missing here, so the first card is selected and its id, 20, replaces the
    // stored one.
    Pedir({Aventura(20), Aventura(21)});  // the stored adventure is not among them
    EXPECT_EQ(m.t.prefs().GetInt("Aventura", 0), 20);
    EXPECT_EQ(carrusel().CurrentPage(), 0);

    // An empty list is still a valid one, so drawing it succeeds. With no adventure to take a city
    // from, the stored 9 is kept and passed to the city list, and the stored adventure stays at
    // 20.
    m.t.prefs().SetInt("Ciudad", 9);
    ASSERT_TRUE(m.selector().PintarAventuras("[]"));
    EXPECT_EQ(carrusel().PageCount(), 0);
    EXPECT_EQ(m.t.prefs().GetInt("Ciudad", 0), 9);
    EXPECT_EQ(m.ciudades().CiudadSelecionada, 9);
    EXPECT_EQ(m.t.prefs().GetInt("Aventura", 0), 20);
    EXPECT_TRUE(carrusel().interactable());
}

TEST_F(AventurasFixture, ArrowsAtTheEndsCannotBePressed) {
    // A single card is both first and last, so both of its arrows are off. Of three cards, the
    // middle one has both on.
    for (const int count : {1, 3}) {
        std::vector<DatoAventura> list;
        for (int i = 0; i < count; ++i) list.push_back(Aventura(30 + i));
        Pedir(list);
        ASSERT_EQ(m.tarjetas().size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(tarjeta(i).FlechaPrev->interactable(), i != 0) << count << " cards, card " << i;
            EXPECT_EQ(tarjeta(i).FlechaNext->interactable(), i != count - 1) << count << " cards, card " << i;
        }
    }
}

TEST_F(AventurasFixture, OneDotPerCardTheCurrentOneLit) {
    Pedir({Aventura(1), Aventura(2), Aventura(3)});
    EXPECT_EQ(puntos().DotCount(), 3);
    EXPECT_EQ(puntos().Lit(), 0);
    // Moving the carousel also stores the shown adventure's id, not its page: page 1 holds
    // adventure 2, so 2 is stored.
    ASSERT_TRUE(tarjeta(0).FlechaNext->Click());
    EXPECT_EQ(carrusel().CurrentPage(), 1);
    EXPECT_EQ(puntos().Lit(), 1);
    EXPECT_EQ(m.t.prefs().GetInt("Aventura", 0), 2);
    ASSERT_TRUE(tarjeta(1).FlechaPrev->Click());
    EXPECT_EQ(m.t.prefs().GetInt("Aventura", 0), 1);
    // Pressing a dot goes to its page; pressing the lit one keeps it lit.
    auto& dots = *m.selector().panelCirculos;
    ASSERT_TRUE(dots.children()[2]->GetComponent<ui::Toggle>()->PlayerToggle());
    EXPECT_EQ(carrusel().CurrentPage(), 2);
    // A plain toggle would switch off on a second press, which would leave no dot lit for the
    // current page.
    ASSERT_TRUE(dots.children()[2]->GetComponent<ui::Toggle>()->PlayerToggle());
    EXPECT_EQ(puntos().Lit(), 2);

    Pedir({Aventura(1), Aventura(2)});  // a new drawing replaces the dots
    std::size_t live = 0;
    // Dots of the earlier drawing may still be listed as children while they wait to be destroyed,
    // so only the others are counted.
    for (const auto& dot : dots.children()) live += dot->destroyPending() ? 0 : 1;
    EXPECT_EQ(live, 2u);
    EXPECT_EQ(puntos().DotCount(), 2);
    EXPECT_EQ(carrusel().PageCount(), 2);
}

// ---- describing a card ----------------------------------------------------------------------

TEST_F(AventurasFixture, CardShowsItsAdventure) {
    auto a = Aventura(5);
    a.ImagenCabecera = EscenaMenu::ImagenBase64(8, 6);
    a.Dificultad = 3;
    auto b = Aventura(6);
    // This text is no image. The card must still be drawn and its header left without a sprite.
    b.ImagenCabecera = "%%% no es una imagen %%%";
    Pedir({a, b});
    auto& card = tarjeta(0);
    EXPECT_EQ(card.Titulo->text(), "Aventura 5");
    EXPECT_EQ(card.Duracion->text(), "90 min");
    EXPECT_EQ(card.Lugar->text(), "Plaza de la Constitución");
    EXPECT_EQ(card.Descripcion->text(), "Una aventura por la parte vieja.");
    ASSERT_NE(card.ImagenCabecera->sprite(), nullptr);
    EXPECT_EQ(card.ImagenCabecera->sprite()->size(), QSize(8, 6));
    EXPECT_EQ(tarjeta(1).ImagenCabecera->sprite(), nullptr);  // left as it was
    // Difficulty 3 lights the first three of the five marks in white and leaves the other two
    // grey.
    std::vector<QColor> marks;
    for (const auto& mark : card.Dificultad->children()) marks.push_back(mark->GetComponent<ui::Image>()->color());
    const QColor on = QColor::fromRgbF(1, 1, 1, 1), off(96, 96, 96);
    EXPECT_EQ(marks, (std::vector<QColor>{on, on, on, off, off}));
    EXPECT_EQ(card.gameObject().tag(), "FichaAventura");
    EXPECT_NE(card.gameObject().Find("panelRanking"), nullptr);
    EXPECT_NE(card.gameObject().Find("panelBiblioteca"), nullptr);
}

// The flags choose the icons, in the fixed order languages, stairs, audio, dog. A missing one
// leaves no gap: the rest close up and the row stays centred on the template.
TEST_F(AventurasFixture, IconsAreCentredInTheirOrder) {
    struct Case {
        bool multi, escaleras, audio, perro;
        std::vector<QString> iconos;
    };
    const AjustesAventuras ajustes;
    const Case cases[] = {
        {true, false, true, true, {ajustes.iconoMultiidioma, ajustes.iconoAudio, ajustes.iconoPerro}},
        {true,
         true,
         true,
         true,
         {ajustes.iconoMultiidioma, ajustes.iconoEscaleras, ajustes.iconoAudio, ajustes.iconoPerro}},
        {false, false, false, true, {ajustes.iconoPerro}},
        {false, false, false, false, {}},
    };
    for (const auto& c : cases) {
        auto a = Aventura(1);
        a.Multiidioma = c.multi;
        a.Escaleras = c.escaleras;
        a.Audio = c.audio;
        a.Perro = c.perro;
        Pedir({a});
        auto& card = tarjeta(0);
        // Stops here if the number differs, because the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(card.Iconos.size(), c.iconos.size());
        // The card's own icon is a template: it gives the size and the centre of the row, and
        // stays hidden itself.
        const auto& plantilla = *card.Icono.get();
        const double width = plantilla.offsetMax().x - plantilla.offsetMin().x;
        const double centre = (plantilla.offsetMin().x + plantilla.offsetMax().x) / 2;
        const double n = static_cast<double>(c.iconos.size());
        for (std::size_t i = 0; i < c.iconos.size(); ++i) {
            auto* icon = card.Iconos[i];
            EXPECT_EQ(icon->GetComponent<ui::Image>()->source(), c.iconos[i]);
            const auto& layout = *icon->GetComponent<ui::Layout>();
            const double x = (layout.offsetMin().x + layout.offsetMax().x) / 2;
            // Each icon sits a whole number of widths from its neighbour. For three icons the
            // shifts from the centre are -1, 0 and +1 widths; for four they are -1.5, -0.5, 0.5
            // and 1.5; a single icon stays at the centre.
            EXPECT_DOUBLE_EQ(x, centre + (static_cast<double>(i) - (n - 1) / 2) * width) << i;
            EXPECT_DOUBLE_EQ(layout.offsetMax().x - layout.offsetMin().x, width);
            EXPECT_EQ(layout.offsetMin().y, plantilla.offsetMin().y);
        }
        EXPECT_FALSE(plantilla.gameObject().activeSelf());
    }
    // The first case again, for the explanations.
    auto a = Aventura(1);
    a.Multiidioma = a.Audio = a.Perro = true;
    Pedir({a});
    std::vector<QString> texts;
    // The texts are compared in the order of the icons, so an explanation attached to the wrong
    // icon fails.
    for (auto* icon : tarjeta(0).Iconos) texts.push_back(icon->GetComponent<MostrarInformacionIcono>()->texto);
    EXPECT_EQ(texts, (std::vector<QString>{EscenaMenu::Texto("ExplicacionIconoMultiIdioma"),
                                           EscenaMenu::Texto("ExplicacionIconoAudio"),
                                           EscenaMenu::Texto("ExplicacionIconoPerro")}));
    auto& info = *tarjeta(0).Iconos[1]->GetComponent<MostrarInformacionIcono>();
    m.t.loop().RunFrames(1);
    EXPECT_FALSE(info.Cartel->activeSelf());
    // Entering and leaving are called directly, standing in for a mouse pointer over the audio
    // icon.
    info.OnPointerEnter();
    EXPECT_TRUE(info.Cartel->activeSelf());
    EXPECT_EQ(info.TextoCartel->text(), EscenaMenu::Texto("ExplicacionIconoAudio"));
    info.OnPointerExit();
    EXPECT_FALSE(info.Cartel->activeSelf());

    // On a touch screen a press explains an icon and closes the others; a second press closes it.
    const auto press = [&](std::size_t i) { EXPECT_TRUE(tarjeta(0).Iconos[i]->GetComponent<ui::Button>()->Click()); };
    const auto shown = [&](std::size_t i) {
        return tarjeta(0).Iconos[i]->GetComponent<MostrarInformacionIcono>()->Cartel->activeSelf();
    };
    // Icon 0 opens its sign; pressing icon 2 closes that one and opens its own; pressing icon 2
    // again leaves none open.
    press(0);
    EXPECT_TRUE(shown(0));
    press(2);
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(2));
    press(2);
    EXPECT_FALSE(shown(2));
}

TEST_F(AventurasFixture, MapLinkCarriesTheCoordinatesAsReceived) {
    auto a = Aventura(1);
    // The trailing zeros are the point: going through a number would turn 43.3236100 into
    // 43.32361, and the link would no longer match.
    a.Latitud = "43.3236100";
    a.Longitud = "-1.9851";
    Pedir({a});
    ASSERT_TRUE(m.Nodo<ui::Button>("canvasPrincipal/panelSelectorNivel/horizontalScrollSnap/panel/BloqueAventura/"
                                   "panelDatos/botonMapa")
                    .Click());
    EXPECT_EQ(m.urls.Opened(), std::vector<std::string>{"https://www.google.com/maps?q=43.3236100,-1.9851"});
}

// ---- the player's status of each card -------------------------------------------------------

TEST_F(AventurasFixture, EveryCardAsksForThePlayersStatus) {
    m.t.prefs().SetString("idUsuario", "u-17");
    auto tutorial = Aventura(2);
    tutorial.esTutorial = true;
    // Two cards give two requests, in the order of the cards, so the first one carries adventure
    // 1.
    Pedir({Aventura(1), tutorial});
    const auto posted = m.t.transport().PostedWith("ComprobarAventuraUsuario");
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].form,
              (net::Form{{"functionName", "ComprobarAventuraUsuario"}, {"idUsuario", "u-17"}, {"id_aventura", "1"}}));
    EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "Llamando a comprobar aventura: aventura1"));
    // Nothing booked: information and booking button.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Visible(tarjeta(i).panelInformacion));
        EXPECT_TRUE(Visible(controles(i).botonReservar));
        EXPECT_FALSE(Visible(controles(i).botonDownload));
        EXPECT_FALSE(Visible(controles(i).botonIniciar));
        EXPECT_EQ(controles(i).CodigoReserva->text(), "");
    }
    // The two kinds of card differ here. The plain adventure offers a code entry and a booking
    // button; the tutorial has no code entry, and its button offers to create a game instead.
    EXPECT_TRUE(Visible(controles(0).botonIntroducirCodigo));
    EXPECT_EQ(menu::EtiquetaDe(*controles(0).botonReservar.get())->text(), EscenaMenu::Texto("RESERVAR"));
    EXPECT_FALSE(Visible(controles(1).botonIntroducirCodigo));
    EXPECT_EQ(menu::EtiquetaDe(*controles(1).botonReservar.get())->text(), EscenaMenu::Texto("CREARPARTIDA"));
}

TEST_F(AventurasFixture, ABookedAdventureShowsItsCodeAndGoesToThePackageStep) {
    DatoAventuraUsuario estado;
    // The spaces test two uses of the code: the labels show it as received, while the stored
    // preference is trimmed to "abc123".
    estado.id_reserva = " abc123 ";
    estado.id = 55;
    estado.partidaEmpezada = true;
    estado.Bloquear = true;
    estado.PartidaAsociada = 9;
    m.t.transport().SetDefault("ComprobarAventuraUsuario", FakeTransport::Answer("[]"));
    std::vector<bool> continuar;
    // The cards are drawn with nothing booked, and the booking is queued afterwards. Queued
    // earlier, it would have gone to the first card that asked instead of the third.
    Pedir({Aventura(1), Aventura(2), Aventura(3)});
    // Replaces the package step with a recorder, so the test sees that it was reached, and with
    // which flag, without loading a package.
    controles(2).CargarBundle = [&](LoadAssetBundle&, bool c) { continuar.push_back(c); };
    m.t.transport().Queue("ComprobarAventuraUsuario", FakeTransport::Answer(Json({estado})));
    controles(2).ComprobarAventuraUsuario();
    m.t.loop().RunFrames(3);
    const QString code = EscenaMenu::Texto("CodigoReserva") + ": " + " abc123 ";
    EXPECT_EQ(controles(2).CodigoReserva->text(), code);
    EXPECT_EQ(controles(2).CodigoReservaEnPrincipal->text(), code);
    EXPECT_EQ(controles(2).idPartida, 55);
    EXPECT_EQ(m.t.prefs().GetString("IdReserva", ""), "abc123");
    EXPECT_TRUE(Visible(controles(2).panelIrAMiniJuego));  // a tutorial game is still to be played
    // With a booking in force the city can no longer be changed.
    EXPECT_FALSE(m.selector().botonSelecionarCiudad->interactable());
    EXPECT_EQ(carrusel().CurrentPage(), 2);  // the booked card comes forward
    EXPECT_EQ(continuar, std::vector<bool>{true});
    EXPECT_TRUE(controles(2).PartidaEmpezada());
}

// A finished game takes precedence over the booking code in the same status: no code is shown and
// the package step is not reached.
TEST_F(AventurasFixture, AFinishedGameShowsThePreviousGameButtonOnly) {
    DatoAventuraUsuario estado;
    estado.id_reserva = "ABC";
    estado.partidaTerminada = true;
    int pasos = 0;
    Pedir({Aventura(1)});
    controles(0).CargarBundle = [&](LoadAssetBundle&, bool) { ++pasos; };
    m.t.transport().Queue("ComprobarAventuraUsuario", FakeTransport::Answer(Json({estado})));
    controles(0).ComprobarAventuraUsuario();
    m.t.loop().RunFrames(3);
    EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "este usuario tiene una partida anterior: aventura1"));
    EXPECT_TRUE(Visible(controles(0).botonPartidaAnterior));
    for (const auto* button : {&controles(0).botonIniciar, &controles(0).botonIntroducirCodigo,
                               &controles(0).botonReservar, &controles(0).botonDownload})
        EXPECT_FALSE(Visible(*button));
    EXPECT_EQ(controles(0).CodigoReserva->text(), "");
    EXPECT_EQ(pasos, 0);
}

TEST_F(AventurasFixture, GoingToTheBookedAdventureOrTheLinkedTutorial) {
    auto a = Aventura(1);
    // The link holds an adventure id, not a page. Adventure 3 is on page 2, which is where
    // ClickTutorial must end.
    a.TutorialEnlazado = 3;
    Pedir({a, Aventura(2), Aventura(3), Aventura(4)});
    // The argument is also an id: 4 is found on page 3, while the unknown 99 falls back to the
    // first page.
    m.selector().SeleccionarAventuraReserva(4);
    EXPECT_EQ(carrusel().CurrentPage(), 3);
    m.selector().SeleccionarAventuraReserva(99);
    EXPECT_EQ(carrusel().CurrentPage(), 0);
    // A page whose game has started wins over the booked one.
    DatoAventuraUsuario empezada;
    empezada.partidaEmpezada = true;
    // The status is set straight on the card, without a request. Adventure 4 is then asked for
    // again, but page 1 is chosen because its game has started.
    controles(1).datoAventuraUsuario = empezada;
    m.selector().SeleccionarAventuraReserva(4);
    EXPECT_EQ(carrusel().CurrentPage(), 1);
    // The tutorial link belongs to adventure 1, so its card has to be the current one before the
    // click.
    carrusel().GoToScreen(0);
    m.selector().ClickTutorial();
    EXPECT_EQ(carrusel().CurrentPage(), 2);
    EXPECT_EQ(m.t.prefs().GetInt("Aventura", 0), 3);
}

TEST_F(AventurasFixture, PanelsOfAllCards) {
    Pedir({Aventura(1), Aventura(2)});
    // Switched off first, so finding it on afterwards shows that MostrarPanelesModoInicial enabled
    // it.
    m.selector().botonSelecionarCiudad->SetInteractable(false);
    m.selector().MostrarPanelesModoInicial();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Visible(tarjeta(i).panelDatos));
        EXPECT_TRUE(Visible(tarjeta(i).panelInformacion));
        EXPECT_FALSE(Visible(tarjeta(i).panelPrincipal));
        EXPECT_FALSE(Visible(tarjeta(i).panelLoading));
    }
    EXPECT_TRUE(m.selector().botonSelecionarCiudad->interactable());
    // Drops the two status requests sent while drawing, so the counts below start from zero.
    m.t.transport().ClearRecords();
    // Hiding the panels sends nothing; showing them again asks for the status of both cards.
    m.selector().MostrarPanelesCompletos(false);
    m.t.loop().RunFrames(3);
    EXPECT_FALSE(tarjeta(0).panelDatos->activeSelf());
    EXPECT_TRUE(m.t.transport().PostedWith("ComprobarAventuraUsuario").empty());
    m.selector().MostrarPanelesCompletos(true);
    m.t.loop().RunFrames(3);
    EXPECT_TRUE(tarjeta(0).panelDatos->activeSelf());
    EXPECT_EQ(m.t.transport().PostedWith("ComprobarAventuraUsuario").size(), 2u);
    // The records are not cleared in between, so the two new requests bring the total to four.
    m.selector().ComprobarTodosLosBotones();
    m.t.loop().RunFrames(3);
    EXPECT_EQ(m.t.transport().PostedWith("ComprobarAventuraUsuario").size(), 4u);
    EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "Aqui en comprobar todos los botones"));
}

TEST_F(AventurasFixture, WithoutCardsTheFullPanelsWaitASecond) {
    // Nothing has been drawn, so there are no cards to show. The city button is still off after
    // 0.9 seconds and back on after 1.1, on either side of the one-second wait.
    m.selector().botonSelecionarCiudad->SetInteractable(false);
    m.selector().MostrarPanelesCompletos(true);
    m.t.loop().RunFor(0.9);
    EXPECT_FALSE(m.selector().botonSelecionarCiudad->interactable());
    m.t.loop().RunFor(0.2);
    EXPECT_TRUE(m.selector().botonSelecionarCiudad->interactable());
}

TEST_F(AventurasFixture, ChangingCityStartsTheMenuAgain) {
    int loads = 0;
    // Counts loads of this one scene; a load under another name adds nothing.
    const auto token = m.t.scenes().OnSceneLoaded([&](Scene& s) { loads += s.name() == "menuPrincipal"; });
    m.t.prefs().SetInt("Ciudad", 4);
    // Picking the city already stored must not reload the menu. Picking 6 afterwards stores it and
    // loads the scene once.
    m.ciudades().CiudadSelecionada = 4;
    m.selector().ObtenerAventurasCiudad();
    m.t.loop().RunFrames(1);
    EXPECT_EQ(loads, 0);
    m.ciudades().CiudadSelecionada = 6;
    m.selector().ObtenerAventurasCiudad();
    m.t.loop().RunFrames(1);
    EXPECT_EQ(m.t.prefs().GetInt("Ciudad", 0), 6);
    EXPECT_EQ(loads, 1);
}

// ---- booking button and tutorial games ------------------------------------------------------

struct ReservaFixture : AventurasFixture {
    // The base SetUp comes first, because the list can be drawn only in a loaded menu. Card 0 is
    // the plain adventure and card 1 the tutorial; location is granted so that tests which need a
    // refusal set it themselves.
    void SetUp() override {
        AventurasFixture::SetUp();
        auto tutorial = Aventura(2);
        tutorial.esTutorial = true;
        Pedir({Aventura(1), tutorial});
        m.permisos.SetStatus(device::Permission::Location, device::PermissionStatus::Granted);
    }
    // Moves the simulated device, starts the location service and lets 1.5 seconds pass so that a
    // position is available before the test goes on.
    void En(double lat, double lon) {
        m.ubicacion.MoveTo({lat, lon});
        m.ubicacion.Start(10, 10);
        m.t.loop().RunFor(1.5);
    }
};

TEST_F(ReservaFixture, AnAdventureIsBookedOnItsWebPage) {
    // A plain adventure needs no position: the button opens the booking link received with the
    // list.
    ASSERT_TRUE(controles(0).botonReservar->Click());
    EXPECT_EQ(m.urls.Opened(), std::vector<std::string>{"https://www.ombravela.com/reservar/1"});
}

TEST_F(ReservaFixture, ATutorialIsRequestedOnlyFromItsStartArea) {
    // Latitude 43.0 is below the area's minimum of 43.32, so a message appears instead of the
    // request window.
    En(43.0, -2.5);  // far away
    ASSERT_TRUE(controles(1).botonReservar->Click());
    EXPECT_FALSE(m.objeto("panelSolicitarTutorial").activeSelf());
    EXPECT_EQ(m.tituloPopup(), EscenaMenu::Texto("LugarInicioSolicitarCodigo"));
    // The message closes by itself; 3.1 seconds is enough for it to be gone.
    m.t.loop().RunFor(3.1);
    EXPECT_TRUE(m.popups().empty());

    // Now inside the area on both axes, so the window opens for adventure 2, and no web page is
    // opened for a tutorial.
    En(43.325, -1.985);
    ASSERT_TRUE(controles(1).botonReservar->Click());
    EXPECT_TRUE(m.visible("panelSolicitarTutorial"));
    EXPECT_EQ(m.tutorial().datoAventura.ID, 2);
    EXPECT_TRUE(m.urls.Opened().empty());
}

TEST_F(ReservaFixture, TheAreaCheckCanBeSwitchedOffAndTheLocationCheckComesFirst) {
    // A 0 turns the area check off, and then the window opens even without a known position.
    m.t.prefs().SetInt("IniciarAventuraGPSFueraArea", 0);
    ASSERT_TRUE(controles(1).botonReservar->Click());  // no fix at all
    EXPECT_TRUE(m.visible("panelSolicitarTutorial"));
    // Closed again so that the check below cannot pass or fail because of the window opened above.
    m.tutorial().Cerrar();
    // Even with the area check off, a denied permission keeps the window shut and leads to one
    // permission request.
    m.permisos.SetStatus(device::Permission::Location, device::PermissionStatus::Denied);
    ASSERT_TRUE(controles(1).botonReservar->Click());
    EXPECT_FALSE(m.objeto("panelSolicitarTutorial").activeSelf());
    EXPECT_EQ(m.permisos.RequestCount(device::Permission::Location), 1);
}

TEST_F(ReservaFixture, TutorialWindowChecksTheAddressAndSendsTheRequest) {
    m.t.prefs().SetInt("IniciarAventuraGPSFueraArea", 0);
    controles(1).IrAReservar();
    auto& window = m.tutorial();
    auto& email = *window.email.get();
    auto& probar = *window.botonQuieroProbar.get();
    EXPECT_FALSE(probar.interactable());
    // Without an @ the button stays off. The next address has a letter outside ASCII in its domain
    // and must be accepted.
    ASSERT_TRUE(email.PlayerEdit("ana.example.com"));
    EXPECT_FALSE(probar.interactable());
    ASSERT_TRUE(email.PlayerEdit("ana@bücher.de"));
    EXPECT_TRUE(probar.interactable());

    // The address is set from code and the handler called directly, which goes around the button's
    // state. The handler has to show the error and send nothing.
    window.email->SetText("ana@");  // the window's own check refuses it even if the button were pressed
    window.pulsarQuieroProbar();
    EXPECT_TRUE(window.errorEmail->activeSelf());
    EXPECT_TRUE(m.t.transport().PostedWith("CrearPartidaTutorial").empty());

    // Queued only now: the refused attempt above posted nothing, so this answer is left for the
    // valid address.
    m.t.transport().Queue("CrearPartidaTutorial", FakeTransport::Answer("ok"));
    ASSERT_TRUE(email.PlayerEdit("ana@example.com"));
    ASSERT_TRUE(probar.Click());
    EXPECT_FALSE(window.errorEmail->activeSelf());
    m.t.loop().RunFrames(3);
    const auto posted = m.t.transport().PostedWith("CrearPartidaTutorial");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(
        posted[0].form,
        (net::Form{{"id_aventura", "2"}, {"email", "ana@example.com"}, {"functionName", "CrearPartidaTutorial"}}));
    // After a success the window changes role: the sending button is hidden, and the other one now
    // leads to the code entry.
    EXPECT_EQ(window.MensajeAlerta->text(), EscenaMenu::Texto("YaHemosEnviadoMail"));
    EXPECT_EQ(menu::EtiquetaDe(*window.botonTengoCodigo.get())->text(), EscenaMenu::Texto("HERECIBIDOCODIGO"));
    EXPECT_FALSE(probar.gameObject().activeSelf());

    ASSERT_TRUE(window.botonTengoCodigo->Click());
    EXPECT_FALSE(window.gameObject().activeSelf());
    EXPECT_TRUE(m.visible("CartelCodigo"));
}

// "I have a code" after "I have no code": the card's button and the tutorial window's button both
// open the menu's booking screen again, at its code panel.
TEST_F(AventurasFixture, AfterNoCodeTheCardAndTheTutorialWindowOpenTheBookingScreenAgain) {
    // Uses the base fixture, since both cases draw the cards themselves through the "no code"
    // button. The area check is off and location granted, so the tutorial window can open without
    // a position.
    auto tutorial = Aventura(2);
    tutorial.esTutorial = true;
    m.t.prefs().SetInt("IniciarAventuraGPSFueraArea", 0);
    m.permisos.SetStatus(device::Permission::Location, device::PermissionStatus::Granted);
    struct Case {
        const char* name;
        std::function<void()> abrir;
    };
    const Case cases[] = {
        {"card",
         [&] {
             // The card's way takes two presses: the first opens the code panel on the card, and
             // the button in that panel goes on to the booking screen.
             ASSERT_TRUE(controles(0).botonIntroducirCodigo->Click());
             ASSERT_TRUE(Visible(controles(0).panelCodigoReserva));
             ASSERT_TRUE(m.Nodo<ui::Button>("canvasPrincipal/panelSelectorNivel/horizontalScrollSnap/panel/"
                                            "BloqueAventura/panelCodigoReservaTarjeta/botonIrACodigo")
                             .Click());
             EXPECT_FALSE(Visible(controles(0).panelCodigoReserva));
         }},
        {"tutorial window",
         [&] {
             ASSERT_TRUE(controles(1).botonReservar->Click());
             ASSERT_TRUE(m.visible("panelSolicitarTutorial"));
             ASSERT_TRUE(m.tutorial().botonTengoCodigo->Click());
             EXPECT_FALSE(m.objeto("panelSolicitarTutorial").activeSelf());
         }},
    };
    for (const auto& c : cases) {
        // Both passes start from the booking screen, which the drawing of the cards closes again
        // further down.
        m.reserva().gameObject().SetActive(true);
        m.t.loop().RunFrames(1);
        m.t.transport().Queue("ObtenerAventuras", FakeTransport::Answer(Json({Aventura(1), tutorial})));
        ASSERT_TRUE(
            m.Nodo<ui::Button>("canvasPrincipal/ControladorCodigoReserva/CartelCodigo/BotonNoTengoCodigo").Click());
        m.t.loop().RunFrames(6);
        ASSERT_FALSE(m.visible(ControladorCodigoReserva::kObjeto)) << c.name << ": the cards are drawn";
        ASSERT_TRUE(m.visible("panelNecesitasCodigo")) << c.name;
        ASSERT_EQ(m.tarjetas().size(), 2u) << c.name;
        c.abrir();
        // The screen must come back at its code panel: neither the download panel nor the team
        // choice from an earlier step may still be showing, and the prompt on the cards is gone.
        EXPECT_TRUE(m.visible(ControladorCodigoReserva::kObjeto)) << c.name;
        EXPECT_TRUE(m.visible("CartelCodigo")) << c.name;
        EXPECT_TRUE(m.visible("InputCodigoReserva")) << c.name;
        EXPECT_FALSE(m.visible("panelDescargar")) << c.name;
        EXPECT_FALSE(m.visible("SeleccionEquipo")) << c.name;
        EXPECT_FALSE(m.visible("panelNecesitasCodigo")) << c.name;
    }
}

// A refusal is a failed exchange or one of the fixed refusal words, which come with status 200.
TEST_F(ReservaFixture, AFailedOrRefusedTutorialRequestShowsTheUnexpectedError) {
    m.t.prefs().SetInt("IniciarAventuraGPSFueraArea", 0);
    struct Case {
        const char* name;
        FakeTransport::Script reply;
    };
    // Only the first case is a failed exchange. The other two succeed, so the body has to be
    // compared with the refusal words.
    const Case cases[] = {{"protocol error", FakeTransport::Fail(Outcome::ProtocolError)},
                          {"Error", FakeTransport::Answer("Error")},
                          {"[]", FakeTransport::Answer("[]")}};
    for (const auto& c : cases) {
        // Cleared per case, so the error line found below was written by this reply and not by an
        // earlier one.
        m.t.log().Clear();
        controles(1).IrAReservar();
        m.t.transport().Queue("CrearPartidaTutorial", c.reply);
        m.tutorial().email->SetText("ana@example.com");
        m.tutorial().pulsarQuieroProbar();
        m.t.loop().RunFrames(3);
        EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "error creando aventura")) << c.name;
        EXPECT_EQ(m.tituloPopup(), EscenaMenu::Texto("ErrorInesperado")) << c.name;
        EXPECT_NE(m.tutorial().MensajeAlerta->text(), EscenaMenu::Texto("YaHemosEnviadoMail")) << c.name;
        // The sending button stays, so the player can try again from the same window.
        EXPECT_TRUE(m.tutorial().botonQuieroProbar->gameObject().activeSelf()) << c.name;
        // Lets the message close, so the next case starts without one on screen.
        m.t.loop().RunFor(3.1);
        EXPECT_TRUE(m.popups().empty()) << c.name;
    }
}

// The other two senders read the reply as the booking code: a refusal word is never stored as one.
TEST_F(ReservaFixture, ARefusedTutorialGameKeepsTheCodeInForce) {
    m.t.prefs().SetString("IdReserva", "ABC12");
    m.t.prefs().SetInt("Aventura", 2);
    for (const char* word : {"Error", "[]"}) {
        // The same word is queued twice, once for the card and once for the booking controller,
        // because both read the reply as a code.
        m.t.transport().Queue("CrearPartidaTutorial", FakeTransport::Answer(word));
        controles(1).CrearPartidaTutorial();
        m.t.loop().RunFrames(3);
        m.t.transport().Queue("CrearPartidaTutorial", FakeTransport::Answer(word));
        m.peticion().CrearPartidaTutorial(2);
        m.t.loop().RunFrames(3);
        // The earlier booking stays stored, the code field does not show the word, and the card
        // opens no code panel.
        EXPECT_EQ(m.t.prefs().GetString("IdReserva", ""), "ABC12") << word;
        EXPECT_NE(m.peticion().inputCodigoReserva->text(), QString::fromLatin1(word)) << word;
        EXPECT_FALSE(Visible(controles(1).panelCodigoReserva)) << word;
    }
}

TEST_F(ReservaFixture, ACardsOwnTutorialGameBringsItsCode) {
    m.t.prefs().SetInt("Aventura", 2);
    // The reply has blanks around the code and a line break; "TUT42" is what must be stored.
    m.t.transport().Queue("CrearPartidaTutorial", FakeTransport::Answer(" TUT42 \n"));
    controles(1).CrearPartidaTutorial();
    m.t.loop().RunFrames(3);
    const auto posted = m.t.transport().PostedWith("CrearPartidaTutorial");
    ASSERT_EQ(posted.size(), 1u);
    // Unlike the tutorial window's request, this one carries no email.
    EXPECT_EQ(posted[0].form, (net::Form{{"id_aventura", "2"}, {"functionName", "CrearPartidaTutorial"}}));
    EXPECT_EQ(m.t.prefs().GetString("IdReserva", ""), "TUT42");
    EXPECT_TRUE(m.t.log().ContainsFragment(LogLevel::Info, "partida creada con codigo de reserva: "));
    EXPECT_TRUE(tarjeta(1).panelInformacion->activeSelf());
    EXPECT_FALSE(tarjeta(1).panelPartidaAnterior->activeSelf());
    // Both booking buttons are switched off once the game exists, so they cannot create another
    // one.
    EXPECT_FALSE(controles(1).botonReservar->interactable());
    EXPECT_FALSE(controles(1).botonReservarAnterior->interactable());
    EXPECT_TRUE(Visible(controles(1).panelCodigoReserva));
}

TEST_F(ReservaFixture, TheBookingControllersTutorialGameFillsTheCodeField) {
    m.t.transport().Queue("CrearPartidaTutorial", FakeTransport::Answer("TUT7 "));
    m.peticion().CrearPartidaTutorial(2);
    m.t.loop().RunFrames(3);
    // The field shows the reply with its trailing space, while the stored code is trimmed to
    // "TUT7".
    EXPECT_EQ(m.peticion().inputCodigoReserva->text(), "TUT7 ");
    EXPECT_EQ(m.t.prefs().GetString("IdReserva", ""), "TUT7");
    // A failed second request must leave the code from the first one in place.
    m.t.transport().Queue("CrearPartidaTutorial", FakeTransport::Fail(Outcome::ConnectionError));
    m.peticion().CrearPartidaTutorial(2);
    m.t.loop().RunFrames(3);
    EXPECT_TRUE(m.t.log().Contains(LogLevel::Info, "error creando aventura"));
    EXPECT_EQ(m.t.prefs().GetString("IdReserva", ""), "TUT7");
}

}  // namespace
}  // namespace omb
