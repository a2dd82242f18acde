/*
 * Checks the bridge between the scene tree and QML: handles (NodeRef, OmbNode in QML) find nodes
 * and mirror their state, and input from a view travels back to the nodes. Changes to a node's
 * fields reach its handle at once, while changes to the tree are picked up by Sync, called
 * directly or as part of a frame. Input is queued and takes effect in the next frame. Most tests
 * therefore load a scene, call ApplyPending, create handles, act, and then run a frame or sync
 * before they look.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/qml/NodeRef.h"
#include "engine/qml/OffscreenStage.h"
#include "engine/qml/QmlBridge.h"
#include "engine/qml/SpriteProvider.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Node.h"

namespace omb {
namespace {

ui::Sprite Solid(QColor color, QSize size = {4, 4}) {
    // One colour over the whole picture, so a test can tell sprites apart by a single pixel.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return ui::MakeSprite(std::move(image));
}

// A login-like scene and a popup scene, with every node kind the bridge mirrors.
struct BridgeFixture : ::testing::Test {
    // Declaration order is construction order: the app uses the clock and the log, and the bridge
    // uses the app. They are destroyed in reverse, so the engine goes before the bridge and the
    // bridge before the app.
    ManualClock clock;
    MemoryLog log;
    App app{clock, log, 7};
    QmlBridge bridge{app};
    QQmlEngine engine;
    // Owns the root objects made by Create; the raw pointers the tests hold are valid until
    // TearDown.
    std::vector<std::unique_ptr<QObject>> created;
    int clicks = 0;
    std::vector<QString> ended;

    void SetUp() override {
        // Must come before any QML is created, since the import of Ombravela.Engine relies on it.
        bridge.Install(engine);
        // Registering only stores the builder. The nodes appear when a test loads the scene and
        // applies it, and a scene loaded again is built afresh.
        app.scenes().Register("menu", [this](Scene& s) {
            auto& canvas = s.AddRoot("Canvas");
            canvas.AddComponent<ui::Layout>();
            auto& login = canvas.AddChild("Login");
            login.AddComponent<ui::Panel>().SetColor(QColor(10, 20, 30));
            auto& user = login.AddChild("Usuario");
            auto& field = user.AddComponent<ui::InputField>();
            field.SetPlaceholder("Usuario");
            // The limit is tested later with a longer text, which the node has to cut.
            field.SetCharacterLimit(8);
            field.onEndEdit.AddListener([this](const QString& t) { ended.push_back(t); });
            auto& pass = login.AddChild("Password").AddComponent<ui::InputField>();
            pass.SetContentType(ui::InputField::ContentType::Password);
            auto& enter = login.AddChild("Entrar");
            // The button, its label and its background sit on one node, so a single handle mirrors
            // three kinds at once and has to keep their two colours apart.
            enter.AddComponent<ui::Button>().onClick.AddListener([this] { ++clicks; });
            auto& label = enter.AddComponent<ui::Text>();
            label.SetText("Entrar");
            label.SetColor(Qt::white);
            enter.AddComponent<ui::Panel>().SetColor(QColor(200, 80, 20));
            login.AddChild("Recordar").AddComponent<ui::Toggle>();
            auto& language = login.AddChild("Idioma").AddComponent<ui::Dropdown>();
            // The last option has no picture on purpose, to show what a handle gives in that case.
            language.AddOptions({{"Español", Solid(Qt::red)}, {"English", Solid(Qt::blue)}, {"Euskara", nullptr}});
            auto& volume = login.AddChild("Volumen").AddComponent<ui::Slider>();
            // The maximum is set before the value because the slider clamps to its range.
            volume.SetMaxValue(10);
            volume.SetValue(4);
            login.AddChild("Lista").AddComponent<ui::ScrollView>();
            login.AddChild("Superficie").AddComponent<ui::TouchSurface>();
            auto& flag = login.AddChild("Bandera").AddComponent<ui::Image>();
            flag.SetSprite(Solid(QColor(0, 200, 0)));
            flag.SetFillAmount(0.25);
            auto& layout = login.AddChild("Caja").AddComponent<ui::Layout>();
            layout.SetAnchors({0.1, 0.2}, {0.9, 0.8});
            layout.SetOffsetMin({4, 6});
            // Starts without children; the test for rows made at run time fills it.
            canvas.AddChild("Rows");
        });
        app.scenes().Register("popup", [](Scene& s) {
            s.AddRoot("Popup").AddChild("Titulo").AddComponent<ui::Text>().SetText("Aviso");
        });
        // Has none of the login nodes, so loading it makes handles to them lose their target.
        app.scenes().Register("empty", [](Scene& s) { s.AddRoot("Nada"); });
    }
    // The QML objects go first, while the engine and the bridge they depend on are still there.
    void TearDown() override { created.clear(); }

    QObject* Create(const QString& body) {
        QQmlComponent component(&engine);
        // The file need not exist: the URL only names the source of the given text. The bridge
        // reports it again as the place of a missing node.
        component.setData(("import QtQuick\nimport Ombravela.Engine\n" + body).toUtf8(), QUrl("file:///test/View.qml"));
        QObject* object = component.create();
        EXPECT_NE(object, nullptr) << component.errorString().toStdString();
        // With a QML error there is nothing to own; the caller gets null and the test has already
        // failed with the error text.
        if (object) created.emplace_back(object);
        return object;
    }
    NodeRef* Ref(const QString& path, const QString& extra = {}) {
        // `extra` goes into the object as further QML properties, such as a scene name. The cast
        // gives null if creation failed, so tests can assert on the pointer.
        return qobject_cast<NodeRef*>(Create("OmbNode { path: \"" + path + "\"; " + extra + " }"));
    }
    void Frame() { app.loop().RunFrames(1); }
};

TEST_F(BridgeFixture, FindsNodesByPathOrNameAcrossOpenScenesAndMirrorsEveryKind) {
    app.scenes().Load("menu");
    app.scenes().Load("popup", LoadMode::Additive);
    // Load only queues the request; the scenes open here. Additive keeps the menu open beside the
    // popup, where a plain load would replace it.
    app.scenes().ApplyPending();
    NodeRef* user = Ref("Canvas/Login/Usuario");
    NodeRef* title = Ref("Titulo");  // by name, in the second scene
    NodeRef* enter = Ref("Entrar");
    NodeRef* missing = Ref("Canvas/Usuario");  // a path is from a root, not a search
    ASSERT_TRUE(user && title && enter && missing);

    EXPECT_TRUE(user->found());
    EXPECT_EQ(user->placeholder(), "Usuario");
    EXPECT_EQ(user->characterLimit(), 8);
    EXPECT_EQ(user->kinds(), QStringList{"input"});
    EXPECT_EQ(Ref("Password")->contentType(), "password");
    EXPECT_EQ(title->text(), "Aviso");
    // Kinds come in a fixed order, not in the order the components were added, which was button,
    // text, panel.
    EXPECT_EQ(enter->kinds(), (QStringList{"panel", "text", "button"}));
    EXPECT_EQ(enter->color(), QColor(200, 80, 20));  // the panel's, not the label's
    EXPECT_EQ(enter->textColor(), QColor(Qt::white));
    EXPECT_FALSE(missing->found());
    EXPECT_FALSE(missing->active());
    // Naming a scene limits the search to it: Titulo exists, but in the popup.
    EXPECT_FALSE(Ref("Titulo", "scene: \"menu\"")->found());

    NodeRef* language = Ref("Idioma");
    ASSERT_EQ(language->options().size(), 3);
    const auto first = language->options()[0].toMap();
    EXPECT_EQ(first["text"].toString(), "Español");
    EXPECT_TRUE(first["image"].toUrl().toString().startsWith("image://" + bridge.providerId() + "/"));
    // An option without a picture gives an empty URL, so a view can test for it.
    EXPECT_TRUE(language->options()[2].toMap()["image"].toUrl().isEmpty());
    // For a dropdown the maximum is the last valid index: three options give 2.
    EXPECT_EQ(language->maxValue(), 2);

    NodeRef* volume = Ref("Volumen");
    EXPECT_EQ(volume->value(), 4);
    EXPECT_EQ(volume->maxValue(), 10);
    NodeRef* flag = Ref("Bandera");
    EXPECT_DOUBLE_EQ(flag->fillAmount(), 0.25);
    NodeRef* box = Ref("Caja");
    EXPECT_EQ(box->anchorMin(), QPointF(0.1, 0.2));
    EXPECT_EQ(box->offsetMin(), QPointF(4, 6));
    EXPECT_TRUE(Ref("Lista")->vertical());
}

TEST_F(BridgeFixture, StateFollowsTheNodesChangeNotificationsOnly) {
    app.scenes().Load("menu");
    app.scenes().ApplyPending();
    NodeRef* enter = Ref("Entrar");
    // The spies are made after the handle has its first values, so they count later changes only.
    QSignalSpy text(enter, &NodeRef::textChanged);
    QSignalSpy color(enter, &NodeRef::colorChanged);
    QSignalSpy interactable(enter, &NodeRef::interactableChanged);
    auto* node = app.scenes().Find("Entrar");
    node->GetComponent<ui::Text>()->SetText("Vamos");
    EXPECT_EQ(enter->text(), "Vamos");  // at once, without a frame
    // Setting the same text again must not notify, which is why the count below is 1 and not 2.
    node->GetComponent<ui::Text>()->SetText("Vamos");
    node->GetComponent<ui::Button>()->SetInteractable(false);
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(color.count(), 0);  // untouched fields stay quiet
    EXPECT_EQ(interactable.count(), 1);
    EXPECT_FALSE(enter->interactable());

    NodeRef* user = Ref("Usuario");
    app.scenes().Find("Login")->SetActive(false);
    // active() takes the parents into account, while activeSelf() is the node's own switch. Hiding
    // Login therefore changes the first for the field inside it but not the second.
    EXPECT_FALSE(user->active());
    EXPECT_TRUE(user->activeSelf());
    app.scenes().Find("Login")->SetActive(true);
    EXPECT_TRUE(user->active());
}

TEST_F(BridgeFixture, PlayerInputReachesTheNodeInTheNextFrameOnlyWhileItTakesInput) {
    app.scenes().Load("menu");
    app.scenes().ApplyPending();
    NodeRef* enter = Ref("Entrar");
    NodeRef* user = Ref("Usuario");
    enter->click();
    EXPECT_EQ(clicks, 0);  // no game code outside the frame loop
    Frame();
    EXPECT_EQ(clicks, 1);

    // The click is still made by the view, but the button's state decides when the frame handles
    // it.
    app.scenes().Find("Entrar")->GetComponent<ui::Button>()->SetInteractable(false);
    enter->click();
    Frame();
    EXPECT_EQ(clicks, 1);

    // Both calls are queued and handled in order within one frame, so the end-edit listener gets
    // the text already cut to 8 characters.
    user->edit("ana-maria-lopez");
    user->endEdit();
    Frame();
    EXPECT_EQ(user->text(), "ana-mari");  // the node's limit applies
    EXPECT_EQ(ended, std::vector<QString>{"ana-mari"});

    NodeRef* remember = Ref("Recordar");
    remember->toggle();
    NodeRef* language = Ref("Idioma");
    language->select(2);
    NodeRef* volume = Ref("Volumen");
    // Far above the maximum of 10 on purpose; the handle must show what the node accepted, not
    // what the view asked for.
    volume->setValue(99);
    NodeRef* list = Ref("Lista");
    list->scrollTo(0.25);
    Frame();
    EXPECT_TRUE(remember->isOn());
    EXPECT_EQ(language->value(), 2);
    EXPECT_EQ(volume->value(), 10);  // clamped by the slider
    EXPECT_DOUBLE_EQ(list->normalizedPosition(), 0.25);

    // Fingers from the view: what cannot be a number is dropped, the phases are read by name.
    NodeRef* surface = Ref("Superficie");
    // The first finger is complete. The second has a NaN for x, so only one of the two may reach
    // the surface.
    surface->touches({QVariantMap{{"id", 0}, {"x", 5.0}, {"y", 6.0}, {"dx", 1.5}, {"dy", -2.0}, {"phase", "moved"}},
                      QVariantMap{{"id", 1}, {"x", std::nan("")}, {"y", 0.0}, {"phase", "began"}}});
    Frame();
    const auto fingers = app.scenes().Find("Superficie")->GetComponent<ui::TouchSurface>()->TakeTouches();
    ASSERT_EQ(fingers.size(), 1u);
    EXPECT_EQ(fingers[0].phase, ui::TouchSurface::Phase::Moved);
    EXPECT_DOUBLE_EQ(fingers[0].dx, 1.5);
    EXPECT_DOUBLE_EQ(fingers[0].dy, -2.0);

    // The field itself stays active; being hidden through its parent is enough to refuse input.
    app.scenes().Find("Login")->SetActive(false);
    user->edit("x");
    Frame();
    EXPECT_EQ(user->text(), "ana-mari");  // hidden fields take no typing
}

TEST_F(BridgeFixture, HandlesFollowTheTreesAndNeverTouchAGoneNode) {
    NodeRef* title = Ref("Popup/Titulo");
    // The handle exists before any scene does. It waits without a target until a sync finds one.
    EXPECT_FALSE(title->found());
    app.scenes().Load("menu");
    app.scenes().Load("popup", LoadMode::Additive);
    app.scenes().ApplyPending();
    bridge.Sync();
    EXPECT_TRUE(title->found());
    EXPECT_EQ(title->text(), "Aviso");

    // Unloaded outside a frame: the handle must not read the freed node before the next sync.
    app.scenes().Unload("popup");
    // The popup's nodes are freed here, yet no sync has run, so the handle still counts on a node
    // that is gone.
    app.scenes().ApplyPending();
    title->click();  // not a button, and gone: no effect, no crash
    // The handle answers from its own copy of the text, so the old value stays until the sync
    // below clears it.
    EXPECT_EQ(title->text(), "Aviso");
    bridge.Sync();
    EXPECT_FALSE(title->found());
    EXPECT_EQ(title->text(), "");

    // Input queued for a node that goes away before the frame is dropped.
    NodeRef* enter = Ref("Entrar");
    enter->click();
    app.scenes().Load("empty");
    // The menu is replaced while the click is still waiting, so the frame finds no button to
    // deliver it to.
    app.scenes().ApplyPending();
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(enter->found());

    // Renamed and re-created nodes are found again at the end of the frame that changed them.
    app.scenes().Load("menu");
    app.scenes().ApplyPending();
    // This frame ends with a sync, so the handle from before finds the newly built Entrar by its
    // name.
    Frame();
    EXPECT_TRUE(enter->found());
    auto reg = app.loop().OnUpdate([&] {
        // The check for null is needed because the name no longer exists once the node has been
        // renamed.
        if (auto* o = app.scenes().Find("Entrar")) o->SetName("Salir");
    });
    Frame();
    EXPECT_FALSE(enter->found());
    EXPECT_TRUE(Ref("Salir")->found());
}

TEST_F(BridgeFixture, ComponentsAddedOrRemovedLaterAndObjectsKeptAcrossLoadsAreFollowed) {
    app.scenes().Load("menu");
    app.scenes().ApplyPending();
    NodeRef* flag = Ref("Bandera");
    auto* object = app.scenes().Find("Bandera");
    auto* image = object->GetComponent<ui::Image>();
    object->RemoveComponent(*image);  // outside a frame: gone at once
    // The component is destroyed, so the pointer is cleared to keep later lines from using it.
    image = nullptr;
    EXPECT_DOUBLE_EQ(flag->fillAmount(), 0.25);  // the mirror is stale but never reads the freed node
    flag->click();
    bridge.Sync();
    EXPECT_TRUE(flag->found());
    // The node itself is still there and found, but the image was its only mirrored component.
    EXPECT_EQ(flag->kinds(), QStringList{});
    EXPECT_TRUE(flag->sprite().isEmpty());

    object->AddComponent<ui::Text>().SetText("ES");
    // A component added later is noticed by the sync, after which the same handle mirrors it.
    bridge.Sync();
    EXPECT_EQ(flag->text(), "ES");

    // An object kept for the app's lifetime is still found after the scene that made it is gone.
    app.scenes().DontDestroyOnLoad(*app.scenes().Find("Canvas"));
    app.scenes().Load("popup");
    // The menu scene closes here, but the Canvas tree was taken out of it beforehand and survives
    // with its children.
    app.scenes().ApplyPending();
    bridge.Sync();
    EXPECT_EQ(flag->text(), "ES");
    EXPECT_TRUE(Ref("Canvas/Login/Usuario")->found());
    // Kept objects can be searched like a scene, under this name.
    EXPECT_TRUE(Ref("Usuario", "scene: \"DontDestroyOnLoad\"")->found());
}

TEST_F(BridgeFixture, RowsMadeAtRunTimeAreReachedThroughABaseAndAChildIndex) {
    app.scenes().Load("menu");
    app.scenes().ApplyPending();
    // The outer handle counts the children of Rows, and the Repeater makes one delegate for each.
    // Inside a delegate, `row` picks a child by index and `label` looks for Nombre below that row,
    // so no path has to name a row, which would be ambiguous as all are called Fila.
    QObject* view = Create(R"(
Item {
    OmbNode { id: rows; objectName: "rows"; path: "Canvas/Rows" }
    Repeater {
        objectName: "repeater"
        model: rows.childCount
        delegate: Item {
            required property int index
            property alias name: label.text
            OmbNode { id: row; base: rows; childIndex: index }
            OmbNode { id: label; base: row; path: "Nombre" }
        }
    }
})");
    auto* repeater = view->findChild<QQuickItem*>("repeater");
    ASSERT_NE(repeater, nullptr);
    auto* rows = app.scenes().Find("Rows");
    auto addRow = [&](const QString& name) {
        rows->AddChild("Fila").AddChild("Nombre").AddComponent<ui::Text>().SetText(name);
    };
    auto names = [&] {
        QStringList out;
        // A Repeater puts its delegates beside itself in the parent item, so the Repeater is among
        // these children too; it has no "name" and is left out.
        for (auto* child : qobject_cast<QQuickItem*>(view)->childItems())
            if (child->property("name").isValid()) out << child->property("name").toString();
        return out;
    };
    auto reg = app.loop().OnUpdate([&] {
        // The rows are added only in the first frame; otherwise each further frame would add two
        // more.
        if (app.loop().Frame() == 1) {
            addRow("ana");
            addRow("iker");
        }
    });
    // One frame is enough: the rows are added during the update, and the sync at its end raises
    // childCount, which creates the delegates.
    Frame();
    EXPECT_EQ(names(), (QStringList{"ana", "iker"}));
    // A change of text in an existing row needs no frame and no sync.
    rows->children()[0]->Find("Nombre")->GetComponent<ui::Text>()->SetText("amaia");
    EXPECT_EQ(names(), (QStringList{"amaia", "iker"}));
    // With the first row gone, iker moves from index 1 to 0, and the remaining delegate has to
    // show the node that is now at its index.
    rows->children()[0]->Destroy();
    bridge.Sync();
    EXPECT_EQ(names(), (QStringList{"iker"}));
}

TEST_F(BridgeFixture, ReportsRequiredNodesThatAreMissingButNotOptionalOnesOrTheirChildren) {
    app.scenes().Load("menu");
    app.scenes().ApplyPending();
    // Four handles: a good path, a misspelt one, an optional one without a node, and a child of
    // that optional one. Only the misspelt path may be reported; the child cannot exist without
    // its base.
    Create(R"(
Item {
    OmbNode { path: "Canvas/Login/Usuario" }
    OmbNode { path: "Canvas/Login/Usuraio" }
    OmbNode { id: popup; path: "Canvas/Cartel"; optional: true }
    OmbNode { base: popup; path: "Titulo" }
})");
    const auto missing = bridge.MissingNodes();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].path, "Canvas/Login/Usuraio");
    // The report names the QML source, here the URL that Create gives its text.
    EXPECT_EQ(missing[0].file, QUrl("file:///test/View.qml"));
}

TEST_F(BridgeFixture, PicturesAreServedPerBridgeAndKeptWhileShown) {
    app.scenes().Load("menu");
    app.scenes().ApplyPending();
    NodeRef* flag = Ref("Bandera");
    // Pictures are served by a provider registered with the engine under the bridge's own id.
    auto* provider = dynamic_cast<QQuickImageProvider*>(engine.imageProvider(bridge.providerId()));
    ASSERT_NE(provider, nullptr);
    const auto request = [&](const QUrl& url) {
        QSize size;
        // The path of such a URL is "/" plus the key, and a provider expects the key alone, so the
        // first character is dropped.
        return provider->requestImage(url.path().mid(1), &size, QSize());
    };
    const QUrl first = flag->sprite();
    EXPECT_EQ(request(first).pixelColor(0, 0), QColor(0, 200, 0));

    app.scenes().Find("Bandera")->GetComponent<ui::Image>()->SetSprite(Solid(Qt::yellow));
    // A new picture must get a new URL, since QML would not load an unchanged one again.
    EXPECT_NE(flag->sprite(), first);
    EXPECT_EQ(request(flag->sprite()).pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_TRUE(request(first).isNull());  // the old picture is gone with its node's reference

    // The sprite is cleared first, so that the source path alone decides which picture is shown.
    app.scenes().Find("Bandera")->GetComponent<ui::Image>()->SetSprite(nullptr);
    app.scenes().Find("Bandera")->GetComponent<ui::Image>()->SetSource(":/pictures/flag.png");
    // A Qt resource path starting with ":/" has to become a qrc URL before QML can load it.
    EXPECT_EQ(flag->sprite(), QUrl("qrc:/pictures/flag.png"));
}

TEST(SpriteTable, KeysAreStablePerPictureAndNeverReused) {
    SpriteTable table;
    auto a = Solid(Qt::red);
    const auto keyA = table.KeyOf(a);
    EXPECT_EQ(table.KeyOf(a), keyA);
    // A copy of the pointer refers to the same picture, so it must give the same key.
    auto copy = a;
    EXPECT_EQ(table.KeyOf(copy), keyA);
    a.reset();
    EXPECT_EQ(table.Get(keyA).pixelColor(0, 0), QColor(Qt::red));  // still held by `copy`
    copy.reset();
    // The table does not keep pictures alive: once the last owner is gone, the key leads to
    // nothing.
    EXPECT_TRUE(table.Get(keyA).isNull());
    std::vector<ui::Sprite> many;
    // New pictures may land at the address of the freed one, so a key taken from the address alone
    // could repeat. None of the 200 may get the old key.
    for (int i = 0; i < 200; ++i) many.push_back(Solid(QColor(i, 0, 0)));
    for (const auto& s : many) EXPECT_NE(table.KeyOf(s), keyA);
    many.clear();
    table.KeyOf(Solid(Qt::blue));
    // Each picture dies at the end of its statement. Without pruning the table would hold 302
    // entries by now: 1, 200, 1 and 100.
    for (int i = 0; i < 100; ++i) table.KeyOf(Solid(Qt::green));
    EXPECT_LT(table.Size(), 150u);  // dead pictures are pruned as new ones come
    EXPECT_EQ(table.KeyOf(nullptr), 0u);
}

TEST_F(BridgeFixture, TheOpenScenesModelListsViewsBottomFirstAndReopenedScenesAfresh) {
    // The URLs are only listed, not loaded, so the files need not exist.
    bridge.views().Add("menu", QUrl("file:///views/Menu.qml"));
    bridge.views().Add("popup", QUrl("file:///views/Popup.qml"));  // "empty" has no view
    auto* model = bridge.openScenes();
    const auto names = [&] {
        QStringList out;
        for (int i = 0; i < model->rowCount(); ++i)
            out << model->data(model->index(i), OpenScenesModel::SceneNameRole).toString();
        return out;
    };
    app.scenes().Load("menu");
    app.scenes().Load("empty", LoadMode::Additive);
    app.scenes().Load("popup", LoadMode::Additive);
    app.scenes().ApplyPending();
    bridge.Sync();
    // The empty scene is open between the other two but has no view, so it takes no row. The order
    // is that of opening, which puts the popup on top.
    EXPECT_EQ(names(), (QStringList{"menu", "popup"}));
    EXPECT_EQ(model->data(model->index(1), OpenScenesModel::ViewRole).toUrl(), QUrl("file:///views/Popup.qml"));

    // The spies start after the first sync, so they see only what reopening the popup does.
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    app.scenes().Unload("popup");
    app.scenes().Load("popup", LoadMode::Additive);
    // Unload and load are applied together, so the list of names is the same before and after. The
    // model must still notice that the popup is a new scene.
    app.scenes().ApplyPending();
    bridge.Sync();
    EXPECT_EQ(names(), (QStringList{"menu", "popup"}));
    EXPECT_EQ(removed.count(), 1);  // a reopened scene gets a fresh view, the menu keeps its own
    EXPECT_EQ(inserted.count(), 1);
    // A plain load closes both open scenes and leaves the popup alone.
    app.scenes().Load("popup");
    app.scenes().ApplyPending();
    bridge.Sync();
    EXPECT_EQ(names(), QStringList{"popup"});
}

TEST_F(BridgeFixture, StagingRunsOfflineStandInsThenTheScenarioAndNamesWhatIsUnknown) {
    std::vector<std::string> steps;
    bridge.views()
        .Add({"popup", QUrl("file:///views/Popup.qml"), [&](App&) { steps.push_back("offline"); }, {}})
        .Scenario("over-menu", [&](App& a) {
            steps.push_back("scenario");
            a.scenes().Load("menu");
            a.scenes().Load("popup", LoadMode::Additive);
            a.scenes().ApplyPending();
        });
    EXPECT_EQ(bridge.views().Stage(app, "popup", "over-menu"), "");
    EXPECT_EQ(steps, (std::vector<std::string>{"offline", "scenario"}));
    EXPECT_EQ(app.scenes().Count(), 2);
    // Without a scenario only the popup itself is opened, and the two scenes from the earlier
    // staging are closed.
    EXPECT_EQ(bridge.views().Stage(app, "popup"), "");
    EXPECT_EQ(app.scenes().Count(), 1);
    EXPECT_NE(bridge.views().Stage(app, "popup", "nope").find("no scenario 'nope'"), std::string::npos);
    // The menu can be built but has no view here. The ghost below is the opposite case, a view
    // whose scene was never registered; each gets its own message.
    EXPECT_NE(bridge.views().Stage(app, "menu").find("no view"), std::string::npos);
    bridge.views().Add("ghost", QUrl("file:///views/Ghost.qml"));
    EXPECT_NE(bridge.views().Stage(app, "ghost").find("no builder"), std::string::npos);
}

TEST(TwoApps, EachEngineSeesOnlyItsOwnApp) {
    ManualClock clock;
    MemoryLog log;
    App a(clock, log, 1), b(clock, log, 2);
    // Two apps in one process with the same scene and node names. Only the engine a handle is
    // created in can tell it which app it belongs to.
    QmlBridge ba(a), bb(b);
    QQmlEngine ea, eb;
    ba.Install(ea);
    bb.Install(eb);
    a.scenes().Register("s", [](Scene& s) { s.AddRoot("Titulo").AddComponent<ui::Text>().SetText("A"); });
    b.scenes().Register("s", [](Scene& s) { s.AddRoot("Titulo").AddComponent<ui::Text>().SetText("B"); });
    a.scenes().Load("s");
    b.scenes().Load("s");
    a.scenes().ApplyPending();
    b.scenes().ApplyPending();
    // Returns the QML error in place of the text when creation fails, so the comparison below
    // shows the cause.
    const auto text = [](QQmlEngine& e) {
        QQmlComponent c(&e);
        c.setData("import Ombravela.Engine\nOmbNode { path: \"Titulo\" }", QUrl());
        std::unique_ptr<QObject> o(c.create());
        return o ? o->property("text").toString() : QString("error: " + c.errorString());
    };
    EXPECT_EQ(text(ea), "A");
    EXPECT_EQ(text(eb), "B");
    // Different ids keep picture URLs apart, so a key from one app cannot be looked up in the
    // other's table.
    EXPECT_NE(ba.providerId(), bb.providerId());
}

TEST_F(BridgeFixture, AnOffscreenStageDrawsTheOpenScenesAndRedrawsWhenANodeChanges) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Login.qml");
    {
        // The inner block closes the file at its end, so the text is on disk before the stage
        // loads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"(import QtQuick
import Ombravela.Engine
Rectangle {
    OmbNode { id: login; path: "Canvas/Login" }
    color: login.color
    visible: login.active
})");
    }
    bridge.views().Add("menu", QUrl::fromLocalFile(file));
    app.scenes().Load("menu");
    app.scenes().ApplyPending();
    OffscreenStage stage(bridge, QSize(90, 160));
    ASSERT_TRUE(stage.Start()) << stage.warnings().join('\n').toStdString();
    // Lets the scene settle and draws it before the first picture is taken.
    stage.RunFrames(2);
    // The middle of the 90 by 160 stage, where the view must show the colour that the menu builder
    // gave to Login.
    EXPECT_EQ(stage.Grab().pixelColor(45, 80), QColor(10, 20, 30));
    auto reg = app.loop().OnUpdate([&] { app.scenes().Find("Login")->GetComponent<ui::Panel>()->SetColor(QColor(250, 240, 0)); });
    // One frame has to cover the whole path: the update sets the colour, the handle follows, the
    // QML binding changes and the stage draws again.
    stage.RunFrames(1);
    EXPECT_EQ(stage.Grab().pixelColor(45, 80), QColor(250, 240, 0));
    // Warnings are checked last, so that those raised while drawing and redrawing count as well.
    EXPECT_TRUE(stage.warnings().isEmpty()) << stage.warnings().join('\n').toStdString();
    EXPECT_TRUE(bridge.MissingNodes().empty());
}

}  // namespace
}  // namespace omb
