/*
 * Reads the level and warns when the starting word already equals the solving one, an exact
 * comparison.
 */
#include "app/puzzles/rings/NivelesAnillos.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

void CheckNivelCircularScroll(RecordCheck& check) {
    const NivelCircularScroll n = LeerNivelCircularScroll(check.lector);
    if (n.inicio == n.palabra) check.Warning("inicio equals palabra: the lock starts open");
}

}  // namespace omb::pack
