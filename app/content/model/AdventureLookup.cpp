/*
 * Finds an adventure by ID among the loaded packages and picks the trial list and the single trial
 * to play from it. The lists and trial pointers handed out belong to the adventure's records, so
 * they are valid only while the content held in FoundAventura lives.
 */
#include "app/content/model/AdventureLookup.h"

namespace omb {

FoundAventura FindAventura(const PackageSet& packages, int id, Log& log) {
    FoundAventura found;
    for (const auto& loaded : packages.All()) {
        auto content = ContentPackage::Load(loaded.package, log);
        if (!content) {
            log.Error("Package skipped: " + content.error());
            continue;
        }
        // The search goes on after a match so a later package can replace it; content, pointer and
        // package id change together.
        if (const AventuraSO* a = (*content)->FindAventura(id)) found = {*content, a, loaded.id};
    }
    return found;
}

const std::vector<const PruebaSO*>& PruebasDeRuta(const AventuraSO& aventura, const QString& rutaLetra, Log& log) {
    if (rutaLetra != QLatin1String("Z")) return aventura.Pruebas;
    if (aventura.PruebasOrdenLineal.empty() && !aventura.Pruebas.empty()) {
        log.Warning("Route Z without PruebasOrdenLineal; playing Pruebas of adventure " + std::to_string(aventura.ID));
        return aventura.Pruebas;
    }
    return aventura.PruebasOrdenLineal;
}

// With three trials, 1 gives index 0 and 3 gives index 2, while 0 and 4 give nullptr.
const PruebaSO* PruebaNumero(const std::vector<const PruebaSO*>& pruebas, int n) {
    if (n < 1 || static_cast<std::size_t>(n) > pruebas.size()) return nullptr;
    return pruebas[static_cast<std::size_t>(n - 1)];
}

}  // namespace omb
