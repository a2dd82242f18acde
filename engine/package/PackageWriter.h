#pragma once
// Builds a package. Entries keep the order they were added in; every entry gets the same fixed
// time stamp so the same input always gives the same bytes. Already-compressed media (pictures,
// videos) are stored as they are; texts and records are deflated.

#include "engine/package/PackageResult.h"

#include <QByteArray>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace omb {

class PackageWriter {
public:
    // Fails for an unsafe or repeated name.
    PackageResult<Done> AddEntry(const std::string& name, QByteArray bytes);
    // package.json; "format" is filled in.
    void SetRecords(nlohmann::json root);

    PackageResult<QByteArray> Build() const;
    // Writes the package atomically (temporary file, then rename): a reader never sees half a file.
    PackageResult<Done> WriteFile(const std::string& path) const;

    // Whether an entry of that name is stored rather than deflated.
    static bool StoredAsIs(const std::string& name);

private:
    struct Item {
        std::string name;
        QByteArray bytes;
    };
    std::vector<Item> items_;
    nlohmann::json root_ = nlohmann::json::object();
};

}  // namespace omb
