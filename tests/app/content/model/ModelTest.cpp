/*
 * Follows adventure content from package records to the objects the game uses.
 * ContentPackage::Load reads the JSON records, resolves keys into pointers and media names into
 * references, and either returns the whole content or an error naming the record and field; lesser
 * problems are logged as warnings. On top of that, the tests cover coordinate parsing and
 * distance, the text keys derived from ids, the choice of route and the search for an adventure
 * across several packages. The final test applies the same loading to the demo package.
 */
#include "app/content/model/AdventureLookup.h"
#include "app/content/model/ContentPackage.h"
#include "app/content/model/Coordinates.h"
#include "app/content/model/TextKeys.h"
#include "tests/app/content/ContentFixture.h"

#include <QFile>
#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

namespace omb {
namespace {

using testing::AdventureRecords;
using testing::BuildPackage;
using testing::OpenPackage;

TEST(Coordinates, ParseWithTheInvariantFormatOnly) {
    // The latitude and longitude are compared just for valid cases; the zeros in the other rows
    // are fillers.
    struct Case {
        const char* text;
        CoordinateStatus status;
        double lat, lon;
    } cases[] = {
        {"12.5000,-3.2500", CoordinateStatus::Valid, 12.5, -3.25},
        {"  43.3237 ,  -1.9846  ", CoordinateStatus::Valid, 43.3237, -1.9846},
        {"+43.5,1", CoordinateStatus::Valid, 43.5, 1.0},
        {"", CoordinateStatus::Empty, 0, 0},
        {"   ", CoordinateStatus::Empty, 0, 0},
        {"43,32,-1,98", CoordinateStatus::Invalid, 0, 0},
        {"43.3;-1.9", CoordinateStatus::Invalid, 0, 0},
        {"43.3,", CoordinateStatus::Invalid, 0, 0},
        {"north,west", CoordinateStatus::Invalid, 0, 0},
        {"91,0", CoordinateStatus::Invalid, 0, 0},
        {"0,181", CoordinateStatus::Invalid, 0, 0},
        {"1e1,2", CoordinateStatus::Invalid, 0, 0},
        {"nan,1", CoordinateStatus::Invalid, 0, 0},
    };
    // A comma-decimal device language must change nothing.
    const QLocale before;
    // Number parsing can depend on Qt's default locale or on the C library's, so both are
    // switched. If the Spanish C locale is not installed, setlocale leaves the current one in
    // force.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    std::setlocale(LC_ALL, "es_ES.UTF-8");
    for (const auto& c : cases) {
        const ParsedCoordinates parsed = ParseCoordinates(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.status, c.status) << c.text;
        // A point must be present exactly when the status is valid, so callers may test either
        // one.
        EXPECT_EQ(parsed.point.has_value(), c.status == CoordinateStatus::Valid) << c.text;
        if (parsed.point) {
            EXPECT_DOUBLE_EQ(parsed.point->latitud, c.lat) << c.text;
            EXPECT_DOUBLE_EQ(parsed.point->longitud, c.lon) << c.text;
        }
    }
    // Both settings apply to the whole process and would leak into later tests. The loop uses
    // EXPECT and not ASSERT, so a failed case still reaches these lines.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
}

TEST(Coordinates, DistanceIsGreatCircleMetres) {
    const GeoPoint constitucion{43.32366, -1.98466}, sanVicente{43.32405, -1.98293};
    // The points differ by about 43 m in latitude and 140 m in longitude, where a degree of
    // longitude is shortened by the cosine of 43.3 degrees. Together that is about 146 m.
    EXPECT_NEAR(DistanceMetres(constitucion, sanVicente), 146.0, 5.0);
    // One degree along a meridian is pi / 180 times an earth radius of 6371 km, which gives about
    // 111195 m.
    EXPECT_NEAR(DistanceMetres({0, 0}, {1, 0}), 111195.0, 10.0);
    EXPECT_DOUBLE_EQ(DistanceMetres(sanVicente, sanVicente), 0.0);
}

TEST(ContentPackage, ReadsEveryFieldAndResolvesReferences) {
    MemoryLog log;
    // The fixture's adventure has one unreadable coordinate on purpose, so this load succeeds with
    // a warning in the log.
    auto loaded = ContentPackage::Load(OpenPackage(BuildPackage(AdventureRecords())), log);
    ASSERT_TRUE(loaded) << loaded.error();
    // The first star opens the result and the second follows the pointer to the content.
    const ContentPackage& content = **loaded;
    const AventuraSO* a = content.FindAventura(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->VersionBundle, 1);
    EXPECT_EQ(a->horaMaxima, 3600);
    EXPECT_EQ(a->DistanciaGPS, 40);
    EXPECT_FALSE(a->EsTutorial);
    // The field holds the content of the text file that the record names, not the file name.
    ASSERT_TRUE(a->textosIdioma);
    EXPECT_TRUE(a->textosIdioma->startsWith("Key;Spanish"));
    EXPECT_TRUE(a->VideoIntroAventura.IsEmpty());
    ASSERT_EQ(a->Pruebas.size(), 2u);
    ASSERT_EQ(a->PruebasOrdenLineal.size(), 2u);
    // Both lists point to the same trial objects. The linear order is p2, p1, so its first item is
    // the second of the normal order.
    EXPECT_EQ(a->PruebasOrdenLineal[0], a->Pruebas[1]);
    ASSERT_EQ(a->ImagenesAR.size(), 1u);
    EXPECT_EQ(a->ImagenesAR[0].name(), "target");
    EXPECT_FLOAT_EQ(a->ImagenesAR[0].width(), 0.5f);
    EXPECT_TRUE(a->ImagenesAR[0].texture().Image());

    const PruebaSO& p1 = *a->Pruebas[0];
    EXPECT_EQ(p1.IdPrueba, 101);
    EXPECT_EQ(p1.tipoJuego, TipoJuego::Palabras);
    EXPECT_EQ(p1.solucion, QStringList({"Calle Mayor"}));
    // The spaces around both numbers in the record do not prevent parsing.
    ASSERT_TRUE(p1.coordenadas.punto);
    EXPECT_DOUBLE_EQ(p1.coordenadas.punto->latitud, 43.3237);
    // A zero written in the record is a value like others and is kept.
    EXPECT_FLOAT_EQ(p1.tiempoPistaAcertijo, 0.0f);
    EXPECT_EQ(p1.tiemposMoverObjeto, (std::vector<float>{0.005f, 0.5f}));
    // Absent fields take the defaults of a new record.
    EXPECT_EQ(p1.tiempoUno, 90);
    EXPECT_EQ(p1.tiempoDos, 60);
    EXPECT_EQ(p1.tiempoTres, 90);
    EXPECT_FLOAT_EQ(p1.tiempoActivarBotonMapa, 180.0f);
    EXPECT_FALSE(p1.mostrarEjemplo);
    ASSERT_NE(p1.juego, nullptr);
    EXPECT_EQ(p1.juego->IdAcertijo, 201);
    EXPECT_EQ(p1.juego->tipoJuego, TipoJuego::Cryptex);
    EXPECT_EQ(p1.juego->solucionExtra, QStringList({"B"}));
    // The record gives this as the single text "C*" and the solution below as an array of
    // one-character texts. Both forms end up as a list of characters.
    EXPECT_EQ(p1.juego->secuencia, (QList<QChar>{'C', '*'}));
    EXPECT_EQ(p1.juego->solucion, (QList<QChar>{'C', 'O'}));
    ASSERT_NE(p1.bonus, nullptr);
    EXPECT_EQ(p1.bonus->correcta, "C");
    EXPECT_EQ(p1.bonus->segundosSumarAcierto, 60);
    // A video is known by its entry name in the package, and reading that name does not decode it.
    EXPECT_EQ(p1.bonus->videoBonusOK.Entry(), "media/ok.webm");

    const PruebaSO& p2 = *a->Pruebas[1];
    EXPECT_EQ(p2.juego, nullptr);  // a camera riddle
    EXPECT_EQ(p2.bonus, nullptr);
    // An empty text and an unreadable one both give no location. The unreadable one also keeps its
    // original text and causes a warning, but does not stop the load.
    EXPECT_FALSE(p2.coordenadas.TieneUbicacion());
    EXPECT_FALSE(p2.coordenadasAcertijo.TieneUbicacion());
    EXPECT_EQ(p2.coordenadasAcertijo.texto, "43,32,-1,98");
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "coordenadasAcertijo: Unreadable coordinates \"43,32,-1,98\""));
}

TEST(ContentPackage, WrongShapesAreErrorsNamingRecordAndField) {
    // Each case puts one wrong value into one field of the record with the given key, and the
    // fragment must appear in the resulting error.
    struct Case {
        const char* key;
        const char* field;
        nlohmann::json value;
        const char* fragment;
    } cases[] = {
        {"p1", "tiempoUno", "90", "PruebaSO \"p1\" (IdPrueba 101) tiempoUno: must be an integer, not a text"},
        {"p1", "IdPrueba", 1ll << 40, "IdPrueba: is outside the 32-bit integer range"},
        {"p1", "juego", "missing", "juego: no JuegoSO with key \"missing\""},
        {"p1", "juego", "b", "juego: \"b\" is a TableBonus, not a JuegoSO"},
        {"p1", "tipoJuego", "Foto", "tipoJuego: must be Lista, Cryptex or Palabras"},
        {"p1", "imagenPrueba", "media/none.png", "imagenPrueba: media file media/none.png not found"},
        {"p1", "foto", "../../etc/passwd", "foto: \"../../etc/passwd\": entry path climbs out"},
        {"p1", "solucion", "Calle Mayor", "solucion: must be an array of texts"},
        {"j", "secuencia", nlohmann::json::array({"AB"}), "secuencia: must hold one-character texts"},
        {"a", "Pruebas", nlohmann::json::array({"p1", "nope"}), "Pruebas: no PruebaSO with key \"nope\""},
        {"a", "EsTutorial", 1, "EsTutorial: must be true or false"},
        {"a", "ImagenesAR", nlohmann::json::array({{{"m_Width", "wide"}}}), "ImagenesAR[0].m_Width: must be a number"},
    };
    // Each round starts from fresh records, so a case cannot inherit the damage of the one before
    // it.
    for (const auto& c : cases) {
        nlohmann::json records = AdventureRecords();
        // The assignment replaces a field that exists and adds one that does not, such as
        // imagenPrueba.
        for (auto& r : records)
            if (r["key"] == c.key) r[c.field] = c.value;
        MemoryLog log;
        auto loaded = ContentPackage::Load(OpenPackage(BuildPackage(records)), log);
        ASSERT_FALSE(loaded) << c.field;
        // Only part of the message is compared, since some fragments leave out the record's
        // description in front of the field.
        EXPECT_NE(loaded.error().find(c.fragment), std::string::npos) << loaded.error();
    }
}

TEST(ContentPackage, TypoedFieldsAndStrayRecordsAreWarnings) {
    nlohmann::json records = AdventureRecords();
    // Index 2 is trial p1, after the game and the bonus, so the order of the fixture's records
    // matters here.
    records[2]["tiempoUnoo"] = 30;
    // This trial is well formed, but no adventure lists it, which earns a warning and not an
    // error.
    records.push_back({{"type", "PruebaSO"}, {"key", "orphan"}, {"IdPrueba", 9}, {"solucion", {"x"}}});
    records.push_back({{"type", "Mystery"}});
    MemoryLog log;
    auto loaded = ContentPackage::Load(OpenPackage(BuildPackage(records)), log);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "tiempoUnoo: unknown field"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "PruebaSO \"orphan\": nothing refers to it"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Mystery: unknown record type"));
}

TEST(TextKeys, BuiltFromDecimalIds) {
    using namespace textkeys;
    EXPECT_EQ(TituloAventura(), "Titulo_Aventura");
    EXPECT_EQ(CartelInicioAventura(), "CartelInicio_Aventura");
    EXPECT_EQ(Pista(101), "101_Pista");
    EXPECT_EQ(PistaNumero(101, 1), "101_Pista_UNO");
    EXPECT_EQ(PistaNumero(101, 2), "101_Pista_DOS");
    EXPECT_EQ(PistaNumero(101, 3), "101_Pista_TRES");
    // Hint numbers run from 1 to 3; others give an empty key.
    EXPECT_EQ(PistaNumero(101, 4), "");
    EXPECT_EQ(NombreFoto(7), "7_NombreFoto");
    EXPECT_EQ(ExplicacionCalle(7), "7_ExplicacionCalle");
    EXPECT_EQ(SabiasQueCalle(7), "7_SabiasQueCalle");
    EXPECT_EQ(PistaAcertijo(7), "PistaAcertijo_7");
    // This key has the same form as the one from ExplicacionAcertijo(201) below. What differs is
    // the id passed in: a trial's for camera riddles, a game's otherwise.
    EXPECT_EQ(ExplicacionAcertijoAR(7), "7_ExplicacionAcertijo");
    EXPECT_EQ(Juego(201), "Juego_201");
    EXPECT_EQ(ExplicacionAcertijo(201), "201_ExplicacionAcertijo");
    EXPECT_EQ(BonusPregunta(301), "Bonus_pregunta_301");
    EXPECT_EQ(BonusRespuesta('A', 301), "Bonus_A_301");
    EXPECT_EQ(BonusRespuesta('D', 301), "Bonus_D_301");
    EXPECT_EQ(BonusRespuestaCorrecta(301), "Bonus_respuesta_301");
    // The id is written as a plain decimal number, so a negative one keeps its sign.
    EXPECT_EQ(Pista(-3), "-3_Pista");
}

TEST(TextKeys, AnAdventureNamesEveryKeyItsScreensUse) {
    MemoryLog log;
    auto content = *ContentPackage::Load(OpenPackage(BuildPackage(AdventureRecords())), log);
    // Maps each key to whether its text is required. Using at() below throws, and so fails the
    // test, if a key was not reported at all.
    std::map<QString, bool> keys;
    for (const auto& used : textkeys::KeysOf(*content->FindAventura(1))) keys[used.key] = used.required;
    EXPECT_TRUE(keys.at("Titulo_Aventura"));
    EXPECT_TRUE(keys.at("101_Pista_TRES"));
    EXPECT_TRUE(keys.at("Juego_201"));
    // Optional keys are listed as well, marked as not required, so a missing text for them can be
    // told from a missing required one.
    EXPECT_FALSE(keys.at("201_ExplicacionAcertijo"));
    EXPECT_TRUE(keys.at("Bonus_C_301"));
    EXPECT_FALSE(keys.at("Bonus_respuesta_301"));
    EXPECT_TRUE(keys.at("102_ExplicacionAcertijo"));  // camera riddle
    // Trial 101 has a game, so its explanation goes by the game's id 201 and not by its own.
    EXPECT_FALSE(keys.count("101_ExplicacionAcertijo"));
    EXPECT_FALSE(keys.count("Bonus_A_302"));
}

TEST(AdventureLookup, RouteZPlaysTheLinearOrder) {
    MemoryLog log;
    auto content = *ContentPackage::Load(OpenPackage(BuildPackage(AdventureRecords())), log);
    // The adventure belongs to the content object, which has to stay alive while this reference is
    // in use.
    const AventuraSO& a = *content->FindAventura(1);
    // Comparing addresses shows that the adventure's own list is returned and not a copy.
    EXPECT_EQ(&PruebasDeRuta(a, "Z", log), &a.PruebasOrdenLineal);
    EXPECT_EQ(&PruebasDeRuta(a, "A", log), &a.Pruebas);
    // The route letter is case-sensitive: a small z gets the normal order.
    EXPECT_EQ(&PruebasDeRuta(a, "z", log), &a.Pruebas);
    // Trials are numbered from 1. With two trials, 0 and 3 are both out of range and give null.
    EXPECT_EQ(PruebaNumero(a.Pruebas, 1)->IdPrueba, 101);
    EXPECT_EQ(PruebaNumero(a.Pruebas, 3), nullptr);
    EXPECT_EQ(PruebaNumero(a.Pruebas, 0), nullptr);

    nlohmann::json records = AdventureRecords();
    // An adventure without a linear order loads normally with an empty list, and route Z then
    // falls back to the normal order with a warning.
    records.back().erase("PruebasOrdenLineal");
    auto noLinear = *ContentPackage::Load(OpenPackage(BuildPackage(records)), log);
    const AventuraSO& b = *noLinear->FindAventura(1);
    EXPECT_TRUE(b.PruebasOrdenLineal.empty());
    EXPECT_EQ(&PruebasDeRuta(b, "Z", log), &b.Pruebas);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Route Z without PruebasOrdenLineal"));
}

TEST(AdventureLookup, LaterPackageReplacesAnEarlierMatch) {
    PackageSet set;
    MemoryLog log;
    const auto first = set.Add(OpenPackage(BuildPackage(AdventureRecords(1, 1)), "first"));
    set.Add(OpenPackage(BuildPackage(AdventureRecords(2, 1)), "other"));
    // The package added last holds adventure 2, so the search for adventure 1 still ends at the
    // first package.
    EXPECT_EQ(FindAventura(set, 1, log).package, first);
    nlohmann::json broken = AdventureRecords(1, 9);
    // The reference to a game that does not exist makes this package fail to load. The search must
    // log that and go on, instead of failing or returning version 9.
    broken[2]["juego"] = "missing";
    set.Add(OpenPackage(BuildPackage(broken), "broken"));
    // This is the last readable package with adventure 1, so it takes the place of the first.
    const auto later = set.Add(OpenPackage(BuildPackage(AdventureRecords(1, 5)), "later"));
    const FoundAventura found = FindAventura(set, 1, log);
    ASSERT_TRUE(found);
    EXPECT_EQ(found.package, later);
    EXPECT_EQ(found.aventura->VersionBundle, 5);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Package skipped: broken"));
    // No package holds id 3, and the result then converts to false.
    EXPECT_FALSE(FindAventura(set, 3, log));
    // The records outlive the package's unloading while someone holds them.
    set.UnloadAll();
    // The found result keeps the records alive after unloading, and the image check below shows
    // that media can still be read through it.
    EXPECT_EQ(found.aventura->Pruebas[0]->juego->IdAcertijo, 201);
    EXPECT_TRUE(found.aventura->Pruebas[1]->imagenVuforia.Image());
}

// The demo adventure as the build packs it.
TEST(DemoPackage, HoldsThePlayableParteViejaWalk) {
    // The path comes from the environment. If the variable is not set, the path is empty and the
    // test fails at the next check.
    const QString path = qEnvironmentVariable("OMB_DEMO_PACKAGE");
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    auto package = Package::OpenFile(path.toStdString());
    ASSERT_TRUE(package) << package.error();
    MemoryLog log;
    auto content = ContentPackage::Load(*package, log);
    ASSERT_TRUE(content) << content.error();
    // The demo must load without a single log entry, so even a warning about a stray field or
    // coordinate fails the test.
    EXPECT_TRUE(log.Entries().empty());
    const AventuraSO* a = (*content)->FindAventura(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->VersionBundle, 1);
    EXPECT_EQ((*package)->Name(), "parte_vieja");
    EXPECT_EQ((*package)->Meta().at("IdiomasDisponibles"), "Spanish,Basque,French,English");
    ASSERT_GE(a->Pruebas.size(), 4u);
    // Collects the scene names and game kinds over all trials, so that the checks after the loop
    // can ask for variety without fixing which trial provides it.
    std::set<QString> scenes;
    bool palabras = false, lista = false;
    int bonuses = 0;
    for (const PruebaSO* p : a->Pruebas) {
        scenes.insert(p->acertijo);
        palabras |= p->tipoJuego == TipoJuego::Palabras;
        lista |= p->tipoJuego == TipoJuego::Lista;
        bonuses += p->bonus ? 1 : 0;
        EXPECT_TRUE(p->coordenadas.TieneUbicacion()) << p->IdPrueba;
        // The tolerances are roughly 330 m north to south and 320 m east to west, so swapped or
        // mistyped coordinates fall outside.
        EXPECT_NEAR(p->coordenadas.punto->latitud, 43.324, 0.003);
        EXPECT_NEAR(p->coordenadas.punto->longitud, -1.984, 0.004);
        EXPECT_TRUE(p->foto.Image()) << p->IdPrueba;
        EXPECT_FALSE(p->videoPresentacion.IsEmpty());
        // A game may have no picture, but one that is named has to decode. The 360-degree image
        // below follows the same rule.
        if (p->juego && !p->juego->imagen.IsEmpty()) {
            EXPECT_TRUE(p->juego->imagen.Image()) << p->juego->imagen.Entry();
        }
        if (!p->imagen360.IsEmpty()) {
            EXPECT_TRUE(p->imagen360.Image()) << p->imagen360.Entry();
        }
    }
    EXPECT_TRUE(palabras && lista);
    EXPECT_GE(bonuses, 2);
    for (const char* scene : {"AcertijoCryptex", "juegoDosHuecos", "Puzzle", "vuforiaMaster"}) EXPECT_TRUE(scenes.count(scene)) << scene;
    // An empty list has to stop the test here, because the next line reads its first item.
    ASSERT_FALSE(a->ImagenesAR.empty());
    EXPECT_TRUE(a->ImagenesAR[0].texture().Image());
}

}  // namespace
}  // namespace omb
