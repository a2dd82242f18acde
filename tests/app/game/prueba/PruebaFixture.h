#pragma once
// A device on the trial screen: the game scene of JuegoFixture.h with an adventure whose trials
// exercise the screen (a street list trial, a word board trial, a multi-line clue, a picture
// clue), the street list answered offline and the screen's sounds recorded.

#include <QBuffer>
#include <QImage>

#include "app/game/prueba/ListaCalles.h"
#include "tests/app/game/JuegoFixture.h"

namespace omb::pruebatest {

using juegotest::Dispositivo;
using juegotest::Equipo;
using juegotest::Valor;

inline QByteArray Png() {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Step 1: street list, answer on row 2. Step 2: word board. Step 3: answer on the first row,
// three-line clue. Step 4: picture clue. Steps 5 and 6: a two-word row with its space already in
// place, and out of place. Step 7: step 2's board with the demonstration.
inline QByteArray PaquetePruebas() {
    const auto records = nlohmann::json::parse(R"([
      {"type": "PruebaSO", "key": "p1", "IdPrueba": 201, "nombre": "Torre", "coordenadas": "43.3237,-1.9846",
       "solucion": ["Calle Mayor", "Kale Nagusia"], "acertijo": "AcertijoCryptex"},
      {"type": "PruebaSO", "key": "p2", "IdPrueba": 202, "nombre": "Letras", "coordenadas": "43.3200,-1.9800",
       "tipoJuego": 2, "solucion": ["Calle Mayor"], "secuenciaPalabras": ["LACLE", "ROYAM"],
       "solucionPalabras": ["CALLE", "MAYOR"], "acertijo": "AcertijoCryptex"},
      {"type": "PruebaSO", "key": "p3", "IdPrueba": 203, "nombre": "Puerto", "coordenadas": "",
       "solucion": ["Avenida del Puerto"], "acertijo": "AcertijoCryptex"},
      {"type": "PruebaSO", "key": "p4", "IdPrueba": 204, "nombre": "Foto", "coordenadas": "43.3100,-1.9700",
       "imagenPrueba": "media/pista.png", "solucion": ["Plaza Nueva"], "acertijo": "AcertijoCryptex"},
      {"type": "PruebaSO", "key": "p5", "IdPrueba": 205, "nombre": "Espacio", "coordenadas": "43.3100,-1.9700",
       "tipoJuego": 2, "solucion": ["San Roque"], "secuenciaPalabras": ["NAS RQOUE"],
       "solucionPalabras": ["SAN ROQUE"], "acertijo": "AcertijoCryptex"},
      {"type": "PruebaSO", "key": "p6", "IdPrueba": 206, "nombre": "Hueco", "coordenadas": "43.3100,-1.9700",
       "tipoJuego": 2, "solucion": ["San Roque"], "secuenciaPalabras": ["SANR OQUE"],
       "solucionPalabras": ["SAN ROQUE"], "acertijo": "AcertijoCryptex"},
      {"type": "PruebaSO", "key": "p7", "IdPrueba": 207, "nombre": "Ejemplo", "coordenadas": "43.3200,-1.9800",
       "tipoJuego": 2, "solucion": ["Calle Mayor"], "secuenciaPalabras": ["LACLE", "ROYAM"],
       "solucionPalabras": ["CALLE", "MAYOR"], "mostrarEjemplo": true, "acertijo": "AcertijoCryptex"},
      {"type": "AventuraSO", "key": "a", "ID": 1, "VersionBundle": 1, "horaMaxima": 3600,
       "textosIdioma": "textos.csv", "Pruebas": ["p1", "p2", "p3", "p4", "p5", "p6", "p7"],
       "PruebasOrdenLineal": ["p1", "p2", "p3", "p4", "p5", "p6", "p7"],
       "LatitudLongitud": "43.3,-1.98"}
    ])");
    PackageWriter writer;
    EXPECT_TRUE(writer.AddEntry("media/pista.png", Png()));
    EXPECT_TRUE(writer.AddEntry("textos.csv",
                                "Key;English\n"
                                "201_Pista;Where the old tower rings at noon\n"
                                "201_Pista_UNO;It has shops\n"
                                "201_Pista_DOS;It is long\n"
                                "201_Pista_TRES;It is the main one\n"
                                "202_Pista;Arrange the letters\n"
                                "203_Pista;Boats rest&Nets dry&Gulls shout\n"
                                "204_Pista;Under this arch\n"
                                "Correcto;Right!\n"
                                "ExplicacionCorrecto;That is the street\n"
                                "PruebaSuperadaRendido;Time is up\n"));
    writer.SetRecords({{"name", "pruebas"}, {"records", records}});
    auto bytes = writer.Build();
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes ? *bytes : QByteArray();
}

inline constexpr const char* kCalles = R"([{"ID":1,"Ciudad":3,"Nombre":"Avenida del Puerto","Visible":true},)"
                                       R"({"ID":2,"Ciudad":3,"Nombre":"Calle Luna","Visible":true},)"
                                       R"({"ID":3,"Ciudad":3,"Nombre":"Calle Mayor","Visible":true},)"
                                       R"({"ID":4,"Ciudad":3,"Nombre":"Calle mayor","Visible":true},)"
                                       R"({"ID":5,"Ciudad":3,"Nombre":"Plaza Nueva","Visible":true}])";

struct EnPrueba {
    // `pistasGuardadas`: the clue stage stored before the scene opens (a restart mid-trial).
    explicit EnPrueba(int paso = 1, bool calles = true, int pistasGuardadas = 0)
        : d(Dispositivo::Opciones{.paso = paso, .cargar = false, .otroPaquete = PaquetePruebas()}) {
        d.t.app().Provide<juego::Sonidos>(sonidos);
        if (pistasGuardadas) d.t.prefs().SetInt("calleValidada", pistasGuardadas);
        if (calles) d.t.transport().SetDefault("ObtenerCalles", net::FakeTransport::Answer(kCalles));
        d.Cargar();
        d.Estado({Equipo(paso)});
        d.SiguienteRespuesta();
        // Nothing more from the team until a test says so.
        d.t.transport().SetDefault("GetInfoJuego", net::FakeTransport::Answer("[]"));
        for (int i = 0; i < 600 && !(c() && c()->pruebaInicializada); ++i) d.Frames(1);
        EXPECT_TRUE(c() && c()->pruebaInicializada);
        d.Frames(2);
    }
    ControlPrueba* c() { return d.prueba(); }
    ControlPrueba& p() { return *d.prueba(); }
    ListaCalles& lista() { return *p().n.listaCalles; }
    ScrollSnapRectNEW& selector() { return *p().n.selector; }
    int Pistas() {
        int n = 0;
        for (int i = 1; i <= 3; ++i) n += p().ClueVisible(i) ? 1 : 0;
        return n;
    }
    std::vector<int> Anunciadas() {
        std::vector<int> pistas;
        for (const auto& f : d.Posted("CalleValidada")) pistas.push_back(std::stoi(Valor(f, "pistaMostrada")));
        return pistas;
    }
    std::vector<net::Form> Estadisticas(std::string_view tipo) {
        std::vector<net::Form> out;
        for (const auto& f : d.Posted("GuardarEstadistica"))
            if (Valor(f, "tipo") == tipo) out.push_back(f);
        return out;
    }
    int Sonados(const std::string& clip) {
        return static_cast<int>(std::count(sonidos.ultimos.begin(), sonidos.ultimos.end(), clip));
    }
    // Puts the row with `calle` in the centre band and lets the selector settle there.
    void Elegir(const QString& calle) {
        ASSERT_TRUE(p().ElegirCalle(calle)) << calle.toStdString();
        for (int i = 0; i < 600 && selector().moviendo(); ++i) d.Frames(1);
        d.Frames(2);
    }

    juego::SonidosSimulados sonidos;
    Dispositivo d;
};

}  // namespace omb::pruebatest
