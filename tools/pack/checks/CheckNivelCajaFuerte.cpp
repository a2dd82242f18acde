/*
 * Reads the level through the record's own reader, then warns when combinacion has nine numbers or
 * more.
 */
#include "app/puzzles/dial/NivelesDial.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

void CheckNivelCajaFuerte(RecordCheck& check) {
    const NivelCajaFuerte n = LeerNivelCajaFuerte(check.lector);
    if (n.combinacion.size() > 8) check.Warning("combinacion has more than 8 numbers: it does not fit on the screen");
}

}  // namespace omb::pack
