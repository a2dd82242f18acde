/*
 * Reads a jigsaw level field by field, offering the struct's own values as defaults; a missing
 * picture is reported, yet the level is still returned.
 */
#include "app/puzzles/jigsaw/NivelPuzzle.h"

namespace omb {

NivelPuzzle LeerNivelPuzzle(LectorNivel& lector) {
    NivelPuzzle n;
    n.imagen = lector.Imagen("imagen");
    if (n.imagen.empty()) lector.Problema("imagen: the jigsaw needs a picture to cut");
    n.columnas = lector.Entero("columnas", n.columnas, 2, 8);
    n.filas = lector.Entero("filas", n.filas, 2, 8);
    // 64 matches the largest grid, 8 by 8.
    n.cantidadPiezasCorrectasAlInicio =
        lector.Entero("cantidadPiezasCorrectasAlInicio", n.cantidadPiezasCorrectasAlInicio, 0, 64);
    n.escena = lector.Texto("escena");
    return n;
}

}  // namespace omb
