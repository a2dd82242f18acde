#pragma once
// The first-run tour of the menu: a player opens the app for the first time, picks a language,
// accepts the terms and the device notices, types a booking code, joins a team that has room and
// ends on the adventure cards of the booking's city.

#include <QString>
#include <vector>

#include "app/tour/Tour.h"

namespace omb::tour {

struct FirstRunChoices {
    QString language = QStringLiteral("English");    // the option as the language list shows it
    QString bookingCode = QStringLiteral("demo1 ");  // as the player types it
    QString team;                                    // the team to join; empty: the first with room
    double timeLimit = 20.0;                         // seconds per step
};

// The steps, in order: "loading window", "language list", "language accepted", "terms notice",
// "battery notice", "location notice", "camera notice", "booking code", "code typed",
// "team choice", "adventure cards".
std::vector<Step> FirstRunSteps(const FirstRunChoices& choices = {});

}  // namespace omb::tour
