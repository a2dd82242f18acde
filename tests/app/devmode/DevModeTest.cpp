/*
 * Drives the menu's developer panel through a test scene on a simulated loop, then checks the
 * geolocation helper directly. Each scene test puts stored preferences in place, loads the menu,
 * runs frames so that it settles, and only then presses widgets or calls the panel's methods.
 * Results are read back from the preference store, the node tree, the log or the message text.
 * That order matters, since the panel picks up its initial state from preferences already stored
 * when the menu opens.
 */
#include <gtest/gtest.h>

#include "app/devmode/ControlDevGeoloc.h"
#include "app/devmode/DevMode.h"
#include "app/devmode/PantallaDevMode.h"
#include "tests/app/menu/startup/EscenaMenu.h"

namespace omb {
namespace {

using testing::EscenaMenu;

struct DevModeFixture : ::testing::Test {
    EscenaMenu m{testing::OpcionesEscena{false}};
    // The city reply and the extra scene have to be in place before the menu loads, so preferences
    // a test depends on are also set before calling this. The two frames afterwards let the menu
    // finish starting.
    void Cargar() {
        m.t.transport().SetDefault("ObtenerCiudades", net::FakeTransport::Answer("[]"));
        m.t.scenes().Register("PruebaMinijuego", [](Scene& s) { s.AddRoot("minijuego"); });
        m.Cargar();
        m.t.loop().RunFrames(2);
    }
    DevMode& dev() { return *m.Find<DevMode>(kObjetoDevMode); }
    ui::Button& control() { return m.Nodo<ui::Button>(std::string("canvasPrincipal/DevMode/") + kControlOculto); }
    bool panel() { return m.objeto("panelDesarrollo").activeSelf(); }
    void Tocar(int veces) {
        for (int i = 0; i < veces; ++i) ASSERT_TRUE(control().Click());
    }
};

TEST_F(DevModeFixture, EightTapsToggleDeveloperModeAndSevenDoNot) {
    struct Caso {
        const char* nombre;
        int inicial;  // stored "InDevMode" before the menu opens (-1: absent)
        int toques;
        // Logical state expected after the taps, not always the stored value: with seven taps on
        // an absent key it is 0 while nothing gets written.
        int final;
    };
    const Caso casos[] = {
        {"seven taps, off", -1, 7, 0}, {"eight taps, off", -1, 8, 1}, {"eight taps, on", 1, 8, 0},
        {"seven taps, on", 1, 7, 1},   {"sixteen taps", 0, 16, 0},    {"fifteen taps", 0, 15, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A fresh scene per case keeps taps and preferences from carrying over; the fixture's own
        // scene is not loaded in this test.
        EscenaMenu otra{testing::OpcionesEscena{false}};
        otra.t.transport().SetDefault("ObtenerCiudades", net::FakeTransport::Answer("[]"));
        if (caso.inicial >= 0) otra.t.prefs().SetInt("InDevMode", caso.inicial);
        otra.Cargar();
        otra.t.loop().RunFrames(2);
        EXPECT_EQ(otra.objeto("panelDesarrollo").activeSelf(), caso.inicial == 1);
        auto& boton = otra.Nodo<ui::Button>(std::string("canvasPrincipal/DevMode/") + kControlOculto);
        for (int i = 0; i < caso.toques; ++i) ASSERT_TRUE(boton.Click());
        // Below eight taps the store must be untouched, so the expected value is the initial one,
        // with -1 meaning the key is still absent. From eight on, the toggled value has been
        // written.
        EXPECT_EQ(otra.t.prefs().GetInt("InDevMode", -1), caso.toques >= 8 ? caso.final : std::max(caso.inicial, -1));
        EXPECT_EQ(otra.objeto("panelDesarrollo").activeSelf(), caso.final == 1);
        EXPECT_EQ(otra.objeto("mensajeErrorDev").activeSelf(), caso.final == 1);
        // The counter starts again at every eighth tap: 15 taps toggle once and leave 7, 16 toggle
        // twice and leave 0.
        EXPECT_EQ(otra.Find<DevMode>(kObjetoDevMode)->contadorClicks, caso.toques % 8);
    }
}

TEST_F(DevModeFixture, OpeningStoresTheRefreshSecondsAndReadsTheTestMode) {
    m.t.prefs().SetInt("ModoPrueba", 1);
    m.t.prefs().SetInt("InDevMode", 1);
    Cargar();
    ASSERT_TRUE(m.Nodo<ui::Button>("canvasPrincipal/DevMode/panelDesarrollo/botonPlegar").Click());
    // With no stored value, 7 seconds is written. The fallback of 0 tells an absent key from a
    // written one.
    EXPECT_EQ(m.t.prefs().GetInt("SegundosActualizarBBDD", 0), 7);
    EXPECT_TRUE(dev().CheckModoPrueba->isOn());
    EXPECT_TRUE(dev().CheckFueraLimites->isOn());  // not stored yet: the map warns by default
    ASSERT_TRUE(dev().CheckModoPrueba->PlayerToggle());
    // The fallback of -1 proves that switching off writes an explicit 0 instead of removing the
    // key.
    EXPECT_EQ(m.t.prefs().GetInt("ModoPrueba", -1), 0);
    ASSERT_TRUE(dev().CheckFueraLimites->PlayerToggle());
    EXPECT_EQ(m.t.prefs().GetInt("MostrarFueraLimites", -1), 0);

    // A value already stored, here 12, must survive the menu opening; the 7 only fills a gap.
    EscenaMenu otra{testing::OpcionesEscena{false}};
    otra.t.prefs().SetInt("SegundosActualizarBBDD", 12);
    otra.Cargar();
    otra.t.loop().RunFrames(2);
    EXPECT_EQ(otra.t.prefs().GetInt("SegundosActualizarBBDD", 0), 12);
}

TEST_F(DevModeFixture, PreferencesAreSetOnlyAsIntegersListedAndClearedTogether) {
    m.t.prefs().SetInt("InDevMode", 1);
    m.t.prefs().SetString("IdReserva", "ABC123");
    m.t.prefs().SetString("Idioma", "Basque");
    m.t.prefs().SetString("password", "secreto");
    Cargar();
    auto& d = dev();
    d.textoClave->SetText("Vibracion");
    d.campoValor->SetText("12");
    d.GuardarPreferencia();
    EXPECT_EQ(m.t.prefs().GetInt("Vibracion", 0), 12);
    // Text that is not an integer leaves the earlier 12 in place.
    d.campoValor->SetText("doce");
    d.GuardarPreferencia();
    EXPECT_EQ(m.t.prefs().GetInt("Vibracion", 0), 12);

    d.ListarPreferencias();
    EXPECT_TRUE(d.panelListaPrefs->activeSelf());
    const QString lista = d.textoListaPrefs->text();
    // Unset integers are listed as 0 and unset strings as nothing after the equals sign, so the
    // section keeps its lines whatever is stored.
    EXPECT_TRUE(lista.contains("PARTIDA\nIdReserva = ABC123\nIdPartida = 0\nAventura = 0\nidUsuario = \n"));
    EXPECT_TRUE(lista.contains("\nVibracion = 12\n"));
    EXPECT_TRUE(lista.contains("\nIdioma = Basque\n"));
    EXPECT_LT(lista.indexOf("DISPOSITIVO"), lista.indexOf("PARTIDA"));
    EXPECT_FALSE(lista.contains("secreto"));

    d.Limpiar();
    EXPECT_TRUE(m.t.prefs().Keys().empty());
    EXPECT_TRUE(m.t.log().ContainsFragment(LogLevel::Info, "Limpiado"));
}

TEST_F(DevModeFixture, AnyRegisteredSceneOpensFromTheList) {
    Cargar();
    auto& lista = *dev().dropdownVentanas.get();
    int indice = -1;
    for (std::size_t i = 0; i < lista.options().size(); ++i)
        if (lista.options()[i].text == "PruebaMinijuego") indice = static_cast<int>(i);
    // Stops here when the scene is not listed, before -1 could be used as a selection.
    ASSERT_GE(indice, 0);
    lista.SetValue(indice);
    dev().AbrirVentana();
    // The scene change takes effect as the loop runs, so it can't be checked straight after the
    // call.
    m.t.loop().RunFrames(2);
    EXPECT_TRUE(m.t.scenes().Find("minijuego"));
    EXPECT_FALSE(m.t.scenes().Get("menuPrincipal"));
}

TEST_F(DevModeFixture, TheLocationTestReportsItsReadings) {
    Cargar();
    auto& d = dev();
    d.GPSPruebasStart();
    EXPECT_EQ(d.mensajeErrorDev->text(), "GPS no está activado");

    m.permisos.SetStatus(device::Permission::Location, device::PermissionStatus::Granted);
    m.ubicacion.MoveTo({43.3237, -1.9852});
    m.ubicacion.SetStartDelay(2.5);
    d.CheckGPSActivado->SetIsOn(true);
    EXPECT_EQ(d.mensajeErrorDev->text(), "\nGPS a estado: True");
    d.GPSPruebasStart();
    // The receiver needs 2.5 s and the wait advances in whole seconds, so it is seen running at 3,
    // leaving 20 - 3 = 17.
    m.t.loop().RunFor(4);
    const QString texto = d.mensajeErrorDev->text();
    EXPECT_TRUE(texto.startsWith("*Intentos:1 - Time:3 - maxWait(From 20 to 0):17\nLocation status: Running"))
        << texto.toStdString();
    // Coordinates are printed with 17 significant digits, which is why 43.3237 shows its binary
    // rounding.
    EXPECT_TRUE(texto.contains("\nLatitud: 43.323700000000002 \nlongitud: -1.9852000000000001 "))
        << texto.toStdString();

    d.GPSPruebasStop();
    EXPECT_EQ(d.mensajeErrorDev->text(), "\nPoniendo GPS en Stop: \nLocation status: Stopped");
}

TEST(ControlDevGeoloc, SaysArrivedWithinFifteenMetresOfTheTestPoint) {
    struct Caso {
        float lat, lon;
        bool llegado;
    };
    // The second point is 0.00008 degrees north of the first, about 8.9 metres, and still counts
    // as arrived. The third is moved in longitude, well past fifteen metres.
    const Caso casos[] = {{41.68702f, -0.879784f, true}, {41.68710f, -0.879784f, true}, {41.68702f, -0.8785f, false}};
    for (const auto& caso : casos) {
        const QString texto = ControlDevGeoloc::Texto(caso.lat, caso.lon);
        EXPECT_EQ(texto.startsWith("Has llegado        latitud:"), caso.llegado) << texto.toStdString();
        EXPECT_EQ(texto.contains(" distancia "), !caso.llegado);
    }
    // 0.0001 degrees of latitude: 11.1 metres on the grid.
    EXPECT_NEAR(ControlDevGeoloc::Distancia(41.68712f, -0.879784f), 11.11f, 0.2f);  // 32-bit floats near 41 degrees
}

}  // namespace
}  // namespace omb
