#pragma once
// Turns the records of a package (or of an authoring folder) into the content records of
// ContentRecords.h, with every reference between them resolved. Bad input gives issues that name
// the record and field; errors make the content unusable, warnings do not.

#include "app/content/model/ContentRecords.h"
#include "engine/log/Log.h"
#include "engine/package/Package.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace omb {

enum class IssueKind {
    Shape,           // a record or field of the wrong shape (error)
    UnknownField,    // a field this version does not know (warning: usually a typo)
    UnknownType,     // a record type this version does not know (warning)
    MissingMedia,    // a media entry that is not there (error)
    BadReference,    // a reference to no record or to a record of the wrong type (error)
    DuplicateKey,    // two records with one key (error)
    BadCoordinates,  // a coordinate text that cannot be read: no location (warning)
    Unused,          // a record nothing refers to (warning)
};

struct ContentIssue {
    IssueKind kind;
    bool error;
    std::string record;   // e.g. PruebaSO "p1" (IdPrueba 101); empty for the package as a whole
    std::string field;    // empty when the issue is about the whole record
    std::string entry;    // the media entry concerned, if any
    std::string message;
    std::string Text() const;  // "<record> <field>: <message>"
};

// How the loader reaches media entries: in a package, or files of an authoring folder.
struct EntryLookup {
    std::function<bool(const std::string&)> has;
    std::function<PackageResult<QByteArray>(const std::string&)> read;
};

class ContentPackage;

struct ContentInspection {
    std::shared_ptr<const ContentPackage> content;  // null when there was an error
    std::shared_ptr<const ContentPackage> partial;  // always set: what could be read, for tools that go on checking
    std::vector<ContentIssue> issues;
    std::set<std::string> entries;                  // every media entry the records name
    bool HasErrors() const;
};

class ContentPackage {
public:
    // For the app: errors fail the load (the message lists them); warnings go to the log.
    static PackageResult<std::shared_ptr<const ContentPackage>> Load(std::shared_ptr<const Package> package, Log& log);
    // For tools: every issue.
    static ContentInspection Inspect(std::shared_ptr<const Package> package);
    static ContentInspection Inspect(const std::vector<PackageRecord>& records, const EntryLookup& entries,
                                     std::shared_ptr<const Package> package);

    // In record order.
    const std::deque<AventuraSO>& Aventuras() const { return aventuras_; }
    const std::deque<PruebaSO>& Pruebas() const { return pruebas_; }
    const std::deque<JuegoSO>& Juegos() const { return juegos_; }
    const std::deque<TableBonus>& Bonus() const { return bonus_; }
    // The first adventure with that ID, or nullptr.
    const AventuraSO* FindAventura(int id) const;
    // The package the records came from (null for an authoring folder).
    const std::shared_ptr<const Package>& Source() const { return package_; }

private:
    friend class ContentLoader;
    std::shared_ptr<const Package> package_;
    std::deque<AventuraSO> aventuras_;
    std::deque<PruebaSO> pruebas_;
    std::deque<JuegoSO> juegos_;
    std::deque<TableBonus> bonus_;
};

// Record type names as written in package.json.
inline constexpr const char* kTypeAventura = "AventuraSO";
inline constexpr const char* kTypePrueba = "PruebaSO";
inline constexpr const char* kTypeJuego = "JuegoSO";
inline constexpr const char* kTypeBonus = "TableBonus";

// How messages name a record: AventuraSO "aventura" (ID 1).
std::string DescribeRecord(const std::string& type, const std::string& key, const char* idField, long long id);

}  // namespace omb
