/*
 * Reads the level and warns when the tolerance casiBienPuestaPieza lies below 1; a value of
 * exactly 1 passes.
 */
#include "app/puzzles/rings/NivelesAnillos.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

void CheckNivelSpinner(RecordCheck& check) {
    const NivelSpinner n = LeerNivelSpinner(check.lector);
    if (n.casiBienPuestaPieza < 1)
        check.Warning(
            "casiBienPuestaPieza below 1 degree: a ring dragged upright may never snap, only the hint solves it");
}

}  // namespace omb::pack
