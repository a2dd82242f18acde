/*
 * Warns when, for all three rings, giros minus inicio leaves under 1 once whole turns are removed:
 * 365 against 5 leaves 0.
 */
#include <cmath>

#include "app/puzzles/rings/NivelesAnillos.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

void CheckNivelMoverCirculo(RecordCheck& check) {
    const NivelMoverCirculo n = LeerNivelMoverCirculo(check.lector);
    bool resuelto = true;
    for (std::size_t i = 0; i < 3; ++i)
        resuelto = resuelto && std::fmod(std::fabs(n.giros[i] - n.inicio[i]), 360.0) < 1.0;
    if (resuelto) check.Warning("inicio equals giros: the rings start solved");
}

}  // namespace omb::pack
