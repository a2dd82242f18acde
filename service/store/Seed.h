#pragma once
// The seed file: the data an operator loads into a fresh service (cities, languages,
// configuration, adventures, streets, tips, questions, library items, bookings with their
// teams). JSON; any text value may hold ${NAME}, replaced by a setting (the file's own
// "settings" give defaults, the loader's caller may override them).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/Records.h"

namespace omb::service {

struct SeedAdventure {
    protocol::DatoAventura record;
    std::string urlValorar;
    bool testOnly = false;
    int order = 0;
    int steps = 0;  // steps of its routes, for the organiser's page; 0: not told
    struct Texts {
        std::string titulo, lugar, descripcion;
    };
    std::map<std::string, Texts> texts;  // by language identifier
};

struct SeedTeam {
    std::string name;
    std::string color;
    int places = 4;
    std::string route = "A";
    bool mandatory = false;
    int teamId = 0;  // 0: random
    int gameId = 0;  // 0: random
    int associatedGame = 0;
};

struct SeedBooking {
    std::string code;
    std::string session;  // bookings with the same session name play together
    int adventureId = 0;
    std::optional<std::int64_t> start;  // nullopt: floating, starts when the teams are ready
    std::optional<std::int64_t> shown;
    int countdownSeconds = 10;
    bool lock = false;
    std::vector<SeedTeam> teams;
};

struct SeedTip {
    std::string language;
    int adventureId = 0;
    protocol::DatoConsejo record;
};

struct SeedQuestion {
    std::string language;
    protocol::DatoPreguntasFrecuentes record;
};

struct SeedLibraryItem {
    int adventureId = 0;
    std::string language;
    protocol::DatoBiblio record;
};

struct Seed {
    std::vector<protocol::DatoConfiguracion> config;
    std::vector<protocol::Idioma> languages;
    std::vector<protocol::Ciudad> cities;
    std::vector<protocol::DatoCalle> streets;
    std::vector<SeedAdventure> adventures;
    std::vector<SeedTip> tips;
    std::vector<SeedQuestion> questions;
    std::vector<SeedLibraryItem> library;
    std::vector<SeedBooking> bookings;
    // Tips, questions and library items have no key of their own: a seed that lists them
    // replaces all of them.
    bool hasTips = false, hasQuestions = false, hasLibrary = false;
};

// Reads a seed; false with a message naming the place of the first problem.
bool ParseSeed(const std::string& text, const std::map<std::string, std::string>& settings, Seed& out,
               std::string& error);

}  // namespace omb::service
