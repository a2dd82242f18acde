/*
 * Writes small content folders to a temporary directory and runs the pack tool on them, through
 * its functions and through its command line. A fixture saves a records file with the files it
 * needs; one test shows that this folder gives no problems, and others change one thing at a time
 * and look for the matching problem. Good folders are also built and the package opened again, so
 * folder check, build and package check are held against each other. The second half does the same
 * for mini-game levels, whose folder uses package.json and has no texts.
 */
#include "app/content/model/ContentPackage.h"
#include "engine/package/Package.h"
#include "tools/pack/PackTool.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace omb::pack {
namespace {

// Creates the parent folders first, as QFile cannot open a file in a folder that does not exist.
// An existing file is truncated, which lets a test replace content in place. A failed ASSERT_TRUE
// leaves only this function: the test goes on, with the failure recorded.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray Png() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The starting point each case alters, so it must pass the checks by itself. Its parts depend on
// one another: p1 uses j1 and b1, p2 uses j2, and the adventure lists all three trials. The values
// agree too: C*R* is as long as CORO, OSEAP and VONUE are PASEO and NUEVO rearranged, and p1's
// riddle lies some metres from its trial. p3 shows that empty coordinates pass on a vuforiaMaster
// riddle, and the trailing comma in IdiomasDisponibles adds no third language.
nlohmann::json BaseRecords() {
    return nlohmann::json::parse(R"({
      "format": 1, "name": "mini",
      "meta": {"IdiomasDisponibles": "Spanish,English,"},
      "records": [
        {"type": "JuegoSO", "key": "j1", "IdAcertijo": 11, "listaLetrasEspecial": ["A/B"], "solucionExtra": ["B"], "imagen": "media/a.png"},
        {"type": "JuegoSO", "key": "j2", "IdAcertijo": 12, "secuencia": "C*R*", "solucion": "CORO"},
        {"type": "TableBonus", "key": "b1", "IdBonus": 21, "correcta": "A", "videoBonusOK": "media/ok.webm"},
        {"type": "PruebaSO", "key": "p1", "IdPrueba": 1, "solucion": ["Calle Mayor"], "coordenadas": "43.3240,-1.9850",
         "coordenadasAcertijo": "43.3241,-1.9851", "acertijo": "AcertijoCryptex", "juego": "j1", "bonus": "b1", "foto": "media/a.png"},
        {"type": "PruebaSO", "key": "p2", "IdPrueba": 2, "tipoJuego": "Palabras", "solucion": ["Paseo Nuevo"],
         "secuenciaPalabras": ["OSEAP", "VONUE"], "solucionPalabras": ["PASEO", "NUEVO"],
         "coordenadas": "43.3250,-1.9830", "acertijo": "juegoDosHuecos", "juego": "j2"},
        {"type": "PruebaSO", "key": "p3", "IdPrueba": 3, "solucion": ["Paseo Nuevo"], "coordenadas": "",
         "acertijo": "vuforiaMaster", "imagenVuforia": "media/a.png"},
        {"type": "AventuraSO", "key": "a", "ID": 1, "VersionBundle": 1, "horaMaxima": 3600, "textosIdioma": "textos.csv",
         "Pruebas": ["p1", "p2", "p3"]}
      ]})");
}

// Text keys are built from the ids in BaseRecords, so a new id there calls for new rows here:
// trials 1 to 3 get five keys each, puzzles 11 and 12 one each, bonus 21 its question and four
// answers. With the header, the two adventure texts and p3's explanation that makes 26 lines.
QStringList BaseTexts() {
    QStringList lines{"Key;Spanish;English", "Titulo_Aventura;Titulo;Title", "CartelInicio_Aventura;Inicio;Start"};
    for (int id = 1; id <= 3; ++id)
        for (const char* suffix : {"_Pista", "_Pista_UNO", "_Pista_DOS", "_Pista_TRES", "_NombreFoto"})
            lines << QString("%1%2;es;en").arg(id).arg(suffix);
    lines << "3_ExplicacionAcertijo;es;en" << "Juego_11;es;en" << "Juego_12;es;en" << "Bonus_pregunta_21;es;en";
    for (const char* letter : {"A", "B", "C", "D"}) lines << QString("Bonus_%1_21;es;en").arg(letter);
    return lines;
}

class PackToolTest : public ::testing::Test {
protected:
    void SetUp() override { Save(BaseRecords(), BaseTexts()); }
    // Writes all five files again on each call, so a case starts with complete media whatever an
    // earlier one did. It deletes nothing: a file added by hand stays.
    void Save(const nlohmann::json& records, const QStringList& texts) {
        Write(Path("adventure.json"), QByteArray::fromStdString(records.dump(2)));
        Write(Path("textos.csv"), texts.join("\n").toUtf8() + "\n");
        Write(Path("media/a.png"), Png());
        // The length is passed explicitly, so exactly these four bytes are written. They are
        // enough for the check to take the file for a video, while plain text under the same name
        // is an error, as MediaFoldersSupplyGeneratedMedia shows.
        Write(Path("media/ok.webm"), QByteArray("\x1A\x45\xDF\xA3", 4));
        Write(Path("streets.txt"), "Calle Mayor\nPaseo Nuevo\n");
    }
    // The checked folder is a subfolder of the temporary directory, which leaves room beside it
    // for packages, generated media and a picture that must stay out of reach.
    QString Path(const char* name) const { return QDir(dir.filePath("folder")).filePath(name); }
    std::string Folder() const { return dir.filePath("folder").toStdString(); }

    QTemporaryDir dir;
};

TEST_F(PackToolTest, GoodFolderChecksBuildsAndItsPackageChecks) {
    const Report folder = CheckFolder(Folder());
    // Warnings fail the test as well as errors, since each problem is reported instead of only
    // counting errors.
    for (const auto& p : folder.problems) ADD_FAILURE() << p.Text();
    const std::string output = dir.filePath("mini.ombpack").toStdString();
    const Report built = BuildFolder(Folder(), {}, output);
    ASSERT_EQ(built.Errors(), 0);
    auto package = Package::OpenFile(output);
    ASSERT_TRUE(package) << package.error();
    // The order is compared too. adventure.json is stored as package.json, media/a.png goes in
    // once although three records name it, and streets.txt serves the check only and is left out.
    EXPECT_EQ((*package)->EntryNames(), (std::vector<std::string>{"package.json", "media/a.png", "media/ok.webm", "textos.csv"}));
    MemoryLog log;
    EXPECT_TRUE(ContentPackage::Load(*package, log));
    // The built file has no streets.txt to compare streets with and must still give no problems.
    const Report again = CheckPackageFile(output);
    for (const auto& p : again.problems) ADD_FAILURE() << p.Text();
}

// One broken folder per kind of problem: each is an error naming the file and the record.
TEST_F(PackToolTest, EveryProblemNamesItsFileAndRecord) {
    using Records = std::function<void(nlohmann::json&, QStringList&)>;
    // The explicit return type matters: without it the lambda would return a copy and the changes
    // would never reach the records. An unknown key throws, so a misspelt one stops the test
    // instead of leaving the folder unchanged.
    auto record = [](nlohmann::json& root, const char* key) -> nlohmann::json& {
        for (auto& r : root["records"])
            if (r["key"] == key) return r;
        throw std::runtime_error(key);
    };
    // The file is matched by its ending, record and message by a part of their text, so a case
    // states only what it is about. Cutting a row to 1_Pista_DOS;es leaves no English text,
    // whereas Juego_12;;en has an empty Spanish one: two different messages. In the distance case,
    // latitude 43.40 against 43.3240 is 0.076 degrees, roughly 8 km and so over the limit of 5.
    struct Case {
        const char* what;
        Records change;
        const char* file;
        const char* record;
        const char* message;
    } cases[] = {
        {"missing text", [](auto&, auto& t) { t.replaceInStrings("1_Pista_DOS;es;en", "1_Pista_DOS;es"); },
         "textos.csv", "PruebaSO \"p1\"", "text key 1_Pista_DOS has no English text"},
        {"empty text", [](auto&, auto& t) { t.replaceInStrings("Juego_12;es;en", "Juego_12;;en"); },
         "textos.csv", "JuegoSO \"j2\"", "text key Juego_12 has an empty Spanish text"},
        {"language without column", [](auto& r, auto&) { r["meta"]["IdiomasDisponibles"] = "Spanish,English,Basque"; },
         "textos.csv", "AventuraSO \"a\"", "no column for Basque"},
        {"bad coordinates", [&](auto& r, auto&) { record(r, "p1")["coordenadas"] = "43,324,-1,985"; },
         "adventure.json", "PruebaSO \"p1\" (IdPrueba 1)", "Unreadable coordinates"},
        {"riddle far away", [&](auto& r, auto&) { record(r, "p1")["coordenadasAcertijo"] = "43.40,-1.9851"; },
         "adventure.json", "PruebaSO \"p1\"", "km apart (more than 5 km)"},
        {"missing media", [&](auto& r, auto&) { record(r, "p3")["foto"] = "media/gone.png"; },
         "adventure.json", "PruebaSO \"p3\"", "media file media/gone.png not found"},
        {"media outside the folder", [&](auto& r, auto&) { record(r, "p3")["foto"] = "../secret.png"; },
         "adventure.json", "PruebaSO \"p3\"", "climbs out"},
        {"cryptex letter not offered", [&](auto& r, auto&) { record(r, "j1")["solucionExtra"] = {"Z"}; },
         "adventure.json", "JuegoSO \"j1\" (IdAcertijo 11)", "solucionExtra letter \"Z\" is not offered by its letters A/B"},
        {"two blanks lengths", [&](auto& r, auto&) { record(r, "j2")["secuencia"] = "C*R"; },
         "adventure.json", "JuegoSO \"j2\"", "secuencia has 3 characters but solucion has 4"},
        {"sensor riddle without puzzle", [&](auto& r, auto&) { record(r, "p3")["acertijo"] = "JuegoSoplar"; },
         "adventure.json", "PruebaSO \"p3\"", "JuegoSoplar riddle without a puzzle record (juego)"},
        {"bonus answer", [&](auto& r, auto&) { record(r, "b1")["correcta"] = "E"; },
         "adventure.json", "TableBonus \"b1\" (IdBonus 21)", "correcta \"E\" is not one of A, B, C, D"},
        {"duplicate trial id", [&](auto& r, auto&) { record(r, "p2")["IdPrueba"] = 1; },
         "adventure.json", "PruebaSO \"p2\" (IdPrueba 1)", "duplicate IdPrueba 1 (also PruebaSO \"p1\")"},
        {"duplicate puzzle id", [&](auto& r, auto&) { record(r, "j2")["IdAcertijo"] = 11; },
         "adventure.json", "JuegoSO \"j2\"", "duplicate IdAcertijo 11"},
        {"street not offered", [&](auto& r, auto&) { record(r, "p2")["solucion"] = {"Calle Falsa"}; },
         "adventure.json", "PruebaSO \"p2\"", "street \"Calle Falsa\" is not in streets.txt"},
        {"letters not an arrangement", [&](auto& r, auto&) { record(r, "p2")["secuenciaPalabras"] = {"OSEAX", "VONUE"}; },
         "adventure.json", "PruebaSO \"p2\"", "letter row 1"},
        {"dangling reference", [&](auto& r, auto&) { record(r, "p1")["bonus"] = "b9"; },
         "adventure.json", "PruebaSO \"p1\"", "no TableBonus with key \"b9\""},
    };
    // The picture really exists one level above the folder, so the case with ../secret.png fails
    // because the path climbs out, not because the file is absent.
    Write(dir.filePath("secret.png"), Png());
    for (const auto& c : cases) {
        // Fresh copies for each case, or the faults of earlier cases would add up.
        nlohmann::json records = BaseRecords();
        QStringList texts = BaseTexts();
        c.change(records, texts);
        Save(records, texts);
        const Report report = CheckFolder(Folder());
        bool found = false;
        // All conditions must hold for one and the same problem. Further problems beside it are
        // tolerated, as one fault can break several rules.
        for (const auto& p : report.problems)
            found |= p.error && QString::fromStdString(p.file).endsWith(c.file) && p.record.find(c.record) != std::string::npos &&
                     p.message.find(c.message) != std::string::npos;
        std::string all;
        for (const auto& p : report.problems) all += p.Text() + "\n";
        EXPECT_TRUE(found) << c.what << ":\n" << all;
        // The same fault must stop the build too, and no package may be left behind, not even a
        // partial one. The cases share this output path, so a file left by one would also fail
        // those after it.
        EXPECT_FALSE(BuildFolder(Folder(), {}, dir.filePath("broken.ombpack").toStdString()).problems.empty());
        EXPECT_FALSE(QFile::exists(dir.filePath("broken.ombpack"))) << c.what;
    }
}

TEST_F(PackToolTest, BrokenRecordsFileIsReportedAgainstIt) {
    Write(Path("adventure.json"), "{\"format\": 1, \"records\": [");
    const Report report = CheckFolder(Folder());
    // The JSON breaks off inside the array. Exactly one error is expected: records that could not
    // be read must not raise further problems of their own.
    ASSERT_EQ(report.Errors(), 1);
    EXPECT_TRUE(QString::fromStdString(report.problems[0].file).endsWith("adventure.json"));
    EXPECT_NE(report.problems[0].message.find("not valid JSON"), std::string::npos);
}

TEST_F(PackToolTest, MediaFoldersSupplyGeneratedMedia) {
    QFile::remove(Path("media/ok.webm"));
    EXPECT_GT(CheckFolder(Folder()).Errors(), 0);
    // The same relative path under a second root: the records still say media/ok.webm, and the
    // check finds it there now that the folder itself lacks it.
    Write(QDir(dir.filePath("generated")).filePath("media/ok.webm"), QByteArray("\x1A\x45\xDF\xA3", 4));
    EXPECT_EQ(CheckFolder(Folder(), {dir.filePath("generated").toStdString()}).Errors(), 0);
    // Being found is not enough: the contents of a file from the extra folder are examined too.
    Write(QDir(dir.filePath("generated")).filePath("media/ok.webm"), "not a video");
    EXPECT_EQ(CheckFolder(Folder(), {dir.filePath("generated").toStdString()}).Errors(), 1);
}

TEST_F(PackToolTest, ConfigurationPackageCarriesTextsFile) {
    const QString csv = dir.filePath("texts.csv");
    Write(csv, "Key;Spanish;English\nPLAY;Jugar;Play\n");
    const std::string output = dir.filePath("config.ombpack").toStdString();
    std::string out, err;
    ASSERT_EQ(pack::Run({"build-config", csv.toStdString(), "-o", output}, out, err), 0) << err;
    auto package = Package::OpenFile(output);
    ASSERT_TRUE(package) << package.error();
    // The table is stored byte for byte under this entry name, header and final line break
    // included.
    EXPECT_EQ(*(*package)->Text("TextsFile"), QByteArray("Key;Spanish;English\nPLAY;Jugar;Play\n"));
    EXPECT_EQ(pack::Run({"check", output}, out, err), 0) << err;
    // A table without any language column is refused with status 1 and leaves no package.
    Write(csv, "just one column\n");
    EXPECT_EQ(pack::Run({"build-config", csv.toStdString(), "-o", dir.filePath("bad.ombpack").toStdString()}, out, err), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.ombpack")));
}

// Status 2 means the command line itself is wrong: no command, build without -o, or an unknown
// option. Status 1 means the command was understood but failed, here on a package that does not
// exist, and 0 is success.
TEST_F(PackToolTest, CommandLineExitStatus) {
    std::string out, err;
    EXPECT_EQ(pack::Run({}, out, err), 2);
    EXPECT_EQ(pack::Run({"build", Folder()}, out, err), 2);
    EXPECT_EQ(pack::Run({"check", Folder(), "--bogus"}, out, err), 2);
    EXPECT_EQ(pack::Run({"check", Folder()}, out, err), 0) << err;
    EXPECT_EQ(pack::Run({"check", dir.filePath("nothing.ombpack").toStdString()}, out, err), 1);
    // Emptied so that the text searched below can come only from this build.
    out.clear();
    err.clear();
    EXPECT_EQ(pack::Run({"build", Folder(), "-o", dir.filePath("x.ombpack").toStdString()}, out, err), 0) << err;
    EXPECT_NE(out.find("wrote "), std::string::npos);
}

}  // namespace
}  // namespace omb::pack

namespace omb::pack {
namespace {

// One level per game, each correct as it stands. The lock can be opened since F, A, R and O each
// appear on their own wheel, and it starts shut because BANL, the first letter of each wheel, is
// not the word. The rings start as a rearrangement of giros that differs from it, the phone has
// one message per number with its own 1813 among them, and the jigsaw has 3 x 2 = 6 pieces.
nlohmann::json MiniGameRecords() {
    return nlohmann::json::parse(R"({
      "format": 1, "name": "minijuegos",
      "records": [
        {"type": "NivelSpinner", "key": "s", "imagen": "spinner/r.png", "anillos": 3},
        {"type": "NivelMoverCirculo", "key": "m", "segmentos": [4, 6, 8], "giros": [0, 120, 240], "inicio": [120, 240, 0]},
        {"type": "NivelCajaFuerte", "key": "c", "combinacion": [12, 40, 7]},
        {"type": "NivelTelefono", "key": "t", "numero": "1813", "numeros": ["1813"], "mensajes": ["hola"]},
        {"type": "NivelPuzzle", "key": "p", "imagen": "puzzle/b.png", "columnas": 3, "filas": 2},
        {"type": "NivelCircularScroll", "key": "l", "palabra": "FARO", "inicio": "BANL",
         "letras": ["BCDEFG", "ABCDEF", "NOPQRS", "LMNOPQ"]}
      ]})");
}

class MiniGamePackTest : public ::testing::Test {
protected:
    // Both pictures are written each time, even for records that use neither, so a missing picture
    // has to come from the records naming another path.
    void Save(const nlohmann::json& records) {
        Write(Path("package.json"), QByteArray::fromStdString(records.dump(2)));
        Write(Path("spinner/r.png"), Png());
        Write(Path("puzzle/b.png"), Png());
    }
    QString Path(const char* name) const { return QDir(dir.filePath("mini")).filePath(name); }
    std::string Folder() const { return dir.filePath("mini").toStdString(); }
    QTemporaryDir dir;
};

TEST_F(MiniGamePackTest, LevelsBuildIntoAPackageWithTheirPictures) {
    Save(MiniGameRecords());
    const Report checked = CheckFolder(Folder());
    for (const auto& p : checked.problems) ADD_FAILURE() << p.Text();
    const std::string out = dir.filePath("m.ombpack").toStdString();
    ASSERT_EQ(BuildFolder(Folder(), {}, out).Errors(), 0);
    auto package = Package::OpenFile(out);
    ASSERT_TRUE(package) << package.error();
    EXPECT_EQ((*package)->Name(), "minijuegos");
    EXPECT_EQ((*package)->RecordsOfType("NivelTelefono").size(), 1u);
    EXPECT_TRUE((*package)->HasEntry("spinner/r.png"));
    EXPECT_TRUE((*package)->HasEntry("puzzle/b.png"));
    EXPECT_EQ(CheckPackageFile(out).problems.size(), 0u);
}

// A winnable level's note goes to standard output and leaves the totals and the exit status alone.
TEST_F(MiniGamePackTest, TheMinimumMovesNoteChangesNeitherTotalsNorExitStatus) {
    // X is the row and Y the column here: the win block covers columns 0 and 1 of row 2, and the
    // vertical block stands in column 3 on rows 2 and 3. Moving that block down one row clears the
    // way, and one slide takes the win block to the right edge, which gives two moves.
    Save(nlohmann::json::parse(R"({
      "format": 1, "name": "minijuegos",
      "records": [
        {"type": "Escape", "key": "e", "Rows": 6, "Columns": 6,
         "WinPiece": {"ID": 0, "IsVertical": false, "Size": 2, "Start": {"X": 2, "Y": 0}},
         "pieces": [{"ID": 1, "IsVertical": true, "Size": 2, "Start": {"X": 2, "Y": 3}}]}
      ]})"));
    std::string out, err;
    EXPECT_EQ(pack::Run({"check", Folder()}, out, err), 0) << err;
    // Compared whole, so any extra line fails the test, such as a warning about the two pictures
    // that Save writes and this level does not use. With no errors, the totals belong on standard
    // output too.
    EXPECT_EQ(out,
              "note: " + Folder() + "/package.json: Escape \"e\": solvable in 2 moves\n0 error(s), 0 warning(s)\n");
    EXPECT_EQ(err, "");
}

TEST_F(MiniGamePackTest, EachGamesCheckNamesTheLevelAndItsFault) {
    auto level = [](nlohmann::json& root, const char* key) -> nlohmann::json& {
        for (auto& r : root["records"])
            if (r["key"] == key) return r;
        throw std::runtime_error(key);
    };
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        // True expects an error, false a warning. A level that starts solved or carries an unknown
        // field gets only a warning, while one that cannot be solved is an error.
        bool error;
        const char* record;
        const char* message;
    } cases[] = {
        {"picture missing", [&](auto& r) { level(r, "s")["imagen"] = "spinner/none.png"; }, true, "NivelSpinner \"s\"",
         "picture spinner/none.png not found"},
        {"picture outside", [&](auto& r) { level(r, "p")["imagen"] = "../x.png"; }, true, "NivelPuzzle \"p\"",
         "not a package entry"},
        {"ring count", [&](auto& r) { level(r, "s")["anillos"] = 9; }, true, "NivelSpinner \"s\"",
         "anillos: 9 is outside 2 to 6"},
        {"rings unsolvable",
         [&](auto& r) {
             // A swap only rearranges the values, and 0, 0, 240 can never become 0, 120, 240.
             level(r, "m")["inicio"] = {0, 0, 240};
         },
         true, "NivelMoverCirculo \"m\"", "no swap can solve it"},
        {"rings start solved",
         [&](auto& r) {
             // Equal to giros, so nothing is left to solve.
             level(r, "m")["inicio"] = {0, 120, 240};
         },
         false, "NivelMoverCirculo \"m\"", "start solved"},
        {"safe number",
         [&](auto& r) {
             // 12 is accepted and 100 is not. Elements are counted from 1, so the message names
             // element 2.
             level(r, "c")["combinacion"] = {12, 100};
         },
         true, "NivelCajaFuerte \"c\"", "combinacion: element 2"},
        {"safe empty", [&](auto& r) { level(r, "c")["combinacion"] = nlohmann::json::array(); }, true,
         "NivelCajaFuerte \"c\"", "at least one number"},
        {"phone lists",
         [&](auto& r) {
             // Two messages against the single number in numeros.
             level(r, "t")["mensajes"] = {"a", "b"};
         },
         true, "NivelTelefono \"t\"", "differ in length"},
        {"phone letters", [&](auto& r) { level(r, "t")["numero"] = "18a3"; }, true, "NivelTelefono \"t\"",
         "is not 1 to 9 digits"},
        {"phone ten digits", [&](auto& r) { level(r, "t")["numeros"] = {"1234567890"}; }, true, "NivelTelefono \"t\"",
         "is not 1 to 9 digits"},
        {"own call unanswered", [&](auto& r) { level(r, "t")["numero"] = "999"; }, true, "NivelTelefono \"t\"",
         "reaches nothing"},
        {"jigsaw solves itself", [&](auto& r) { level(r, "p")["cantidadPiezasCorrectasAlInicio"] = 6; }, false,
         "NivelPuzzle \"p\"", "solves itself"},
        {"typo", [&](auto& r) { level(r, "c")["combinaciom"] = {1}; }, false, "NivelCajaFuerte \"c\"",
         "combinaciom: unknown field"},
        {"wrong type", [&](auto& r) { level(r, "t")["rotatorio"] = "si"; }, true, "NivelTelefono \"t\"",
         "rotatorio: is not true or false"},
        {"lock letter off its wheel", [&](auto& r) { level(r, "l")["palabra"] = "FARA"; }, true,
         "NivelCircularScroll \"l\"", "letter 4 (A) is not on its wheel"},
        {"lock starts open", [&](auto& r) { level(r, "l")["inicio"] = "FARO"; }, false, "NivelCircularScroll \"l\"",
         "starts open"},
    };
    for (const auto& c : cases) {
        nlohmann::json records = MiniGameRecords();
        c.change(records);
        Save(records);
        const Report report = CheckFolder(Folder());
        bool found = false;
        std::string all;
        for (const auto& p : report.problems) {
            found |= p.error == c.error && QString::fromStdString(p.file).endsWith("package.json") &&
                     p.record.find(c.record) != std::string::npos && p.message.find(c.message) != std::string::npos;
            all += p.Text() + "\n";
        }
        EXPECT_TRUE(found) << c.what << ":\n" << all;
        // Ties the severity to the whole report: an error case needs at least one error and a
        // warning case must have none, so a warning that turns into an error fails here.
        EXPECT_EQ(report.Errors() > 0, c.error) << c.what << ":\n" << all;
    }
}

}  // namespace
}  // namespace omb::pack
