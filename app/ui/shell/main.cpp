// `ombravela`: the app. One App with the desktop's services, its scenes drawn by QML in a portrait
// window, and a timer that ticks the frame loop about sixty times a second (the frame loop is the
// only place game code runs; Qt's event loop delivers input, replies and sensor data between ticks).

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/boot/AppServices.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "app/ui/AppScenes.h"
#include "app/ui/UiModule.h"
#include "engine/device/qt/QtCameraServices.h"
#include "engine/log/Log.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace {

QSize ParseSize(const QString& text, QSize fallback) {
    const QStringList parts = text.split('x');
    if (parts.size() != 2) return fallback;
    bool okW = false, okH = false;
    const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
    return okW && okH && w > 0 && h > 0 ? QSize(w, h) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication::setApplicationName(QStringLiteral("Ombravela"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ombravela"));

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Ombravela, the outdoor team game."));
    const QCommandLineOption helpOption = args.addHelpOption();
    const QCommandLineOption sceneOption(QStringLiteral("scene"), QStringLiteral("Scene to open first."),
                                         QStringLiteral("name"), QString::fromLatin1(omb::app::kFirstScene));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Window size, WIDTHxHEIGHT."),
                                        QStringLiteral("size"), QStringLiteral("390x844"));
    const QCommandLineOption listOption(QStringLiteral("list-scenes"),
                                        QStringLiteral("Print the registered scenes and exit."));
    const QCommandLineOption dataOption(
        QStringLiteral("data"), QStringLiteral("Folder of this device's files (stored preferences, credential)."),
        QStringLiteral("dir"), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QCommandLineOption quitOption(QStringLiteral("quit-after"),
                                        QStringLiteral("Quit after that many milliseconds (smoke runs)."),
                                        QStringLiteral("ms"));
    const QCommandLineOption backendOption(QStringLiteral("backend"), QStringLiteral("The game service's address."),
                                           QStringLiteral("url"),
                                           QString::fromStdString(omb::AjustesEscenaMenu{}.urlDB));
    const QCommandLineOption probeOption(
        QStringLiteral("probe"),
        QStringLiteral("Address the start-up connectivity probe fetches (default: a public one)."),
        QStringLiteral("url"));
    args.addOptions({sceneOption, sizeOption, listOption, dataOption, quitOption, backendOption, probeOption});
    // Usage and mistyped options need no display: answered before the window system is opened.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Without an application object the parser cannot name the program itself.
    const QString usage =
        args.helpText().replace(QStringLiteral("<executable_name>"), QFileInfo(arguments.first()).fileName());
    if (!args.parse(arguments)) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(args.errorText()), qPrintable(usage));
        return 2;
    }
    if (args.isSet(helpOption) || args.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(usage), stdout);
        return 0;
    }
    QGuiApplication qt(argc, argv);
    // No GPU (offscreen runs on a server): Qt Quick draws in software.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    omb::SystemClock clock;
    omb::StderrLog log;
    omb::App app(clock, log);
    omb::QmlBridge bridge(app);
    omb::app::RegisterScenes(app, bridge);
    // The menu is built with this device's addresses.
    auto menu = std::make_unique<omb::AjustesEscenaMenu>();
    menu->urlDB = args.value(backendOption).toStdString();
    menu->urlCheckInternetInicial = args.value(probeOption).toStdString();
    app.Own(std::move(menu));

    if (!args.isSet(listOption)) {
        const QString data = args.value(dataOption);
        if (data.isEmpty()) {
            log.Error("No folder for the device's files; give one with --data");
            return 1;
        }
        omb::InstallDesktopServices(app, data.toStdString());
        // A phone may end a paused app without warning: what is stored must be on disk by then.
        QObject::connect(&qt, &QGuiApplication::applicationStateChanged, &bridge, [&app](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) omb::FlushPreferences(app);
        });
    }

    if (args.isSet(listOption)) {
        for (const auto& name : app.scenes().RegisteredNames())
            std::printf("%s%s\n", name.c_str(), bridge.views().Find(name) ? "" : "  (no view)");
        return 0;
    }

    omb::app::LoadUiFonts();
    QQmlApplicationEngine engine;
    bridge.Install(engine);
    omb::app::UseUiModule(engine);
    engine.load(QUrl(QStringLiteral("qrc:/shell/Shell.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) {
        log.Error("The app window could not be created");
        return 1;
    }
    window->resize(ParseSize(args.value(sizeOption), QSize(390, 844)));
    app.Own<omb::device::ScreenCapture>(std::make_unique<omb::device::QtWindowCapture>(*window));

    const std::string first = args.value(sceneOption).toStdString();
    if (app.scenes().IsRegistered(first))
        app.scenes().Load(first);
    else
        log.Warning("No scene named " + first + " is registered yet");
    app.scenes().ApplyPending();
    bridge.Sync();

    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(16);
    QObject::connect(&ticker, &QTimer::timeout, &bridge, [&app] { app.loop().Tick(); });
    ticker.start();
    if (args.isSet(quitOption)) {
        bool ok = false;
        const int ms = args.value(quitOption).toInt(&ok);
        if (!ok || ms < 0) {
            log.Error("--quit-after needs a number of milliseconds");
            return 1;
        }
        QTimer::singleShot(ms, &qt, [&log, &app] {
            log.Info("Quitting after " + std::to_string(app.loop().Frame()) + " frames");
            QGuiApplication::quit();
        });
    }
    const int result = QGuiApplication::exec();

    // Close the scenes while the window still draws: their views go, and the software renderer
    // frees the textures of their pictures in the frame drawn after that.
    for (omb::Scene* scene : app.scenes().Open()) app.scenes().Unload(scene->name());
    app.scenes().ApplyPending();
    bridge.Sync();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) window->grabWindow();
    omb::FlushPreferences(app);
    return result;
}
