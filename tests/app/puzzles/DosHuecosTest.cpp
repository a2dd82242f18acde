// Two blanks: the row's maths, and the riddle in the real game scene played by the finger.
#include "app/puzzles/twoblanks/GameTwoBlanks.h"
#include "tests/app/puzzles/AnillosFixture.h"

namespace omb::juegotest {
namespace {

using puzzles::GameTwoBlanks;

TEST(DosHuecosMath, RowCapsDragTurnAndFaces) {
    const auto fila = puzzles::DisponerDosHuecos(5);
    EXPECT_EQ(fila.centros, (std::vector<double>{-18, -9, 0, 9, 18}));
    EXPECT_EQ(fila.tapaIzquierda, -22.5);
    EXPECT_EQ(fila.tapaDerecha, 22.5);
    EXPECT_EQ(puzzles::DisponerDosHuecos(1).centros, std::vector<double>{0});
    EXPECT_NEAR(puzzles::GiroArrastre(10, 20), 3.49, 0.005);
    const QStringList letras{"A", "B", "C"}, numeros{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    bool ok = false;
    EXPECT_EQ(puzzles::CarasDelAro("7", letras, numeros, 10, ok), numeros);
    EXPECT_TRUE(ok);
    EXPECT_EQ(puzzles::CarasDelAro("B", letras, numeros, 4, ok), (QStringList{"A", "B", "C", "_"}));
    EXPECT_EQ(puzzles::CarasDelAro("?", letras, numeros, 2, ok), (QStringList{"_", "_"}));
    EXPECT_TRUE(puzzles::CarasDelAro("AB", letras, numeros, 2, ok).isEmpty());
    EXPECT_FALSE(ok);
}

// The two blanks open on step 2 ("CAxLE").
struct ConDosHuecos : ConAnillos<GameTwoBlanks> {
    ConDosHuecos() : ConAnillos(Opcion(), puzzles::RegistrarEscenaDosHuecos) {}
    static Dispositivo::Opciones Opcion() {
        Dispositivo::Opciones o;
        o.paso = 2;
        o.cargar = false;
        o.paquete.dosHuecos2 = true;
        return o;
    }
};

TEST(DosHuecos, CAxLEFixedRingsLockedTheBlankTurnedToLBySolves) {
    ConDosHuecos x;
    auto* c = x.c();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->arosCryptex.size(), 5u);
    for (std::size_t i : {0u, 1u, 3u, 4u}) EXPECT_TRUE(c->arosCryptex[i]->Bloqueado()) << i;
    auto& hueco = *c->arosCryptex[2];
    EXPECT_FALSE(hueco.Bloqueado());
    EXPECT_EQ(hueco.letras.size(), 27u) << "a letter ring: the alphabet";
    EXPECT_EQ(c->RespuestaActual(), "CAALE");
    EXPECT_EQ(x.Stats("ACERTIJO CARGADO CRYPTEX").size(), 1u);
    // A wrong check, once the gauge is full: penalty, statistic, every centre red.
    x.d.For(3);
    c->botonComprobar->Click();
    x.d.Frames(2);
    ASSERT_EQ(x.Stats("CRYPTEX").size(), 1u);
    EXPECT_EQ(Valor(x.Stats("CRYPTEX")[0], "respuesta"), "CAALE");
    EXPECT_EQ(Valor(x.Stats("CRYPTEX")[0], "penalizacion"), "20");
    EXPECT_EQ(c->arosCryptex[0]->gameObject().Find("CentroRemarcar")->GetComponent<ui::Panel>()->color(),
              QColor(255, 0, 0));
    // Turned up by the finger, eleven letters (A to L), the word reads CALLE.
    x.Girar(hueco, 11 * hueco.AltoCara());
    EXPECT_EQ(hueco.LetraMostrada(), "L");
    x.d.For(3);
    c->botonComprobar->Click();
    x.d.Frames(2);
    ASSERT_EQ(x.Stats("CRYPTEX").size(), 2u);
    EXPECT_EQ(Valor(x.Stats("CRYPTEX")[1], "respuesta"), "CALLE");
    EXPECT_EQ(Valor(x.Stats("CRYPTEX")[1], "respuesta_ok"), "1");
    EXPECT_TRUE(c->superado);
}

}  // namespace
}  // namespace omb::juegotest
