/*
 * Checks the language window from the backend's list to the confirmed choice. Opening the window
 * posts ObtenerIdiomas, and the reply fills the dropdown and decides which option is selected. Two
 * prefs hold the state: Idioma follows every pick, and IdiomaSeleccionado is set once the choice
 * is accepted, after which the window no longer asks. Replies have to be set up before the window
 * is opened.
 */
#include <gtest/gtest.h>

#include "app/menu/common/Construir.h"
#include "tests/app/menu/startup/EscenaMenu.h"

namespace omb {
namespace {

using net::FakeTransport;
using protocol::Idioma;
using testing::EscenaMenu;

// The last field is the name kept in the Idioma pref, while the second is the one shown in the
// dropdown. The two valid flags differ in size, so a test can tell which picture reached which
// option.
const Idioma kEs{1, "Español", EscenaMenu::ImagenBase64(6, 4), "Spanish"};
const Idioma kEu{2, "Euskara", "not a flag!", "Basque"};
const Idioma kFr{3, "Français", "aGVsbG8gd29ybGQ=", "French"};  // Base64, but not a picture
const Idioma kEn{4, "English", EscenaMenu::ImagenBase64(5, 5), "English"};

struct ListaFixture : ::testing::Test {
    EscenaMenu m{testing::OpcionesEscena{false}};
    ui::Dropdown& dropdown() { return *m.ventana().dListaIdiomas.get(); }
    void SetUp() override {
        m.Cargar();
        m.t.loop().RunFrames(1);
    }
    // Sets the reply, opens the window and runs enough frames for the reply to arrive and the
    // options to be filled. A language pref has to be stored before this call, since the
    // preselection reads it.
    void Mostrar(const std::vector<Idioma>& idiomas) {
        m.t.transport().SetDefault("ObtenerIdiomas", FakeTransport::Answer(EscenaMenu::Json(idiomas)));
        m.ventana().MostrarEleccionIdioma();
        m.t.loop().RunFrames(4);
    }
    std::vector<QString> Textos() {
        std::vector<QString> texts;
        for (const auto& option : dropdown().options()) texts.push_back(option.text);
        return texts;
    }
};

TEST_F(ListaFixture, OptionsFollowTheReplyWithTheirFlagsAndTheStoredLanguageIsSelected) {
    m.t.prefs().SetString("Idioma", "Basque");
    Mostrar({kEs, kEu, kFr, kEn});
    const auto posted = m.t.transport().PostedWith("ObtenerIdiomas");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].form, (net::Form{{"functionName", "ObtenerIdiomas"}}));
    EXPECT_EQ(Textos(), (std::vector<QString>{"Español", "Euskara", "Français", "English"}));
    // A flag that cannot be decoded costs the option its picture and nothing else. The option
    // keeps its place, so dropdown positions still match the reply.
    const auto& options = dropdown().options();
    ASSERT_NE(options[0].image, nullptr);
    EXPECT_EQ(options[0].image->size(), QSize(6, 4));
    EXPECT_EQ(options[1].image, nullptr);  // not Base64
    EXPECT_EQ(options[2].image, nullptr);  // not a picture
    EXPECT_EQ(options[3].image->size(), QSize(5, 5));
    // Basque is the second entry of the reply, hence position 1.
    EXPECT_EQ(dropdown().value(), 1);
    EXPECT_EQ(m.t.prefs().GetString("Idioma", ""), "Basque");
    EXPECT_TRUE(m.visible("botonAceptarIdioma"));
    EXPECT_EQ(m.idiomas().idiomas.size(), 4u);
    // The entries kept beside the dropdown follow the reply's order too, including the language
    // whose flag failed.
    EXPECT_EQ(m.idiomas().opciones[2].first.IdiomaCor, "French");
}

// The stored language is looked for first, and the system's is used when none is stored. A
// language missing from the list gives way to English, and the fallback is stored as well. Without
// English, both the selection and the pref stay as they were.
TEST_F(ListaFixture, WhichOptionIsPreselected) {
    struct Case {
        const char* name;
        std::string stored;
        QString system;
        std::vector<Idioma> list;
        int selected;        // -1: the selection is left as it is (a warning says why)
        std::string idioma;  // stored afterwards
    };
    const Case cases[] = {
        {"stored language", "French", "English", {kEs, kFr, kEn}, 1, "French"},
        {"system language when none is stored", "", "Spanish", {kEu, kEs, kEn}, 1, "Spanish"},
        {"missing language falls back to English", "Basque", "English", {kEs, kFr, kEn}, 2, "English"},
        {"no English either", "Basque", "English", {kEs, kFr}, -1, "Basque"},
    };
    for (const auto& c : cases) {
        // Every case builds its own scene because the system language is set before loading, and
        // the fixture's scene is already loaded.
        EscenaMenu local{testing::OpcionesEscena{false}};
        local.sistema = c.system;
        local.Cargar();
        local.t.loop().RunFrames(1);
        local.t.prefs().SetString("Idioma", c.stored);
        local.t.transport().SetDefault("ObtenerIdiomas", FakeTransport::Answer(EscenaMenu::Json(c.list)));
        local.ventana().MostrarEleccionIdioma();
        local.t.loop().RunFrames(4);
        auto& list = *local.ventana().dListaIdiomas.get();
        EXPECT_EQ(list.options().size(), c.list.size()) << c.name;
        // An untouched selection reads as 0, the position the dropdown starts with.
        EXPECT_EQ(list.value(), c.selected < 0 ? 0 : c.selected) << c.name;
        EXPECT_EQ(local.t.prefs().GetString("Idioma", "?"), c.idioma) << c.name;
        // Comparing with the condition checks both ways: the warning must appear when nothing
        // could be selected and must be absent otherwise.
        EXPECT_EQ(local.t.log().Contains(LogLevel::Warning,
                                         "El idioma seleccionado 'English' no se encontró en la lista de opciones."),
                  c.selected < 0)
            << c.name;
    }
}

TEST_F(ListaFixture, PickingAnotherLanguageChangesEveryTextBeforeAccepting) {
    m.t.prefs().SetString("Idioma", "English");
    Mostrar({kEs, kEn});
    auto& aviso = m.Nodo<ui::Text>("canvasPrincipal/panelCondiciones/Tarjeta/Titulo");  // hidden, still follows
    auto& aceptar = *menu::EtiquetaDe(*m.ventana().botonAceptarIdioma.get());
    EXPECT_EQ(aviso.text(), EscenaMenu::Texto("CondicionesTitulo", "English"));
    EXPECT_EQ(aceptar.text(), EscenaMenu::Texto("Aceptar", "English"));
    // Position 0 is Spanish. Picking it stores the language and repaints the texts at once, while
    // IdiomaSeleccionado stays unset until the accept button is clicked.
    ASSERT_TRUE(dropdown().PlayerSelect(0));
    EXPECT_EQ(m.t.prefs().GetString("Idioma", ""), "Spanish");
    EXPECT_EQ(aviso.text(), EscenaMenu::Texto("CondicionesTitulo", "Spanish"));
    EXPECT_EQ(aceptar.text(), EscenaMenu::Texto("Aceptar", "Spanish"));
    EXPECT_FALSE(m.t.prefs().HasKey("IdiomaSeleccionado"));
    ASSERT_TRUE(m.ventana().botonAceptarIdioma->Click());
    EXPECT_EQ(m.t.prefs().GetInt("IdiomaSeleccionado", 0), 1);
    EXPECT_EQ(m.t.prefs().GetString("Idioma", ""), "Spanish");
}

TEST_F(ListaFixture, AFailedListIsOnlyLogged) {
    m.t.transport().SetDefault("ObtenerIdiomas", FakeTransport::Fail(net::Outcome::ProtocolError));
    m.ventana().MostrarEleccionIdioma();
    // Ten seconds leave room for a repeated request, so a count of one shows that the failure is
    // not retried in that time.
    m.t.loop().RunFor(10);
    EXPECT_EQ(m.t.transport().PostedWith("ObtenerIdiomas").size(), 1u);
    EXPECT_TRUE(m.t.log().ContainsFragment(LogLevel::Info, "error obteniendo las idiomas: "));
    EXPECT_TRUE(dropdown().options().empty());
}

// With the choice already confirmed, the window puts itself and its controls away and leaves the
// loading button showing, without a request to the backend.
TEST_F(ListaFixture, AConfirmedLanguageClosesTheWindowWithoutAsking) {
    m.t.prefs().SetInt("IdiomaSeleccionado", 1);
    m.ventana().MostrarEleccionIdioma();
    m.t.loop().RunFrames(3);
    EXPECT_TRUE(m.t.transport().PostedWith("ObtenerIdiomas").empty());
    EXPECT_FALSE(m.ventana().gameObject().activeSelf());
    EXPECT_FALSE(m.objeto("dListaIdiomas").activeSelf());
    EXPECT_FALSE(m.objeto("botonAceptarIdioma").activeSelf());
    EXPECT_TRUE(m.objeto("botonCargando").activeSelf());
}

}  // namespace
}  // namespace omb
