// The render tool's tour (`ombravela-render --tour`, as scripts/play starts it): the app's scenes
// offscreen against the real service, the first run played, a picture of every screen saved and
// status 0; what the device stored survives in its data folder, the credential apart from the
// preferences.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"
#include "tests/fixtures/tour/FirstRun.h"
#include "tests/fixtures/tour/Tour.h"
#include "tests/fixtures/backend/DemoBackend.h"

namespace omb {
namespace {

constexpr int kRunLimitMillis = 45000;

struct TempFolder {
    std::string path = test::MakeTempDir("omb-app-tour");
    ~TempFolder() { test::RemoveTree(path); }
};

TEST(AppTour, PlaysTheFirstRunOffscreenAndSavesAPictureOfEveryScreen) {
    test::DemoBackend backend;
    const std::string problem = backend.Start();
    ASSERT_TRUE(problem.empty()) << problem;
    const TempFolder folder;
    const QString dir = QString::fromStdString(folder.path);
    ASSERT_FALSE(dir.isEmpty());
    const QString data = dir + "/device", shots = dir + "/shots";

    QProcess app;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(env);
    const char* bin = std::getenv("OMB_RENDER_BIN");
    app.start(QString::fromLocal8Bit(bin ? bin : "ombravela-render"),
              {"--data", data, "--backend", QString::fromStdString(backend.endpoint()), "--probe",
               QString::fromStdString(backend.probe()), "--tour", shots, "--size", "360x780"});
    ASSERT_TRUE(app.waitForStarted(5000)) << app.errorString().toStdString();
    // The package server answers from this process's event loop while the app runs.
    QEventLoop events;
    QObject::connect(&app, &QProcess::finished, &events, &QEventLoop::quit);
    QTimer::singleShot(kRunLimitMillis, &events, &QEventLoop::quit);
    if (app.state() != QProcess::NotRunning) events.exec();
    if (app.state() != QProcess::NotRunning) {
        app.kill();
        app.waitForFinished(5000);
    }
    const std::string out = app.readAllStandardOutput().toStdString();
    const std::string err = app.readAllStandardError().toStdString();
    ASSERT_EQ(app.exitStatus(), QProcess::NormalExit) << err;
    ASSERT_EQ(app.exitCode(), 0) << out << err << backend.ServiceLog();

    // One picture per screen, named after its step, at the window's size.
    const auto steps = tour::FirstRunSteps();
    const QStringList files = QDir(shots).entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), static_cast<qsizetype>(steps.size())) << out;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const QString expected = QStringLiteral("%1-%2.png")
                                     .arg(i + 1, 2, 10, QLatin1Char('0'))
                                     .arg(QString::fromStdString(tour::Slug(steps[i].name)));
        EXPECT_EQ(files[static_cast<qsizetype>(i)].toStdString(), expected.toStdString());
        const QImage picture(QDir(shots).filePath(expected));
        EXPECT_EQ(picture.size(), QSize(360, 780)) << expected.toStdString();
        EXPECT_NE(out.find(QDir(shots).filePath(expected).toStdString()), std::string::npos) << out;
    }

    // What the device kept: the first run's choices, the team, and the credential on its own.
    MemoryLog log;
    const Prefs prefs = Prefs::Open((data + "/prefs.dat").toStdString(), log);
    EXPECT_EQ(prefs.GetString("Idioma", ""), "English");
    EXPECT_EQ(prefs.GetInt("IdiomaSeleccionado", 0), 1);
    EXPECT_EQ(prefs.GetInt("PanelesAvisos", 0), 1);
    EXPECT_GT(prefs.GetInt("idEquipo", 0), 0);
    EXPECT_FALSE(prefs.GetString("idUsuario", "").empty());
    EXPECT_FALSE(prefs.HasKey("password"));
    const FileCredentialStore credentials((data + "/secure/credentials.dat").toStdString(), log);
    EXPECT_FALSE(credentials.Read("password").value_or("").empty());
    struct stat st {};
    ASSERT_EQ(::stat((data + "/secure/credentials.dat").toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

}  // namespace
}  // namespace omb

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);  // the package server and the app's process live in its event loop
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
