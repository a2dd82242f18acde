#include "app/puzzles/pictures/Pictures.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

// Read as the game reads it; its picture must be in the package, and the game must be winnable.
void CheckScoreManager(RecordCheck& check) {
    for (const char* field : {"imagen", "finalscore", "escena", "spots"}) check.lector.Leido(field);
    check.lector.Imagen("imagen");
    const auto read = pictures::LeerNivelBuscar(check.record.body);
    if (!read.ok()) return check.Error(read.error);
    for (const auto& e : pictures::ComprobarNivelBuscar(read.level).errors) check.Error(e);
}

}  // namespace omb::pack
