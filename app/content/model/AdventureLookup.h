#pragma once
// Finding the adventure to play among the loaded packages, and the trial list a team plays.

#include "app/content/model/ContentPackage.h"
#include "engine/log/Log.h"
#include "engine/package/PackageSet.h"

#include <QString>
#include <memory>
#include <vector>

namespace omb {

struct FoundAventura {
    std::shared_ptr<const ContentPackage> content;  // keeps the records alive
    const AventuraSO* aventura = nullptr;           // null when no package has the adventure
    PackageSet::Id package = 0;
    explicit operator bool() const { return aventura != nullptr; }
};

// Looks through the packages in load order; in each the first adventure with the ID is taken, and a
// match in a later package replaces one found earlier. A package whose records cannot be read is
// skipped with a logged error.
FoundAventura FindAventura(const PackageSet& packages, int id, Log& log);

// The trials of a team by its route letter: route "Z" plays PruebasOrdenLineal, every other route
// plays Pruebas. A "Z" team of an adventure without a linear order plays Pruebas (logged), rather
// than a game with no trials.
const std::vector<const PruebaSO*>& PruebasDeRuta(const AventuraSO& aventura, const QString& rutaLetra, Log& log);

// Trial number n (from 1) of a list, or nullptr outside it.
const PruebaSO* PruebaNumero(const std::vector<const PruebaSO*>& pruebas, int n);

}  // namespace omb
