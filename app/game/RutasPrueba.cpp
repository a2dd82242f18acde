/*
 * Maps a route letter and step to a trial number through fixed tables, with the step itself as the
 * fallback for tutorials, letters without a table and steps outside the table.
 */
#include "app/game/RutasPrueba.h"

#include <array>
#include <span>

namespace omb::juego {

namespace {

constexpr std::array kRutaB{2, 4, 1, 3, 6, 8, 5, 7};
constexpr std::array kRutaC{3, 1, 4, 2, 7, 5, 8, 6};
constexpr std::array kRutaD{4, 3, 2, 1, 8, 7, 6, 5};
constexpr std::array kRutaE{2, 4, 1, 3};
constexpr std::array kRutaF{3, 1, 4, 2};
constexpr std::array kRutaG{4, 3, 2, 1};

std::span<const int> Tabla(const QString& ruta) {
    if (ruta == QLatin1String("B")) return kRutaB;
    if (ruta == QLatin1String("C")) return kRutaC;
    if (ruta == QLatin1String("D")) return kRutaD;
    if (ruta == QLatin1String("E")) return kRutaE;
    if (ruta == QLatin1String("F")) return kRutaF;
    if (ruta == QLatin1String("G")) return kRutaG;
    return {};  // "A", "Z" and any other letter: the step itself
}

}  // namespace

int NumeroDePrueba(const QString& ruta, int paso, bool esTutorial) {
    if (esTutorial) return paso;
    const auto tabla = Tabla(ruta);
    // The range check comes before the 1-based step is turned into an index. Route "B", step 2
    // reads index 1 and gives 4; route "E", step 5 exceeds its four entries and stays 5.
    if (paso < 1 || static_cast<std::size_t>(paso) > tabla.size()) return paso;
    return tabla[static_cast<std::size_t>(paso - 1)];
}

}  // namespace omb::juego
