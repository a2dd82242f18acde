// Every registered scene view, in every scenario, at both phone sizes: it loads, runs frames and
// draws without a single QML warning or error, finds every node it names, and draws something.
// Scenes join by being registered (app/ui/AppScenes.h, and the fixture scenes); nothing here names
// them. Each runs in a fresh offline app (tests/fixtures/OfflineApp.h).
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <ostream>
#include <string>
#include <vector>

#include "app/ui/UiModule.h"
#include "engine/log/Log.h"
#include "engine/qml/OffscreenStage.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "tests/fixtures/OfflineApp.h"

namespace omb {
namespace {

struct ViewCase {
    std::string scene;
    std::string scenario;  // "" = the scene alone
    QSize size;
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.scene << (c.scenario.empty() ? "" : " / " + c.scenario) << " at " << c.size.width() << "x"
        << c.size.height();
}

std::vector<ViewCase> AllViewCases() {
    MemoryLog log;
    fixtures::OfflineApp catalogue(log);
    std::vector<ViewCase> cases;
    for (const auto& view : catalogue.bridge().views().All()) {
        std::vector<std::string> states{""};
        for (const auto& [name, step] : view.scenarios) states.push_back(name);
        for (const auto& state : states)
            for (const QSize size : {QSize(390, 844), QSize(360, 780)}) cases.push_back({view.scene, state, size});
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<ViewCase>& info) {
    std::string name = info.param.scene + (info.param.scenario.empty() ? "" : "_" + info.param.scenario) + "_" +
                       std::to_string(info.param.size.width()) + "x" + std::to_string(info.param.size.height());
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Collects Qt's warnings and errors while it lives. Qt hands its message handler no context, so
// the one capture in use is kept where the handler can find it; tests run one at a time.
class QtMessages {
public:
    QtMessages() : previous_(qInstallMessageHandler(&QtMessages::Handle)) { Current() = this; }
    ~QtMessages() {
        qInstallMessageHandler(previous_);
        Current() = nullptr;
    }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;
    QStringList problems;

private:
    static QtMessages*& Current() {
        static QtMessages* current = nullptr;
        return current;
    }
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtDebugMsg || type == QtInfoMsg) return;
        if (QtMessages* capture = Current()) capture->problems << message;
    }
    QtMessageHandler previous_;
};

int DistinctColours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

class SceneViewSmoke : public ::testing::TestWithParam<ViewCase> {};

TEST_P(SceneViewSmoke, LoadsRunsAndDrawsWithoutQmlProblems) {
    const ViewCase& c = GetParam();
    QtMessages messages;
    MemoryLog log;
    fixtures::OfflineApp offline(log);
    QmlBridge& bridge = offline.bridge();
    ASSERT_EQ(offline.Stage(c.scene, c.scenario), "");

    OffscreenStage stage(bridge, c.size);
    app::SetUiMotion(stage.engine(), false);
    ASSERT_TRUE(stage.Start()) << stage.warnings().join('\n').toStdString();
    stage.RunFrames(10);
    const QImage first = stage.Grab();
    stage.RunFrames(20);
    const QImage second = stage.Grab();

    QQuickItem* loader = stage.FindItem(QStringLiteral("view:") + QString::fromStdString(c.scene));
    ASSERT_NE(loader, nullptr) << "the scene is not open or has no view in the stack";
    EXPECT_EQ(loader->property("status").toInt(), 1) << "view did not load";  // Loader.Ready
    EXPECT_NE(loader->property("item").value<QObject*>(), nullptr);

    EXPECT_TRUE(stage.warnings().isEmpty()) << stage.warnings().join('\n').toStdString();
    EXPECT_TRUE(messages.problems.isEmpty()) << messages.problems.join('\n').toStdString();
    for (const auto& missing : bridge.MissingNodes())
        ADD_FAILURE() << "node \"" << missing.path.toStdString() << "\" not found, named in "
                      << missing.file.toString().toStdString();
    for (const auto& entry : log.Entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.line;
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), c.size * stage.view().devicePixelRatio());
    EXPECT_GT(DistinctColours(second), 8) << "the view draws next to nothing";
}

INSTANTIATE_TEST_SUITE_P(RegisteredViews, SceneViewSmoke, ::testing::ValuesIn(AllViewCases()), CaseName);

}  // namespace
}  // namespace omb
