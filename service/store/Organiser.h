#pragma once
// What the organiser's page of one booking shows: every team of the booking with its progress
// and the last position one of its members reported.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace omb::service {

struct OrganiserTeam {
    std::string name;
    std::string color;  // the colour's name, as the app knows it
    std::string route;
    int step = 0;
    int street = 0;  // clue stage of the street, 0..4
    bool riddleShown = false;
    bool riddleDone = false;
    bool quizShown = false;
    int penalties = 0;  // seconds
    bool started = false;
    bool finished = false;
    bool countdown = false;
    int members = 0;
    int ready = 0;  // members marked ready
    int places = 0;
    std::optional<std::int64_t> totalSeconds;
    std::optional<std::int64_t> startedAt;
    std::optional<std::int64_t> finishedAt;
    std::string trialName;
    std::string position;  // as a phone reported it; empty: none yet
    std::optional<std::int64_t> positionAt;
};

struct OrganiserView {
    std::string bookingCode;
    std::string adventure;
    int steps = 0;  // 0: not told
    double latMin = 0, lonMin = 0, latMax = 0, lonMax = 0;
    std::optional<std::int64_t> start;  // booked start; none: when the teams are ready
    std::vector<OrganiserTeam> teams;
};

}  // namespace omb::service
