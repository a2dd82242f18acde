/*
 * Checks the library panel from the backend's reply to the screen and the browser. Each test sets
 * the answer to ObtenerBiblioteca first, because AbrirBiblioteca sends the request, and then reads
 * the entries in listaDatos, which keep the reply's order. Tapping an entry ends in an explanation
 * card, an opened link or just a log line, and the tests tell these apart through the scene's
 * cards, m.urls and the log.
 */
#include <gtest/gtest.h>

#include "app/backend/CartelAviso.h"
#include "tests/app/results/ResultsScene.h"

namespace omb {
namespace {

using protocol::DatoBiblio;
using testing::EscenaMenu;
using testing::ResultsScene;

using LibraryFixture = ResultsScene;

// Ends in the middle of a word, so the listing is seen to count characters and not to look for a
// word boundary.
const std::string k60 = "La plaza fue coso taurino y sus balcones numerados eran palc";  // 60 characters
// One character over the limit: the listing drops the final "o" and adds three dots.
const std::string k61 = k60 + "o";

// A link takes the listing even when there is a text. In the last case the 60th character is a
// blank, so the cut text loses it and the dots follow the 59th character directly.
TEST_F(LibraryFixture, EntriesListTheLinkTheWholeShortTextOrTheCutLongText) {
    struct Caso {
        const char* nombre;
        DatoBiblio dato;
        QString listado;
    };
    const Caso casos[] = {
        {"link and text",
         {"Plaza", "https://ombravela.test/plaza", "Un texto.", "", "", ""},
         EscenaMenu::Texto("VERMAS")},
        {"60 characters", {"Plaza", "", k60, "", "", ""}, QString::fromStdString(k60)},
        {"61 characters", {"Plaza", "", k61, "", "", ""}, QString::fromStdString(k60) + "..."},
        {"cut at a blank",
         {"Plaza", "", k60.substr(0, 59) + " más texto", "", "", ""},
         QString::fromStdString(k60.substr(0, 59)) + "..."},
    };
    std::vector<DatoBiblio> datos;
    for (const auto& caso : casos) datos.push_back(caso.dato);
    Responder("ObtenerBiblioteca", datos);
    // Set before the panel opens, since the request carries this language in its idioma field.
    m.t.prefs().SetString("Idioma", "English");
    AbrirBiblioteca();
    auto& b = biblioteca();
    ASSERT_EQ(b.listaDatos.size(), std::size(casos));
    // The first entry keeps the template's colour, which the other even entries must share; odd
    // ones take the fixed colour.
    const QColor plantilla = b.listaDatos[0]->fondo->color();
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].nombre);
        EXPECT_EQ(b.listaDatos[i]->txtTitulo->text(), "Plaza");
        EXPECT_EQ(b.listaDatos[i]->txtDato->text(), casos[i].listado);
        EXPECT_EQ(b.listaDatos[i]->fondo->color(), i % 2 == 1 ? ControladorBiblioteca::ColorEntradaImpar() : plantilla);
    }
    const auto posted = m.t.transport().PostedWith("ObtenerBiblioteca");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].form, (net::Form{{"functionName", "ObtenerBiblioteca"},
                                         {"ID_AVENTURA", "7"},
                                         {"idioma", "English"},
                                         {"idUsuario", "p-17"}}));
}

// Tapping reverses the listing's preference: an entry with both a text and a link opens the card
// and leaves the browser alone. The card shows title and text without their surrounding blanks.
TEST_F(LibraryFixture, TappingShowsTheTextBeforeTheLinkAndOpensALinkOnlyEntry) {
    Responder("ObtenerBiblioteca",
              std::vector<DatoBiblio>{
                  {"  Plaza  ", "https://ombravela.test/plaza", "  El texto entero.  ", "", "", ""},
                  {"Enlace", "https://ombravela.test/solo", "", "", "", ""},
                  {"Nada", "", "", "", "", ""},
              });
    AbrirBiblioteca();
    auto& b = biblioteca();
    ASSERT_EQ(b.listaDatos.size(), 3u);

    b.listaDatos[0]->abrirExplicacionGrande();
    auto carteles = m.t.scenes().FindAll<CartelExplicacion>();
    ASSERT_EQ(carteles.size(), 1u);
    EXPECT_EQ(carteles[0]->titulo->text(), "Plaza");
    EXPECT_EQ(carteles[0]->texto->text(), "El texto entero.");
    EXPECT_TRUE(m.urls.Opened().empty());

    b.listaDatos[1]->abrirExplicacionGrande();
    EXPECT_EQ(m.urls.Opened(), (std::vector<std::string>{"https://ombravela.test/solo"}));
    // Still the one card from the first entry: a link-only entry opens no card of its own.
    EXPECT_EQ(m.t.scenes().FindAll<CartelExplicacion>().size(), 1u);

    // With neither text nor link the tap only leaves a log line, and the count of opened links
    // stays at one.
    b.listaDatos[2]->abrirExplicacionGrande();
    EXPECT_TRUE(m.t.log().ContainsFragment(LogLevel::Info, "No tiene dato para ver"));
    EXPECT_EQ(m.urls.Opened().size(), 1u);
}

// The refused values cover other schemes, a web scheme with no host and plain words. The scheme is
// matched without regard to capitals, and the accepted link is passed on exactly as received.
TEST_F(LibraryFixture, OnlyWebLinksFromTheBackendReachTheBrowser) {
    const std::vector<std::string> rechazados = {"file:///etc/passwd", "javascript:alert(1)",
                                                 "intent://scan/#Intent;scheme=zxing;end", "https://",
                                                 "no es un enlace"};
    std::vector<DatoBiblio> datos;
    for (const auto& url : rechazados) datos.push_back({"Enlace", url, "", "", "", ""});
    datos.push_back({"Web", "HTTP://ombravela.test/ok", "", "", "", ""});
    Responder("ObtenerBiblioteca", datos);
    AbrirBiblioteca();
    auto& b = biblioteca();
    ASSERT_EQ(b.listaDatos.size(), datos.size());
    // Every entry is tapped, so the single opened link also shows that a refusal does not stop
    // later entries from working.
    for (const auto& entrada : b.listaDatos) entrada->abrirExplicacionGrande();
    EXPECT_EQ(m.urls.Opened(), (std::vector<std::string>{"HTTP://ombravela.test/ok"}));
    EXPECT_TRUE(m.t.log().ContainsFragment(LogLevel::Warning, "enlace de biblioteca rechazado: file:///etc/passwd"));
}

// Both coordinates are needed for a place. With them the map button shows and the picture object
// is hidden, yet the picture is still decoded and assigned; the 40 by 30 size tells it from the
// second entry's 20 by 10.
TEST_F(LibraryFixture, APlaceShowsTheMapButtonAndThePictureStillBecomesTheEntrysPicture) {
    Responder("ObtenerBiblioteca",
              std::vector<DatoBiblio>{{"Plaza", "", "Texto", "43.3237", "-1.9852", EscenaMenu::ImagenBase64(40, 30)},
                                      {"Sin lugar", "", "Texto", "43.3237", "", EscenaMenu::ImagenBase64(20, 10)}});
    AbrirBiblioteca();
    auto& b = biblioteca();
    ASSERT_EQ(b.listaDatos.size(), 2u);
    auto& conLugar = *b.listaDatos[0].get();
    EXPECT_TRUE(conLugar.botMapa->activeSelf());
    EXPECT_FALSE(conLugar.objImagen->gameObject().activeSelf());
    ASSERT_TRUE(conLugar.ImagenSprite);
    EXPECT_EQ(conLugar.ImagenSprite->size(), QSize(40, 30));
    EXPECT_EQ(conLugar.objImagen->sprite(), conLugar.ImagenSprite);
    conLugar.abrirMapa();
    EXPECT_EQ(m.urls.Opened(), (std::vector<std::string>{"https://www.google.com/maps?q=43.3237,-1.9852"}));

    auto& sinLugar = *b.listaDatos[1].get();  // one coordinate is no place
    EXPECT_FALSE(sinLugar.botMapa->activeSelf());
    EXPECT_TRUE(sinLugar.objImagen->gameObject().activeSelf());
    // Called directly, past the hidden button: without a full place it opens nothing.
    sinLugar.abrirMapa();
    EXPECT_EQ(m.urls.Opened().size(), 1u);
}

// An empty reply still ends the loading state: the spinner goes and the message takes the list's
// place.
TEST_F(LibraryFixture, AnEmptyLibrarySaysSo) {
    Responder("ObtenerBiblioteca", std::vector<DatoBiblio>{});
    AbrirBiblioteca();
    auto& b = biblioteca();
    EXPECT_TRUE(b.txtBibliotecaVacia->activeSelf());
    EXPECT_FALSE(b.panelLista->activeSelf());
    EXPECT_FALSE(b.spinnerLoading->activeSelf());
}

}  // namespace
}  // namespace omb
