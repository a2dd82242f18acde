#pragma once
// Levels of the ring games, as the mini-games package holds them.

#include <array>
#include <string>

#include "app/puzzles/common/LectorNivel.h"

namespace omb {

inline constexpr const char* kTipoNivelSpinner = "NivelSpinner";
inline constexpr const char* kTipoNivelMoverCirculo = "NivelMoverCirculo";

// A picture cut into concentric rings, each turned at random.
struct NivelSpinner {
    std::string imagen;
    int anillos = 4;
    double casiBienPuestaPieza = 5;  // degrees within which a dragged ring snaps upright
    std::string escena;              // loaded when solved; "" goes back
};

// Three rings of segments; ring i's segments are drawn turned by giros[i], ring i starts turned by
// inicio[i]. Swapping ring turns until each ring carries its own giro makes every segment upright.
struct NivelMoverCirculo {
    std::string imagen;
    std::array<int, 3> segmentos{4, 6, 8};
    std::array<double, 3> giros{0, 120, 240};
    std::array<double, 3> inicio{240, 0, 120};
    std::string escena;
};

NivelSpinner LeerNivelSpinner(LectorNivel& lector);
NivelMoverCirculo LeerNivelMoverCirculo(LectorNivel& lector);

}  // namespace omb
