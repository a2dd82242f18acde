/*
 * Opens a zip package from a file or from memory, checks it against the limits and then serves its
 * records, texts, pictures and raw entries. Both openers set the label, the limits and the zip
 * handle and pass the package to Finish, which indexes the directory first and then reads
 * package.json through that index. A package is handed out only when both steps succeed, and then
 * as const. Later reads look names up in the index and inflate on demand through ReadEntry; only
 * decoded pictures are cached.
 */
#include "engine/package/Package.h"

#include "engine/package/EntryName.h"
#include "engine/json/JsonDepth.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <zip.h>

namespace omb {

namespace {

constexpr const char* kRecordsEntry = "package.json";
constexpr int kFormat = 1;

// The text belongs to the error object, so it is copied into a string before zip_error_fini
// releases it.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Leaves the error to the caller, who must take this text before calling zip_error_fini.
std::string ZipErrorText(zip_error_t* error) { return zip_error_strerror(error); }

std::string ByteCount(std::uint64_t bytes) {
    return std::to_string(bytes) + " bytes";
}

}  // namespace

// Owns the archive handle. zip_discard closes without writing anything back, which fits archives
// opened read-only, and it also frees the source the archive was opened from. A null handle, left
// by a failed open, is skipped.
struct Package::Zip {
    zip_t* handle = nullptr;
    ~Zip() {
        if (handle) zip_discard(handle);
    }
};

// Defined here, where Zip is complete, so that its owner can delete it.
Package::~Package() = default;

PackageResult<std::shared_ptr<const Package>> Package::OpenFile(const std::string& path, const PackageLimits& limits) {
    auto package = std::unique_ptr<Package>(new Package());
    package->label_ = path;
    package->limits_ = limits;
    package->zip_ = std::make_unique<Zip>();
    int code = 0;
    package->zip_->handle = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    // The half-built package is dropped on this path, and its null handle makes Zip's destructor
    // do nothing.
    if (!package->zip_->handle) return PackageResult<std::shared_ptr<const Package>>::Fail(path + ": not a readable package: " + ZipErrorText(code));
    return Finish(std::move(package), limits);
}

PackageResult<std::shared_ptr<const Package>> Package::OpenBytes(QByteArray bytes, std::string label, const PackageLimits& limits) {
    auto package = std::unique_ptr<Package>(new Package());
    package->label_ = std::move(label);
    package->limits_ = limits;
    package->bytes_ = std::move(bytes);
    package->zip_ = std::make_unique<Zip>();
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. The source reads straight from bytes_, so those
    // bytes must stay unchanged and alive as long as the zip is open; that is why they are moved
    // into the package first.
    zip_source_t* source = zip_source_buffer_create(package->bytes_.constData(),
                                                    static_cast<zip_uint64_t>(package->bytes_.size()), 0, &error);
    if (!source) {
        const std::string text = ZipErrorText(&error);
        zip_error_fini(&error);
        return PackageResult<std::shared_ptr<const Package>>::Fail(package->label_ + ": " + text);
    }
    package->zip_->handle = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!package->zip_->handle) {
        // A failed open leaves the source with the caller, so it is freed here. After a successful
        // open the archive owns it and this call would free it twice.
        zip_source_free(source);
        const std::string text = ZipErrorText(&error);
        zip_error_fini(&error);
        return PackageResult<std::shared_ptr<const Package>>::Fail(package->label_ + ": not a readable package: " + text);
    }
    zip_error_fini(&error);
    return Finish(std::move(package), limits);
}

// The order matters: ReadManifest finds package.json through the index that IndexEntries fills.
// Limits come from the package's own limits_, which both openers set beforehand. Each failure gets
// the package's label in front.
PackageResult<std::shared_ptr<const Package>> Package::Finish(std::unique_ptr<Package> package, const PackageLimits&) {
    if (auto indexed = package->IndexEntries(); !indexed)
        return PackageResult<std::shared_ptr<const Package>>::Fail(package->label_ + ": " + indexed.error());
    if (auto read = package->ReadManifest(); !read)
        return PackageResult<std::shared_ptr<const Package>>::Fail(package->label_ + ": " + read.error());
    return std::shared_ptr<const Package>(std::move(package));
}

// Goes through the zip directory once, without inflating anything, and fills entries_ for lookup
// and order_ for the original sequence. The first entry that breaks a rule fails the whole
// package, so later code can rely on names, sizes and methods having been checked.
PackageResult<Done> Package::IndexEntries() {
    const zip_int64_t count = zip_get_num_entries(zip_->handle, 0);
    if (count < 0) return PackageResult<Done>::Fail("unreadable zip directory");
    if (static_cast<std::uint64_t>(count) > limits_.maxEntries)
        return PackageResult<Done>::Fail("has " + std::to_string(count) + " entries, more than the limit of " +
                                         std::to_string(limits_.maxEntries));
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_->handle, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            return PackageResult<Done>::Fail("entry " + std::to_string(i) + " cannot be read: " + zip_strerror(zip_->handle));
        const std::uint64_t need = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
        // st.valid tells which fields libzip filled in. The checks below need all four, and a
        // missing size would otherwise be read as a number that means nothing.
        if ((st.valid & need) != need || !st.name)
            return PackageResult<Done>::Fail("entry " + std::to_string(i) + " has an incomplete directory record");
        const std::string name = st.name;
        // Checked before the name is used for anything else; it also rules out an empty name, so
        // name.back() below has a character to read.
        if (const std::string problem = EntryNameProblem(name); !problem.empty())
            return PackageResult<Done>::Fail("unsafe entry \"" + name + "\": " + problem);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return PackageResult<Done>::Fail("entry " + name + " is encrypted");
        // Folder entries are checked for data but not indexed, so HasEntry, ReadEntry and text
        // resources see only files.
        if (name.back() == '/') {
            if (st.size != 0) return PackageResult<Done>::Fail("folder entry " + name + " carries data");
            continue;
        }
        if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)
            return PackageResult<Done>::Fail("entry " + name + " uses an unsupported compression method");
        if (st.size > limits_.maxEntryBytes)
            return PackageResult<Done>::Fail("entry " + name + " inflates to " + ByteCount(st.size) + ", more than the limit of " +
                                             ByteCount(limits_.maxEntryBytes));
        // Entries up to 1 MiB skip the ratio test, since small repetitive files compress very
        // well. Above that, with a ratio limit of 100 as an example, 5 MiB packed into 10 KiB is a
        // ratio of 512 and fails. A compressed size of 0 counts as 1, so it still gives a finite
        // bound.
        if (st.size > (1u << 20) &&
            static_cast<double>(st.size) > limits_.maxCompressionRatio * static_cast<double>(std::max<std::uint64_t>(st.comp_size, 1)))
            return PackageResult<Done>::Fail("entry " + name + " is compressed beyond any plausible ratio (" + ByteCount(st.comp_size) +
                                             " to " + ByteCount(st.size) + ")");
        // Compared after every addition, so the sum passes the limit by one entry at most before
        // the loop stops.
        total += st.size;
        if (total > limits_.maxTotalBytes)
            return PackageResult<Done>::Fail("entries inflate to more than the limit of " + ByteCount(limits_.maxTotalBytes));
        // The index is kept because ReadEntry opens by position. The checksum is 0 when the
        // directory gives none.
        Entry entry{static_cast<std::uint64_t>(i), st.size, st.comp_size, (st.valid & ZIP_STAT_CRC) ? st.crc : 0u};
        // A repeated name would make it unclear which data a lookup means, so it fails instead of
        // one entry hiding the other.
        if (!entries_.emplace(name, entry).second) return PackageResult<Done>::Fail("entry " + name + " appears twice");
        order_.push_back(name);
    }
    return Done{};
}

// Parses the text of a package.json into a manifest, stopping at the first problem with a message
// that starts with the label. "format" is required; "name", "meta", "texts" and "records" may be
// absent, but must have the right type when present.
PackageResult<PackageManifest> ParseManifest(const QByteArray& json, const std::string& label, int maxDepth) {
    using R = PackageResult<PackageManifest>;
    const std::string_view text(json.constData(), static_cast<std::size_t>(json.size()));
    // Measured on the raw text, so input that nests too deeply is turned away before a tree is
    // built from it.
    if (JsonNestingDepth(text, maxDepth) > maxDepth) return R::Fail(label + " nests deeper than " + std::to_string(maxDepth) + " levels");
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return R::Fail(label + " is not valid JSON: " + e.what());
    }
    if (!root.is_object()) return R::Fail(label + " is not a JSON object");
    const auto format = root.find("format");
    // A number written as 1.0 is a float to the parser and is refused here; 1 passes.
    if (format == root.end() || !format->is_number_integer()) return R::Fail(label + " has no integer \"format\"");
    if (format->get<long long>() != kFormat)
        return R::Fail(label + " has format " + format->dump() + "; this version reads format " + std::to_string(kFormat));
    PackageManifest manifest;
    if (const auto name = root.find("name"); name != root.end()) {
        if (!name->is_string()) return R::Fail(label + ": \"name\" is not a text");
        manifest.name = name->get<std::string>();
    }
    if (const auto meta = root.find("meta"); meta != root.end()) {
        if (!meta->is_object()) return R::Fail(label + ": \"meta\" is not an object");
        manifest.meta = *meta;
    }
    if (const auto texts = root.find("texts"); texts != root.end()) {
        if (!texts->is_object()) return R::Fail(label + ": \"texts\" is not an object");
        for (const auto& [resource, path] : texts->items()) {
            if (!path.is_string()) return R::Fail(label + ": text resource " + resource + " is not an entry path");
            manifest.texts.emplace(resource, path.get<std::string>());
        }
    }
    const auto records = root.find("records");
    // A manifest without "records" is valid and simply has none.
    if (records == root.end()) return manifest;
    if (!records->is_array()) return R::Fail(label + ": \"records\" is not an array");
    // Holds the keys seen so far, to catch a second use.
    std::map<std::string, std::size_t, std::less<>> keys;
    for (std::size_t i = 0; i < records->size(); ++i) {
        auto& body = (*records)[i];
        // Counts from 0, so the first record is reported as "record 0".
        const std::string where = label + ": record " + std::to_string(i);
        if (!body.is_object()) return R::Fail(where + " is not an object");
        const auto type = body.find("type");
        if (type == body.end() || !type->is_string() || type->get<std::string>().empty())
            return R::Fail(where + " has no \"type\" text");
        PackageRecord record{type->get<std::string>(), {}, {}};
        if (const auto key = body.find("key"); key != body.end()) {
            if (!key->is_string()) return R::Fail(where + ": \"key\" is not a text");
            record.key = key->get<std::string>();
            // An empty key counts as no key, so several records may have one; any other key must
            // be unique in the package.
            if (!record.key.empty() && !keys.emplace(record.key, i).second)
                return R::Fail(where + ": key \"" + record.key + "\" is used by an earlier record");
        }
        // Moves the whole object out, "type" and "key" included, so both must have been copied
        // into the record by now. The element left in the parsed tree is null and is not read
        // again.
        record.body = std::move(body);
        manifest.records.push_back(std::move(record));
    }
    return manifest;
}

PackageResult<Done> Package::ReadManifest() {
    const Entry* entry = Find(kRecordsEntry);
    if (!entry) return PackageResult<Done>::Fail("no package.json");
    // Records have a limit of their own, tested on the declared size before anything is inflated.
    // ReadEntry then holds the data to that size.
    if (entry->size > limits_.maxRecordsBytes)
        return PackageResult<Done>::Fail("package.json is " + ByteCount(entry->size) + ", more than the limit of " +
                                         ByteCount(limits_.maxRecordsBytes));
    auto bytes = ReadEntry(kRecordsEntry);
    if (!bytes) return PackageResult<Done>::Fail(bytes.error());
    auto manifest = ParseManifest(*bytes, kRecordsEntry, limits_.maxJsonDepth);
    if (!manifest) return PackageResult<Done>::Fail(manifest.error());
    // Every text resource must name an indexed file, so a broken reference shows when the package
    // is opened and not at the first use of the text.
    for (const auto& [resource, path] : manifest->texts)
        if (!Find(path)) return PackageResult<Done>::Fail("package.json: text resource " + resource + " names missing entry " + path);
    // Stored last, so manifest_ stays empty if any check above fails.
    manifest_ = std::move(manifest).value();
    return Done{};
}

const Package::Entry* Package::Find(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

// The pointers lead into the package's own manifest, in file order, and are valid only while the
// package lives.
std::vector<const PackageRecord*> Package::RecordsOfType(std::string_view type) const {
    std::vector<const PackageRecord*> out;
    for (const auto& record : manifest_.records)
        if (record.type == type) out.push_back(&record);
    return out;
}

const PackageRecord* Package::FindRecord(std::string_view key) const {
    // An empty key marks a record without one, so it must not match the first such record.
    if (key.empty()) return nullptr;
    for (const auto& record : manifest_.records)
        if (record.key == key) return &record;
    return nullptr;
}

std::vector<std::string> Package::EntryNames() const { return order_; }

bool Package::HasEntry(std::string_view name) const { return Find(name) != nullptr; }

// Gives 0 both for a missing entry and for an empty one; HasEntry tells them apart.
std::uint64_t Package::EntrySize(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->size : 0;
}

// Inflates one entry and returns it only if exactly the declared number of bytes came out. With a
// declared size of 10, an entry that yields 11 fails inside the loop and one that yields 9 fails
// after it. Each call inflates again, as nothing is cached here.
PackageResult<QByteArray> Package::ReadEntry(std::string_view name) const {
    const std::string label(name);
    const Entry* entry = Find(name);
    if (!entry) return PackageResult<QByteArray>::Fail(label_ + ": no entry " + label);
    zip_file_t* file = zip_fopen_index(zip_->handle, entry->index, 0);
    if (!file) return PackageResult<QByteArray>::Fail(label_ + ": entry " + label + " cannot be opened: " + zip_strerror(zip_->handle));
    QByteArray out;
    // The declared size was held to maxEntryBytes when the entry was indexed, so this reservation
    // is bounded.
    out.reserve(static_cast<qsizetype>(entry->size));
    char chunk[64 * 1024];
    // Errors in the loop are noted here instead of returned, so that the file is closed on every
    // path.
    std::string failure;
    while (true) {
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            failure = std::string("corrupt data: ") + zip_file_strerror(file);
            break;
        }
        if (got == 0) break;
        // A lying directory size must not let the entry grow past what was checked against the limits.
        if (static_cast<std::uint64_t>(out.size()) + static_cast<std::uint64_t>(got) > entry->size) {
            failure = "inflates past its declared size of " + ByteCount(entry->size);
            break;
        }
        out.append(chunk, static_cast<qsizetype>(got));
    }
    zip_fclose(file);
    if (failure.empty() && static_cast<std::uint64_t>(out.size()) != entry->size)
        failure = "truncated (" + ByteCount(static_cast<std::uint64_t>(out.size())) + " of " + ByteCount(entry->size) + ")";
    if (!failure.empty()) return PackageResult<QByteArray>::Fail(label_ + ": entry " + label + ": " + failure);
    return out;
}

bool Package::HasText(std::string_view resource) const { return manifest_.texts.find(resource) != manifest_.texts.end(); }

// Two steps: the resource name gives an entry path, and that entry is read. The path was found to
// exist at opening, so for a known resource only the reading itself can fail.
PackageResult<QByteArray> Package::Text(std::string_view resource) const {
    const auto it = manifest_.texts.find(resource);
    if (it == manifest_.texts.end()) return PackageResult<QByteArray>::Fail(label_ + ": no text resource " + std::string(resource));
    return ReadEntry(it->second);
}

// Decodes a picture once and answers later calls from images_, which changes even though the
// method is const. Failures are not stored, so a bad picture is read and refused again on each
// call.
PackageResult<QImage> Package::Image(std::string_view name) const {
    if (const auto it = images_.find(name); it != images_.end()) return it->second;
    auto bytes = ReadEntry(name);
    if (!bytes) return PackageResult<QImage>::Fail(bytes.error());
    const std::string label = label_ + ": picture " + std::string(name);
    QBuffer buffer(&bytes.value());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Goes by the bytes and not by the name, so a JPEG stored under a .png name still decodes.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "jpg")
        return PackageResult<QImage>::Fail(label + " is neither PNG nor JPEG");
    // Taken from the picture's header before any pixels are decoded. A small file can declare huge
    // dimensions, and this refuses it before memory for the full picture is needed.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > limits_.maxImageSide || size.height() > limits_.maxImageSide)
        return PackageResult<QImage>::Fail(label + " is larger than " + std::to_string(limits_.maxImageSide) + " pixels a side");
    QImage image = reader.read();
    if (image.isNull()) return PackageResult<QImage>::Fail(label + " cannot be decoded: " + reader.errorString().toStdString());
    images_.emplace(std::string(name), image);
    return image;
}

// Pictures already handed out stay valid, because QImage shares its pixels by reference count; the
// next Image call decodes afresh.
void Package::DropDecodedImages() const { images_.clear(); }

// Writes an entry to a real file under the folder and returns its path, reusing a file from an
// earlier call when name and size match.
PackageResult<std::string> Package::ExtractTo(std::string_view name, const std::string& folder) const {
    const Entry* entry = Find(name);
    if (!entry) return PackageResult<std::string>::Fail(label_ + ": no entry " + std::string(name));
    // The file name is a hash over package name, label, entry name, checksum and size, so the
    // entry's own path never reaches the disk. New content with another checksum or size gets
    // another file. 32 hex digits keep 128 bits of the hash.
    QByteArray identity = QByteArray::fromStdString(manifest_.name + '\n' + label_ + '\n' + std::string(name) + '\n' +
                                                    std::to_string(entry->crc) + '\n' + std::to_string(entry->size));
    QString fileName = QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(32));
    const QString suffix = QFileInfo(QString::fromStdString(std::string(name))).suffix().toLower();
    // The suffix is kept only if it is 1 to 8 ASCII letters or digits: "clip.MP4" ends in ".mp4",
    // while a name without a suffix gets the bare hash.
    bool plainSuffix = !suffix.isEmpty() && suffix.size() <= 8;
    for (const QChar c : suffix) plainSuffix = plainSuffix && c.isLetterOrNumber() && c.unicode() < 128;
    if (plainSuffix) fileName += QLatin1Char('.') + suffix;
    const QDir dir(QString::fromStdString(folder));
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        return PackageResult<std::string>::Fail("cannot create folder " + folder);
    const QString path = dir.filePath(fileName);
    // The size is compared on disk, so a file cut short or grown since then is written again. A
    // match skips the inflating altogether.
    if (QFileInfo(path).isFile() && static_cast<std::uint64_t>(QFileInfo(path).size()) == entry->size) return path.toStdString();
    auto bytes = ReadEntry(name);
    if (!bytes) return PackageResult<std::string>::Fail(bytes.error());
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // partial file under the final name for a later call to find.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit())
        return PackageResult<std::string>::Fail("cannot write " + path.toStdString() + ": " + out.errorString().toStdString());
    return path.toStdString();
}

}  // namespace omb
