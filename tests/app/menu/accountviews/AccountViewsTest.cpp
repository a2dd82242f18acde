// The account side of the menu drawn by its QML views: taps and typing on the drawn items reach
// the screens' nodes (and through them the controllers and the backend), and what the controllers
// change shows on screen. Each case starts from one of the menu's named states in a fresh
// offline app.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <memory>
#include <string>

#include "app/ui/UiModule.h"
#include "engine/log/Log.h"
#include "engine/qml/OffscreenStage.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Node.h"
#include "tests/fixtures/OfflineApp.h"

namespace omb {
namespace {

// Drives the menu through an offscreen QML window and compares up to three sides of one action:
// the drawn item's properties, the scene node behind it and the requests recorded by the fake
// transport. Open builds the app first and then the stage on the app's bridge, and the other
// helpers need both. Teardown goes the other way, stage before app, because the stage uses a
// bridge that the app owns. QML warnings gather during a stage's life and are checked just before
// it is dropped. The log is declared first, so it outlives the app that writes to it.
struct AccountViews : ::testing::Test {
    MemoryLog log;
    std::unique_ptr<fixtures::OfflineApp> offline;
    std::unique_ptr<OffscreenStage> stage;

    // May be called again within a test. The old stage's warnings are checked before it is
    // destroyed, and item pointers taken from it are invalid afterwards.
    void Open(const char* scenario) {
        CheckNoWarnings();
        stage.reset();
        offline.reset();
        offline = std::make_unique<fixtures::OfflineApp>(log);
        // An empty string means the state was staged; otherwise the returned text appears in the
        // failure message.
        ASSERT_EQ(offline->Stage("menuPrincipal", scenario), "");
        for (const auto& entry : log.Entries()) ASSERT_NE(entry.level, LogLevel::Error) << entry.line;
        stage = std::make_unique<OffscreenStage>(offline->bridge(), QSize(390, 844));
        // Motion is switched off before the views start, so expectations can be checked after a
        // few frames without waiting for transitions.
        app::SetUiMotion(stage->engine(), false);
        ASSERT_TRUE(stage->Start()) << stage->warnings().join('\n').toStdString();
        stage->RunFrames(2);
    }
    void CheckNoWarnings() {
        // On a test's first Open there is no stage yet, so there is nothing to check.
        if (!stage) return;
        EXPECT_TRUE(stage->warnings().isEmpty()) << stage->warnings().join('\n').toStdString();
    }
    void TearDown() override {
        CheckNoWarnings();
        stage.reset();
        offline.reset();
    }

    App& app() { return offline->app(); }
    net::FakeTransport& transport() { return offline->transport(); }
    GameObject* Object(const std::string& path) {
        return app().scenes().Get("menuPrincipal")->FindPath("canvasPrincipal/" + path);
    }
    bool Shown(const std::string& path) {
        GameObject* object = Object(path);
        return object && object->activeInHierarchy();
    }
    // A missing item fails the test here. To check that an item is absent, call stage->FindItem
    // directly.
    QQuickItem* Item(const QString& name, QQuickItem* under = nullptr) {
        QQuickItem* item = stage->FindItem(name, under);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }
    // A tap in the middle of the item, then the frames for it to reach the node and take effect.
    void Tap(QQuickItem* item, int frames = 2) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible()) << item->objectName().toStdString();
        // An item 100 by 40 placed at (20, 10) in the scene is clicked at (70, 30).
        const QPoint p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&stage->view(), Qt::LeftButton, Qt::NoModifier, p);
        stage->ProcessEvents();
        stage->RunFrames(frames);
    }
    std::size_t PostedCount(const char* operation) { return transport().PostedWith(operation).size(); }
};

TEST_F(AccountViews, TheTabBarSwitchesScreensAndItsBadgeGoesWhenTheTabIsOpened) {
    Open("menu");
    // The same pointer is read again at the end, so the badge must change on the existing item.
    QQuickItem* ranking = Item("tab:BotonRanking");
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(ranking->property("badge").toBool());

    Tap(Item("tab:BotonEquipo"));
    EXPECT_TRUE(Shown("controladorMenuEquipos"));
    EXPECT_TRUE(Item("tab:BotonEquipo")->property("selected").toBool());
    EXPECT_FALSE(Item("tab:BotonAventuras")->property("selected").toBool());
    EXPECT_TRUE(Item("team")->isVisible());

    Tap(Item("tab:BotonRanking"));
    EXPECT_FALSE(Shown("controladorMenuEquipos"));
    // The fallback of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(app().Get<Prefs>().GetInt("NotifRanking", -1), 0);
    EXPECT_FALSE(ranking->property("badge").toBool());
}

TEST_F(AccountViews, SigningInFromTheDrawnFormSendsWhatWasTyped) {
    Open("login");
    QQuickItem* password = Item("logPassword");
    ASSERT_NE(password, nullptr);
    auto* field = password->property("field").value<QQuickItem*>();
    ASSERT_NE(field, nullptr);
    // Keys go to the window's focus item, so the inner field needs the focus, not the item that
    // wraps it.
    field->forceActiveFocus();
    for (const char c : {'l', 'o', 'b', 'o'}) QTest::keyClick(&stage->view(), c);
    stage->RunFrames(1);
    EXPECT_EQ(Object("controladorMenuLogin/panelLog/logPassword")->GetComponent<ui::InputField>()->text(), "lobo");

    Tap(Item("entrar"), 30);
    const auto posted = transport().PostedWith("Login");
    ASSERT_EQ(posted.size(), 1u);
    // The form is compared in order. "ana" is not typed here: it is already part of the opened
    // state.
    EXPECT_EQ(posted[0].form, (net::Form{{"usuario", "ana"}, {"password", "lobo"}, {"functionName", "Login"}}));
}

TEST_F(AccountViews, AFullTeamIsDrawnLockedAndOnlyAFreeTeamCanBeJoined) {
    Open("teamchoice");
    QQuickItem* full = Item("team:Equipo2");
    QQuickItem* free = Item("team:Equipo1");
    ASSERT_NE(full, nullptr);
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(full->isEnabled());
    EXPECT_TRUE(free->isEnabled());

    // The full team gets as many frames as the free one below, so the zero count is not just a
    // request that has yet to be sent.
    Tap(full, 10);
    EXPECT_EQ(PostedCount("UnirseAPartidaConReserva"), 0u);
    Tap(free, 10);
    const auto posted = transport().PostedWith("UnirseAPartidaConReserva");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].form[1], (std::pair<std::string, std::string>{"IdPartida", "101"}));
}

TEST_F(AccountViews, AStickyPopupClosesFromItsButtonAndASelfClosingOneOffersNone) {
    Open("popup");
    QQuickItem* message = Item("message:CartelAviso");
    ASSERT_NE(message, nullptr);
    QQuickItem* close = Item("cerrar", message);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    EXPECT_EQ(close->property("text").toString(), "CERRAR");
    Tap(close);
    EXPECT_TRUE(Object("CanvasMensajes")->children().empty());
    // Item would record a failure for a missing item, and here the absence is the expected result.
    EXPECT_EQ(stage->FindItem("message:CartelAviso"), nullptr);

    // This replaces the stage, so the message has to be looked up again.
    Open("saved");
    message = Item("message:CartelAviso");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->property("open").toBool());
    // The button still exists in a self-closing message; it is just not visible.
    EXPECT_FALSE(Item("cerrar", message)->isVisible());
}

TEST_F(AccountViews, TheRemoveConfirmationAnswersNoFromItsDrawnButton) {
    Open("removemember");
    QQuickItem* dialog = Item("dialog:canvasPrincipal/controladorMenuEquipos/AlertDeleteMessage");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("open").toBool());
    Tap(Item("BotonNo", dialog));
    EXPECT_FALSE(Shown("controladorMenuEquipos/AlertDeleteMessage"));
    EXPECT_FALSE(dialog->property("open").toBool());
    EXPECT_EQ(PostedCount("EliminarMiembroEquipo"), 0u);
}

}  // namespace
}  // namespace omb
