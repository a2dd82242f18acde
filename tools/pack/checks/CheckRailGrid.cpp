#include "app/puzzles/rails/Rails.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

// Rails: read as the game reads it; with every rail in its solution place the wagon must run from
// its start to the finish.
void CheckRailGrid(RecordCheck& check) {
    for (const char* field : {"gridSize", "cellSize", "obstaclesOutEditor", "finish", "wagon", "rails"})
        check.lector.Leido(field);
    const auto read = rails::LeerNivelRailes(check.record.body);
    if (!read.ok()) return check.Error(read.error);
    for (const auto& e : rails::ComprobarNivelRailes(read.level).errors) check.Error(e);
}

}  // namespace omb::pack
