// The word board's geometry and text measures.

#include <gtest/gtest.h>

#include "app/puzzles/palabras/ReglasPalabras.h"

namespace omb::palabras {
namespace {

// Each row is centred by its own length and the first row is the highest. With two rows of height
// 3 the offsets are +1.5 and -1.5; a three-letter row of width 2 starts one whole tile left of the
// centre, at 8.
TEST(ReglasPalabras, SlotsAreCentredOnTheBoard) {
    const Punto c{10, 20};
    const double w = 2, h = 3;
    struct Caso {
        const char* nombre;
        std::vector<int> largos;
        std::vector<Punto> esperados;
    };
    const Caso casos[] = {
        {"one five-letter row", {5}, {{6, 20}, {8, 20}, {10, 20}, {12, 20}, {14, 20}}},
        {"two rows", {2, 3}, {{9, 21.5}, {11, 21.5}, {8, 18.5}, {10, 18.5}, {12, 18.5}}},
        {"three rows", {1, 1, 1}, {{10, 23}, {10, 20}, {10, 17}}},
        {"one tile", {1}, {{10, 20}}},
        {"nothing", {}, {}},
    };
    for (const auto& k : casos) {
        const auto huecos = DisponerHuecos(k.largos, c, w, h);
        // A wrong count stops the test here, before the loop indexes past the expected points.
        ASSERT_EQ(huecos.size(), k.esperados.size()) << k.nombre;
        for (std::size_t i = 0; i < huecos.size(); ++i) {
            EXPECT_DOUBLE_EQ(huecos[i].x, k.esperados[i].x) << k.nombre << " slot " << i;
            EXPECT_DOUBLE_EQ(huecos[i].y, k.esperados[i].y) << k.nombre << " slot " << i;
        }
    }
}

// The distance is 5, so a step of 1 covers a fifth of each axis: 0.6 and 0.8. Steps of 5 or 9 end
// on the target itself, and a start equal to the target stays put although there is no direction
// to follow.
TEST(ReglasPalabras, MovingTowardAPointNeverPassesIt) {
    const Punto paso = MoverHacia({0, 0}, {3, 4}, 1);
    EXPECT_NEAR(paso.x, 0.6, 1e-12);
    EXPECT_NEAR(paso.y, 0.8, 1e-12);
    EXPECT_EQ(MoverHacia({0, 0}, {3, 4}, 5), (Punto{3, 4}));
    EXPECT_EQ(MoverHacia({0, 0}, {3, 4}, 9), (Punto{3, 4}));
    EXPECT_EQ(MoverHacia({1, 1}, {1, 1}, 1), (Punto{1, 1}));
}

// Sizes stay between the given 1 and 300, except that an empty text yields 0, below the minimum.
TEST(ReglasPalabras, BestFitIsBoundAndShrinksWithWiderText) {
    EXPECT_EQ(TamanoAjustado("", 100, 100, 1, 300), 0);
    EXPECT_EQ(TamanoAjustado("I", 10000, 10000, 1, 300), 300);
    EXPECT_EQ(TamanoAjustado("Avenida de la Constitución Española", 5, 5, 1, 300), 1);
    const int estrecha = TamanoAjustado("I", 40, 100, 1, 300);
    const int ancha = TamanoAjustado("W", 40, 100, 1, 300);
    EXPECT_LT(ancha, estrecha);
    EXPECT_LT(TamanoAjustado("Calle Mayor de Arriba", 300, 40, 1, 300), TamanoAjustado("Calle Mayor", 300, 40, 1, 300));
    // A short text is bound by the box height.
    EXPECT_EQ(TamanoAjustado("I", 1000, 118, 1, 300), 100);
}

}  // namespace
}  // namespace omb::palabras
