#pragma once
// Checks of records that the content model does not read: the mini-games' levels, one check per
// record type. A check reads its record with the game's own reader (LectorNivel), so the checker
// accepts exactly what the game plays, and adds what only an author can fix.
//
// Each check lives in its own file, checks/Check<RecordType>.cpp, defining
//     void omb::pack::Check<RecordType>(RecordCheck& check);
// The build lists every such file in the table (RecordCheckTable), so adding a game's check is
// adding its file (and linking its game's level reader in tools/pack/CMakeLists.txt).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/puzzles/common/LectorNivel.h"
#include "engine/package/Package.h"

namespace omb::pack {

struct RecordCheck {
    const PackageRecord& record;
    LectorNivel& lector;
    // Whether the folder or package holds that entry (pictures the reader saw are checked by the tool).
    std::function<bool(const std::string&)> hasEntry;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> notes;

    void Error(std::string message) { errors.push_back(std::move(message)); }
    void Warning(std::string message) { warnings.push_back(std::move(message)); }
    void Note(std::string message) { notes.push_back(std::move(message)); }
};

using RecordCheckFn = void (*)(RecordCheck&);
struct RecordCheckEntry {
    const char* type;
    RecordCheckFn check;
};

// Every record type with a check (generated from checks/Check*.cpp).
const std::vector<RecordCheckEntry>& RecordCheckTable();
// The check of a record type, or null.
RecordCheckFn FindRecordCheck(std::string_view type);

}  // namespace omb::pack
