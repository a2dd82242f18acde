#include "app/puzzles/chips/Chips.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

// Read as the game reads it, then checked for a board the player can finish.
void CheckMinigame(RecordCheck& check) {
    for (const char* field : {"holes"}) check.lector.Leido(field);
    const auto read = chips::LeerNivelFichas(check.record.body);
    if (!read.ok()) return check.Error(read.error);
    for (const auto& e : chips::ComprobarNivelFichas(read.level).errors) check.Error(e);
}

}  // namespace omb::pack
