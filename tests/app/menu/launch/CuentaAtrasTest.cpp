/*
 * Follows the countdown to a booked game, from its opening to the moment the game starts. Opening
 * it asks for the tips, each usable tip reply asks for the time, and the time left is the
 * booking's start minus the backend's clock. The display then counts down in app time and asks the
 * backend again at 1:50. Replies are queued before the step that will request them. The clock is
 * simulated, so minutes of countdown need no real waiting.
 */
#include "protocol/DateTime.h"
#include "tests/app/menu/launch/LanzamientoFixture.h"

namespace omb::launchtest {
namespace {

constexpr const char* kReserva = "2030-05-01 10:00:00";

// The backend's countdown reply when its clock reads `segundosAntes` seconds before the start.
QByteArray Tiempo(int segundosAntes) {
    // For 125 the server time becomes 09:57:55, which is 2:05 before the start. A negative
    // argument puts the server's clock after the start: -30 gives 10:00:30.
    const auto reserva = *protocol::ParseDateTime(kReserva);
    return QString(R"([{"Fecha_Reserva":"%1","Hora_Server":"%2"}])")
        .arg(kReserva, QString::fromStdString(protocol::FormatDateTime(reserva - segundosAntes)))
        .toUtf8();
}

// The second tip's colour is not a hexadecimal number, which lets a test check that the card then
// keeps the colour it had.
const QByteArray kConsejos =
    R"([{"Consejo":"Bebe agua","Imagen":"","ColorFondo":"1E88E5"},)"
    R"({"Consejo":"Mira el mapa","Imagen":"","ColorFondo":"zz"},{"Consejo":"Sigue al equipo","Imagen":"","ColorFondo":""}])";

struct CuentaAtrasTest : ::testing::Test, Escena {
    ControladorCuentAtras& countdown() { return *pantallas.cuentaAtras; }
    QString Display() { return countdown().txtCuentaAtras->text(); }
    QString Tip() { return countdown().consejo.get()->consejoTexto->text(); }
    // Both tip requests answered, and both time requests that follow them.
    void Abrir(int segundosAntes) {
        Answer("ObtenerConsejos", kConsejos);
        Answer("ObtenerConsejos", kConsejos);
        Answer("ObtenerCuantaAtras", Tiempo(segundosAntes));
        Answer("ObtenerCuantaAtras", Tiempo(segundosAntes));
        countdown().AbrirCuentaAtras(RefTo(*inicio));
        Frames(6);
    }
    // Runs until the display shows `text` (at most `limit` seconds); the app time it took.
    double Until(const QString& text, double limit = 200) {
        // Measured on the app's clock. If the text never appears the loop ends at the limit, so
        // the returned time is then about `limit` and the caller has to check it or the display.
        const double start = t.clock().MonotonicSeconds();
        while (Display() != text && t.clock().MonotonicSeconds() - start < limit) t.loop().RunFrames(1);
        return t.clock().MonotonicSeconds() - start;
    }
};

TEST(CuentaAtrasFormato, MinutesUnpaddedAndSecondsInTwoDigits) {
    // 125 s is 2 x 60 + 5, shown as 2:05: the seconds get a leading zero and the minutes do not.
    const std::pair<int, const char*> cases[] = {
        {125, "2:05"}, {545, "9:05"}, {59, "0:59"}, {0, "0:00"}, {600, "10:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ControladorCuentAtras::Formato(seconds), text) << seconds;
}

TEST_F(CuentaAtrasTest, A125SecondCountdownRotatesTipsAtTwoMinutesAndResynchronisesAtOneFifty) {
    // The device's own clock is years away from the backend's; only the backend's counts.
    Abrir(125);
    EXPECT_EQ(Posted("ObtenerConsejos").size(), 2u);
    EXPECT_EQ(Posted("ObtenerCuantaAtras").size(), 2u) << "each tip reply asks for the time";
    EXPECT_EQ(Posted("ObtenerCuantaAtras").front(), F({{"IdPartida", "42"}, {"functionName", "ObtenerCuantaAtras"}}));
    EXPECT_EQ(Display(), "2:05");
    EXPECT_EQ(Tip(), "Bebe agua");
    EXPECT_TRUE(Shown(countdown().consejo.get()));
    EXPECT_EQ(countdown().consejo.get()->fondo->color(), QColor(0x1E, 0x88, 0xE5));
    EXPECT_FALSE(Shown(countdown().consejo.get()->consejoImagen)) << "a tip without a picture shows none";

    EXPECT_NEAR(Until("2:01"), 4.0, 0.05);
    EXPECT_EQ(Tip(), "Bebe agua");
    Until("2:00");
    EXPECT_EQ(Tip(), "Mira el mapa") << "the tip changes at 2:00";
    EXPECT_EQ(countdown().consejo.get()->fondo->color(), QColor(0x1E, 0x88, 0xE5)) << "a bad colour keeps the card's";
    EXPECT_EQ(Posted("ObtenerCuantaAtras").size(), 2u) << "no re-synchronisation at :00";

    // 110 s is 1:50, the same as the display will show when it asks, so the answer causes no jump.
    Answer("ObtenerCuantaAtras", Tiempo(110));
    Until("1:51");
    // Checking at 1:51 as well pins the new request to 1:50 and not to some earlier second.
    EXPECT_EQ(Posted("ObtenerCuantaAtras").size(), 2u);
    Until("1:50");
    Frames(6);
    EXPECT_EQ(Posted("ObtenerCuantaAtras").size(), 3u) << "asked again at 1:50, once";
    EXPECT_EQ(Tip(), "Sigue al equipo");
    // The wider tolerance allows for the frames already run since 1:50 appeared.
    EXPECT_NEAR(Until("1:41"), 9.0, 0.2);
    EXPECT_EQ(Posted("ObtenerCuantaAtras").size(), 3u);
}

TEST_F(CuentaAtrasTest, APassedStartOpensTheGameAtOnce) {
    // A leftover count from an earlier game, which the start has to reset to 0.
    t.prefs().SetInt("cuantosEnPos", 3);
    ficha->datoAventura.ID = 9;
    ficha->idPartida = kPartida;
    Answer("SetPartidaActivaProg", "done");
    Abrir(-30);
    Frames(4);
    EXPECT_EQ(Posted("SetPartidaActivaProg"),
              std::vector<net::Form>{
                  F({{"IdPartida", "42"}, {"functionName", "SetPartidaActivaProg"}, {"idRemitente", kJugador}})})
        << "both time replies find the start passed; the game is activated once";
    EXPECT_TRUE(t.scenes().IsLoaded(kEscenaJuego));
    EXPECT_FALSE(t.scenes().IsLoaded("menuPrincipal"));
    EXPECT_EQ(t.prefs().GetInt("Aventura", 0), 9);
    EXPECT_EQ(t.prefs().GetInt("cuantosEnPos", -1), 0);
    EXPECT_EQ(t.prefs().GetInt("cuantosEnPruebaActual", -1), 0);
}

TEST_F(CuentaAtrasTest, ADeviceOffline20SecondsRejoinsAtTheBackendsSecond) {
    Abrir(125);
    // The re-synchronisation at 1:50 finds no connection for 20 seconds, then gets through.
    t.transport().Queue("ObtenerCuantaAtras", net::FakeTransport::Fail(net::Outcome::ConnectionError, 20));
    // The count reaches 1:50 after 15 s and then waits 20 s for the reply, so 35 of the 125
    // seconds are gone and 90 remain, shown as 1:30.
    Answer("ObtenerCuantaAtras", Tiempo(125 - 35));
    // Meanwhile the device's clock jumps an hour: the count must not follow it.
    Until("1:50");
    t.clock().AdvanceWallOnly(3600);
    // Half a second short of the reply, the display must still stand at 1:50.
    For(19.5);
    EXPECT_EQ(Display(), "1:50") << "paused while the time is being asked";
    For(1.0);
    EXPECT_EQ(Display(), "1:30");
    For(5.0);
    EXPECT_EQ(Display(), "1:25");
}

TEST_F(CuentaAtrasTest, NoTipsOrNoTimeShowsTheConnectionErrorAndTheCountdownDoesNotRun) {
    // An empty list and an error text both count as having no tips. The time is asked for by a tip
    // reply, so it is never requested here, and the two failures leave a single popup.
    Answer("ObtenerConsejos", "[]");
    Answer("ObtenerConsejos", "Error");
    countdown().AbrirCuentaAtras(RefTo(*inicio));
    Frames(6);
    EXPECT_EQ(Popups(), QStringList{Text("ErrorConexion")});
    EXPECT_TRUE(Posted("ObtenerCuantaAtras").empty());
    EXPECT_FALSE(countdown().bCuentaAtrasActiva);
}

TEST_F(CuentaAtrasTest, TheCloseButtonPutsTheCountdownAwayAndStopsItsDisplay) {
    Abrir(125);
    ASSERT_EQ(Display(), "2:05");
    GameObject* cerrar = countdown().gameObject().Find("BotonCerrar");
    ASSERT_NE(cerrar, nullptr);
    ASSERT_TRUE(cerrar->GetComponent<ui::Button>()->Click());
    EXPECT_FALSE(Shown(&countdown().gameObject()));
    EXPECT_FALSE(countdown().bCuentaAtrasActiva);
    // Thirty seconds would carry a running count from 2:05 to 1:35, past 1:50 where it would have
    // asked for the time again.
    For(30);
    EXPECT_EQ(Display(), "2:05") << "a closed countdown no longer runs";
    EXPECT_EQ(Posted("ObtenerCuantaAtras").size(), 2u) << "nor asks the backend again";
}

}  // namespace
}  // namespace omb::launchtest
