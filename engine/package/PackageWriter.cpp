/*
 * Collects named entries and one JSON root in memory, then turns them into a zip with libzip.
 * Names are checked as entries come in, so the build step can add them without looking for
 * clashes. The zip is made in a memory buffer, package.json first and the entries after it, then
 * copied out; writing to disk is only a last step on those bytes. Building changes no member, so
 * it can be repeated or followed by more entries.
 */
#include "engine/package/PackageWriter.h"

#include "engine/package/EntryName.h"

#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <zip.h>

namespace omb {

namespace {

constexpr time_t kFixedTime = 1577836800;  // 2020-01-01, any fixed instant keeps builds repeatable

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// Decides by the end of the name alone, in lower case: "foto.PNG" is stored, "textos.csv" is
// deflated.
bool PackageWriter::StoredAsIs(const std::string& name) {
    const std::string lower = Lower(name);
    for (const char* suffix : {".png", ".jpg", ".jpeg", ".webm", ".mp4", ".ogg", ".opus", ".mp3"}) {
        const std::string s(suffix);
        if (lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0) return true;
    }
    return false;
}

PackageResult<Done> PackageWriter::AddEntry(const std::string& name, QByteArray bytes) {
    if (const std::string problem = EntryNameProblem(name); !problem.empty())
        return PackageResult<Done>::Fail(name + ": " + problem);
    if (name == "package.json") return PackageResult<Done>::Fail("package.json is written by the package itself");
    for (const auto& item : items_)
        if (item.name == name) return PackageResult<Done>::Fail(name + ": added twice");
    items_.push_back({name, std::move(bytes)});
    return Done{};
}

void PackageWriter::SetRecords(nlohmann::json root) { root_ = std::move(root); }

PackageResult<QByteArray> PackageWriter::Build() const {
    // Works on a copy, so the caller's root stays without "format". The root must be an object or
    // null, since nlohmann::json throws when another kind is indexed by a string.
    nlohmann::json root = root_;
    root["format"] = 1;
    const std::string records = root.dump(1, '\t');

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        zip_error_fini(&error);
        return PackageResult<QByteArray>::Fail("cannot make a zip buffer");
    }
    // Closing or discarding the archive gives up one reference to its source; this extra one keeps
    // the buffer alive so that it can be read back below.
    zip_source_keep(target);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!zip) {
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_source_free(target);
        return PackageResult<QByteArray>::Fail("cannot start a zip: " + text);
    }
    zip_error_fini(&error);

    // The error text belongs to the archive, so it is copied before zip_discard frees it.
    auto fail = [&](const std::string& what) {
        const std::string text = what + ": " + zip_strerror(zip);
        zip_discard(zip);
        zip_source_free(target);
        return PackageResult<QByteArray>::Fail(text);
    };
    // libzip neither copies nor frees the data here, so records and items_ must stay unchanged
    // until zip_close. The source belongs to the archive once zip_file_add succeeds; before that
    // it has to be freed by hand.
    auto add = [&](const std::string& name, const char* data, std::size_t size, bool store) -> bool {
        zip_source_t* source = zip_source_buffer(zip, data, size, 0);
        if (!source) return false;
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        const auto i = static_cast<zip_uint64_t>(index);
        return zip_set_file_compression(zip, i, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : 9) == 0 &&
               zip_file_set_mtime(zip, i, kFixedTime, 0) == 0;
    };
    if (!add("package.json", records.data(), records.size(), false)) return fail("cannot add package.json");
    for (const auto& item : items_)
        if (!add(item.name, item.bytes.constData(), static_cast<std::size_t>(item.bytes.size()), StoredAsIs(item.name)))
            return fail("cannot add " + item.name);
    // Compression and writing happen here, so bad data sources show up now. A failed close leaves
    // the archive open, which is why fail can still discard it.
    if (zip_close(zip) != 0) return fail("cannot finish the zip");

    QByteArray out;
    if (zip_source_open(target) != 0) {
        zip_source_free(target);
        return PackageResult<QByteArray>::Fail("cannot read the built zip");
    }
    char chunk[64 * 1024];
    zip_int64_t got = 0;
    while ((got = zip_source_read(target, chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<qsizetype>(got));
    zip_source_close(target);
    zip_source_free(target);
    if (got < 0) return PackageResult<QByteArray>::Fail("cannot read the built zip");
    return out;
}

PackageResult<Done> PackageWriter::WriteFile(const std::string& path) const {
    auto bytes = Build();
    if (!bytes) return PackageResult<Done>::Fail(bytes.error());
    // A short write skips commit, and QSaveFile then drops its temporary file, leaving whatever
    // was at the path before.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return PackageResult<Done>::Fail("cannot write " + path + ": " + file.errorString().toStdString());
    return Done{};
}

}  // namespace omb
