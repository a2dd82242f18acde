#include "app/puzzles/pictures/Pictures.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

// Read as the game reads it; its picture must be in the package, and the game must be winnable.
void CheckPuzzleManager(RecordCheck& check) {
    for (const char* field : {"filas", "columnas", "inicio"}) check.lector.Leido(field);
    check.lector.Imagen("imagen");
    const auto read = pictures::LeerNivelPiezas(check.record.body);
    if (!read.ok()) return check.Error(read.error);
    for (const auto& e : pictures::ComprobarNivelPiezas(read.level).errors) check.Error(e);
}

}  // namespace omb::pack
