// The cryptex riddle in the real game scene: opened by the riddle stage, turned by the finger,
// checked against its gauge, charged per wrong check, given up by its timer.
#include "app/puzzles/cryptex/ControladorAcertijoCryptex.h"
#include "tests/app/game/JuegoFixture.h"

namespace omb::juegotest {
namespace {

using puzzles::ControladorAcertijoCryptex;
using puzzles::ControladorAnillo;

// One device with the cryptex open on step `paso`, its rings built and turned to their start.
struct ConCryptex {
    explicit ConCryptex(int paso = 1, int tiempoSuperarAuto = 0) : d(Opcion(paso, tiempoSuperarAuto)) {
        puzzles::RegistrarEscenaCryptex(d.t.app());
        d.Cargar();
        d.Estado({Equipo(paso, 4, true)});
        d.SiguienteRespuesta();
        for (int i = 0; i < 60 * 8 && !c(); ++i) d.Frames(1);
        d.t.transport().SetDefault("GetInfoJuego", net::FakeTransport::NeverAnswers());
        d.For(1);
    }
    static Dispositivo::Opciones Opcion(int paso, int tiempoSuperarAuto) {
        Dispositivo::Opciones o;
        o.paso = paso;
        o.cargar = false;
        o.paquete.tiempoSuperarAuto = tiempoSuperarAuto;
        return o;
    }
    ControladorAcertijoCryptex* c() { return d.t.scenes().Find<ControladorAcertijoCryptex>(kObjetoControladorJuego); }
    ControladorAnillo& aro(int i) { return *c()->arosCryptex.at(static_cast<std::size_t>(i)); }
    // The player's finger on ring `i`: down, up by `dy` in small moves, lifted; then the snap.
    void Girar(int i, double dy) {
        auto& surface = *aro(i).superficie;
        surface.PlayerTouches({{0, 10, 0, 0, 0, ui::TouchSurface::Phase::Began}});
        d.Frames(1);
        const int pasos = 12;
        for (int k = 1; k <= pasos; ++k) {
            surface.PlayerTouches({{0, 10, dy * k / pasos, dy / pasos, 0, ui::TouchSurface::Phase::Moved}});
            d.Frames(1);
        }
        surface.PlayerTouches({{0, 10, dy, 0, 0, ui::TouchSurface::Phase::Ended}});
        d.For(0.6);
    }
    std::vector<net::Form> Stats(const char* tipo) {
        std::vector<net::Form> out;
        for (const auto& f : d.Posted("GuardarEstadistica"))
            if (Valor(f, "tipo") == tipo) out.push_back(f);
        return out;
    }
    Dispositivo d;
};

TEST(Cryptex, RingsFromTheRecordWithTheGivenRingLocked) {
    ConCryptex x;
    auto* c = x.c();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->arosCryptex.size(), 3u);
    EXPECT_EQ(x.aro(0).letras.size(), 27u);  // the alphabet group holds "O"
    EXPECT_EQ(x.aro(1).letras.size(), 3u);   // its own list
    EXPECT_EQ(x.aro(2).letras.size(), 10u);  // the digits group holds "3"
    EXPECT_EQ(c->RespuestaActual(), "AA0");  // first tiles, the given ring on its letter
    EXPECT_FALSE(x.aro(0).Bloqueado());
    ASSERT_TRUE(x.aro(1).Bloqueado());
    EXPECT_EQ(x.aro(1).letras[0]->GetComponent<ui::Panel>()->color(), QColor(128, 128, 128));
    EXPECT_FALSE(x.aro(1).superficie->gameObject().activeSelf());
    // A tile is the cryptex height over 5.5; the three rings share the width.
    EXPECT_NEAR(x.aro(0).AltoCara(), 60, 1e-9);
    EXPECT_EQ(c->txtAcertijo->text(), "Turn the rings to the harbour's year");
    EXPECT_EQ(x.Stats("ACERTIJO CARGADO CRYPTEX").size(), 1u);
    ASSERT_NE(c->canvasAcertijo, nullptr);
    EXPECT_EQ(x.d.base().canvasAcertijos, c->canvasAcertijo);
}

TEST(Cryptex, TheFingerTurnsARingAndItSnapsToTheNearestLetter) {
    struct Caso {
        int aro;
        double dy;
        const char* mostrada;
    } casos[] = {
        {0, 15 * 60 + 20, "OA0"},     // up, past the end of the band
        {0, -(12 * 60) + 25, "OA0"},  // down, the other way round
        {0, 29, "AA0"},
        {0, 31, "BA0"},
        {2, 3 * 60, "AA3"},
        {1, 60, "AA0"},  // the given ring does not turn
    };
    for (const auto& c : casos) {
        ConCryptex x;
        x.Girar(c.aro, c.dy);
        EXPECT_EQ(x.c()->RespuestaActual(), c.mostrada) << c.dy;
        // The letter on the band is drawn highlighted.
        auto* tile = x.aro(c.aro).letras[static_cast<std::size_t>(x.aro(c.aro).closestLetter)];
        EXPECT_EQ(tile->Find("Texto")->GetComponent<ui::Text>()->color(), QColor(Qt::black));
    }
}

TEST(Cryptex, AWrongCheckIsChargedAndTheGaugeHoldsTheNextOne) {
    ConCryptex x;
    auto& base = x.d.base();
    const int antes = base.penalizaciones;
    x.d.For(2.1);  // the gauge fills 3 s after the scene opened
    ASSERT_TRUE(x.c()->medidor.Lleno());
    ASSERT_TRUE(x.c()->botonComprobar->Click());
    // Added to the game's total and shown at once (the next state reply brings the team's total).
    EXPECT_EQ(base.penalizaciones, antes + 30);
    EXPECT_EQ(base.n.penalizacion[6]->text(), "-");
    EXPECT_DOUBLE_EQ(x.c()->validarSlider->fillAmount(), 0.16);
    x.d.Frames(2);
    auto pen = x.d.Posted("AddPenalizacion");
    ASSERT_EQ(pen.size(), 1u);
    EXPECT_EQ(Valor(pen[0], "penalizacion"), "30");
    auto stats = x.Stats("CRYPTEX");
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(Valor(stats[0], "respuesta"), "AA0");
    EXPECT_EQ(Valor(stats[0], "respuesta_ok"), "0");
    EXPECT_EQ(Valor(stats[0], "penalizacion"), "30");
    EXPECT_EQ(Valor(stats[0], "pistasMostradas"), "0");
    EXPECT_EQ(x.c()->marcoCentral->color(), QColor(255, 0, 0));
    EXPECT_TRUE(x.d.Popups().isEmpty());  // no message for a wrong answer

    // Within the refill the check is ignored; after it, it counts again.
    x.d.For(2.75);
    x.c()->ComprobarCryptex();
    x.d.Frames(2);
    EXPECT_EQ(x.d.Posted("AddPenalizacion").size(), 1u);
    x.d.For(0.1);
    x.c()->ComprobarCryptex();
    x.d.Frames(2);
    EXPECT_EQ(x.d.Posted("AddPenalizacion").size(), 2u);
    EXPECT_TRUE(x.d.Posted("ActualizaPrueba").empty());
}

TEST(Cryptex, ARightCheckShowsCorrectAndReportsTheRiddleOnce) {
    struct Caso {
        int paso;
        QStringList popups;
    } casos[] = {{1, {"Right!"}}, {4, {"Right!"}}};
    for (const auto& caso : casos) {
        ConCryptex x(caso.paso);
        x.Girar(0, 15 * 60);
        x.Girar(2, 3 * 60);
        x.d.For(2);
        ASSERT_EQ(x.c()->RespuestaActual(), "OA3");
        x.c()->ComprobarCryptex();
        x.d.Frames(2);
        EXPECT_EQ(x.d.Popups(), caso.popups);
        // The second line only before the last trial.
        for (auto* popup : x.d.t.scenes().FindAll<CartelAviso>()) {
            if (!popup->Closed() && popup->texto) {
                EXPECT_EQ(popup->texto->text().isEmpty(), caso.paso == 4) << caso.paso;
            }
        }
        EXPECT_EQ(x.c()->marcoCentral->color(), QColor(0, 255, 0));
        auto stats = x.Stats("CRYPTEX");
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(Valor(stats[0], "respuesta_ok"), "1");
        EXPECT_EQ(Valor(stats[0], "respuesta"), "OA3");
        EXPECT_TRUE(x.d.Posted("AddPenalizacion").empty());
        x.d.For(1.9);
        EXPECT_TRUE(x.d.Posted("ActualizaPrueba").empty());
        x.d.For(3.5);
        if (auto* c = x.c()) c->ComprobarCryptex();  // a second success only plays its sound
        x.d.For(1);
        const auto sent = x.d.Posted("ActualizaPrueba");
        ASSERT_EQ(sent.size(), 1u) << caso.paso;
        EXPECT_EQ(Valor(sent[0], "idUsuario"), kJugador);
        EXPECT_EQ(Valor(sent[0], "partidaTerminada"), caso.paso == 4 ? "1" : "0");
        EXPECT_EQ(x.Stats("CRYPTEX").size(), 1u);
    }
}

TEST(Cryptex, GiveUpButtonFillsAndOpensAfterTheGiveUpTime) {
    struct Caso {
        int propio;
        int segundos;
    } casos[] = {{0, 300}, {120, 120}};
    for (const auto& caso : casos) {
        ConCryptex x(1, caso.propio);
        auto* c = x.c();
        ASSERT_NE(c, nullptr);
        EXPECT_DOUBLE_EQ(c->botonResolverMaxTime, caso.segundos);
        // The scene opened about 1.1 s before the fixture's last wait ended.
        x.d.For(caso.segundos / 2.0 - 1.0);
        const double fill = c->botonResolverFill->fillAmount();
        EXPECT_NEAR(fill, 0.5, 1.5 / caso.segundos);
        EXPECT_DOUBLE_EQ(fill * caso.segundos, std::round(fill * caso.segundos));  // whole seconds
        EXPECT_FALSE(c->botonResolver->interactable());
        x.d.For(caso.segundos / 2.0 - 1.5);
        EXPECT_FALSE(c->botonResolver->interactable());
        EXPECT_FALSE(c->botonResolver->Click());
        x.d.For(1.6);
        EXPECT_TRUE(c->botonResolver->interactable());
        EXPECT_DOUBLE_EQ(c->botonResolverFill->fillAmount(), 1.0);
        EXPECT_TRUE(c->botonResolver->Click());
        x.d.Frames(2);
        auto stats = x.Stats("CRYPTEX");
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(Valor(stats[0], "respuesta"), "SUPERADA POR TIEMPO");
        EXPECT_EQ(Valor(stats[0], "respuesta_ok"), "1");
        EXPECT_EQ(Valor(stats[0], "respuesta_auto"), "1");
    }
}

}  // namespace
}  // namespace omb::juegotest
