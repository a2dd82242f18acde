#pragma once
// A level of the stand-alone jigsaw, as the mini-games package holds it.

#include <string>

#include "app/puzzles/common/LectorNivel.h"

namespace omb {

inline constexpr const char* kTipoNivelPuzzle = "NivelPuzzle";

struct NivelPuzzle {
    std::string imagen;
    int columnas = 4;
    int filas = 3;
    int cantidadPiezasCorrectasAlInicio = 1;
    std::string escena;
};

NivelPuzzle LeerNivelPuzzle(LectorNivel& lector);

}  // namespace omb
