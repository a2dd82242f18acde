// The riddle stage on the real game scene: the text clue on its timer, the camera riddles'
// placeholders that still let a team give up and move on.
#include "app/game/acertijo/AcertijoCamaraProvisional.h"
#include "app/game/acertijo/ControladorPistas.h"
#include "tests/app/game/JuegoFixture.h"

namespace omb::juegotest {
namespace {

using Opciones = Dispositivo::Opciones;

int Contar(Dispositivo& d, const char* tipo) {
    int n = 0;
    for (const auto& f : d.Posted("GuardarEstadistica"))
        if (Valor(f, "tipo") == tipo) ++n;
    return n;
}

// The riddle of step `paso` opened by the team record, then the backend stays silent.
void AbrirAcertijo(Dispositivo& d, int paso) {
    d.Estado({Equipo(paso, 4, true)});
    d.SiguienteRespuesta();
    d.t.transport().SetDefault("GetInfoJuego", net::FakeTransport::NeverAnswers());
    d.For(2.2);
}

TEST(EtapaAcertijo, TheTextClueFillsOverItsTimeThenRings) {
    struct Caso {
        int paso;
        bool pista;  // trial 1 has a clue text; trial 3 has none
    } casos[] = {{1, true}, {3, false}};
    for (const auto& c : casos) {
        Opciones o;
        o.paso = c.paso;
        Dispositivo d(o);
        AbrirAcertijo(d, c.paso);
        auto& pistas = *d.base().controladorPistas;
        ASSERT_EQ(pistas.pruebaInicializada, c.pista) << c.paso;
        EXPECT_EQ(pistas.botonPistas->gameObject().activeSelf(), c.pista);
        if (!c.pista) continue;
        EXPECT_EQ(pistas.textoPista1->text(), "Look at the clock tower");
        ASSERT_TRUE(pistas.timerPista);
        auto hasta = [&](std::int64_t segundos) {
            for (int i = 0; i < 60 * 100 && pistas.timerPista->GetTime() < segundos; ++i) d.Frames(1);
        };
        hasta(45);
        EXPECT_DOUBLE_EQ(pistas.botonPistasFill->fillAmount(), 0.5);
        hasta(89);
        EXPECT_DOUBLE_EQ(pistas.botonPistasFill->fillAmount(), 89.0 / 90);
        EXPECT_FALSE(pistas.botonPistas->interactable());
        EXPECT_FALSE(pistas.marcoAviso->activeSelf());
        EXPECT_EQ(Contar(d, "ACERTIJO PISTA TEXTO"), 0);
        hasta(90);
        d.Frames(1);
        EXPECT_TRUE(pistas.botonPistas->interactable());
        EXPECT_TRUE(pistas.marcoAviso->activeSelf());
        EXPECT_DOUBLE_EQ(pistas.botonPistasFill->fillAmount(), 1.0);
        EXPECT_EQ(Contar(d, "ACERTIJO PISTA TEXTO"), 1);
        // The button opens the panel (the attention frame goes) and closes it.
        EXPECT_FALSE(pistas.pista->activeSelf());
        ASSERT_TRUE(pistas.botonPistas->Click());
        EXPECT_TRUE(pistas.pista->activeSelf());
        EXPECT_FALSE(pistas.marcoAviso->activeSelf());
        pistas.botonPistas->Click();
        EXPECT_FALSE(pistas.pista->activeSelf());
        d.For(30);
        EXPECT_EQ(Contar(d, "ACERTIJO PISTA TEXTO"), 1);  // once
    }
}

TEST(EtapaAcertijo, CameraRiddlesOpenTheirPlaceholderAndCanBeGivenUp) {
    struct Caso {
        const char* acertijo;
        const char* escena;
    } casos[] = {{"vuforiaFotoEnCatedral", "vuforiaFotoEnCatedral"}, {"Catedral360", "vuforiaMaster"}};
    for (const auto& c : casos) {
        Opciones o;
        o.paso = 2;
        o.paquete.acertijo2 = c.acertijo;
        Dispositivo d(o);
        AbrirAcertijo(d, 2);
        ASSERT_TRUE(d.t.scenes().IsLoaded(c.escena)) << c.acertijo;
        EXPECT_EQ(d.base().queJuego, c.acertijo);
        EXPECT_EQ(d.t.prefs().GetString("QueJuego", ""), c.acertijo);
        auto* provisional = d.t.scenes().Find<AcertijoCamaraProvisional>(kObjetoControladorJuego);
        ASSERT_NE(provisional, nullptr);
        d.For(1);
        EXPECT_TRUE(d.base().canvasAcertijos->activeSelf());  // shown after the opening grace
        EXPECT_FALSE(provisional->botonResolver->Click());
        d.For(300);  // the game's give-up time
        ASSERT_TRUE(provisional->botonResolver->Click());
        d.For(2.1);
        EXPECT_EQ(d.Popups(), QStringList{"Time is up"});
        d.For(4 + 3 + 0.2);
        EXPECT_FALSE(d.t.scenes().IsLoaded(c.escena));
        const auto sent = d.Posted("ActualizaPrueba");
        ASSERT_EQ(sent.size(), 1u) << c.acertijo;
        EXPECT_EQ(Valor(sent[0], "idUsuario"), "TIEMPO");
        EXPECT_EQ(Valor(sent[0], "partidaTerminada"), "0");
        EXPECT_EQ(d.Pref("EnElSitio"), 0);
    }
}

}  // namespace
}  // namespace omb::juegotest
