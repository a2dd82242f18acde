/*
 * Checks adventure content and builds packages from it, behind a small command line. A folder or a
 * built package is first turned into one Source, a manifest with functions that find and read its
 * entries, so the same checks serve both. Findings are collected in a Report handed from step to
 * step, so that one run can show many problems. Building runs these checks too and writes its
 * output only while the report holds no error; warnings do not stop it. Run picks the operation,
 * sorts the report into its two output texts and takes the exit status from the number of errors.
 */
#include "tools/pack/PackTool.h"

#include "app/content/dictionary/LanguageFile.h"
#include "app/content/model/ContentPackage.h"
#include "app/content/model/TextKeys.h"
#include "engine/log/Log.h"
#include "engine/package/EntryName.h"
#include "engine/package/Package.h"
#include "engine/package/PackageWriter.h"
#include "tools/pack/RecordChecks.h"
#include "engine/vision/RecognitionWorker.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <map>
#include <optional>
#include <set>

namespace omb::pack {

namespace {

// What the checks work on, filled by LoadFolder or LoadPackageFile. The functions hide whether an
// entry is a file in one of several folders or part of a package. For a package they hold a plain
// pointer to it, so the package member has to live as long as lookup is used.
struct Source {
    std::string recordsFile;  // where the records are, as the author knows it
    PackageManifest manifest;
    EntryLookup lookup;
    std::shared_ptr<const Package> package;  // set when checking a built package
    // Gives the place shown in messages. For an entry missing from a folder it is the path where
    // the file would be expected.
    std::function<std::string(const std::string&)> fileOf;
    // Unset means there is no list to compare with. An empty list is different: it would make each
    // street of a trial an error.
    std::optional<QStringList> streets;
};

// With error true the problem blocks a build and leads to exit status 1; with false it is only a
// warning.
void Add(Report& report, bool error, std::string file, std::string record, std::string message) {
    report.problems.push_back({error, std::move(file), std::move(record), std::move(message)});
}

PackageResult<QByteArray> ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PackageResult<QByteArray>::Fail("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    return file.readAll();
}

// Comes back empty when the folder is missing or its records file cannot be read or parsed, and
// has then already added the error. Callers need only stop.
std::optional<Source> LoadFolder(const std::string& folder, const std::vector<std::string>& mediaFolders, Report& report) {
    const QDir dir(QString::fromStdString(folder));
    // An adventure folder holds adventure.json; a folder of other records (the mini-games) package.json.
    std::string recordsFile = dir.filePath(QLatin1String(kAuthoringFile)).toStdString();
    // The adventure file wins when both exist. When neither does, its name is kept and appears in
    // the error from ReadFile.
    if (!QFileInfo::exists(QString::fromStdString(recordsFile)) &&
        QFileInfo::exists(dir.filePath(QLatin1String(kRecordsFile))))
        recordsFile = dir.filePath(QLatin1String(kRecordsFile)).toStdString();
    if (!dir.exists()) {
        Add(report, true, folder, "", "no such folder");
        return std::nullopt;
    }
    auto bytes = ReadFile(QString::fromStdString(recordsFile));
    if (!bytes) {
        Add(report, true, recordsFile, "", bytes.error());
        return std::nullopt;
    }
    auto manifest = ParseManifest(*bytes, recordsFile);
    if (!manifest) {
        Add(report, true, recordsFile, "", manifest.error());
        return std::nullopt;
    }
    Source source;
    source.recordsFile = recordsFile;
    source.manifest = std::move(manifest).value();
    // The folder itself comes first, so its own file wins over one of the same entry name in a
    // media folder.
    std::vector<QDir> roots{dir};
    for (const auto& m : mediaFolders) roots.emplace_back(QString::fromStdString(m));
    // Entry names are checked before they touch the file system: nothing outside the roots is read.
    auto locate = [roots](const std::string& entry) -> QString {
        // An unsafe name gives the same empty path as a missing file, so has answers false and
        // read fails without a separate case.
        if (!IsSafeEntryName(entry)) return {};
        for (const auto& root : roots) {
            const QString path = root.filePath(QString::fromStdString(entry));
            if (QFileInfo(path).isFile()) return path;
        }
        return {};
    };
    // These functions outlive this call inside the returned Source, so they hold copies of locate,
    // which in turn holds a copy of the roots.
    source.lookup.has = [locate](const std::string& entry) { return !locate(entry).isEmpty(); };
    source.lookup.read = [locate](const std::string& entry) -> PackageResult<QByteArray> {
        const QString path = locate(entry);
        if (path.isEmpty()) return PackageResult<QByteArray>::Fail("media file " + entry + " not found");
        return ReadFile(path);
    };
    source.fileOf = [locate, dir](const std::string& entry) {
        const QString path = locate(entry);
        return (path.isEmpty() ? dir.filePath(QString::fromStdString(entry)) : path).toStdString();
    };
    const QString streets = dir.filePath(QLatin1String(kStreetsFile));
    if (QFileInfo(streets).isFile()) {
        if (auto text = ReadFile(streets)) {
            QStringList names;
            for (QString line : QString::fromUtf8(*text).split(QLatin1Char('\n'))) {
                // With Windows line ends each name would keep a carriage return and match no
                // street in CheckTrial.
                if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
                if (!line.isEmpty()) names.append(line);
            }
            source.streets = names;
        }
    }
    return source;
}

// Fills the same Source from a built package. No street list is set, so CheckTrial leaves out that
// comparison here.
std::optional<Source> LoadPackageFile(const std::string& path, Report& report) {
    auto package = Package::OpenFile(path);
    if (!package) {
        Add(report, true, path, "", package.error());
        return std::nullopt;
    }
    Source source;
    source.recordsFile = path + ":package.json";
    source.package = *package;
    source.manifest = (*package)->Manifest();
    // Both lookup functions use this plain pointer. The shared pointer in source.package keeps the
    // object alive, also after the Source has been moved to the caller.
    const Package* raw = package->get();
    source.lookup = {[raw](const std::string& e) { return raw->HasEntry(e); }, [raw](const std::string& e) { return raw->ReadEntry(e); }};
    source.fileOf = [path](const std::string& entry) { return path + ":" + entry; };
    return source;
}

// Splits the text at commas, trims the names and drops empty ones: "Spanish, ,English" gives two
// languages. After an error the list is empty, and CheckTexts then has no language to miss a text
// in.
QStringList DeclaredLanguages(const Source& source, Report& report) {
    const auto it = source.manifest.meta.find("IdiomasDisponibles");
    if (it == source.manifest.meta.end() || !it->is_string()) {
        Add(report, true, source.recordsFile, "meta",
            "no \"IdiomasDisponibles\" text: the languages the adventure is offered in (for example \"Spanish,English\")");
        return {};
    }
    QStringList languages;
    for (const QString& l : QString::fromStdString(it->get<std::string>()).split(QLatin1Char(',')))
        if (!l.trimmed().isEmpty()) languages.append(l.trimmed());
    if (languages.isEmpty()) Add(report, true, source.recordsFile, "meta", "\"IdiomasDisponibles\" names no language");
    return languages;
}

// First sorts the languages into those with a column and those without, then looks up each key in
// the present columns only. A missing column is thus one error and not one for each key.
void CheckTexts(const Source& source, const AventuraSO& a, const QStringList& languages, Report& report) {
    const std::string adventure = DescribeRecord(kTypeAventura, a.key, "ID", a.ID);
    if (!a.textosIdioma) {
        Add(report, true, source.recordsFile, adventure, "no textosIdioma: the adventure has no texts");
        return;
    }
    const std::string file = source.fileOf(a.textosIdiomaEntry);
    const LanguageFile texts = ParseLanguageFile(*a.textosIdioma);
    QStringList present;
    for (const QString& language : languages) {
        if (texts.LanguageIndex(language) < 0)
            Add(report, true, file, adventure, "no column for " + language.toStdString() + ", a language in IdiomasDisponibles");
        else
            present.append(language);
    }
    for (const auto& used : textkeys::KeysOf(a)) {
        // Kept apart because no entry and an empty entry get different messages; both count as a
        // gap.
        std::vector<std::string> missing, empty;
        bool anyText = false;
        for (const QString& language : present) {
            const auto text = texts.Text(used.key, language);
            if (!text) missing.push_back(language.toStdString());
            else if (text->isEmpty()) empty.push_back(language.toStdString());
            else anyText = true;
        }
        // An optional key without text in any language is taken as unused. Once one language has
        // it, gaps in the others are warnings: Spanish filled and English empty gives one warning,
        // or an error if the key is required.
        if (!used.required && !anyText) continue;
        const std::string key = used.key.toStdString();
        for (const auto& language : missing)
            Add(report, used.required, file, used.record, "text key " + key + " has no " + language + " text");
        for (const auto& language : empty)
            Add(report, used.required, file, used.record, "text key " + key + " has an empty " + language + " text");
    }
}

std::string LettersOf(const QStringList& letters) { return letters.join(QLatin1Char('/')).toStdString(); }

// One record can carry two puzzles: the cryptex with its rings in solucionExtra, and the two
// blanks in secuencia and solucion. Fields left empty pass here; CheckTrial reports them when a
// trial's riddle needs them. Rings are counted from 1 in messages.
void CheckPuzzle(const Source& source, const JuegoSO& j, Report& report) {
    const std::string record = DescribeRecord(kTypeJuego, j.key, "IdAcertijo", j.IdAcertijo);
    const std::string& file = source.recordsFile;
    for (qsizetype i = 0; i < j.solucionExtra.size(); ++i) {
        const QString& letter = j.solucionExtra[i];
        const std::string ring = "cryptex ring " + std::to_string(i + 1);
        if (letter.isEmpty()) {
            Add(report, true, file, record, ring + " has an empty solucionExtra letter: it cannot be solved");
            continue;
        }
        // The list may be shorter than the number of rings. A ring past its end is treated like
        // one with an empty entry, which is a warning and not an error.
        const QString special = i < j.listaLetrasEspecial.size() ? j.listaLetrasEspecial[i] : QString();
        if (special.isEmpty()) {
            Add(report, false, file, record, ring + " has no listaLetrasEspecial entry and relies on the screen's letter groups");
            continue;
        }
        // An entry "A/B/C" offers three letters: the solution B passes, D is an error because the
        // player could not set it.
        const QStringList offered = special.split(QLatin1Char('/'));
        if (!offered.contains(letter))
            Add(report, true, file, record,
                ring + ": solucionExtra letter \"" + letter.toStdString() + "\" is not offered by its letters " + LettersOf(offered));
    }
    if (j.listaLetrasEspecial.size() > j.solucionExtra.size())
        Add(report, false, file, record, "listaLetrasEspecial has more entries than solucionExtra has rings");
    // The sizes are compared first because the loop indexes both texts. A star leaves a ring free,
    // any other character fixes it: secuencia "A*C" with solucion "ABD" fails at ring 3, fixed on
    // C where D is needed.
    if (j.secuencia.size() != j.solucion.size())
        Add(report, true, file, record,
            "two blanks: secuencia has " + std::to_string(j.secuencia.size()) + " characters but solucion has " +
                std::to_string(j.solucion.size()));
    else
        for (qsizetype i = 0; i < j.secuencia.size(); ++i)
            if (j.secuencia[i] != QLatin1Char('*') && j.secuencia[i] != j.solucion[i])
                Add(report, true, file, record,
                    "two blanks: ring " + std::to_string(i + 1) + " is fixed on \"" + QString(j.secuencia[i]).toStdString() +
                        "\" but its solution is \"" + QString(j.solucion[i]).toStdString() + "\": it can never be right");
}

// Checks a trial's streets, its letter rows, its riddle and the distance between its two points.
// The checks do not stop one another, so one trial can get several messages.
void CheckTrial(const Source& source, const PruebaSO& p, Report& report) {
    const std::string record = DescribeRecord(kTypePrueba, p.key, "IdPrueba", p.IdPrueba);
    const std::string& file = source.recordsFile;
    if (p.solucion.isEmpty()) Add(report, true, file, record, "solucion names no street: the street cannot be validated");
    // Names are compared exactly, including case and blanks, with the lines LoadFolder read.
    if (source.streets)
        for (const QString& street : p.solucion)
            if (!source.streets->contains(street))
                Add(report, true, file, record, "street \"" + street.toStdString() + "\" is not in " + kStreetsFile + ", so the street list cannot offer it");
    if (p.tipoJuego == TipoJuego::Palabras) {
        if (p.solucionPalabras.isEmpty()) Add(report, true, file, record, "letter arrangement without solucionPalabras");
        if (p.secuenciaPalabras.size() != p.solucionPalabras.size())
            Add(report, true, file, record, "secuenciaPalabras and solucionPalabras have different numbers of rows");
        // Runs over the rows both lists have, so rows are still compared after a difference in
        // number has been reported.
        for (qsizetype r = 0; r < std::min(p.secuenciaPalabras.size(), p.solucionPalabras.size()); ++r) {
            // Copies, because they are sorted below while the message needs the rows as written.
            QString a = p.secuenciaPalabras[r], b = p.solucionPalabras[r];
            const std::string row = "letter row " + std::to_string(r + 1);
            if (a.size() != b.size()) {
                Add(report, true, file, record, row + ": \"" + a.toStdString() + "\" and \"" + b.toStdString() + "\" differ in length");
                continue;
            }
            // Two rows are arrangements of each other exactly when their sorted letters are equal:
            // SACA and CASA both become AACS.
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a != b)
                Add(report, true, file, record, row + ": \"" + p.secuenciaPalabras[r].toStdString() + "\" is not an arrangement of \"" +
                                                     p.solucionPalabras[r].toStdString() + "\"");
        }
    }
    if (p.acertijo.isEmpty()) Add(report, true, file, record, "acertijo names no puzzle scene");
    // The record is tested for presence before its fields are read, as a trial may come without
    // one.
    if (p.acertijo == QLatin1String("AcertijoCryptex") && (!p.juego || p.juego->solucionExtra.isEmpty()))
        Add(report, true, file, record, "cryptex riddle without a puzzle record that has solucionExtra rings");
    if (p.acertijo == QLatin1String("juegoDosHuecos") && (!p.juego || p.juego->solucion.isEmpty()))
        Add(report, true, file, record, "two-blanks riddle without a puzzle record that has solucion rings");
    // Without a puzzle record the riddle stage opens the picture search, whatever acertijo says.
    if (!p.juego && (p.acertijo == QLatin1String("JuegoSoplar") || p.acertijo == QLatin1String("JuegoParticulas")))
        Add(report, true, file, record,
            p.acertijo.toStdString() + " riddle without a puzzle record (juego): the picture search would open instead");
    if (!p.juego && p.imagenVuforia.IsEmpty())
        Add(report, false, file, record, "camera riddle without imagenVuforia: the search shows no hint");
    // The distance needs both points; a trial with only one of them is not measured.
    if (p.coordenadas.punto && p.coordenadasAcertijo.punto) {
        const double metres = DistanceMetres(*p.coordenadas.punto, *p.coordenadasAcertijo.punto);
        // The "5 km" in the message is written out by hand and has to follow a change of
        // kMaxRiddleDistanceMetres. The measured distance is shown with one decimal: 6240 metres
        // appear as 6.2 km.
        if (metres > kMaxRiddleDistanceMetres)
            Add(report, true, file, record,
                "coordenadas and coordenadasAcertijo are " + QString::number(metres / 1000.0, 'f', 1).toStdString() +
                    " km apart (more than 5 km)");
    }
}

// emplace leaves an existing entry alone and reports that it was there, so the first record of an
// id stays in the map and later ones are reported against it. Three records with id 7 give two
// errors, both naming the first.
template <class T, class Id>
void CheckDuplicates(const Source& source, const std::deque<T>& records, Id id, const char* type, const char* field, Report& report) {
    std::map<long long, std::string> first;
    for (const auto& r : records) {
        const long long value = id(r);
        const auto [it, fresh] = first.emplace(value, r.key);
        if (!fresh)
            Add(report, true, source.recordsFile, DescribeRecord(type, r.key, field, value),
                "duplicate " + std::string(field) + " " + std::to_string(value) + " (also " + type + " \"" + it->second + "\")");
    }
}

// Compares the start of the content with what the suffix promises, ignoring the suffix's case.
// Other suffixes pass unexamined. On false, why holds the end of a sentence for the report;
// otherwise it is left alone.
bool LooksLike(const QByteArray& bytes, const std::string& entry, std::string& why) {
    const QString suffix = QFileInfo(QString::fromStdString(entry)).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        // QBuffer takes a pointer to a QByteArray it may change, so the const input cannot be
        // passed. The copy shares its data and costs little.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QByteArray format = reader.format();
        // Either format is accepted for any of the picture suffixes, so a JPEG named .png passes.
        if (format != "png" && format != "jpeg") {
            why = "is not a PNG or JPEG picture";
            return false;
        }
        return true;
    }
    if (suffix == QLatin1String("webm")) {
        if (!bytes.startsWith("\x1A\x45\xDF\xA3")) {
            why = "is not a WebM video";
            return false;
        }
        return true;
    }
    if (suffix == QLatin1String("mp4")) {
        // An MP4 file starts with a four-byte size followed by the mark ftyp, hence the offset 4.
        if (bytes.size() < 12 || bytes.mid(4, 4) != "ftyp") {
            why = "is not an MP4 video";
            return false;
        }
        return true;
    }
    return true;
}

// Every check an author can act on; returns the inspection for building.
// Records with a check of their own (the mini-games' levels), each read by its game's reader.
// Returns how many there were; the pictures they name join `entries`.
int CheckOwnRecords(const Source& source, std::set<std::string>& entries, Report& report) {
    int count = 0;
    for (const auto& record : source.manifest.records) {
        // Records without a check of their own are left to ContentPackage::Inspect. CheckSource
        // splits them by this same lookup, so a record goes one way or the other.
        const RecordCheckFn fn = FindRecordCheck(record.type);
        if (!fn) continue;
        ++count;
        const std::string name = record.type + " \"" + record.key + "\"";
        LectorNivel lector(record.body);
        RecordCheck check{record, lector, source.lookup.has, {}, {}, {}};
        // The check reads the record through lector. Its problems, the fields nobody read and the
        // pictures can therefore be collected only after this call.
        fn(check);
        for (const auto& problem : lector.problemas()) Add(report, true, source.recordsFile, name, problem);
        for (const auto& message : check.errors) Add(report, true, source.recordsFile, name, message);
        for (const auto& message : check.warnings) Add(report, false, source.recordsFile, name, message);
        for (auto& message : check.notes) report.notes.push_back({source.recordsFile, name, std::move(message)});
        // Fields the check did not ask for are probably misspelt or outdated, so they are a
        // warning and do not block a build.
        for (const auto& field : lector.CamposSinLeer())
            Add(report, false, source.recordsFile, name, field + ": unknown field (ignored)");
        for (const auto& entry : lector.imagenes()) {
            // Added even when the file is missing. CheckSource skips absent entries, and the error
            // below is their report.
            entries.insert(entry);
            if (!source.lookup.has(entry))
                Add(report, true, source.recordsFile, name, "picture " + entry + " not found");
        }
    }
    return count;
}

// A target picture with few features is hard for the camera riddle's recogniser to find.
void CheckImageTargets(const Source& source, const AventuraSO& a, const std::string& record, Report& report) {
    for (const ImageData& target : a.ImagenesAR) {
        const std::string& entry = target.m_Texture.Entry();
        // Without an entry name or a file there is nothing to count features in.
        if (entry.empty() || !source.lookup.has(entry)) continue;
        const auto bytes = source.lookup.read(entry);
        QImage picture;
        if (!bytes || !picture.loadFromData(*bytes)) continue;  // reported with the media checks
        // A new tracker for each target, so nothing is carried over from the one before.
        vision::ImageTracker tracker;
        const QImage gray = vision::GrayForSearch(picture, 0);
        const int features = tracker.AddTarget(target.m_Name.toStdString(), vision::ViewOf(gray));
        // Only a warning: the package can still be built with such a picture.
        if (features < vision::ImageTracker::kFewFeatures)
            Add(report, false, source.fileOf(entry), record,
                "AR target \"" + target.m_Name.toStdString() + "\" has only " + std::to_string(features) +
                    " features: too little texture to be recognised reliably");
    }
}

// Runs the checks that folders and packages share. The order matters: Inspect collects the entries
// of the content records, CheckOwnRecords adds its pictures to the same set, and only then does
// the media loop go over all of them. BuildFolder packs the entries of the returned inspection.
ContentInspection CheckSource(const Source& source, Report& report) {
    std::vector<PackageRecord> contentRecords;
    for (const auto& record : source.manifest.records)
        if (!FindRecordCheck(record.type)) contentRecords.push_back(record);
    ContentInspection inspection = ContentPackage::Inspect(contentRecords, source.lookup, source.package);
    const int ownRecords = CheckOwnRecords(source, inspection.entries, report);
    for (const auto& issue : inspection.issues) {
        // Bad coordinates count as errors here even where the inspection itself does not mark them
        // so.
        const bool error = issue.error || issue.kind == IssueKind::BadCoordinates;
        Add(report, error, source.recordsFile, issue.record, issue.field.empty() ? issue.message : issue.field + ": " + issue.message);
    }
    for (const auto& entry : inspection.entries) {
        // An absent entry has no bytes to examine, so the content checks pass over it.
        if (!source.lookup.has(entry)) continue;
        const auto bytes = source.lookup.read(entry);
        std::string why;
        if (!bytes) Add(report, true, source.fileOf(entry), "", bytes.error());
        else if (!LooksLike(*bytes, entry, why)) Add(report, true, source.fileOf(entry), "", why);
    }
    // Go on with what could be read, so one run reports every problem.
    const ContentPackage& content = *inspection.partial;
    // A package may consist of texts alone, like the one BuildConfig writes, or of records with
    // their own checks. Only when all three kinds are absent is it an error.
    const bool hasTexts = !source.manifest.texts.empty();
    if (content.Aventuras().empty() && !hasTexts && ownRecords == 0)
        Add(report, true, source.recordsFile, "", "no AventuraSO record and no text resource: the package holds nothing to play");
    if (!content.Aventuras().empty()) {
        // Read once for all adventures, so a fault in the meta text is reported a single time.
        const QStringList languages = DeclaredLanguages(source, report);
        for (const auto& a : content.Aventuras()) {
            const std::string record = DescribeRecord(kTypeAventura, a.key, "ID", a.ID);
            if (a.Pruebas.empty()) Add(report, true, source.recordsFile, record, "Pruebas lists no trial");
            if (a.DistanciaGPS < 0) Add(report, true, source.recordsFile, record, "DistanciaGPS is negative");
            if (a.horaMaxima <= 0) Add(report, false, source.recordsFile, record, "horaMaxima gives the game no time budget");
            CheckTexts(source, a, languages, report);
            CheckImageTargets(source, a, record, report);
        }
    }
    for (const auto& p : content.Pruebas()) CheckTrial(source, p, report);
    for (const auto& j : content.Juegos()) CheckPuzzle(source, j, report);
    // The size is tested first, so the first character is not read from an empty text. Lower case
    // "a" and "AB" are errors as well.
    for (const auto& b : content.Bonus())
        if (b.correcta.size() != 1 || b.correcta[0] < QLatin1Char('A') || b.correcta[0] > QLatin1Char('D'))
            Add(report, true, source.recordsFile, DescribeRecord(kTypeBonus, b.key, "IdBonus", b.IdBonus),
                "correcta \"" + b.correcta.toStdString() + "\" is not one of A, B, C, D");
    // Numbers have to be unique within one kind only; an adventure and a trial may share one.
    CheckDuplicates(source, content.Aventuras(), [](const AventuraSO& a) { return a.ID; }, kTypeAventura, "ID", report);
    CheckDuplicates(source, content.Pruebas(), [](const PruebaSO& p) { return p.IdPrueba; }, kTypePrueba, "IdPrueba", report);
    CheckDuplicates(source, content.Juegos(), [](const JuegoSO& j) { return j.IdAcertijo; }, kTypeJuego, "IdAcertijo", report);
    CheckDuplicates(source, content.Bonus(), [](const TableBonus& b) { return b.IdBonus; }, kTypeBonus, "IdBonus", report);
    // A trial without a puzzle record and a puzzle with the same number would use one text key for
    // two texts. Trial 12 without juego next to a puzzle with IdAcertijo 12 gives the warning.
    std::set<int> puzzleIds;
    for (const auto& j : content.Juegos()) puzzleIds.insert(j.IdAcertijo);
    for (const auto& p : content.Pruebas())
        if (!p.juego && puzzleIds.count(p.IdPrueba))
            Add(report, false, source.recordsFile, DescribeRecord(kTypePrueba, p.key, "IdPrueba", p.IdPrueba),
                "IdPrueba equals an IdAcertijo: both use the text key " + textkeys::ExplicacionAcertijoAR(p.IdPrueba).toStdString());
    return inspection;
}

// A header without languages is an error and ends the check. Gaps in single rows are warnings, so
// a table with unfinished translations can still be built.
void CheckLanguageText(const std::string& file, const QByteArray& bytes, Report& report) {
    const LanguageFile texts = ParseLanguageFile(bytes);
    if (texts.languages.isEmpty()) {
        Add(report, true, file, "", "the header names no language");
        return;
    }
    for (const auto& row : texts.rows)
        for (qsizetype i = 0; i < texts.languages.size(); ++i) {
            // The texts of a row stand in the order of the header's languages, so one index serves
            // both lists.
            const auto& text = row.texts[static_cast<std::size_t>(i)];
            if (!text || text->isEmpty())
                Add(report, false, file, "key " + row.key.toStdString(),
                    std::string(text ? "empty " : "no ") + texts.languages[i].toStdString() + " text");
        }
}

// Leaves out the record part when it is empty, so a problem of a whole file reads "error: FILE:
// message" without a doubled colon.
std::string Line(const char* kind, const std::string& file, const std::string& record, const std::string& message) {
    std::string out = std::string(kind) + ": " + file;
    if (!record.empty()) out += ": " + record;
    return out + ": " + message;
}

}  // namespace

std::string Problem::Text() const {
    return Line(error ? "error" : "warning", file, record, message);
}

std::string Note::Text() const {
    return Line("note", file, record, message);
}

int Report::Errors() const {
    int n = 0;
    for (const auto& p : problems) n += p.error ? 1 : 0;
    return n;
}

// A problem is either an error or a warning, so the rest is the answer: 5 problems with 2 errors
// leave 3.
int Report::Warnings() const { return static_cast<int>(problems.size()) - Errors(); }

Report CheckFolder(const std::string& folder, const std::vector<std::string>& mediaFolders) {
    Report report;
    if (auto source = LoadFolder(folder, mediaFolders, report)) {
        CheckSource(*source, report);
        // CheckSource only asks whether text resources exist, so their contents are checked here,
        // one after another. One that cannot be read is an error under its resource name.
        for (const auto& [resource, entry] : source->manifest.texts) {
            if (auto bytes = source->lookup.read(entry)) CheckLanguageText(source->fileOf(entry), *bytes, report);
            else Add(report, true, source->recordsFile, "texts", resource + ": " + bytes.error());
        }
    }
    return report;
}

Report CheckPackageFile(const std::string& path) {
    Report report;
    if (auto source = LoadPackageFile(path, report)) {
        CheckSource(*source, report);
        // A package without this text resource is complete too, so its absence is not reported.
        if (source->package->HasText(kConfigTextResource)) {
            if (auto bytes = source->package->Text(kConfigTextResource))
                CheckLanguageText(path + ":" + kConfigTextResource, *bytes, report);
            else Add(report, true, path, "", bytes.error());
        }
    }
    return report;
}

// Loads, checks, reads all entries and writes last. After the checks and again after reading it
// returns if there are errors, so a failure up to there leaves an older output file untouched.
Report BuildFolder(const std::string& folder, const std::vector<std::string>& mediaFolders, const std::string& output) {
    Report report;
    auto source = LoadFolder(folder, mediaFolders, report);
    if (!source) return report;
    const ContentInspection inspection = CheckSource(*source, report);
    std::set<std::string> entries = inspection.entries;
    // The set holds each entry once, however many records name it, and in sorted order, so equal
    // content is added in the same order.
    for (const auto& [resource, entry] : source->manifest.texts) entries.insert(entry);
    if (report.Errors() > 0) return report;
    PackageWriter writer;
    for (const auto& entry : entries) {
        auto bytes = source->lookup.read(entry);
        if (!bytes) {
            Add(report, true, source->fileOf(entry), "", bytes.error());
            // Goes on to the next entry, so that one run names all the unreadable files; the test
            // after the loop then stops the build.
            continue;
        }
        if (auto added = writer.AddEntry(entry, std::move(bytes).value()); !added) Add(report, true, source->recordsFile, "", added.error());
    }
    if (report.Errors() > 0) return report;
    nlohmann::json root = nlohmann::json::object();
    // The name is left out when empty, while meta, texts and records are always written, even if
    // they hold nothing.
    if (!source->manifest.name.empty()) root["name"] = source->manifest.name;
    root["meta"] = source->manifest.meta;
    root["texts"] = source->manifest.texts;
    root["records"] = nlohmann::json::array();
    for (const auto& record : source->manifest.records) root["records"].push_back(record.body);
    writer.SetRecords(std::move(root));
    if (auto written = writer.WriteFile(output); !written) Add(report, true, output, "", written.error());
    return report;
}

// Packs one language table as a package with a single text resource and an empty list of records.
Report BuildConfig(const std::string& csv, const std::string& output) {
    Report report;
    auto bytes = ReadFile(QString::fromStdString(csv));
    if (!bytes) {
        Add(report, true, csv, "", bytes.error());
        return report;
    }
    CheckLanguageText(csv, *bytes, report);
    if (report.Errors() > 0) return report;
    // The entry is named after the resource, not after the input file, so the CSV may have any
    // name.
    const std::string entry = std::string(kConfigTextResource) + ".csv";
    PackageWriter writer;
    (void)writer.AddEntry(entry, *bytes);
    // The inner double braces make texts a JSON object with one member; with single braces
    // nlohmann would build an array of two strings.
    writer.SetRecords({{"name", "config"}, {"texts", {{kConfigTextResource, entry}}}, {"records", nlohmann::json::array()}});
    if (auto written = writer.WriteFile(output); !written) Add(report, true, output, "", written.error());
    return report;
}

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  ombravela-pack build DIR -o FILE [--media DIR]...   build a package from an authoring folder\n"
    "  ombravela-pack check FILE|DIR [--media DIR]...      report every problem of a package or folder\n"
    "  ombravela-pack build-config CSV -o FILE             build the configuration package (text resource TextsFile)\n"
    "--media DIR: a further folder where media entry paths are looked up (generated media).\n"
    "Exit status: 0 without errors, 1 with errors, 2 for a wrong command line.\n";

}  // namespace

// Appends what is to be shown to out and err and returns the exit status; printing is left to the
// caller. Help that was asked for goes to out with 0, an empty command line gets the same text in
// err with 2.
int Run(const std::vector<std::string>& args, std::string& out, std::string& err) {
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) += kUsage;
        return args.empty() ? 2 : 0;
    }
    const std::string command = args[0];
    std::vector<std::string> positional, media;
    std::string output;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // --media may be repeated and adds a folder each time, while a repeated -o keeps the last
        // value. Either one as the last word has no value and falls through to the unknown option
        // branch.
        if ((args[i] == "-o" || args[i] == "--media") && i + 1 < args.size()) {
            (args[i] == "-o" ? output : media.emplace_back()) = args[i + 1];
            ++i;
        } else if (!args[i].empty() && args[i][0] == '-') {
            err += "unknown option " + args[i] + "\n" + kUsage;
            return 2;
        } else {
            positional.push_back(args[i]);
        }
    }
    Report report;
    // Each command accepts only the options it uses: check refuses -o, build-config refuses
    // --media, and both builds need an output. Any other mix ends in the usage text.
    if (command == "build" && positional.size() == 1 && !output.empty()) {
        report = BuildFolder(positional[0], media, output);
    } else if (command == "check" && positional.size() == 1 && output.empty()) {
        // A path that does not exist is no folder either, so it goes to CheckPackageFile, whose
        // error then reports it.
        report = QFileInfo(QString::fromStdString(positional[0])).isDir() ? CheckFolder(positional[0], media)
                                                                         : CheckPackageFile(positional[0]);
    } else if (command == "build-config" && positional.size() == 1 && !output.empty() && media.empty()) {
        report = BuildConfig(positional[0], output);
    } else {
        err += kUsage;
        return 2;
    }
    // Errors go to err, warnings and notes to out, each in the order in which they were found.
    for (const auto& problem : report.problems) (problem.error ? err : out) += problem.Text() + "\n";
    for (const auto& note : report.notes) out += note.Text() + "\n";
    const std::string summary = std::to_string(report.Errors()) + " error(s), " + std::to_string(report.Warnings()) + " warning(s)\n";
    if (report.Errors() > 0) {
        err += summary;
        // check has no output file, so this line and the "wrote" line below are left out for it.
        if (command != "check") err += "nothing written\n";
        return 1;
    }
    out += summary;
    if (command != "check") out += "wrote " + output + "\n";
    return 0;
}

}  // namespace omb::pack
