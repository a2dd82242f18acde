// Opening a large adventure package (~50 MB of pictures) and listing its records, which must not
// decode any picture; and decoding one picture on first use.

#include "app/content/model/ContentPackage.h"
#include "engine/package/Package.h"
#include "engine/package/PackageWriter.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <random>

namespace {

// Sets the package size: 190 x 190 pixels at 3 bytes each is 108,300 bytes, and 460 of those make
// about 49.8 MB. The content benchmark also expects exactly this many trials back.
constexpr int kPictures = 460;

// Builds the package once, in a temporary folder that is deleted along with this object, so the
// fixture must outlive every benchmark that opens path.
struct Fixture {
    QTemporaryDir dir;
    std::string path;
    std::uint64_t bytes = 0;

    Fixture() {
        // Noise pictures do not compress, so the package really is about 50 MB.
        std::mt19937 rng(5);
        omb::PackageWriter writer;
        nlohmann::json records = nlohmann::json::array();
        nlohmann::json pruebas = nlohmann::json::array();
        for (int i = 0; i < kPictures; ++i) {
            QImage image(190, 190, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y) {
                // RGB32 stores each pixel in 32 bits, so a scan line can be filled as quint32
                // values; the top byte of each random number is not part of the colour.
                auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) line[x] = rng();
            }
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // For PNG, quality 0 asks Qt for the strongest compression, so the file size rests on
            // the noise and not on this setting.
            image.save(&buffer, "PNG", 0);
            const std::string entry = "media/p" + std::to_string(i) + ".png";
            (void)writer.AddEntry(entry, png);
            const std::string key = "p" + std::to_string(i);
            // Both picture fields name the same entry, so each record adds one picture to the
            // package, not two.
            records.push_back({{"type", "PruebaSO"}, {"key", key}, {"IdPrueba", i}, {"foto", entry}, {"imagenPrueba", entry},
                               {"solucion", {"Calle Mayor"}}, {"coordenadas", "43.3237,-1.9846"}, {"acertijo", "AcertijoCryptex"}});
            pruebas.push_back(key);
        }
        // The adventure refers to its trials by key, p0 to p459, in the order their records were
        // added.
        records.push_back({{"type", "AventuraSO"}, {"key", "a"}, {"ID", 1}, {"VersionBundle", 1}, {"Pruebas", pruebas}});
        writer.SetRecords({{"name", "bench"}, {"records", records}});
        path = QDir(dir.path()).filePath("bench.ombpack").toStdString();
        // Nothing in main catches this, so a failed write ends the program before any benchmark is
        // registered.
        if (auto written = writer.WriteFile(path); !written) throw std::runtime_error(written.error());
        bytes = static_cast<std::uint64_t>(QFileInfo(QString::fromStdString(path)).size());
    }
};

// Each pass opens the file afresh and drops the package at the end of the loop body, so releasing
// it is timed too.
void OpenAndListRecords(benchmark::State& state, const Fixture& f) {
    for (auto _ : state) {
        auto package = omb::Package::OpenFile(f.path);
        if (!package) state.SkipWithError(package.error().c_str());
        auto trials = (*package)->RecordsOfType("PruebaSO");
        benchmark::DoNotOptimize(trials.data());
        // Guards what is being measured: if opening or listing decoded even one picture, the run
        // is reported as an error instead of a slower time.
        if ((*package)->DecodedImageCount() != 0) state.SkipWithError("a picture was decoded while opening");
    }
    state.counters["package_MB"] = static_cast<double>(f.bytes) / 1e6;
    state.counters["pictures"] = kPictures;
}

void OpenAndLoadContentRecords(benchmark::State& state, const Fixture& f) {
    for (auto _ : state) {
        auto package = omb::Package::OpenFile(f.path);
        omb::MemoryLog log;
        auto content = omb::ContentPackage::Load(*package, log);
        // The count check keeps a load that lost records from passing as a fast one.
        if (!content || (*content)->Pruebas().size() != kPictures) state.SkipWithError("content not loaded");
        benchmark::DoNotOptimize(content);
    }
}

// The package is opened once, outside the timed loop. Dropping the decoded images at the start of
// each pass makes every request a first use; without it, later passes could measure a cached
// picture.
void DecodeOnePictureOnFirstUse(benchmark::State& state, const Fixture& f) {
    auto package = *omb::Package::OpenFile(f.path);
    for (auto _ : state) {
        package->DropDecodedImages();
        auto image = package->Image("media/p17.png");
        benchmark::DoNotOptimize(image);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const Fixture fixture;  // one package for every benchmark of this run
    // Registered at run time because these functions take the fixture as an extra argument.
    // std::cref passes it by reference, as its QTemporaryDir cannot be copied.
    benchmark::RegisterBenchmark("OpenAndListRecords", OpenAndListRecords, std::cref(fixture))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenAndLoadContentRecords", OpenAndLoadContentRecords, std::cref(fixture))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecodeOnePictureOnFirstUse", DecodeOnePictureOnFirstUse, std::cref(fixture))->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
