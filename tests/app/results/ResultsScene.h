#pragma once
// The real menu scene with one adventure card drawn (adventure 7), the backend reachable, and
// helpers to open the card's ranking and library panels through the main menu's tabs.

#include <gtest/gtest.h>

#include "app/menu/hub/ScriptUIMenuPrincipal.h"
#include "app/results/ControladorBiblioteca.h"
#include "app/results/ControladorRanking.h"
#include "app/results/PreguntasFrecuentesControl.h"
#include "tests/app/menu/startup/EscenaMenu.h"

namespace omb::testing {

inline constexpr int kAventuraFicha = 7;

struct ResultsScene : ::testing::Test {
    EscenaMenu m{OpcionesEscena{false}};

    void SetUp() override {
        auto& transport = m.t.transport();
        transport.SetDefault("ObtenerCiudades", net::FakeTransport::Answer("[]"));
        transport.SetDefault("ComprobarAventuraUsuario", net::FakeTransport::Answer("[]"));
        transport.SetDefault("ComprobarConexion", net::FakeTransport::Answer("done"));
        m.t.prefs().SetString("idUsuario", "p-17");
        m.Cargar();
        m.t.loop().RunFrames(2);
        protocol::DatoAventura aventura;
        aventura.ID = kAventuraFicha;
        aventura.Titulo = "Aventura";
        aventura.Ciudad = 4;
        transport.Queue("ObtenerAventuras", net::FakeTransport::Answer(EscenaMenu::Json(std::vector{aventura})));
        m.peticion().ObtenerAventuras();
        m.t.loop().RunFrames(6);
        ASSERT_EQ(m.tarjetas().size(), 1u);
    }

    GameObject& ficha() { return m.tarjetas().front()->gameObject(); }
    ScriptUIMenuPrincipal& menu() { return *m.t.scenes().FindAll<ScriptUIMenuPrincipal>().front(); }
    ControladorRanking& ranking() { return *ficha().Find("panelRanking")->GetComponent<ControladorRanking>(); }
    ControladorBiblioteca& biblioteca() {
        return *ficha().Find("panelBiblioteca")->GetComponent<ControladorBiblioteca>();
    }
    // The tab, then time for the reachability check, the request and the size fitting.
    void AbrirRanking() {
        menu().PulsarRankingNew();
        m.t.loop().RunFor(0.5);
    }
    void AbrirBiblioteca() {
        menu().PulsarBiblioNew();
        m.t.loop().RunFor(0.5);
    }
    template <class T>
    void Responder(const char* operation, const std::vector<T>& records) {
        m.t.transport().SetDefault(operation, net::FakeTransport::Answer(EscenaMenu::Json(records)));
    }
};

}  // namespace omb::testing
