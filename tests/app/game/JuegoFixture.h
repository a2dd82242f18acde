/*
 * Builds an adventure package in memory, starts the game scene on it and lets a test play both the
 * server and the player. Dispositivo puts services, preferences and default replies in place
 * before the scene loads, because the scene reads them as it starts; a test that needs other
 * values turns loading off and calls Cargar itself. Team states go in through Equipo, Respuesta
 * and Estado and reach the game with its next poll. What the game sends comes back out through
 * Posted and Valor. Time stands still until the loop runs, for instance through Frames or For.
 */
#pragma once
// One headless device in the game scene: the real "baseJuego" scene on the virtual clock, with a
// scripted backend, simulated location, a small adventure package and a scripted map.

#include <gtest/gtest.h>

#include <QStringList>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/backend/CartelAviso.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/content/dictionary/TextManager.h"
#include "app/game/BaseDeDatosInGame.h"
#include "app/game/ControlPrueba.h"
#include "app/game/IAcertijo.h"
#include "app/game/IMapaJuego.h"
#include "app/game/PantallaJuego.h"
#include "app/game/ServiciosJuego.h"
#include "app/game/controlBaseJuego.h"
#include "engine/device/sim/SimLocationService.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/package/PackageSet.h"
#include "engine/package/PackageWriter.h"
#include "engine/scene/Scene.h"
#include "protocol/ReplyText.h"
#include "tests/support/TestApp.h"

namespace omb::juegotest {

inline constexpr const char* kUrl = "https://api.test/ombravela";
inline constexpr const char* kJugador = "u7";
inline constexpr int kPartida = 42;
inline constexpr int kEquipo = 5;
// Must equal the ID of the AventuraSO record in PaqueteAventura. Dispositivo also stores it in
// InicioAventuraMostrado to mark this adventure's intro as already seen.
inline constexpr int kAventura = 1;

// The map as the game sees it: arrival is decided by `enSitio`.
class MapaGuion final : public IMapaJuego {
public:
    void InicializarMapa(const AventuraSO&) override { inicializado = true; }
    // Keeps the target and the marker's visibility apart: MostrarDondeIr later changes the
    // visibility and leaves destino as it was.
    void ColocarDondeIr(const QString& c, bool mostrar) override {
        destino = c;
        marcaVisible = mostrar;
    }
    void MostrarDondeIr(bool mostrar) override { marcaVisible = mostrar; }
    // The target passed in is ignored, so a test decides arrival by setting enSitio, whatever the
    // simulated location says.
    bool ComprobarPosicion(const QString&) override { return enSitio; }
    double distanciaAnterior() const override { return 0; }
    // Reports the map as loaded from the start, so nothing in the scene has to wait for map data.
    bool MapaCargado() const override { return true; }
    bool inicializado = false;
    bool enSitio = false;
    bool marcaVisible = false;
    QString destino;
};

// Four trials; trials 1 and 3 have map targets, trial 2 none; the last one has both end videos.
// Every trial's riddle is the cryptex "j1" (three rings, the middle one given); trials 3 and 4
// carry the bonus quiz "b1". `acertijo2`, when set, makes trial 2 a camera riddle of that scene.
struct OpcionesPaquete {
    int tiempoSuperarAuto = 0;  // the cryptex's own give-up time
    std::string acertijo2;
};

inline QByteArray PaqueteAventura(int horaMaxima, const OpcionesPaquete& op = {}) {
    nlohmann::json records = nlohmann::json::parse(R"([
      {"type": "PruebaSO", "key": "p1", "IdPrueba": 101, "nombre": "Uno", "coordenadas": "43.3237,-1.9846",
       "acertijo": "AcertijoCryptex", "tiempoActivarBotonMapa": 10, "coordenadasAcertijo": "43.32,-1.98"},
      {"type": "PruebaSO", "key": "p2", "IdPrueba": 102, "nombre": "Dos", "coordenadas": "", "acertijo": "AcertijoCryptex",
       "videoExtra": "media/v.webm"},
      {"type": "PruebaSO", "key": "p3", "IdPrueba": 103, "nombre": "Tres", "coordenadas": "43.3200,-1.9800",
       "acertijo": "AcertijoCryptex"},
      {"type": "PruebaSO", "key": "p4", "IdPrueba": 104, "nombre": "Cuatro", "coordenadas": "43.3100,-1.9700",
       "acertijo": "AcertijoCryptex", "videoExtra": "media/v.webm", "videoExtraError": "media/e.webm"},
      {"type": "AventuraSO", "key": "a", "ID": 1, "VersionBundle": 1, "horaMaxima": 3600, "VideoIntroAventura": "media/v.webm",
       "textosIdioma": "textos.csv", "Pruebas": ["p1", "p2", "p3", "p4"], "PruebasOrdenLineal": ["p4", "p3", "p2", "p1"], "LatitudLongitud": "43.3,-1.98"}
    ])");
    // back() is still the AventuraSO record here. This has to run before the push_back calls
    // below, which put other records last.
    records.back()["horaMaxima"] = horaMaxima;
    for (auto& r : records)
        if (r["type"] == "PruebaSO") r["juego"] = "j1";
    // Indexes 2 and 3 are p3 and p4, so these lines depend on the order of the records in the JSON
    // above.
    records[2]["bonus"] = "b1";
    records[3]["bonus"] = "b1";
    // Trial 2 loses its link to the cryptex when its riddle scene is replaced; without the erase
    // it would still carry the j1 record meant for AcertijoCryptex.
    if (!op.acertijo2.empty()) {
        records[1].erase("juego");
        records[1]["acertijo"] = op.acertijo2;
    }
    // IdAcertijo 7 ties this record to the texts Juego_7 and 7_ExplicacionAcertijo in textos.csv;
    // change one and the other must follow. The three lists run in parallel, one entry per ring:
    // the middle ring offers M/A/R, is preset to A and has A as its solution.
    records.push_back({{"type", "JuegoSO"},
                       {"key", "j1"},
                       {"IdAcertijo", 7},
                       {"tipoJuego", "Cryptex"},
                       {"listaLetrasEspecial", {"", "M/A/R", ""}},
                       {"secuenciaExtra", {"", "A", ""}},
                       {"solucionExtra", {"O", "A", "3"}},
                       {"tiempoPenalizacion", 30},
                       {"tiempoSuperarAuto", op.tiempoSuperarAuto}});
    // IdBonus 9 is the suffix of the Bonus_ texts in textos.csv. Answer C, "Three" there, is the
    // correct one, and its 60 seconds go out as a penalty of -60, which the quiz tests check.
    records.push_back(
        {{"type", "TableBonus"}, {"key", "b1"}, {"IdBonus", 9}, {"correcta", "C"}, {"segundosSumarAcierto", 60}});
    PackageWriter writer;
    // The explicit length stores exactly four bytes. The entry holds no playable video; the scene
    // gets the VideoSimulado that Dispositivo provides as its player.
    EXPECT_TRUE(writer.AddEntry("media/v.webm", QByteArray("\x1A\x45\xDF\xA3", 4)));
    EXPECT_TRUE(writer.AddEntry("media/e.webm", QByteArray("\x1A\x45\xDF\xA3", 4)));
    // The adventure's own texts, merged into the dictionary when the scene starts.
    EXPECT_TRUE(writer.AddEntry("textos.csv",
                                "Key;English\n"
                                "PosicionAlcanzada;You are there\n"
                                "UtilizaMapaTesoro;Use the treasure map\n"
                                "CargaAcertijo;The riddle opens\n"
                                "PruebaSuperadaCompa;A teammate passed it\n"
                                "PruebaSuperadaRendido;Time is up\n"
                                "DireccionLocalizada;Street found\n"
                                "DireccionLocalizadaCompa;A teammate found the street\n"
                                "Juego_7;Turn the rings to the harbour's year\n"
                                "7_ExplicacionAcertijo;It is carved over the door\n"
                                "Correcto;Right!\n"
                                "CorrectoAcertijo;The riddle is solved\n"
                                "PistaAcertijo_101;Look at the clock tower\n"
                                "Bonus_pregunta_9;How many arches has the bridge?\n"
                                "Bonus_A_9;One\nBonus_B_9;Two\nBonus_C_9;Three\nBonus_D_9;Four\n"));
    writer.SetRecords({{"name", "juego"}, {"records", records}});
    // A failed build is reported and gives an empty array, so the caller's own check on opening
    // the package fails too instead of a bad value being dereferenced here. EXPECT is used because
    // ASSERT cannot leave a function that returns a value.
    auto bytes = writer.Build();
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes ? *bytes : QByteArray();
}

// The defaults describe a step just begun, last changed by this device's own player. Pass another
// quien to make the record look like a teammate's doing, as in Equipo(3, 4, true, true, "otro"). A
// negative penalizaciones is time won: -60 shows as one minute with a plus.
inline protocol::DataJuegoEquipos Equipo(int paso, int calle = 0, bool acertijo = false, bool quiz = false,
                                         std::string quien = kJugador, int penalizaciones = 0, bool terminada = false) {
    protocol::DataJuegoEquipos e;
    e.id_team = kEquipo;
    e.pruebaActual = paso;
    e.calleValidada = calle;
    e.acertijomostrado = acertijo;
    e.quizMostrado = quiz;
    e.idUserUltimaModif = std::move(quien);
    e.penalizaciones = penalizaciones;
    e.partidaTerminada = terminada;
    return e;
}

// The state reply as the service writes it.
inline QByteArray Respuesta(const std::vector<protocol::DataJuegoEquipos>& equipos,
                            const std::vector<protocol::DataJuegoMiEquipo>& miembros = {}) {
    // The team list goes in before the member list, and an empty member list is still written, so
    // the reply has both parts in the same order.
    protocol::ReplyWriter writer;
    writer.AddAll(equipos);
    writer.AddAll(miembros);
    // Finish is called on an rvalue and uses the writer up, so nothing may be added after it.
    return QByteArray::fromStdString(std::move(writer).Finish());
}

// Copying is deleted because the map factory registered in the constructor captures this, and a
// copy would leave it pointing at the old device. That rules out moving as well, so a helper that
// has to hand a device back keeps it on the heap.
struct Dispositivo {
    Dispositivo(const Dispositivo&) = delete;
    Dispositivo& operator=(const Dispositivo&) = delete;
    testing::TestApp t;
    device::SimPermissions permisos;
    // Built from t's clock and from permisos, so both must stay declared above it: members are
    // initialised in order of declaration.
    device::SimLocationService ubicacion{t.clock(), permisos};
    PackageSet paquetes;
    MapaGuion mapa;
    juego::VideoSimulado video;

    struct Opciones {
        std::string jugador = kJugador;
        int paso = 1;
        // On route "A" the steps follow the Pruebas list, so step 4 is the trial with IdPrueba
        // 104. PruebasOrdenLineal holds the same trials in reverse.
        std::string ruta = "A";
        int horaMaxima = 3600;
        bool inicioMostrado = true;  // a resumed game: no intro, no start card
        // With false the scene is not loaded yet: the test can still write preferences, change
        // permissions or provide further services, and then calls Cargar.
        bool cargar = true;
        OpcionesPaquete paquete;
    };

    explicit Dispositivo(Opciones o) : Dispositivo(o, 0) {}
    Dispositivo() : Dispositivo(Opciones{}, 0) {}

    // Both other constructors end up here. The int is not used; it only gives this overload a
    // signature of its own.
    Dispositivo(Opciones o, int) {
        // Location starts out granted so that ordinary tests are not held up by the permission
        // panel; tests of refusals set the status back before loading.
        permisos.SetStatus(device::Permission::Location, device::PermissionStatus::Granted);
        t.app().Provide<device::Permissions>(permisos);
        t.app().Provide<device::LocationService>(ubicacion);
        t.app().Provide(paquetes);
        t.app().Provide<juego::ReproductorVideo>(video);
        auto pkg = Package::OpenBytes(PaqueteAventura(o.horaMaxima, o.paquete), "juego");
        EXPECT_TRUE(pkg) << pkg.error();
        if (pkg) paquetes.Add(*pkg);
        auto& p = t.prefs();
        p.SetString("urlDB", kUrl);
        p.SetString("Idioma", "English");
        p.SetString("idUsuario", o.jugador);
        p.SetInt("IdPartida", kPartida);
        p.SetInt("idEquipo", kEquipo);
        p.SetInt("idEquipo2", 6);
        p.SetInt("Aventura", kAventura);
        p.SetInt("PosMiEquipo", o.paso);
        p.SetString("RutaMiEquipo2", o.ruta);
        if (o.inicioMostrado) p.SetInt("InicioAventuraMostrado", kAventura);
        // Plain replies for the calls the game posts along the way. A test can replace one, or add
        // a missing one such as AddPenalizacionBonus, with another SetDefault.
        for (const char* op :
             {"ActualizaPruebaPlayer", "EstoyEnElSitio", "EstadoAcertijo", "EstadoQuiz", "CalleValidada",
              "AddPenalizacion", "GuardarNombrePrueba", "GuardarEstadistica", "GuardarTraza"})
            t.transport().SetDefault(op, net::FakeTransport::Answer("done"));
        t.transport().SetDefault("ActualizaPrueba", net::FakeTransport::Answer("Actualizado:2"));
        // An empty list carries no team record, so the step set in the preferences stands until a
        // test calls Estado.
        t.transport().SetDefault("GetInfoJuego", net::FakeTransport::Answer("[]"));
        // Has to exist before the scene loads, since the adventure's textos.csv is merged into it
        // at that point. The language is fixed to English, the one column that file has.
        t.scenes().persistent().AddRoot("Diccionario").AddComponent<DictionaryManager>(BuiltInTextsFile(), [] {
            return QStringLiteral("English");
        });
        // The scene gets a pointer to this device's own mapa, so what the game does to the map can
        // be read from it and enSitio steers the running game.
        RegistrarEscenasJuego(t.app(), [this](GameObject&) -> IMapaJuego* { return &mapa; });
        if (o.cargar) Cargar();
    }

    void Cargar() {
        t.scenes().Load(kEscenaBaseJuego);
        // Carries out the requested load now instead of leaving it pending; the two frames after
        // it let the new objects start before a test looks at them.
        t.scenes().ApplyPending();
        Frames(2);
    }

    // Every poll from now on answers this state.
    void Estado(const std::vector<protocol::DataJuegoEquipos>& equipos,
                const std::vector<protocol::DataJuegoMiEquipo>& miembros = {}) {
        // Replaces the previous answer but changes nothing on the device yet. The game sees the
        // new state at its next poll, so follow this with SiguienteRespuesta or enough running
        // time.
        t.transport().SetDefault("GetInfoJuego", net::FakeTransport::Answer(Respuesta(equipos, miembros)));
    }
    controlBaseJuego& base() {
        auto* b = t.scenes().Find<controlBaseJuego>(kObjetoControlBaseJuego);
        EXPECT_NE(b, nullptr);
        return *b;
    }
    BaseDeDatosInGame& gateway() {
        return *t.scenes().Find(kObjetoControlBaseJuego)->GetComponent<BaseDeDatosInGame>();
    }
    ControlPrueba* prueba() { return t.scenes().Find<ControlPrueba>(kObjetoControladorPrueba); }
    // Returns the forms sent to this call since the device was built, not since the last look, so
    // tests compare counts or expect a running total.
    std::vector<net::Form> Posted(const char* fn) {
        std::vector<net::Form> forms;
        for (const auto& r : t.transport().PostedWith(fn)) forms.push_back(r.form);
        return forms;
    }
    void Frames(int n = 4) { t.loop().RunFrames(n); }
    // Runs until the next state query has gone out and its reply has been applied.
    void SiguienteRespuesta() {
        // Waits for the number of queries to grow, for at most 1200 frames, which is 20 s at 60
        // frames a second, so a game that has stopped polling fails instead of hanging. ASSERT
        // leaves this helper only; the calling test goes on.
        const std::size_t antes = Posted("GetInfoJuego").size();
        for (int i = 0; i < 60 * 20 && Posted("GetInfoJuego").size() == antes; ++i) Frames(1);
        ASSERT_GT(Posted("GetInfoJuego").size(), antes) << "no state query";
        // The loop ends as soon as the query is posted; these frames give the reply time to arrive
        // and take effect.
        Frames(6);
    }
    void For(double seconds) { t.loop().RunFor(seconds); }
    // A result of -1 means the key was never written, which tests use to tell "not counted" from a
    // count of 0.
    int Pref(const char* key) { return t.prefs().GetInt(key, -1); }
    QStringList Popups() {
        QStringList titles;
        // Popups that are closed or waiting to be destroyed may still be found in the scene, so
        // they are left out, as are those without a title.
        for (auto* popup : t.scenes().FindAll<CartelAviso>())
            if (!popup->Closed() && !popup->gameObject().destroyPending() && popup->titulo)
                titles << popup->titulo->text();
        return titles;
    }
    // Looks the text up as the game does, so expectations name a key and do not repeat the
    // wording.
    QString Texto(const char* key) { return TextManager::SetText(t.app(), key); }
    // The clock as shown: "HH:MM:SS".
    QString Reloj() {
        // The digits are stored from the right: r[0] is the units of the seconds and r[5] the tens
        // of the hours. For 01:02:03, r[4] is "1", r[2] is "2" and r[0] is "3".
        const auto& r = base().n.reloj;
        return r[5]->text() + r[4]->text() + ":" + r[3]->text() + r[2]->text() + ":" + r[1]->text() + r[0]->text();
    }
};

// An absent field gives "<missing>", so it can't be mistaken for one that was sent empty.
inline std::string Valor(const net::Form& form, std::string_view name) {
    return net::FormValue(form, name).value_or("<missing>");
}

}  // namespace omb::juegotest

// Stands outside the namespace because googletest finds PrintTo by argument-dependent lookup,
// which searches the namespace of QString, the global one. It makes failed comparisons show the
// text itself.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
