#pragma once
// One content package: a zip file (extension ".ombpack") holding "package.json" (the records) and
// media entries (PNG/JPEG pictures, WebM/MP4 videos, language files).
//
// package.json:
//   { "format": 1,
//     "name":    "parte_vieja",                        // the package's own name (optional)
//     "meta":    { ... },                              // free data for tools and the app (optional)
//     "texts":   { "TextsFile": "textos.csv" },        // named text resources -> entry paths (optional)
//     "records": [ { "type": "AventuraSO", "key": "aventura", ...fields... }, ... ] }
//
// Opening reads only the zip directory and package.json; every entry is checked (safe name, size
// within the limits, supported compression) before anything is inflated. Media are read when asked
// for; pictures are decoded on first use and kept. Nothing is ever written except by ExtractTo,
// which writes only into the folder its caller names, under a name of its own making.
// Not thread-safe: a package belongs to the thread that opened it (the app's main loop).

#include "engine/package/PackageResult.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace omb {

struct PackageLimits {
    std::uint64_t maxEntryBytes = 512ull << 20;    // any one entry, inflated
    std::uint64_t maxTotalBytes = 2048ull << 20;   // all entries together, inflated
    std::uint64_t maxRecordsBytes = 16ull << 20;   // package.json
    std::uint64_t maxEntries = 20000;
    double maxCompressionRatio = 1000.0;           // inflated / compressed, for entries above 1 MiB
    int maxImageSide = 8192;                       // pixels, either side
    int maxJsonDepth = 64;
};

// One record of package.json: its type, its key (unique within the package, used by references;
// may be empty) and the whole JSON object as written.
struct PackageRecord {
    std::string type;
    std::string key;
    nlohmann::json body;
};

// What package.json says, read and checked for shape (not for the entries it names).
struct PackageManifest {
    std::string name;
    nlohmann::json meta = nlohmann::json::object();
    std::map<std::string, std::string, std::less<>> texts;  // resource -> entry path
    std::vector<PackageRecord> records;
};
// Also used by the authoring tool on its records file; `label` starts every message.
PackageResult<PackageManifest> ParseManifest(const QByteArray& json, const std::string& label, int maxDepth = 64);

class Package {
public:
    static PackageResult<std::shared_ptr<const Package>> OpenFile(const std::string& path, const PackageLimits& limits = {});
    // `label` names the package in messages (for example the address it came from).
    static PackageResult<std::shared_ptr<const Package>> OpenBytes(QByteArray bytes, std::string label,
                                                                   const PackageLimits& limits = {});
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // The file path or label given at opening.
    const std::string& Label() const { return label_; }
    // "name" of package.json (empty when absent).
    const std::string& Name() const { return manifest_.name; }
    // "meta" of package.json (an empty object when absent).
    const nlohmann::json& Meta() const { return manifest_.meta; }

    const std::vector<PackageRecord>& Records() const { return manifest_.records; }
    const PackageManifest& Manifest() const { return manifest_; }
    std::vector<const PackageRecord*> RecordsOfType(std::string_view type) const;
    const PackageRecord* FindRecord(std::string_view key) const;

    // Names of the file entries (folders left out), in zip order.
    std::vector<std::string> EntryNames() const;
    bool HasEntry(std::string_view name) const;
    // Declared inflated size; 0 when there is no such entry.
    std::uint64_t EntrySize(std::string_view name) const;

    // The whole entry, inflated (bounded by the limits; a lying size or corrupt data is an error).
    PackageResult<QByteArray> ReadEntry(std::string_view name) const;
    // A named text resource of "texts" (for example "TextsFile"), as its UTF-8 bytes.
    PackageResult<QByteArray> Text(std::string_view resource) const;
    bool HasText(std::string_view resource) const;
    // A PNG or JPEG picture, decoded on first use and kept until DropDecodedImages.
    PackageResult<QImage> Image(std::string_view name) const;
    // Writes the entry (a video, for players that want a file) into `folder` and returns the file's
    // path. The file name is derived from the package and the entry, so the same entry is written once.
    PackageResult<std::string> ExtractTo(std::string_view name, const std::string& folder) const;
    void DropDecodedImages() const;
    std::size_t DecodedImageCount() const { return images_.size(); }

private:
    struct Entry {
        std::uint64_t index;
        std::uint64_t size;
        std::uint64_t compressedSize;
        std::uint32_t crc;
    };
    struct Zip;
    Package() = default;
    static PackageResult<std::shared_ptr<const Package>> Finish(std::unique_ptr<Package> package, const PackageLimits& limits);
    PackageResult<Done> IndexEntries();
    PackageResult<Done> ReadManifest();
    const Entry* Find(std::string_view name) const;

    std::string label_;
    PackageManifest manifest_;
    PackageLimits limits_;
    QByteArray bytes_;  // backing store when opened from bytes
    std::unique_ptr<Zip> zip_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> order_;
    mutable std::map<std::string, QImage, std::less<>> images_;
};

}  // namespace omb
