// The end screen on its real scene: the teams' rows and positions as the game finishes, this
// team's judgement, the refresh loop, the rating request.
#include <gtest/gtest.h>

#include "app/content/dictionary/DictionaryManager.h"
#include "app/content/dictionary/TextManager.h"
#include "app/game/PantallaJuego.h"
#include "app/game/controlBaseJuego.h"
#include "app/game/fin/ControladorFin.h"
#include "engine/device/UrlOpener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Node.h"
#include "protocol/ReplyText.h"
#include "tests/support/TestApp.h"

namespace omb {
namespace {

using net::FakeTransport;

TEST(Fin, TimeAgainstTheAllottedMinutes) {
    struct Caso {
        const char* tiempo;
        int duracion;
        // Empty means the time could not be read, which is kept apart from false, a readable time
        // over the limit. One-digit minutes, letters and an empty text all give no answer.
        std::optional<bool> enTiempo;
    } casos[] = {
        {"1:00:00", 60, true},         {"1:00:01", 60, false},        {"1:01:00", 60, false},
        {"0:59:59", 60, true},         {"10:00:00", 600, true},       {"0:45:30", 45, false},
        {"2:00:00", 60, false},        {"1:0:00", 60, std::nullopt},  {"", 60, std::nullopt},
        {"a:00:00", 60, std::nullopt}, {"1:00:0x", 60, std::nullopt},
    };
    // The limit is inclusive to the second: 1:00:00 passes for 60 minutes and 1:00:01 fails.
    for (const auto& c : casos) EXPECT_EQ(EnTiempo(c.tiempo, c.duracion), c.enTiempo) << c.tiempo;
}

// The defaults describe a team that has finished. Passing true, false gives one still playing, and
// false, false one that never started.
protocol::tiempoFinal Equipo(const char* nombre, int id, const char* tiempo, bool empezada = true,
                             bool terminada = true) {
    protocol::tiempoFinal t;
    t.name = nombre;
    t.id = id;
    t.time_final = tiempo;
    t.partidaEmpezada = empezada;
    t.partidaTerminada = terminada;
    return t;
}

// The adventure record goes first and the teams follow in the order given, which is the order the
// screen numbers them in. An empty list still yields a valid reply holding just the adventure,
// whose 60 minutes are the limit for judging times.
std::string Respuesta(const std::vector<protocol::tiempoFinal>& equipos, bool tutorial = false) {
    protocol::aventuraDatos a;
    a.duracion = 60;
    a.Nombre = "Donostia";
    a.URLValorar = "https://example.org/rate";
    a.esTutorial = tutorial;
    protocol::ReplyWriter w;
    w.Add(a);
    w.AddAll(equipos);
    return std::move(w).Finish();
}

// Records each address instead of opening it, and reports success so that the caller carries on as
// if a browser had opened.
struct AbreUrl final : device::UrlOpener {
    bool Open(std::string_view url) override {
        abiertas.emplace_back(url);
        return true;
    }
    std::vector<std::string> abiertas;
};

struct PantallaFin {
    testing::TestApp t;
    AbreUrl urls;
    PantallaFin() {
        t.app().Provide<device::UrlOpener>(urls);
        t.prefs().SetString("urlDB", "https://api.test/ombravela");
        t.prefs().SetString("idUsuario", "u7");
        t.prefs().SetInt("Aventura", 1);
        // Decides which row is this team's own: the tests give id 5 to Azules.
        t.prefs().SetInt("idEquipo", 5);
        t.prefs().SetString("Idioma", "English");
        // The dictionary sits in the persistent scene so that it outlives the scene load in
        // `Abrir`; the language is fixed so that texts don't depend on the machine.
        t.scenes().persistent().AddRoot("Diccionario").AddComponent<DictionaryManager>(BuiltInTextsFile(), [] {
            return QStringLiteral("English");
        });
        t.transport().SetDefault("ConsultarConfiguracion", FakeTransport::Answer("[]"));
        RegistrarEscenasJuego(t.app());
        t.scenes().Register(kEscenaMenu, [](Scene& s) { s.AddRoot("Menu"); });
    }
    // The reply must be in place before the scene loads, since the controller asks for it on
    // opening. The queued load is then applied and a few frames let the answer arrive.
    void Abrir(const std::string& respuesta) {
        Responder(respuesta);
        t.scenes().Load(kEscenaFin);
        t.scenes().ApplyPending();
        t.loop().RunFrames(4);
    }
    // Changes only what later requests receive. The screen shows it after its next refresh, so
    // tests run the loop past the interval or press the button.
    void Responder(const std::string& respuesta) {
        t.transport().SetDefault("TiempoPartidaAnterior", FakeTransport::Answer(QByteArray::fromStdString(respuesta)));
    }
    ControladorFin& c() { return *t.scenes().Find<ControladorFin>(kObjetoControladorFin); }
    // Per shown row: position | name | time.
    std::vector<std::string> Filas() {
        std::vector<std::string> out;
        // Row slots are reused between refreshes, so hidden ones are skipped instead of being read
        // for stale text.
        for (const auto& f : c().slotEquipos)
            if (f.slot->activeSelf())
                out.push_back((f.posicion->text() + "|" + f.nombre->text() + "|" + f.tiempo->text()).toStdString());
        return out;
    }
    // A running total since the screen was created; tests compare differences from an earlier
    // reading.
    std::size_t Pedidas() { return t.transport().PostedWith("TiempoPartidaAnterior").size(); }
};

TEST(Fin, RowsWaitForStartedTeamsThenTakeTheirPositions) {
    PantallaFin f;
    f.Abrir(Respuesta({Equipo("Rojos", 3, "0:58:10"), Equipo("Azules", 5, "1:00:01"),
                       Equipo("Nunca", 8, "0:00:00", false, false), Equipo("Verdes", 6, "1:02:00"),
                       Equipo("Lentos", 7, "0:00:00", true, false)}));
    auto& c = f.c();
    // Positions stay blank because Lentos has started and not finished; it has no row yet. Nunca
    // never started, so it gets no row and holds nobody back.
    EXPECT_EQ(f.Filas(), (std::vector<std::string>{"|Rojos|0:58:10", "|Azules|1:00:01", "|Verdes|1:02:00"}));
    EXPECT_TRUE(c.panelAvisoEsperar->activeSelf());
    // This team's row: out of time, in red; the others grey.
    ASSERT_EQ(c.txtTiempoPartida, c.slotEquipos[1].tiempo);
    // Azules took 1:00:01 against 60 minutes, one second too long.
    EXPECT_EQ(c.txtTiempoPartida->color(), QColor(255, 0, 0));
    EXPECT_EQ(c.slotEquipos[0].tiempo->color(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(c.txtResultado->text(), TextManager::SetText(f.t.app(), QStringLiteral("FinJuegoNoSuperado")));
    EXPECT_EQ(f.t.prefs().GetInt("NotifRanking", 0), 1);
    EXPECT_EQ(f.t.prefs().GetInt("NotifBiblio", 0), 1);
    EXPECT_TRUE(c.panelCodigoDescuento->activeSelf());
    EXPECT_TRUE(c.botonFotoRecuerdo->activeSelf());

    // The slow team finishes; the next refresh numbers every row in reply order.
    f.Responder(Respuesta({Equipo("Rojos", 3, "0:58:10"), Equipo("Azules", 5, "1:00:00"),
                           Equipo("Nunca", 8, "0:00:00", false, false), Equipo("Verdes", 6, "1:02:00"),
                           Equipo("Lentos", 7, "1:20:00")}));
    // Just past one refresh interval of three seconds, so exactly one new reply has been applied.
    f.t.loop().RunFor(3.1);
    EXPECT_EQ(f.Filas(), (std::vector<std::string>{"1|Rojos|0:58:10", "2|Azules|1:00:00", "3|Verdes|1:02:00",
                                                   "4|Lentos|1:20:00"}));
    EXPECT_FALSE(c.panelAvisoEsperar->activeSelf());
    // The corrected time of 1:00:00 is exactly the limit and counts as in time, so both the colour
    // and the verdict change with the refresh.
    EXPECT_EQ(c.txtTiempoPartida->color(), c.verde);
    EXPECT_EQ(c.txtResultado->text(), TextManager::SetText(f.t.app(), QStringLiteral("FinJuegoSuperado")));

    // Only the adventure: every row goes. The refreshing goes on while the screen is open.
    f.Responder(Respuesta({}));
    const auto antes = f.Pedidas();
    f.t.loop().RunFor(6.1);
    // 6.1 s covers two intervals, so the refreshing did not stop when the last team finished or
    // when the rows went.
    EXPECT_EQ(f.Pedidas(), antes + 2);
    EXPECT_TRUE(f.Filas().empty());
}

TEST(Fin, AFailedRefreshEndsTheRefreshing) {
    PantallaFin f;
    // Rojos is still playing, which keeps the waiting notice on screen; its button is needed
    // further down.
    f.Abrir(Respuesta({Equipo("Azules", 5, "0:50:00"), Equipo("Rojos", 3, "0:00:00", true, false)}));
    f.t.transport().SetDefault("TiempoPartidaAnterior", FakeTransport::Fail(net::Outcome::ConnectionError));
    f.t.loop().RunFor(3.1);
    // Read after the failing request has gone out, so the 12 s that follow, room for several more
    // intervals, must add nothing.
    const auto pedidas = f.Pedidas();
    f.t.loop().RunFor(12);
    EXPECT_EQ(f.Pedidas(), pedidas);
    EXPECT_EQ(f.Filas(), (std::vector<std::string>{"|Azules|0:50:00"}));  // what it showed stays
    // The waiting notice's refresh button asks at once and brings the refreshing back, one
    // refresh every interval however often it is pressed.
    f.Responder(Respuesta({Equipo("Azules", 5, "0:50:00"), Equipo("Rojos", 3, "0:55:00", true, false)}));
    auto* boton = f.c().panelAvisoEsperar->Find("BotonActualizar");
    ASSERT_NE(boton, nullptr);
    ASSERT_TRUE(boton->GetComponent<ui::Button>()->Click());
    f.t.loop().RunFrames(4);
    EXPECT_EQ(f.Pedidas(), pedidas + 1);
    EXPECT_TRUE(f.c().panelAvisoEsperar->activeSelf());
    // The second press asks at once too, but must not leave a second refresh loop running beside
    // the first.
    ASSERT_TRUE(boton->GetComponent<ui::Button>()->Click());
    f.t.loop().RunFrames(4);
    EXPECT_EQ(f.Pedidas(), pedidas + 2);
    f.Responder(Respuesta({Equipo("Azules", 5, "0:50:00"), Equipo("Rojos", 3, "0:55:00")}));
    f.t.loop().RunFor(3.2);
    // One request in 3.2 s, not two, shows that the two presses share a single loop.
    EXPECT_EQ(f.Pedidas(), pedidas + 3);
    EXPECT_EQ(f.Filas(), (std::vector<std::string>{"1|Azules|0:50:00", "2|Rojos|0:55:00"}));
    EXPECT_FALSE(f.c().panelAvisoEsperar->activeSelf());
    f.t.loop().RunFor(6.2);
    // Two further intervals bring two further requests, although both teams have finished and the
    // notice is gone.
    EXPECT_EQ(f.Pedidas(), pedidas + 5);
}

TEST(Fin, TheRatingRequestNeedsEnoughTeams) {
    struct Caso {
        int equipos;
        bool tutorial;
        bool valorar;
    } casos[] = {{2, false, false}, {3, false, true}, {4, true, false}};
    // The configured threshold is 3 teams: 2 fall short, 3 reach it, and 4 would be enough but a
    // tutorial is never asked about.
    for (const auto& caso : casos) {
        PantallaFin f;
        // Replaces the empty configuration set by the constructor, and has to come before `Abrir`
        // loads the screen that requests it.
        f.t.transport().SetDefault(
            "ConsultarConfiguracion",
            FakeTransport::Answer(
                R"([{"Clave":"PedirValorarAPP","Valor":"3","Tipo":1},{"Clave":"urlDB","Valor":"x","Tipo":2}])"));
        std::vector<protocol::tiempoFinal> equipos;
        // Ids start at 10, so none matches this team's 5 and the outcome rests on the number of
        // teams alone.
        for (int i = 0; i < caso.equipos; ++i) equipos.push_back(Equipo("E", 10 + i, "0:40:00"));
        f.Abrir(Respuesta(equipos, caso.tutorial));
        EXPECT_EQ(f.t.prefs().GetInt("PedirValorarAPP", 0), 3);
        EXPECT_EQ(f.t.prefs().GetString("urlDB", ""), "https://api.test/ombravela");  // only the key asked for
        f.c().PulsarMenu();
        f.t.loop().RunFrames(2);
        // Pressing the menu button either leaves for the menu or, when a rating is due, stays on
        // this screen and shows the rating panel.
        EXPECT_EQ(f.t.scenes().IsLoaded(kEscenaMenu), !caso.valorar) << caso.equipos;
        if (!caso.valorar) continue;
        EXPECT_TRUE(f.c().panelValorarApp->activeSelf());
        f.c().IrAValorarApp();
        // The address comes from the adventure record in the reply, and it is opened exactly once.
        EXPECT_EQ(f.urls.abiertas, std::vector<std::string>{"https://example.org/rate"});
    }
}

}  // namespace
}  // namespace omb
