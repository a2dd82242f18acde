#include "tests/app/menu/launch/LanzamientoFixture.h"

namespace omb::launchtest {
namespace {

struct Equipo {
    int id;
    const char* color;
    const char* ruta;
};

// The resume reply: the player's team, the times, then the game's teams.
QByteArray Reanudar(int miEquipo, const char* horaNow, std::initializer_list<Equipo> equipos, bool empezada = false,
                    int prueba = 1, int penalizaciones = 0) {
    QByteArray body = QString(R"([{"id_team":%1,"Ruta":"B","Color":"ROJO","pruebaActual":%2,"calleValidada":false,)"
                              R"("quizMostrado":false,"acertijomostrado":false,"penalizaciones":%3,)"
                              R"("partidaEmpezada":%4,"partidaTerminada":false},)"
                              R"({"Fecha_Reserva":"2030-05-01 10:00:00","Fecha_Mostrar":"2030-05-01 10:05:00",)"
                              R"("hora_inicio":"2030-05-01 10:00:00","horaNow":"%5"})")
                          .arg(miEquipo)
                          .arg(prueba)
                          .arg(penalizaciones)
                          .arg(empezada ? "true" : "false")
                          .arg(horaNow)
                          .toUtf8();
    for (const auto& e : equipos)
        body += QString(R"(,{"name":"Equipo %1","id":%1,"Ruta":"%2","Color":"%3"})")
                    .arg(e.id)
                    .arg(e.ruta)
                    .arg(e.color)
                    .toUtf8();
    return body + "]";
}

const std::initializer_list<Equipo> kDosEquipos = {{11, "AZUL", "A"}, {12, "ROJO", "B"}};

struct Ficha : Escena {
    Ficha() {
        permisos.SetStatus(device::Permission::Location, device::PermissionStatus::Granted);
        ubicacion.MoveTo({43.3183, -1.9812});
        ubicacion.SetStartDelay(0);
        ubicacion.Start(10, 5);
        ficha->datoAventura.ID = 9;
        ficha->datoAventura.IdiomasDisponibles = "Spanish,English,";
        ficha->datoAventura.LatitudMin = 43.30;
        ficha->datoAventura.LatitudMax = 43.33;
        ficha->datoAventura.LongitudMin = -2.0;
        ficha->datoAventura.LongitudMax = -1.9;
        ficha->idPartida = kPartida;
        ficha->datoAventuraUsuario = protocol::DatoAventuraUsuario{};
        // What the package step leaves: the start button shown.
        ficha->botonIniciar.get()->gameObject().SetActive(true);
        ficha->gameObject().GetComponent<DatosBloqueAventura>()->panelPrincipal->SetActive(true);
        t.transport().SetDefault("EstoyListo", net::FakeTransport::NeverAnswers());
        Frames(4);
    }
    void Iniciar(const QByteArray& reanudar) {
        Answer("ResumeGame", reanudar);
        ficha->botonIniciar.get()->Click();
        Frames(6);
    }
    void Fuera() {
        ubicacion.MoveTo({40.4168, -3.7038});
        Frames(2);
    }
};

struct InicioPartidaTest : ::testing::Test, Ficha {};

TEST_F(InicioPartidaTest, TheStartWindows) {
    struct Case {
        const char* name;
        const char* horaNow;
        bool enZona;
        const char* abierto;  // the window that opens, or nullptr
        const char* popup;    // title key of the gateway popup, or nullptr
    };
    const Case cases[] = {
        {"20 minutes early", "2030-05-01 09:40:00", true, ControladorInicioPartida::kObjeto, nullptr},
        {"10 minutes early, in the area", "2030-05-01 09:50:00", true, ControladorEquiposListos::kObjeto, nullptr},
        {"10 minutes early, away", "2030-05-01 09:50:00", false, nullptr, "DirigeteAInicio"},
        {"exactly 15 minutes early opens the ready check", "2030-05-01 09:45:00", true,
         ControladorEquiposListos::kObjeto, nullptr},
        {"15 minutes and 1 second early", "2030-05-01 09:44:59", true, ControladorInicioPartida::kObjeto, nullptr},
        {"19 minutes 59 late", "2030-05-01 10:19:59", true, ControladorEquiposListos::kObjeto, nullptr},
        {"exactly 20 minutes late", "2030-05-01 10:20:00", true, "panelFueraDeHora", nullptr},
        {"25 minutes late", "2030-05-01 10:25:00", true, "panelFueraDeHora", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ficha local;
        if (!c.enZona) local.Fuera();
        local.Iniciar(Reanudar(12, c.horaNow, kDosEquipos));
        EXPECT_EQ(local.Posted("ResumeGame"),
                  std::vector<net::Form>{F({{"IdPartida", "42"}, {"functionName", "ResumeGame"}})});
        for (const char* window :
             {ControladorInicioPartida::kObjeto, ControladorEquiposListos::kObjeto, "panelFueraDeHora"})
            EXPECT_EQ(Shown(local.t.scenes().Find(window)), c.abierto && std::string(c.abierto) == window) << window;
        EXPECT_EQ(local.Popups(), c.popup ? QStringList{local.Text(c.popup)} : QStringList{});
        EXPECT_EQ(local.Posted("EstoyListo").size(),
                  c.abierto && std::string(c.abierto) == ControladorEquiposListos::kObjeto ? 1u : 0u);
        // Away from the start, nothing of the team state is written.
        EXPECT_EQ(local.t.prefs().HasKey("CuantosEquipos"), c.popup == nullptr);
        EXPECT_TRUE(local.Posted("SetPartidaActivaProg").empty());
    }
}

TEST_F(InicioPartidaTest, TheScheduledWindowShowsTheStartAndTheTeams) {
    Iniciar(Reanudar(12, "2030-05-01 09:40:00", kDosEquipos));
    auto* window = pantallas.partidaProgramada;
    EXPECT_EQ(window->txtSPCPFechaPartida->text(), "01-05-2030 10:05");
    ASSERT_EQ(window->equiposPanelPartidaProgramada.size(), 4u);
    EXPECT_TRUE(window->equiposPanelPartidaProgramada[1]->interactable());
    EXPECT_EQ(window->equiposPanelPartidaProgramada[1]->gameObject().Find("Texto")->GetComponent<ui::Text>()->text(),
              "Equipo 12");
    EXPECT_FALSE(window->equiposPanelPartidaProgramada[2]->interactable());
}

TEST_F(InicioPartidaTest, AwayFromTheStartThePopupCarriesTheShownStartTime) {
    Fuera();
    Iniciar(Reanudar(12, "2030-05-01 09:50:00", kDosEquipos));
    const auto popups = t.scenes().FindAll<CartelAviso>();
    ASSERT_FALSE(popups.empty());
    EXPECT_TRUE(popups.back()->texto->text().endsWith("10:05")) << popups.back()->texto->text().toStdString();
}

TEST_F(InicioPartidaTest, FourTeamsWithThePlayersThirdStoreTheOtherThreeInListOrder) {
    Iniciar(Reanudar(13, "2030-05-01 09:50:00",
                     {{11, "AZUL", "A"}, {12, "VERDE", "C"}, {13, "ROJO", "B"}, {14, "AMARILLO", "D"}}));
    const auto& p = t.prefs();
    EXPECT_EQ(p.GetInt("idEquipo", 0), 13);
    EXPECT_EQ(p.GetInt("RutaMiEquipo", -1), 2);
    EXPECT_EQ(p.GetString("RutaMiEquipo2", ""), "B");
    EXPECT_EQ(p.GetString("ColorMiEquipo", ""), "ROJO");
    EXPECT_EQ(p.GetInt("CuantosEquipos", 0), 4);
    EXPECT_EQ(p.GetInt("PosMiEquipo", 0), 1);
    const std::pair<const char*, int> ids[] = {{"idEquipo2", 11}, {"idEquipo3", 12}, {"idEquipo4", 14}};
    for (const auto& [key, id] : ids) EXPECT_EQ(p.GetInt(key, 0), id) << key;
    const std::pair<const char*, const char*> colours[] = {
        {"ColorEquipo2", "AZUL"}, {"ColorEquipo3", "VERDE"}, {"ColorEquipo4", "AMARILLO"}};
    for (const auto& [key, colour] : colours) EXPECT_EQ(p.GetString(key, ""), colour) << key;
}

TEST_F(InicioPartidaTest, ARunningGameResumesAtOnceWithItsProgressAndOpensTheGame) {
    t.prefs().SetInt("IdPartida", 0);
    Answer("SetPartidaActivaProg", "otra cosa");
    Answer("SetPartidaActivaProg", "done");
    Iniciar(Reanudar(12, "2030-05-01 10:30:15", kDosEquipos, true, 4, 120));
    Frames(6);
    const auto& p = t.prefs();
    EXPECT_EQ(p.GetInt("IdPartida", 0), 42) << "stored from the card";
    EXPECT_EQ(p.GetInt("PosMiEquipo", 0), 4);
    EXPECT_EQ(p.GetInt("penalizaciones", 0), 120);
    EXPECT_EQ(p.GetInt("tiempoDePartida", 0), 30 * 60 + 15);
    EXPECT_EQ(p.GetInt("idEquipo2", 0), 11);
    EXPECT_EQ(Posted("SetPartidaActivaProg").size(), 2u) << "anything but done is sent again";
    EXPECT_TRUE(t.scenes().IsLoaded(kEscenaJuego));
    EXPECT_EQ(p.GetInt("Aventura", 0), 9);
}

TEST_F(InicioPartidaTest, ALinkedTutorialGameIsCheckedFirst) {
    struct Case {
        const char* name;
        const char* estado;
        const char* panel;  // shown, or nullptr
        bool reanuda;
    };
    const Case cases[] = {
        {"tutorial being played", R"([{"partidaEmpezada":true,"partidaTerminada":false}])", "panelMiniJuegoJugandose",
         false},
        {"tutorial finished", R"([{"partidaEmpezada":false,"partidaTerminada":true}])", nullptr, true},
        {"tutorial still to play", R"([{"partidaEmpezada":false,"partidaTerminada":false}])", "panelMiniJuegoPendiente",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ficha local;
        local.ficha->datoAventuraUsuario->PartidaAsociada = 77;
        local.Answer("EstaPartidaActiva", c.estado);
        local.Iniciar(Reanudar(12, "2030-05-01 09:40:00", kDosEquipos));
        EXPECT_EQ(local.Posted("EstaPartidaActiva"),
                  std::vector<net::Form>{F({{"IdPartida", "77"}, {"functionName", "EstaPartidaActiva"}})});
        for (const char* panel : {"panelMiniJuegoJugandose", "panelMiniJuegoPendiente"})
            EXPECT_EQ(Shown(local.ficha->gameObject().Find(panel)), c.panel && std::string(c.panel) == panel) << panel;
        EXPECT_EQ(local.Posted("ResumeGame").size(), c.reanuda ? 1u : 0u);
    }
}

TEST_F(InicioPartidaTest, ALanguageTheAdventureDoesNotOfferListsTheOffered) {
    t.prefs().SetString("Idioma", "French");
    ficha->botonIniciar.get()->Click();
    Frames(4);
    EXPECT_TRUE(Posted("ResumeGame").empty());
    const auto popups = t.scenes().FindAll<CartelAviso>();
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back()->titulo->text(), Text("AventuraSinIdioma"));
    EXPECT_TRUE(popups.back()->texto->text().endsWith("\nSpanish\nEnglish"));
}

TEST_F(InicioPartidaTest, UnreadableResumeDataOrDatesOpenNothing) {
    for (const QByteArray& reply :
         {QByteArray("[{\"id_team\":3}]"), QByteArray("[{]"), Reanudar(12, "01/05/2030 09:50", kDosEquipos)}) {
        Ficha local;
        local.Iniciar(reply);
        for (const char* window :
             {ControladorInicioPartida::kObjeto, ControladorEquiposListos::kObjeto, "panelFueraDeHora"})
            EXPECT_FALSE(Shown(local.t.scenes().Find(window))) << window;
        EXPECT_TRUE(local.t.log().ContainsFragment(LogLevel::Error, "ilegible")) << reply.toStdString();
    }
}

}  // namespace
}  // namespace omb::launchtest
