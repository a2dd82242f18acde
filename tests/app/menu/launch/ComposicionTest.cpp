/*
 * Builds the real menu scene on a fake transport and checks how the launch parts are wired
 * together. The services and the scene are registered first, then the start-up replies are set,
 * and only then is the scene loaded. The adventure list is painted last, because the cards and
 * their launch components come into being with it.
 */
#include <gtest/gtest.h>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/boot/AppServices.h"
#include "app/menu/adventures/DatosBloqueAventura.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/adventures/SelectorNivel.h"
#include "app/menu/launch/BaseDeDatosLanzamiento.h"
#include "app/menu/launch/CargaPaquete.h"
#include "app/menu/launch/ControladorCuentAtras.h"
#include "app/menu/launch/ControladorEquiposListos.h"
#include "app/menu/launch/InicioAventura.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "engine/json/JsonHelper.h"
#include "engine/log/Log.h"
#include "engine/net/FakeTransport.h"
#include "engine/scene/App.h"

namespace omb {
namespace {

// The real menu scene: its cards get the launch, its gateway the launch operations.
TEST(ComposicionLanzamiento, EveryCardOfTheMenuGetsItsPackageStepAndItsStart) {
    // Locals are destroyed in reverse order, so the clock and the log outlive the app that is
    // built on them.
    ManualClock clock;
    MemoryLog log;
    App app{clock, log, 1};
    net::FakeTransport transport{clock};
    // The fake transport delivers its replies when it is pumped. Tying that to the loop's update
    // lets RunFrames move the requests along.
    const auto pump = app.loop().OnUpdate([&transport] { transport.Pump(); });
    InstallHeadlessServices(app, transport);
    AjustesEscenaMenu ajustes;
    ajustes.urlDB = "http://backend.test/";
    ajustes.urlCheckInternetInicial = "http://probe.test/";
    RegistrarEscenaMenu(app, ajustes);
    // The start-up sends its requests as soon as the menu runs, so their replies have to be in
    // place before the load.
    transport.SetDefaultGet("http://probe.test/", net::FakeTransport::Answer(""));
    transport.SetDefault("CargarConfiguracion", net::FakeTransport::Answer("[]"));
    app.scenes().Load(kEscenaMenuPrincipal);
    app.loop().RunFrames(2);

    auto* gateway = BaseDeDatosInMenu::Instance(app);
    ASSERT_NE(gateway, nullptr);
    EXPECT_NE(gateway->gameObject().GetComponent<BaseDeDatosLanzamiento>(), nullptr);
    auto* check = app.scenes().Find<ControladorEquiposListos>(ControladorEquiposListos::kObjeto);
    auto* countdown = app.scenes().Find<ControladorCuentAtras>(ControladorCuentAtras::kObjeto);
    ASSERT_NE(check, nullptr);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(check->capaMensajes, app.scenes().Find("CanvasMensajes"));
    // The readiness check holds the very countdown found in the scene and not a second one.
    EXPECT_EQ(check->panelCuentaAtras.get(), countdown);
    // The launch windows exist from the start but are hidden, and they can be found by name while
    // inactive.
    for (const char* window :
         {ControladorEquiposListos::kObjeto, ControladorCuentAtras::kObjeto, "panelPartidaProgramada"})
        EXPECT_FALSE(app.scenes().Find(window)->activeSelf()) << window;

    protocol::DatoAventura a, b;
    a.ID = 1;
    b.ID = 2;
    auto* selector = app.scenes().Find<SelectorNivel>(SelectorNivel::kObjeto);
    ASSERT_NE(selector, nullptr);
    // The selector takes the list as JSON bytes, so the two adventures are serialised first. Two
    // are used to show that the wiring is repeated for each card.
    ASSERT_TRUE(selector->PintarAventuras(QByteArray::fromStdString(json::ToJsonArray(std::vector{a, b}))));
    const auto cards = selector->Tarjetas();
    ASSERT_EQ(cards.size(), 2u);
    for (auto* card : cards) {
        auto* ficha = card->gameObject().GetComponent<LoadAssetBundle>();
        ASSERT_NE(ficha, nullptr);
        EXPECT_NE(card->gameObject().GetComponent<CargaPaquete>(), nullptr);
        // CargarBundle is a callable that may be unset, and the cast tests whether one was
        // assigned.
        EXPECT_TRUE(static_cast<bool>(ficha->CargarBundle)) << "booked games go to the package step";
        auto* inicio = card->gameObject().GetComponent<InicioAventura>();
        ASSERT_NE(inicio, nullptr);
        // The start step has to point at the card it sits on, while the readiness check is shared
        // by the cards.
        EXPECT_EQ(inicio->ficha.get(), ficha);
        EXPECT_EQ(inicio->panelEquiposListos.get(), check);
        EXPECT_EQ(ficha->panelCuentaAtras, &countdown->gameObject()) << "no status checks under the countdown";
        // The too-late notice is the card's own, over its start, and starts hidden.
        ASSERT_NE(inicio->panelFueraDeHora, nullptr);
        EXPECT_EQ(inicio->panelFueraDeHora->parent(), &card->gameObject());
        EXPECT_FALSE(inicio->panelFueraDeHora->activeSelf());
    }
}

}  // namespace
}  // namespace omb
