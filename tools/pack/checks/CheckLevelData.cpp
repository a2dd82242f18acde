#include "app/puzzles/pipes/Pipes.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

// Pipes: read as the game reads it; the stored rotations must carry water from a source to the
// end piece, along the route the hints follow.
void CheckLevelData(RecordCheck& check) {
    for (const char* field : {"Row", "Column", "Data", "Route", "escena"}) check.lector.Leido(field);
    const auto read = pipes::LeerLevelData(check.record.body);
    if (!read.ok()) return check.Error(read.error);
    const auto result = pipes::ComprobarLevelData(read.level);
    for (const auto& e : result.errors) check.Error(e);
}

}  // namespace omb::pack
