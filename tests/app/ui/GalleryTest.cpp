// The gallery scene drawn by its QML view offscreen: input given to QML items reaches the nodes
// (and through them the controller), and node changes redraw the items.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <memory>

#include "app/ui/UiModule.h"
#include "app/ui/gallery/Gallery.h"
#include "engine/log/Log.h"
#include "engine/qml/OffscreenStage.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb {
namespace {

// Holds an app, its bridge and an offscreen window showing the gallery. The members are declared
// in order of dependence: the app uses the clock and log, the bridge uses the app, and the stage
// uses the bridge, so destruction in reverse order never leaves a user without what it refers to.
struct GalleryFixture : ::testing::Test {
    ManualClock clock;
    MemoryLog log;
    App app{clock, log, 3};
    QmlBridge bridge{app};
    std::unique_ptr<OffscreenStage> stage;

    void SetUp() override {
        // Registration comes first because Load finds the scene by its registered name.
        gallery::RegisterGallery(app, bridge);
        app.scenes().Load(gallery::kScene);
        stage = std::make_unique<OffscreenStage>(bridge, QSize(390, 844));
        // Motion is switched off before the view starts, so sizes and visibility read a frame
        // later are final values and not points along an animation.
        app::SetUiMotion(stage->engine(), false);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(stage->Start()) << stage->warnings().join('\n').toStdString();
        stage->RunFrames(2);
    }
    void TearDown() override {
        // The warnings belong to the stage, so they are read before it is destroyed. This makes a
        // QML warning fail whichever test caused it.
        EXPECT_TRUE(stage->warnings().isEmpty()) << stage->warnings().join('\n').toStdString();
        stage.reset();
    }

    // A missing item is reported as a failure but still returned as null, so a caller that goes on
    // to use it has to check. `under` narrows the search to one item's descendants.
    QQuickItem* Item(const QString& name, QQuickItem* under = nullptr) {
        QQuickItem* item = stage->FindItem(name, under);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }
    // Clicks the item's centre through the window, so the item has to be on screen and enabled to
    // react. Nodes see the tap only on the next frame, which the caller must run. The assertion
    // leaves only this helper, not the test.
    void Tap(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        const QPoint p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&stage->view(), Qt::LeftButton, Qt::NoModifier, p);
        stage->ProcessEvents();
    }
    template <class T>
    T* Node(const char* name) {
        return app.scenes().Find<T>(name);
    }
    // Finds inactive objects too, which lets the tests read activeSelf() on the hidden "Cartel".
    GameObject* Object(const std::string& path) { return app.scenes().Get(gallery::kScene)->FindPath(path); }
    void ScrollToBottom() {
        // Position 0 is the bottom. The frame moves the items before Tap works out where to click.
        Node<ui::ScrollView>("Contenido")->SetNormalizedPosition(0.0);
        stage->RunFrames(1);
    }
};

// A field cut to its limit shows what it kept, also when typing past the limit changes nothing.
TEST_F(GalleryFixture, TypingPastAFieldsLimitShowsWhatTheFieldKept) {
    // The named item wraps the real text input and exposes it as "field"; focus and typed text
    // belong to that inner item.
    auto* field = Item("usuario")->property("field").value<QQuickItem*>();
    ASSERT_NE(field, nullptr);
    auto* node = Node<ui::InputField>("Usuario");
    ASSERT_EQ(node->characterLimit(), 20);
    field->forceActiveFocus();
    // Keys 21 to 24 leave the node's text unchanged, so the QML field has to be brought back to
    // the node's text without a change in the node to prompt it.
    for (int i = 0; i < 24; ++i) {
        QTest::keyClick(&stage->view(), 'a');
        stage->RunFrames(1);
    }
    EXPECT_EQ(node->text(), QString(20, QLatin1Char('a')));
    EXPECT_EQ(field->property("text").toString(), QString(20, QLatin1Char('a')));
}

TEST_F(GalleryFixture, TypingAndTappingInQmlReachTheNodesAndTheControllerAnswersOnScreen) {
    auto* field = Item("usuario")->property("field").value<QQuickItem*>();
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    for (const char c : {'a', 'n', 'e'}) QTest::keyClick(&stage->view(), c);
    stage->ProcessEvents();
    EXPECT_EQ(Node<ui::InputField>("Usuario")->text(), "");  // input waits for the frame
    stage->RunFrames(1);
    EXPECT_EQ(Node<ui::InputField>("Usuario")->text(), "ane");

    ScrollToBottom();
    Tap(Item("entrar"));
    // Like typed text, a tap is held until the frame, so the message is not open yet.
    EXPECT_FALSE(Object("Canvas/Cartel")->activeSelf());
    stage->RunFrames(1);
    ASSERT_TRUE(Object("Canvas/Cartel")->activeSelf());
    EXPECT_EQ(Object("Canvas/Cartel/Titulo")->GetComponent<ui::Text>()->text(), "¡Hola, ane!");
    QQuickItem* modal = Item("cartel");
    EXPECT_TRUE(modal->isVisible());
    // Drawn: the card is white in the middle of the screen, the scrim darkens the edges.
    const QImage shot = stage->Grab();
    QQuickItem* card = Item("message", modal);
    // A point 12 units in from the card's lower left corner. Scene coordinates are used directly
    // as image pixels, which holds at a device pixel ratio of 1.
    const QPoint inside = card->mapToScene(QPointF(12, card->height() - 12)).toPoint();
    EXPECT_EQ(shot.pixelColor(inside), QColor(Qt::white));
    EXPECT_LT(shot.pixelColor(4, 420).lightness(), 100);  // the page is near white without the scrim

    Tap(Item("close", modal));
    stage->RunFrames(1);
    EXPECT_FALSE(Object("Canvas/Cartel")->activeSelf());
    EXPECT_FALSE(modal->isVisible());
}

// The tap on the disabled button must open nothing. Once it is enabled, the same tap opens the
// message asking for a name, which shows the tap now reaches the controller.
TEST_F(GalleryFixture, ADisabledButtonIgnoresTapsUntilItsNodeTakesInputAgain) {
    Node<ui::Toggle>("Condiciones")->SetIsOn(false);  // the controller disables "Entrar"
    ScrollToBottom();
    QQuickItem* enter = Item("entrar");
    EXPECT_FALSE(enter->isEnabled());
    Tap(enter);
    stage->RunFrames(1);
    EXPECT_FALSE(Object("Canvas/Cartel")->activeSelf());

    Node<ui::Toggle>("Condiciones")->SetIsOn(true);
    // No frame is run before this check: a node's change reaches its item at once, whereas a tap
    // needs a frame to reach the node.
    EXPECT_TRUE(enter->isEnabled());
    Tap(enter);
    stage->RunFrames(1);
    EXPECT_TRUE(Object("Canvas/Cartel")->activeSelf());
    EXPECT_EQ(Object("Canvas/Cartel/Titulo")->GetComponent<ui::Text>()->text(), "Falta tu nombre");
}

// Covers the direction from node to item, which is immediate. Hiding the form's object also hides
// the field inside it.
TEST_F(GalleryFixture, NodeChangesRedrawTheirItemsWithoutAFrame) {
    QQuickItem* bar = Item("progreso");
    EXPECT_DOUBLE_EQ(bar->property("value").toDouble(), 0.6);
    Object("Canvas/Contenido/Tarjeta/Progreso")->GetComponent<ui::Image>()->SetFillAmount(0.25);
    EXPECT_DOUBLE_EQ(bar->property("value").toDouble(), 0.25);

    Node<ui::InputField>("Usuario")->SetText("iker");
    auto* field = Item("usuario")->property("field").value<QQuickItem*>();
    EXPECT_EQ(field->property("text").toString(), "iker");

    Object("Canvas/Contenido/Formulario")->SetActive(false);
    EXPECT_FALSE(Item("usuario")->isVisible());
}

// The selected tab takes 28% of the 390 wide bar, 109.2, and an unselected one 18%, 70.2.
// Selecting a tab clears its own badge only.
TEST_F(GalleryFixture, TappingATabLaysTheBarOutAgainAndClearsItsBadge) {
    QQuickItem* ranking = Item("tab3");
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(ranking->property("badge").toBool());
    EXPECT_NEAR(ranking->width(), 390 * 0.18, 0.5);
    Tap(ranking);
    stage->RunFrames(1);
    EXPECT_NEAR(ranking->width(), 390 * 0.28, 0.5);
    EXPECT_TRUE(ranking->property("selected").toBool());
    EXPECT_FALSE(ranking->property("badge").toBool());
    EXPECT_NEAR(Item("tab2")->width(), 390 * 0.18, 0.5);
    EXPECT_FALSE(Item("tab2")->property("selected").toBool());
    EXPECT_TRUE(Item("tab4")->property("badge").toBool());  // the library's news stays
}

TEST_F(GalleryFixture, TheDownloadRunsOnTheFrameLoopAndEndsWithAMessage) {
    ScrollToBottom();
    // Clicks the node directly, so this test does not depend on where the button is drawn.
    Node<ui::Button>("Equipos")->Click();
    stage->RunFrames(1);
    EXPECT_TRUE(Object("Canvas/Cargando")->activeSelf());
    stage->RunFrames(60);  // one second: four steps of a quarter each
    EXPECT_NEAR(Object("Canvas/Cargando/Progreso")->GetComponent<ui::Image>()->fillAmount(), 0.4, 1e-9);
    // A fill of 0.4 after four steps is 0.1 a step, so a full bar needs ten steps or 2.5 s. These
    // frames bring the total to about 3 s, past the end.
    stage->RunFrames(120);
    EXPECT_FALSE(Object("Canvas/Cargando")->activeSelf());
    EXPECT_EQ(Object("Canvas/Cartel/Titulo")->GetComponent<ui::Text>()->text(), "Aventura lista");
}

}  // namespace
}  // namespace omb
