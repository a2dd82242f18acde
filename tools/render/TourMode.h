#pragma once
// The render tool's tour (`ombravela-render --tour DIR`): the first-run tour plays the running app
// like a player, and after each screen it reaches a picture of the window is saved as
// DIR/<nn>-<screen>.png (the path printed on standard output). The event loop ends when the tour
// does: status 0 when every screen was reached, 1 when a step failed (the failure is logged).

#include <QString>
#include <QStringList>
#include <memory>

#include "tests/fixtures/tour/FirstRun.h"
#include "tests/fixtures/tour/Tour.h"

class QQuickWindow;

namespace omb::tour {

class TourMode {
public:
    // A screen must hold this long before it is photographed (the views draw and load pictures).
    static constexpr double kSettleSeconds = 0.6;

    TourMode(App& app, QQuickWindow& window, QString folder, FirstRunChoices choices = {});
    TourMode(const TourMode&) = delete;
    TourMode& operator=(const TourMode&) = delete;

    // Makes the folder and starts the tour on the next frame. False (logged) when the folder
    // cannot be made.
    bool Start();
    const QStringList& saved() const { return saved_; }
    const Tour& tour() const { return tour_; }

private:
    void Shoot(const Step& step, int index);

    App& app_;
    QQuickWindow& window_;
    QString folder_;
    Tour tour_;
    QStringList saved_;
};

}  // namespace omb::tour
