/*
 * Turns a team's colour name into a `QColor` by a linear search through a small fixed table.
 */
#include "app/backend/FuncionesGenerales.h"

#include <array>

namespace omb {

QColor SeleccionarColor(const QString& color) {
    struct Entry {
        const char* name;
        int r, g, b;
    };
    static constexpr std::array<Entry, 8> kTable{{{"AZUL", 67, 136, 230},
                                                  {"AZUL OSCURO", 23, 110, 229},
                                                  {"ROJO", 216, 43, 24},
                                                  {"ROJO OSCURO", 188, 28, 10},
                                                  {"VERDE", 34, 178, 65},
                                                  {"VERDE OSCURO", 8, 132, 35},
                                                  {"AMARILLO", 225, 198, 29},
                                                  {"AMARILLO OSCURO", 197, 169, 0}}};
    // The whole string has to match, so "AZUL" cannot catch "AZUL OSCURO" and the table's order
    // does not matter.
    for (const auto& e : kTable)
        if (color == QLatin1String(e.name)) return QColor(e.r, e.g, e.b);
    // Same numbers as the "AMARILLO" entry, so change the two together.
    return QColor(225, 198, 29);
}

}  // namespace omb
