/*
 * Builds a complete package in memory for the content tests: records as JSON, a text file and
 * optional media go through PackageWriter, and the resulting bytes are either stored by a cache
 * test or reopened as a Package. AdventureRecords supplies the records, which a test may alter
 * before handing them to BuildPackage. OpenPackage then turns the bytes into the shared package
 * that the model code reads.
 */
#pragma once
// Small packages for content tests, built with the real writer.

#include "engine/package/Package.h"
#include "engine/package/PackageWriter.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace omb::testing {

// Encodes a 16 by 16 image straight into a byte array through QBuffer, so no image file is needed
// on disk.
inline QByteArray PngBytes(QColor colour = Qt::green) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One adventure with `id` and `version`, two trials (a cryptex with a bonus, and a camera riddle).
inline nlohmann::json AdventureRecords(int id = 1, int version = 1) {
    // Records refer to each other by key: trial p1 names game j and bonus b, and the adventure
    // lists p1 and p2, then the same two reversed as its linear order.
    nlohmann::json records = nlohmann::json::parse(R"([
      {"type": "JuegoSO", "key": "j", "IdAcertijo": 201, "tipoJuego": "Cryptex", "imagen": "media/j.png",
       "listaLetrasEspecial": ["A/B"], "secuenciaExtra": [""], "solucionExtra": ["B"], "secuencia": "C*", "solucion": ["C", "O"],
       "tiempoPenalizacion": 30},
      {"type": "TableBonus", "key": "b", "IdBonus": 301, "correcta": "C", "segundosSumarAcierto": 60, "videoBonusOK": "media/ok.webm"},
      {"type": "PruebaSO", "key": "p1", "IdPrueba": 101, "nombre": "Uno", "tipoJuego": "Palabras",
       "solucion": ["Calle Mayor"], "coordenadas": " 43.3237 , -1.9846 ", "acertijo": "AcertijoCryptex",
       "tiempoPistaAcertijo": 0, "tiemposMoverObjeto": [0.005, 0.5], "juego": "j", "bonus": "b"},
      {"type": "PruebaSO", "key": "p2", "IdPrueba": 102, "solucion": ["Paseo Nuevo"], "coordenadas": "",
       "coordenadasAcertijo": "43,32,-1,98", "acertijo": "vuforiaMaster", "imagenVuforia": "media/j.png"},
      {"type": "AventuraSO", "key": "a", "ID": 1, "VersionBundle": 1, "horaMaxima": 3600, "textosIdioma": "textos.csv",
       "DistanciaGPS": 40, "Pruebas": ["p1", "p2"], "PruebasOrdenLineal": ["p2", "p1"],
       "ImagenesAR": [{"m_Texture": "media/j.png", "m_Name": "target", "m_Width": 0.5}], "LatitudLongitud": "43.3,-1.98"}
    ])");
    // The adventure must stay the last record, because the id and version are patched through
    // back().
    records.back()["ID"] = id;
    records.back()["VersionBundle"] = version;
    return records;
}

inline QByteArray BuildPackage(const nlohmann::json& records, bool withMedia = true) {
    PackageWriter writer;
    EXPECT_TRUE(writer.AddEntry("textos.csv", "Key;Spanish\nTitulo_Aventura;Hola\n"));
    // Without media, the records still name media/j.png and media/ok.webm, but the package does
    // not hold them.
    if (withMedia) {
        EXPECT_TRUE(writer.AddEntry("media/j.png", PngBytes()));
        EXPECT_TRUE(writer.AddEntry("media/ok.webm", QByteArray("\x1A\x45\xDF\xA3", 4)));
    }
    writer.SetRecords({{"name", "test"}, {"records", records}});
    auto bytes = writer.Build();
    EXPECT_TRUE(bytes) << bytes.error();
    return *bytes;
}

inline std::shared_ptr<const Package> OpenPackage(const QByteArray& bytes, const char* label = "test") {
    auto package = Package::OpenBytes(bytes, label);
    EXPECT_TRUE(package) << package.error();
    // A failed open is reported above and gives null here, so the empty result is not
    // dereferenced.
    return package ? *package : nullptr;
}

}  // namespace omb::testing
