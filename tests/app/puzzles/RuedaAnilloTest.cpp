// The ring's turning maths, the ring's letters, the cryptex row and the validation gauge.
#include <gtest/gtest.h>

#include <cmath>

#include "app/puzzles/common/ControladorAnillo.h"
#include "app/puzzles/common/MedidorValidacion.h"
#include "app/puzzles/common/RuedaAnillo.h"
#include "app/puzzles/cryptex/ControladorAcertijoCryptex.h"

namespace omb::puzzles {
namespace {

// The wheel has 10 faces 10 units apart, so a turn is 100 and only the remainder counts. A drag of
// 121 leaves 21, which puts face 2 one unit from the centre; -131 is equivalent to 69, which puts
// face 7 one unit off on the other side. At exactly 5, faces 0 and 1 are equally near and the
// earlier one wins.
TEST(RuedaAnillo, ReleasingSnapsToTheFaceNearestTheCentre) {
    struct Caso {
        const char* nombre;
        double arrastre;
        int cara;
    } casos[] = {
        {"still", 0, 0},
        {"a little up", 4, 0},
        {"past half a face", 6, 1},
        {"exactly between: the first in order", 5, 0},
        {"down wraps the last face round", -10, 9},
        {"more than a turn up", 10 * 10 + 21, 2},
        {"more than a turn down", -(10 * 10 + 31), 7},
    };
    for (const auto& c : casos) {
        RuedaAnillo r;
        r.Construir(10, 10);
        r.EmpezarArrastre(100);
        // The finger in small steps, as a drag arrives.
        const int pasos = 20;
        // Twenty steps keep even the longest drag, 131, at 6.55 units a step, less than one face,
        // so faces wrap round gradually. The last step lands exactly on 100 plus the whole drag.
        for (int i = 1; i <= pasos; ++i) r.Arrastrar(100 + c.arrastre * i / pasos);
        EXPECT_EQ(r.MasCercana(), c.cara) << c.nombre;
        ASSERT_TRUE(r.IrA(r.MasCercana()));
        // Forty frames are about 0.67 s, longer than the half-second turn, so the wheel must be at
        // rest afterwards.
        for (int i = 0; i < 40; ++i) r.Avanzar(1.0 / 60);
        EXPECT_FALSE(r.Moviendo()) << c.nombre;
        EXPECT_DOUBLE_EQ(r.PosicionMundo(c.cara), 0.0) << c.nombre;
        // The faces stay one band, a face apart in sibling order, its leading end within the turn.
        const auto& orden = r.Orden();
        for (std::size_t i = 1; i < orden.size(); ++i)
            EXPECT_DOUBLE_EQ(r.PosicionCara(orden[i - 1]) - r.PosicionCara(orden[i]), 10) << c.nombre;
        // Which end is bounded depends on the drag's direction: the front face stays at or below
        // +50, or the back face at or above -50.
        if (r.ArrastrePositivo())
            EXPECT_LE(r.PosicionMundo(orden.front()), r.Vuelta() / 2) << c.nombre;
        else
            EXPECT_GE(r.PosicionMundo(orden.back()), -r.Vuelta() / 2) << c.nombre;
    }
}

TEST(RuedaAnillo, TurningToAFaceEasesInOverHalfASecond) {
    RuedaAnillo r;
    r.Construir(6, 20);
    ASSERT_TRUE(r.IrA(2));  // content from 0 to +40
    // Faces run from 0 to 5, so 6 is refused, and the turn to face 2 already under way keeps its
    // target.
    EXPECT_FALSE(r.IrA(6));
    EXPECT_EQ(r.Destino(), 2);
    r.Avanzar(0.25);
    EXPECT_DOUBLE_EQ(r.Contenido(), 40 * 0.25);  // t squared at half time
    r.Avanzar(0.2);
    EXPECT_TRUE(r.Moviendo());
    r.Avanzar(0.05);
    EXPECT_FALSE(r.Moviendo());
    EXPECT_DOUBLE_EQ(r.PosicionMundo(2), 0);
}

// A non-empty special list is split at "/" and wins over the groups. Otherwise the result is the
// "|" group that holds the character, or an empty list when no group does.
TEST(ControladorAnillo, LettersFromTheSpecialListOrTheDesignGroups) {
    const QStringList grupos{"A|B|C", "0|1|2"};
    struct Caso {
        QString especial, caracter;
        QStringList letras;
    } casos[] = {
        {"A/B/C", "B", {"A", "B", "C"}},
        {"A//C", "A", {"A", "", "C"}},  // empty pieces are tiles too
        {"", "1", {"0", "1", "2"}},
        {"", "B", {"A", "B", "C"}},
        {"", "b", {}},  // compared exactly
        {"", "Z", {}},
        {"", "", {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LetrasDelAnillo(c.especial, c.caracter, grupos), c.letras)
            << c.especial.toStdString() << " " << c.caracter.toStdString();
    EXPECT_EQ(LetrasDelAnillo("", "A", {}), QStringList{});
}

// The gaps come off the width before it is shared out: four rings in 300 get (300 - 3 * 5) / 4 =
// 71.25 each, with centres 76.25 apart and symmetric about 0.
TEST(ControladorAcertijoCryptex, RingsFillTheWidthFiveUnitsApart) {
    struct Caso {
        int aros;
        double ancho, anchoAro;
        std::vector<double> centros;
    } casos[] = {
        {3, 300, 290.0 / 3, {-101.6667, 0, 101.6667}},
        {1, 300, 300, {0}},
        {4, 300, 71.25, {-114.375, -38.125, 38.125, 114.375}},
    };
    for (const auto& c : casos) {
        const auto d = Disponer(c.aros, c.ancho);
        EXPECT_NEAR(d.anchoAro, c.anchoAro, 1e-9) << c.aros;
        ASSERT_EQ(d.centros.size(), c.centros.size());
        // The expected centres are written to four decimals at most, hence a looser tolerance than
        // for the ring width.
        for (std::size_t i = 0; i < c.centros.size(); ++i) EXPECT_NEAR(d.centros[i], c.centros[i], 1e-4) << c.aros;
    }
    EXPECT_TRUE(Disponer(0, 300).centros.empty());
}

// Half of the 3 s fill gives 0.16 + 0.84 * 0.5 = 0.58, because the gauge climbs from its minimum
// and not from zero.
TEST(MedidorValidacion, RefillsFromItsBottomAndIsFullOnlyAtTheEnd) {
    MedidorValidacion m;
    EXPECT_DOUBLE_EQ(m.Update(1.5), MedidorValidacion::kMinimo + (1 - MedidorValidacion::kMinimo) * 0.5);
    EXPECT_FALSE(m.Lleno());
    m.Update(1.5);
    EXPECT_DOUBLE_EQ(m.Update(0.016), 1.0);
    EXPECT_TRUE(m.Lleno());
    m.Fallo();
    EXPECT_DOUBLE_EQ(m.Valor(), 0.16);
    // Refilling takes maxTime minus the bottom: 2.84 s at 60 frames a second.
    int frames = 0;
    // About 170 frames are expected; the cap of 1000 ends the loop if the gauge never fills.
    while (!m.Lleno() && frames < 1000) {
        m.Update(1.0 / 60);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 2.84, 2.0 / 60);
}

}  // namespace
}  // namespace omb::puzzles
