/*
 * Ties a scripted tour to the window it plays in. The constructor registers two callbacks, Start
 * makes the folder before setting the tour going, and from then on each reached screen comes back
 * through Shoot. The end of the tour becomes the exit status of the application's event loop, so
 * the caller must be running that loop.
 */
#include "tools/render/TourMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

#include "engine/scene/App.h"

namespace omb::tour {

TourMode::TourMode(App& app, QQuickWindow& window, QString folder, FirstRunChoices choices)
    : app_(app),
      window_(window),
      folder_(std::move(folder)),
      tour_(app, FirstRunSteps(choices), Tour::Options{kSettleSeconds}) {
    tour_.OnScreen([this](const Step& step, int index) { Shoot(step, index); });
    tour_.OnFinished([this](bool ok) {
        std::printf("tour: %s, %lld pictures in %s\n", ok ? "every screen reached" : "stopped",
                    static_cast<long long>(saved_.size()), qPrintable(QDir(folder_).absolutePath()));
        std::fflush(stdout);
        // Quit after this frame, outside the tour's own call.
        QTimer::singleShot(0, QCoreApplication::instance(), [ok] { QCoreApplication::exit(ok ? 0 : 1); });
    });
}

bool TourMode::Start() {
    if (!QDir().mkpath(folder_)) {
        app_.log().Error("tour: cannot make the folder " + folder_.toStdString());
        return false;
    }
    tour_.Start();
    return true;
}

void TourMode::Shoot(const Step& step, int index) {
    // index counts from 0, so the first picture's name starts with 01 and files sort in tour
    // order.
    const QString file = QDir(folder_).filePath(QStringLiteral("%1-%2.png")
                                                    .arg(index + 1, 2, 10, QLatin1Char('0'))
                                                    .arg(QString::fromStdString(Slug(step.name))));
    const QImage picture = window_.grabWindow();
    // A picture that cannot be saved is logged and left out of saved_; the tour goes on.
    if (picture.isNull() || !picture.save(file, "PNG")) {
        app_.log().Warning("tour: could not save " + file.toStdString());
        return;
    }
    saved_ << file;
    std::printf("tour: %s\n", qPrintable(file));
    std::fflush(stdout);
}

}  // namespace omb::tour
