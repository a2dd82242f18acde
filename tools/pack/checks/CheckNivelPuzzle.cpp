/*
 * Warns when the pieces placed at the start reach columnas times filas, such as 12 in a 4 by 3
 * jigsaw.
 */
#include "app/puzzles/jigsaw/NivelPuzzle.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

void CheckNivelPuzzle(RecordCheck& check) {
    const NivelPuzzle n = LeerNivelPuzzle(check.lector);
    if (n.cantidadPiezasCorrectasAlInicio >= n.columnas * n.filas)
        check.Warning("cantidadPiezasCorrectasAlInicio places every piece at start: the jigsaw solves itself");
}

}  // namespace omb::pack
