// ombravela-render: draws registered scenes to PNG files offscreen, as a phone shows them.
//
//   ombravela-render --list
//   ombravela-render --scene UiGallery [--scenario popup] [--size 390x844] [--scale 2]
//                    [--frames 30] [--dt 0.016667] [--out gallery.png] [--strict]
//   ombravela-render --all --out-dir shots [--size 390x844 --size 360x780]
//   ombravela-render --tour DIR --backend URL --probe URL --data DIR [--language NAME] [--code CODE]
//
// Each picture comes from a fresh offline app (tests/fixtures/OfflineApp.h): the scene's offline
// step, its scenario (or the scene loaded alone), then the given number of frames, then the grab.
// --tour instead runs the app against a real service in real time and lets the scripted player
// play the first run, saving a picture of every screen (TourMode.h).

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQuickView>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/boot/AppServices.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "app/ui/AppScenes.h"
#include "app/ui/UiModule.h"
#include "engine/log/Log.h"
#include "engine/qml/OffscreenStage.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"
#include "tests/fixtures/OfflineApp.h"
#include "tools/render/TourMode.h"

namespace {

// One picture to draw. An empty scenario means the scene alone, and out stays empty until main's
// last loop names the file.
struct Job {
    std::string scene;
    std::string scenario;
    QSize size;
    QString out;
};

struct Settings {
    int frames = 30;
    double dt = 1.0 / 60.0;
    bool strict = false;
};

// Accepts exactly two whole numbers around a lowercase x, each from 100 to 4000: 390x844 passes,
// while 390X844, 390x and 50x844 give nullopt.
std::optional<QSize> ParseSize(const QString& text) {
    const QStringList parts = text.split('x');
    if (parts.size() != 2) return std::nullopt;
    bool okW = false, okH = false;
    const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
    if (!okW || !okH || w < 100 || h < 100 || w > 4000 || h > 4000) return std::nullopt;
    return QSize(w, h);
}

// UiGallery with scenario popup at 390x844 becomes UiGallery-popup-390x844.png; without a scenario
// the middle part is dropped. The scale is not part of the name, so runs at two scales into one
// folder write the same files.
QString DefaultName(const Job& job) {
    QString name = QString::fromStdString(job.scene);
    if (!job.scenario.empty()) name += '-' + QString::fromStdString(job.scenario);
    return name + QStringLiteral("-%1x%2.png").arg(job.size.width()).arg(job.size.height());
}

// Draws one picture. Returns 0 when written, 1 when it could not be, 2 when written with QML
// problems under --strict.
int Render(const Job& job, const Settings& settings) {
    omb::StderrLog log(omb::LogLevel::Warning);
    // Declared before the stage, so the app and its bridge outlive the stage that draws from them.
    omb::fixtures::OfflineApp offline(log);
    omb::QmlBridge& bridge = offline.bridge();
    // Stage answers with a description of what went wrong; an empty string means the scene is
    // ready to draw.
    if (const std::string problem = offline.Stage(job.scene, job.scenario); !problem.empty()) {
        std::fprintf(stderr, "ombravela-render: %s\n", problem.c_str());
        return 1;
    }
    omb::OffscreenStage stage(bridge, job.size);
    omb::app::UseUiModule(stage.engine());
    // Motion is switched off before the first frame, so the picture does not depend on how far a
    // UI animation has run.
    omb::app::SetUiMotion(stage.engine(), false);
    const bool started = stage.Start();
    if (started) stage.RunFrames(settings.frames, settings.dt);
    // Problems are printed before the failure return below, so a stage that did not start still
    // shows its QML warnings.
    for (const QString& w : stage.warnings()) std::fprintf(stderr, "QML: %s\n", qPrintable(w));
    for (const auto& m : bridge.MissingNodes())
        std::fprintf(stderr, "QML: node \"%s\" not found (%s)\n", qPrintable(m.path), qPrintable(m.file.toString()));
    if (!started) return 1;
    const QImage image = stage.Grab();
    if (image.isNull() || !image.save(job.out, "PNG")) {
        std::fprintf(stderr, "ombravela-render: could not write %s\n", qPrintable(job.out));
        return 1;
    }
    std::printf("%s\n", qPrintable(job.out));
    // Strictness is judged only after the picture is saved: status 2 still leaves a file to look
    // at. Without --strict the same problems are printed but the status is 0.
    const bool problems = !stage.warnings().isEmpty() || !bridge.MissingNodes().empty();
    return settings.strict && problems ? 2 : 0;
}

struct TourSettings {
    QString folder;
    std::string backend;
    std::string probe;
    std::string data;
    QSize size;
    omb::tour::FirstRunChoices choices;
};

// The app as the shell runs it (its scenes, this device's files, the real transport, the frame
// loop on a timer), drawn offscreen, with the first-run tour playing it. 0 when every screen was
// reached.
int Tour(const TourSettings& settings) {
    // The clock and the log come before the app, and the app before the bridge, because locals are
    // destroyed in reverse order and each is handed to the next.
    omb::SystemClock clock;
    omb::StderrLog log;
    omb::App app(clock, log);
    omb::QmlBridge bridge(app);
    omb::app::RegisterScenes(app, bridge);
    // The addresses are filled in before the move, which leaves menu null, and the app owns the
    // settings before the first scene is loaded.
    auto menu = std::make_unique<omb::AjustesEscenaMenu>();
    menu->urlDB = settings.backend;
    menu->urlCheckInternetInicial = settings.probe;
    app.Own(std::move(menu));
    omb::InstallDesktopServices(app, settings.data);
    app.scenes().Load(omb::app::kFirstScene);

    // Failure is the starting value; only the event loop's exit status replaces it.
    int result = 1;
    {
        // The stage lives in an inner scope so that it, the tour and the ticker are gone before
        // the preferences are flushed. The tour is declared after the stage because it keeps a
        // reference to the stage's window.
        omb::OffscreenStage stage(bridge, settings.size);
        omb::app::UseUiModule(stage.engine());
        omb::app::SetUiMotion(stage.engine(), false);  // each picture shows the settled screen
        if (!stage.Start()) {
            for (const QString& w : stage.warnings()) std::fprintf(stderr, "QML: %s\n", qPrintable(w));
            return 1;
        }
        omb::tour::TourMode tour(app, stage.view(), settings.folder, settings.choices);
        if (!tour.Start()) return 1;
        // Real time drives the tour: a tick about every 16 ms, near 60 a second, unlike Render,
        // which steps a fixed dt. The timer fires only while the event loop below runs.
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(16);
        QObject::connect(&ticker, &QTimer::timeout, &bridge, [&app] { app.loop().Tick(); });
        ticker.start();
        // Blocks until TourMode calls exit with 0 or 1, which becomes the result.
        result = QGuiApplication::exec();
        ticker.stop();
        // The ticker is stopped, so the tick after the unloads is run by hand, followed by a
        // bridge sync. This has to happen while the stage and the tour still exist.
        for (omb::Scene* scene : app.scenes().Open()) app.scenes().Unload(scene->name());
        app.loop().Tick();
        bridge.Sync();
    }
    omb::FlushPreferences(app);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // The arguments are copied by hand because QCoreApplication::arguments() needs an application
    // object, and that can only be made once the scale has been read from them.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Draws registered scenes to PNG files, offscreen."));
    args.addHelpOption();
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("List the scenes with views and their scenarios."));
    const QCommandLineOption scene(QStringLiteral("scene"), QStringLiteral("Scene to draw."), QStringLiteral("name"));
    const QCommandLineOption scenario(QStringLiteral("scenario"), QStringLiteral("State to put it in first."),
                                      QStringLiteral("name"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Screen size WIDTHxHEIGHT (default 390x844; repeat for several)."),
                                  QStringLiteral("size"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("Pixels per point (default 1)."),
                                   QStringLiteral("factor"), QStringLiteral("1"));
    const QCommandLineOption frames(QStringLiteral("frames"),
                                    QStringLiteral("Frames to run before the grab (default 30)."), QStringLiteral("n"),
                                    QStringLiteral("30"));
    // No default value is given to the parser: an absent --dt leaves the exact 1.0 / 60.0 in
    // Settings instead of a rounded decimal.
    const QCommandLineOption dt(QStringLiteral("dt"), QStringLiteral("Seconds per frame (default 1/60)."),
                                QStringLiteral("seconds"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG file to write (one picture only)."),
                                 QStringLiteral("file"));
    const QCommandLineOption all(
        QStringLiteral("all"),
        QStringLiteral("Every scene with a view, in each of its scenarios (alone when it has none), at 390x844 "
                       "and 360x780 (or the given sizes)."));
    const QCommandLineOption outDir(QStringLiteral("out-dir"),
                                    QStringLiteral("Folder for the pictures (default: current)."),
                                    QStringLiteral("dir"), QStringLiteral("."));
    const QCommandLineOption strict(QStringLiteral("strict"),
                                    QStringLiteral("Exit with 2 when QML reported a warning or a node was not found."));
    const QCommandLineOption tour(
        QStringLiteral("tour"),
        QStringLiteral("Play the first run against a real service, a picture of every screen into the folder."),
        QStringLiteral("dir"));
    const QCommandLineOption backend(QStringLiteral("backend"),
                                     QStringLiteral("With --tour: the game service's address."), QStringLiteral("url"));
    const QCommandLineOption probe(QStringLiteral("probe"),
                                   QStringLiteral("With --tour: the address the start-up connectivity probe fetches."),
                                   QStringLiteral("url"));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("With --tour: the folder of the device's files."),
                                  QStringLiteral("dir"));
    // The defaults for the language and the code come from FirstRunChoices itself, so the help
    // text and the tour cannot drift apart.
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("With --tour: the language it picks, as the list shows it."),
                                      QStringLiteral("name"), omb::tour::FirstRunChoices{}.language);
    const QCommandLineOption code(QStringLiteral("code"), QStringLiteral("With --tour: the booking code it types."),
                                  QStringLiteral("code"), omb::tour::FirstRunChoices{}.bookingCode);
    args.addOptions({list, scene, scenario, size, scale, frames, dt, out, all, outDir, strict, tour, backend, probe,
                     data, language, code});
    // parse() only reports a failure, whereas process() would handle help and errors by itself and
    // needs an application object. That is why the error and --help are dealt with by hand here.
    if (!args.parse(arguments)) {
        std::fprintf(stderr, "ombravela-render: %s\n", qPrintable(args.errorText()));
        return 1;
    }
    if (args.isSet(QStringLiteral("help"))) {
        // No application object yet (none is needed to print this), so the parser cannot name us.
        std::printf("%s", qPrintable(args.helpText().replace(QStringLiteral("<executable_name>"),
                                                             QStringLiteral("ombravela-render"))));
        return 0;
    }

    // Shared by the number checks below; each conversion overwrites it, so it must be tested
    // before the next one.
    bool ok = false;
    const double factor = args.value(scale).toDouble(&ok);
    if (!ok || factor < 0.5 || factor > 4) {
        std::fprintf(stderr, "ombravela-render: --scale must be between 0.5 and 4\n");
        return 1;
    }
    // A platform chosen in the environment is kept; offscreen is only the fallback, so the tool
    // also runs on a machine without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads the scale factor while the application object is constructed, so this must stay
    // above it. A factor of 2 gives two pixels per point.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
    // The software renderer needs no graphics hardware. Qt requires the choice before the first
    // window is created.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication qt(argc, argv);
    // Comes after the application object because Qt's font database cannot be used without one.
    omb::app::LoadUiFonts();

    Settings settings;
    settings.frames = args.value(frames).toInt(&ok);
    // Zero frames is accepted: Render then grabs directly after the stage has started.
    if (!ok || settings.frames < 0 || settings.frames > 100000) {
        std::fprintf(stderr, "ombravela-render: --frames must be a count of frames\n");
        return 1;
    }
    // Zero is refused and 1 is the largest step allowed, so time moves forward in every frame.
    if (args.isSet(dt)) {
        settings.dt = args.value(dt).toDouble(&ok);
        if (!ok || settings.dt <= 0 || settings.dt > 1) {
            std::fprintf(stderr, "ombravela-render: --dt must be between 0 and 1 second\n");
            return 1;
        }
    }
    settings.strict = args.isSet(strict);

    // Stays empty when no --size is given, so that each mode below can apply its own default.
    std::vector<QSize> sizes;
    for (const QString& text : args.values(size)) {
        const auto parsed = ParseSize(text);
        if (!parsed) {
            std::fprintf(stderr, "ombravela-render: bad --size '%s' (WIDTHxHEIGHT)\n", qPrintable(text));
            return 1;
        }
        sizes.push_back(*parsed);
    }

    // The tour is tested first and returns, so --list, --all and --scene have no effect beside it.
    if (args.isSet(tour)) {
        TourSettings t;
        t.folder = args.value(tour);
        t.backend = args.value(backend).toStdString();
        t.probe = args.value(probe).toStdString();
        t.data = args.value(data).toStdString();
        t.size = sizes.empty() ? QSize(390, 844) : sizes.front();
        t.choices.language = args.value(language);
        t.choices.bookingCode = args.value(code);
        // The tour plays in one window, hence the single size, with 390x844 when none is given.
        // The backend and the data folder are required; a missing probe address is let through as
        // an empty string.
        if (t.backend.empty() || t.data.empty() || sizes.size() > 1) {
            std::fprintf(stderr, "ombravela-render: --tour needs --backend and --data, and takes one --size\n");
            return 1;
        }
        return Tour(t);
    }

    // The registry, read from a throwaway app.
    omb::StderrLog log(omb::LogLevel::Warning);
    // Must stay alive while views is used, since that is a reference into its bridge. Render makes
    // its own app for every picture and does not use this one.
    omb::fixtures::OfflineApp catalogue(log);
    const auto& views = catalogue.bridge().views().All();

    if (args.isSet(list)) {
        for (const auto& v : views) {
            std::printf("%s  %s\n", v.scene.c_str(), qPrintable(v.view.toString()));
            for (const auto& [name, step] : v.scenarios) std::printf("  --scenario %s\n", name.c_str());
        }
        return 0;
    }

    std::vector<Job> jobs;
    const QDir dir(args.value(outDir));
    if (args.isSet(all)) {
        // A scene with three scenarios gives six jobs at the two default sizes, and one without
        // scenarios gives two.
        if (sizes.empty()) sizes = {QSize(390, 844), QSize(360, 780)};
        for (const auto& v : views) {
            // A scene with scenarios is drawn in them only: alone it lacks the dictionary and the
            // records its scenarios bring, and would show placeholders.
            std::vector<std::string> states;
            for (const auto& [name, step] : v.scenarios) states.push_back(name);
            // One empty state stands for the scene loaded alone, so the loop below still makes a
            // job for it.
            if (states.empty()) states.emplace_back();
            for (const auto& state : states)
                for (const QSize& s : sizes) jobs.push_back({v.scene, state, s, {}});
        }
    } else {
        if (!args.isSet(scene)) {
            std::fprintf(stderr, "ombravela-render: give --scene NAME, --all or --list\n");
            return 1;
        }
        if (sizes.empty()) sizes = {QSize(390, 844)};
        // The names are not checked here; a problem with them can only surface when Render stages
        // the scene.
        for (const QSize& s : sizes)
            jobs.push_back({args.value(scene).toStdString(), args.value(scenario).toStdString(), s, {}});
        // Several sizes would overwrite one another in a single file. One --size, or none, leaves
        // one job and passes.
        if (args.isSet(out) && jobs.size() > 1) {
            std::fprintf(stderr, "ombravela-render: --out names one picture; use --out-dir for several sizes\n");
            return 1;
        }
    }
    // mkpath also creates missing parent folders and runs before any drawing, so an unusable
    // folder ends the run early.
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "ombravela-render: cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }

    // A failed picture does not stop the rest. The highest status wins: results of 0, 2 and 1 end
    // as 2, so a 2 does not prove that every picture was written.
    int result = 0;
    for (Job& job : jobs) {
        // The file is named only now, since the default name depends on the job's scene, scenario
        // and size. An --out path is used as given, without the --out-dir folder.
        job.out = args.isSet(out) ? args.value(out) : dir.filePath(DefaultName(job));
        result = std::max(result, Render(job, settings));
    }
    return result;
}
