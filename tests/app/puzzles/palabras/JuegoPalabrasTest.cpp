// The word board on the real trial screen: layout, drag-to-swap, checking, locked spaces, the
// demonstration, the solve by time and the font fitting.

#include <gtest/gtest.h>

#include "app/puzzles/palabras/JuegoPalabras.h"
#include "tests/app/game/prueba/PruebaFixture.h"

namespace omb::pruebatest {
namespace {

using palabras::Casilla;
using palabras::ControladorJuegoPalabras;
using palabras::Punto;

struct EnTablero : EnPrueba {
    explicit EnTablero(int paso) : EnPrueba(paso) {}
    ControladorJuegoPalabras& j() { return *p().n.juegoPalabras; }
    Casilla& Ficha(std::size_t hueco) { return *j().huecosCasillas.at(hueco)->casilla(); }
    // Drags the tile of slot `de` onto the tile now in slot `a`.
    void Cambiar(std::size_t de, std::size_t a) {
        ASSERT_TRUE(j().ArrastrarSobre(de, a));
        d.Frames(1);
    }
};

TEST(JuegoPalabras, TheBoardIsBuiltFromTheTrialsWords) {
    EnTablero e(2);
    EXPECT_TRUE(e.p().n.pantallaLetras->activeSelf());
    EXPECT_FALSE(e.p().n.pantallaCalles->activeSelf());
    ASSERT_EQ(e.j().huecosCasillas.size(), 10u);
    EXPECT_EQ(e.j().Lectura(), "LACLE/ROYAM");
    // Tiles 0.8 apart, rows 1.0 apart, centred on the board.
    const double xs[] = {-1.6, -0.8, 0, 0.8, 1.6};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(e.j().huecosCasillas[i]->posicion().x, xs[i % 5], 1e-9) << i;
        EXPECT_NEAR(e.j().huecosCasillas[i]->posicion().y, i < 5 ? 0.5 : -0.5, 1e-9) << i;
    }
    EXPECT_EQ(e.j().huecosCasillas[2]->ValorCasilla, "L");
    EXPECT_EQ(e.j().huecosCasillas[5]->ValorCasilla, "M");
    EXPECT_EQ(e.j().textosACambiar.size(), 10u);
}

TEST(JuegoPalabras, DraggingATileOntoAnotherSwapsThemAndTheBoardReportsOnceWhenItReadsTheWords) {
    EnTablero e(2);
    e.Cambiar(0, 1);
    EXPECT_EQ(e.j().Lectura(), "ALCLE/ROYAM");
    EXPECT_EQ(e.Sonados(ControlPrueba::audio_scrollCryptex), 2);  // picked up, put down
    // Dropped on nothing: back where it was.
    Casilla& suelta = e.Ficha(4);
    suelta.OnDrag({9, 9});
    suelta.OnEndDrag();
    EXPECT_EQ(suelta.posicion(), (Punto{0, 0}));
    EXPECT_EQ(e.j().Lectura(), "ALCLE/ROYAM");
    e.Cambiar(0, 1);
    e.Cambiar(0, 2);  // CALLE
    e.Cambiar(5, 9);  // MOYAR
    EXPECT_EQ(e.j().Lectura(), "CALLE/MOYAR");
    EXPECT_TRUE(e.d.Posted("CalleValidada").empty());  // incomplete: nothing said
    EXPECT_TRUE(e.d.Popups().isEmpty());
    e.Cambiar(6, 8);
    EXPECT_EQ(e.j().Lectura(), "CALLE/MAYOR");
    e.d.Frames(2);
    EXPECT_EQ(e.d.Popups(), QStringList{"Right!"});
    ASSERT_EQ(e.Anunciadas(), std::vector<int>{4});
    EXPECT_EQ(Valor(e.d.Posted("CalleValidada")[0], "idUsuario"), "u7");
    const auto stats = e.Estadisticas("VALIDAR CALLE ANAGRAMA");
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(Valor(stats[0], "respuesta"), "CALLEMAYOR");
    EXPECT_EQ(Valor(stats[0], "respuesta_ok"), "1");
    EXPECT_EQ(Valor(stats[0], "respuesta_auto"), "0");
    EXPECT_EQ(e.Sonados(ControlPrueba::audioExito), 1);
    // The two L tiles in either order still read the word; the street is not reported again.
    e.Cambiar(2, 3);
    EXPECT_EQ(e.j().Lectura(), "CALLE/MAYOR");
    e.d.Frames(2);
    EXPECT_EQ(e.Anunciadas(), std::vector<int>{4});
    EXPECT_EQ(e.Estadisticas("VALIDAR CALLE ANAGRAMA").size(), 1u);
}

TEST(JuegoPalabras, ALockedSpaceTakesNoDragsAndNoDrops) {
    {
        EnTablero e(5);  // the space already in place
        ASSERT_EQ(e.j().huecosCasillas.size(), 9u);
        EXPECT_TRUE(e.Ficha(3).bloqueada);
        EXPECT_FALSE(e.Ficha(0).bloqueada);
        e.Cambiar(3, 0);  // the space does not move
        EXPECT_EQ(e.j().Lectura(), "NAS RQOUE");
        e.Cambiar(0, 3);  // nothing lands on it
        EXPECT_EQ(e.j().Lectura(), "NAS RQOUE");
        EXPECT_EQ(e.Ficha(0).posicion(), (Punto{0, 0}));
        e.Cambiar(0, 2);
        e.Cambiar(5, 6);
        EXPECT_EQ(e.j().Lectura(), "SAN ROQUE");
        e.d.Frames(2);
        EXPECT_EQ(e.Anunciadas(), std::vector<int>{4});
    }
    {
        EnTablero e(6);  // the space where an R belongs: never complete by hand
        EXPECT_TRUE(e.Ficha(4).bloqueada);
        e.Cambiar(3, 4);
        e.Cambiar(4, 3);
        EXPECT_EQ(e.j().Lectura(), "SANR OQUE");
        e.d.Frames(2);
        EXPECT_TRUE(e.d.Posted("CalleValidada").empty());
    }
}

TEST(JuegoPalabras, TheRevealSolvesTheBoardAndReportsItByTimeThreeSecondsLater) {
    EnTablero e(6);
    e.d.For(241);
    const auto antes = e.d.Posted("CalleValidada").size();  // the three clues
    ASSERT_TRUE(e.p().n.botonMostrarRespuesta->Click());
    e.d.Frames(2);
    // Letters rewritten at once, the locked space too; tiles stay where they are.
    EXPECT_EQ(e.j().Lectura(), "SAN ROQUE");
    EXPECT_TRUE(e.Ficha(4).bloqueada);
    EXPECT_FALSE(e.j().AutoResolver);
    e.d.For(2.9);
    EXPECT_EQ(e.d.Posted("CalleValidada").size(), antes);
    e.d.For(0.2);
    EXPECT_TRUE(e.j().superado);
    EXPECT_EQ(e.d.Popups(), QStringList{"Time is up"});
    const auto anuncios = e.d.Posted("CalleValidada");
    ASSERT_EQ(anuncios.size(), antes + 1);
    EXPECT_EQ(Valor(anuncios.back(), "pistaMostrada"), "4");
    EXPECT_EQ(Valor(anuncios.back(), "idUsuario"), "TIEMPO");
    const auto ordenar = e.Estadisticas("ORDENAR LETRAS");
    ASSERT_EQ(ordenar.size(), 1u);
    EXPECT_EQ(Valor(ordenar[0], "respuesta"), "SUPERADA POR TIEMPO");
    EXPECT_EQ(Valor(ordenar[0], "respuesta_auto"), "1");
    EXPECT_EQ(Valor(ordenar[0], "pistasMostradas"), "4");
    const auto anagrama = e.Estadisticas("VALIDAR CALLE ANAGRAMA");
    ASSERT_EQ(anagrama.size(), 1u);
    EXPECT_EQ(Valor(anagrama[0], "respuesta"), "SAN ROQUE");
    EXPECT_EQ(Valor(anagrama[0], "respuesta_auto"), "0");
}

TEST(JuegoPalabras, TheDemonstrationSwapsTheFirstAndLastTilesSlowly) {
    EnTablero e(7);
    const double t0 = e.d.t.clock().MonotonicSeconds();
    Casilla& primera = e.Ficha(0);
    Casilla& ultima = e.Ficha(9);
    const double y0 = primera.PosicionMundo().y;
    e.d.For(4.9);
    EXPECT_FALSE(primera.mostrarComoFunciona);
    EXPECT_EQ(primera.PosicionMundo().y, y0);
    for (int i = 0; i < 60 && !primera.mostrarComoFunciona; ++i) e.d.Frames(1);
    ASSERT_TRUE(primera.mostrarComoFunciona);
    EXPECT_NEAR(e.d.t.clock().MonotonicSeconds() - t0, 5, 0.1);
    EXPECT_TRUE(ultima.mostrarComoFunciona);
    // A quarter of a second of the lift at 2 units a second: half a unit up, and down.
    const double a0 = primera.PosicionMundo().y, a9 = ultima.PosicionMundo().y;
    e.d.Frames(15);
    EXPECT_NEAR(primera.PosicionMundo().y - a0, 0.5, 1e-6);
    EXPECT_NEAR(ultima.PosicionMundo().y - a9, -0.5, 1e-6);
    EXPECT_LE(primera.PosicionMundo().y - y0, 1 + 1e-9);  // never more than the one-unit lift
    EXPECT_NEAR(primera.PosicionMundo().x, -1.6, 1e-9);
    e.d.For(4);
    EXPECT_FALSE(primera.mostrarComoFunciona);
    EXPECT_EQ(e.j().Lectura(), "MACLE/ROYAL");
    EXPECT_EQ(primera.hueco(), e.j().huecosCasillas[9]);
    EXPECT_EQ(primera.posicion(), (Punto{0, 0}));
    EXPECT_EQ(primera.posicionAnterior, (Punto{0, 0}));
}

TEST(JuegoPalabras, EveryTileTakesTheSmallestFittedSize) {
    EnTablero e(2);
    const int tamano = e.j().actualSize;
    EXPECT_GT(tamano, 0);
    EXPECT_LE(tamano, 300);
    for (auto* t : e.j().textosACambiar) EXPECT_EQ(t->fontSize(), tamano);
    // The widest letter decides: the M row's size is what an M alone gets.
    EXPECT_EQ(tamano, palabras::TamanoAjustado("M", 80, 100, 1, 300));
    e.j().textosACambiar[0]->SetText("IIII");
    e.j().Change();
    e.d.Frames(3);
    EXPECT_LT(e.j().actualSize, tamano);
    for (auto* t : e.j().textosACambiar) EXPECT_EQ(t->fontSize(), e.j().actualSize);
}

}  // namespace
}  // namespace omb::pruebatest
