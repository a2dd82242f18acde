/*
 * Builds small packages in memory, opens them and checks what can be read back, then feeds the
 * reader archives that are oversized, cut, damaged or wrongly shaped. Good packages come from
 * PackageWriter through SamplePackage; the bad ones come from RawZip or from changing finished
 * bytes. Refusals are expected as error values with a telling text, so most tests look for a
 * fragment of the message to be sure the intended check did the refusing. The rest covers entry
 * names, the writer's own rules and the set that holds loaded packages.
 */
#include "engine/package/EntryName.h"
#include "engine/package/Package.h"
#include "engine/package/PackageSet.h"
#include "engine/package/PackageWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <zip.h>

namespace omb {
namespace {

QByteArray Png(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so the encoded picture is there once save()
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

nlohmann::json Records() {
    // There is no "format" here, though a raw manifest without one is refused further down; the
    // writer is expected to supply it. "texts" maps a logical name to an entry, so asking for
    // TextsFile gives the content of texts.csv.
    return {{"name", "sample"},
            {"meta", {{"IdiomasDisponibles", "Spanish"}}},
            {"texts", {{"TextsFile", "texts.csv"}}},
            {"records",
             {{{"type", "AventuraSO"}, {"key", "a"}, {"ID", 7}},
              {{"type", "PruebaSO"}, {"key", "p1"}, {"IdPrueba", 1}},
              {{"type", "PruebaSO"}, {"key", "p2"}, {"IdPrueba", 2}}}}};
}

QByteArray SamplePackage() {
    PackageWriter writer;
    EXPECT_TRUE(writer.AddEntry("texts.csv", "Key;Spanish\nHola;hola\n"));
    EXPECT_TRUE(writer.AddEntry("media/red.png", Png(40, 30, Qt::red)));
    // Only the first bytes are those of a media file. That is enough for tests that extract it or
    // expect it to be refused as a picture.
    EXPECT_TRUE(writer.AddEntry("media/clip.webm", QByteArray("\x1A\x45\xDF\xA3") + " not really a video"));
    writer.SetRecords(Records());
    auto bytes = writer.Build();
    EXPECT_TRUE(bytes) << bytes.error();
    return *bytes;
}

// A zip made with libzip directly, so tests can write what our writer refuses to.
QByteArray RawZip(const std::vector<std::pair<std::string, QByteArray>>& entries, bool deflate = true) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close gives up the archive's reference to the target. This extra one keeps the finished
    // bytes readable afterwards and is dropped by zip_source_free below.
    zip_source_keep(target);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : entries) {
        // The final 0 means libzip neither copies nor frees the data. It is read only in
        // zip_close, so `entries` must stay unchanged until then.
        zip_source_t* s = zip_source_buffer(zip, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        const zip_int64_t i = zip_file_add(zip, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(i, 0) << name;
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(i), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
    }
    EXPECT_EQ(zip_close(zip), 0);
    QByteArray out;
    // The archive now exists only inside the target source, so it is opened again as a plain
    // source and copied out in blocks of 4096 bytes.
    zip_source_open(target);
    char chunk[4096];
    zip_int64_t n;
    while ((n = zip_source_read(target, chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<qsizetype>(n));
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return out;
}

// The smallest manifest used here that is valid, so that an archive holding it is refused for its
// other entry and not for its records.
const QByteArray kManifest = R"({"format":1,"records":[]})";

TEST(Package, OpensFromBytesAndFileAlike) {
    const QByteArray bytes = SamplePackage();
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.ombpack");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the file, so OpenFile below sees all the bytes.
    file.close();
    for (auto opened : {Package::OpenBytes(bytes, "download"), Package::OpenFile(path.toStdString())}) {
        ASSERT_TRUE(opened) << opened.error();
        const Package& p = **opened;
        EXPECT_EQ(p.Name(), "sample");
        EXPECT_EQ(p.Meta().at("IdiomasDisponibles"), "Spanish");
        // ASSERT, not EXPECT, because the next line indexes the second record.
        ASSERT_EQ(p.RecordsOfType("PruebaSO").size(), 2u);
        // Records of one type keep the order of the manifest: p1, then p2.
        EXPECT_EQ(p.RecordsOfType("PruebaSO")[1]->key, "p2");
        EXPECT_EQ(p.RecordsOfType("AventuraSO")[0]->body.at("ID"), 7);
        EXPECT_TRUE(p.RecordsOfType("JuegoSO").empty());
        ASSERT_NE(p.FindRecord("a"), nullptr);
        EXPECT_EQ(p.FindRecord("missing"), nullptr);
        auto text = p.Text("TextsFile");
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, QByteArray("Key;Spanish\nHola;hola\n"));
        EXPECT_FALSE(p.Text("Other"));
        // package.json comes first although SetRecords was called last; the other entries follow
        // in the order they were added.
        EXPECT_EQ(p.EntryNames(), (std::vector<std::string>{"package.json", "texts.csv", "media/red.png", "media/clip.webm"}));
    }
}

TEST(Package, DecodesPicturesOnlyWhenAskedAndKeepsThem) {
    auto package = Package::OpenBytes(SamplePackage(), "sample");
    ASSERT_TRUE(package);
    // Opening must not decode anything, so a package full of pictures costs no picture memory
    // until one is asked for.
    EXPECT_EQ((*package)->DecodedImageCount(), 0u);
    auto image = (*package)->Image("media/red.png");
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->size(), QSize(40, 30));
    EXPECT_EQ(image->pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ((*package)->DecodedImageCount(), 1u);
    EXPECT_TRUE((*package)->Image("media/red.png"));
    // The second request is served from the kept picture, so the count stays at 1.
    EXPECT_EQ((*package)->DecodedImageCount(), 1u);
    auto notPicture = (*package)->Image("media/clip.webm");
    ASSERT_FALSE(notPicture);
    EXPECT_NE(notPicture.error().find("neither PNG nor JPEG"), std::string::npos);
    (*package)->DropDecodedImages();
    EXPECT_EQ((*package)->DecodedImageCount(), 0u);
}

TEST(Package, RefusesPicturesBeyondTheSideLimit) {
    PackageWriter writer;
    ASSERT_TRUE(writer.AddEntry("big.png", Png(300, 20, Qt::blue)));
    // An empty object is enough for a package that opens, which leaves the picture as the only
    // thing to refuse.
    writer.SetRecords(nlohmann::json::object());
    PackageLimits limits;
    limits.maxImageSide = 256;
    auto package = Package::OpenBytes(*writer.Build(), "big", limits);
    // The package itself opens: the side limit is checked when a picture is asked for. The width
    // of 300 is over 256, while the height of 20 would pass.
    ASSERT_TRUE(package);
    auto image = (*package)->Image("big.png");
    ASSERT_FALSE(image);
    EXPECT_NE(image.error().find("larger than 256"), std::string::npos);
}

TEST(Package, ExtractsVideosOnlyIntoTheGivenFolder) {
    QTemporaryDir dir;
    auto package = Package::OpenBytes(SamplePackage(), "sample");
    ASSERT_TRUE(package);
    // The "videos" folder does not exist yet, so ExtractTo has to create it.
    const std::string folder = dir.filePath("videos").toStdString();
    auto path = (*package)->ExtractTo("media/clip.webm", folder);
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(QFileInfo(QString::fromStdString(*path)).absolutePath(), QDir(QString::fromStdString(folder)).absolutePath());
    EXPECT_TRUE(QString::fromStdString(*path).endsWith(".webm"));
    QFile file(QString::fromStdString(*path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), *(*package)->ReadEntry("media/clip.webm"));
    // Extracting the same entry again must give the same path and leave a single file, not a
    // numbered copy.
    auto again = (*package)->ExtractTo("media/clip.webm", folder);
    EXPECT_EQ(*again, *path);
    EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE((*package)->ExtractTo("media/none.webm", folder));
}

TEST(EntryName, AcceptsOnlyPlainRelativePaths) {
    // A trailing slash is allowed, as in "folder/", but an empty part in the middle, as in "a//b",
    // is not. The parts "." and ".." are refused wherever they stand, even where the path would
    // resolve to something harmless.
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"media/a.png", true},  {"a", true},           {"folder/", true},      {"", false},
                 {"../a", false},        {"a/../../b", false},  {"/etc/passwd", false}, {"a\\..\\b", false},
                 {"C:evil", false},      {"a//b", false},       {"./a", false},         {"a/./b", false},
                 {"a\nb", false},        {"..", false}};
    for (const auto& c : cases) EXPECT_EQ(IsSafeEntryName(c.name), c.safe) << c.name;
}

TEST(Package, HostileArchivesFailCleanly) {
    // 8 MiB of zeros deflate to a few kilobytes, a ratio far beyond that of ordinary data.
    const QByteArray zeros(8 << 20, '\0');
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, QByteArray>> entries;
        const char* fragment;
    } cases[] = {
        {"parent path", {{"package.json", kManifest}, {"../evil.txt", "x"}}, "unsafe entry"},
        {"deep parent path", {{"package.json", kManifest}, {"media/../../evil.txt", "x"}}, "unsafe entry"},
        {"absolute path", {{"package.json", kManifest}, {"/tmp/evil.txt", "x"}}, "absolute"},
        {"backslash path", {{"package.json", kManifest}, {"..\\evil.txt", "x"}}, "backslash"},
        {"zip bomb", {{"package.json", kManifest}, {"bomb.bin", zeros}}, "plausible ratio"},
        {"no records", {{"texts.csv", "Key;Spanish\n"}}, "no package.json"},
    };
    for (const auto& c : cases) {
        auto package = Package::OpenBytes(RawZip(c.entries), c.what);
        ASSERT_FALSE(package) << c.what;
        // The fragment matters: without it an archive refused for some unrelated reason would pass
        // as well.
        EXPECT_NE(package.error().find(c.fragment), std::string::npos) << c.what << ": " << package.error();
    }
}

TEST(Package, EnforcesEntryAndTotalLimitsBeforeInflating) {
    const QByteArray noise = [] {
        QByteArray b(300 * 1024, '\0');
        // Random bytes hardly compress, so the ratio check stays out of the way and only the size
        // limits can refuse. The fixed seed gives the same bytes in each run.
        std::mt19937 rng(1);
        for (auto& c : b) c = static_cast<char>(rng());
        return b;
    }();
    PackageLimits limits;
    // One entry of 300 KiB against a limit of 256 KiB for a single entry.
    limits.maxEntryBytes = 256 * 1024;
    auto one = Package::OpenBytes(RawZip({{"package.json", kManifest}, {"big.bin", noise}}), "big", limits);
    ASSERT_FALSE(one);
    EXPECT_NE(one.error().find("more than the limit"), std::string::npos) << one.error();
    // Now each 300 KiB entry fits under the 1 MiB limit, but two of them make 600 KiB, over the
    // total of 500 KiB.
    limits.maxEntryBytes = 1 << 20;
    limits.maxTotalBytes = 500 * 1024;
    auto two = Package::OpenBytes(RawZip({{"package.json", kManifest}, {"a.bin", noise}, {"b.bin", noise}}), "two", limits);
    ASSERT_FALSE(two);
    EXPECT_NE(two.error().find("entries inflate to more than"), std::string::npos) << two.error();
}

// A directory that understates an entry's size must not let it inflate past what was checked.
TEST(Package, EntryLyingAboutItsSizeIsAnError) {
    QByteArray zip = RawZip({{"package.json", kManifest}, {"a.txt", QByteArray(100000, 'a')}});
    // Overwrites the stored uncompressed size of a.txt in each header with the given signature.
    // Local and central headers keep the name at different offsets, told apart by the third
    // signature byte: 3 is local, with the name length at 26 and the name at 30; the central one
    // has them at 28 and 46.
    auto patch = [&](const char* signature, int sizeOffset) {
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4)) {
            const qsizetype nameLength = static_cast<unsigned char>(zip[at + (signature[2] == 3 ? 26 : 28)]);
            const QByteArray name = zip.mid(at + (signature[2] == 3 ? 30 : 46), nameLength);
            // Skips package.json, and also a signature that turns up by chance inside compressed
            // data.
            if (name != "a.txt") continue;
            // The field is four bytes with the lowest first, so 10, 0, 0, 0 claims a size of 10
            // for an entry that inflates to 100000.
            zip[at + sizeOffset] = 10;
            zip[at + sizeOffset + 1] = zip[at + sizeOffset + 2] = zip[at + sizeOffset + 3] = 0;
        }
    };
    // Both headers get the same false size, so comparing one with the other does not reveal it.
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    auto package = Package::OpenBytes(zip, "liar");
    if (!package) return;  // refused outright is as good
    auto entry = (*package)->ReadEntry("a.txt");
    ASSERT_FALSE(entry);
    EXPECT_LE((*package)->EntrySize("a.txt"), 10u);
}

TEST(Package, TruncatedOrDamagedArchivesNeverCrash) {
    const QByteArray good = SamplePackage();
    // A zip keeps its directory at the end, so even a cut of one percent loses part of it.
    // Fraction 0.0 tests empty input.
    for (const double fraction : {0.0, 0.1, 0.5, 0.9, 0.99}) {
        const QByteArray cut = good.left(static_cast<qsizetype>(good.size() * fraction));
        auto package = Package::OpenBytes(cut, "cut");
        EXPECT_FALSE(package) << fraction;
        EXPECT_FALSE(package.error().empty());
    }
    // A fixed seed makes a failing round come back in the next run.
    std::mt19937 rng(42);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = good;
        // Overwrites 1 to 8 bytes, depending on the round: round 0 touches one, round 7 eight,
        // round 8 one again.
        for (int flips = 0; flips < 1 + round % 8; ++flips)
            damaged[static_cast<qsizetype>(rng() % damaged.size())] = static_cast<char>(rng());
        auto package = Package::OpenBytes(damaged, "damaged");
        if (!package) continue;
        // A damaged archive may still open, for instance when only packed data was hit. Reading
        // may then succeed or fail; the results are thrown away because only a crash would count.
        for (const auto& name : (*package)->EntryNames()) (void)(*package)->ReadEntry(name);
        (void)(*package)->Image("media/red.png");
    }
}

TEST(Package, BrokenOrWronglyShapedRecordsAreErrors) {
    struct Case {
        QByteArray json;
        const char* fragment;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"records":[]})", "no integer \"format\""},
        {R"({"format":2})", "format 2"},
        {R"({"format":1,"records":{}})", "\"records\" is not an array"},
        {R"({"format":1,"records":[1]})", "record 0 is not an object"},
        {R"({"format":1,"records":[{"key":"a"}]})", "no \"type\""},
        {R"({"format":1,"records":[{"type":"A","key":"k"},{"type":"B","key":"k"}]})", "used by an earlier record"},
        {R"({"format":1,"texts":{"TextsFile":"none.csv"}})", "names missing entry"},
        {R"({"format":1,"name":3})", "\"name\" is not a text"},
        {QByteArray(10000, '[') + QByteArray(10000, ']'), "nests deeper"},
    };
    for (const auto& c : cases) {
        auto package = Package::OpenBytes(RawZip({{"package.json", c.json}}), "shape");
        // The text is cut to 60 characters because the nesting case is 20000 long.
        ASSERT_FALSE(package) << c.json.left(60).toStdString();
        EXPECT_NE(package.error().find(c.fragment), std::string::npos) << package.error();
    }
}

TEST(PackageWriter, RefusesUnsafeNamesAndBuildsRepeatably) {
    PackageWriter writer;
    EXPECT_FALSE(writer.AddEntry("../x", "x"));
    // The manifest's name is reserved: it is written from SetRecords, and a second entry with that
    // name would make the package ambiguous.
    EXPECT_FALSE(writer.AddEntry("package.json", "x"));
    EXPECT_TRUE(writer.AddEntry("x.csv", "x"));
    // A duplicate is refused even though its content differs; the first one stays.
    EXPECT_FALSE(writer.AddEntry("x.csv", "y"));
    // Two builds must match byte for byte, so nothing that varies, such as the current time, may
    // get into the archive.
    EXPECT_EQ(*writer.Build(), *writer.Build());
    // The extension is compared without regard to case.
    EXPECT_TRUE(PackageWriter::StoredAsIs("media/A.PNG"));
    EXPECT_FALSE(PackageWriter::StoredAsIs("texts.csv"));
}

TEST(PackageSet, LoadsAndUnloadsWhileHoldersKeepTheirPackage) {
    PackageSet set;
    auto first = *Package::OpenBytes(SamplePackage(), "one");
    auto second = *Package::OpenBytes(SamplePackage(), "two");
    const auto a = set.Add(first);
    const auto b = set.Add(second);
    EXPECT_NE(a, b);
    ASSERT_EQ(set.Count(), 2u);
    EXPECT_EQ(set.All()[0].package->Label(), "one");
    // A second owner besides the set. Unload gives up only the set's own reference, so the package
    // can still be read through this pointer below.
    std::shared_ptr<const Package> held = set.Get(a);
    EXPECT_TRUE(set.Unload(a));
    EXPECT_FALSE(set.Unload(a));
    EXPECT_EQ(set.Get(a), nullptr);
    EXPECT_TRUE(held->ReadEntry("texts.csv"));
    const auto c = set.Add(first);
    // Adding the same package again gives a new id, so an old id cannot come to mean something
    // loaded later.
    EXPECT_NE(c, a);
    set.UnloadAll();
    EXPECT_EQ(set.Count(), 0u);
}

}  // namespace
}  // namespace omb
