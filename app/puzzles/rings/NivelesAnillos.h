#pragma once
// Levels of the ring games, as the mini-games package holds them.

#include <array>
#include <string>
#include <vector>

#include "app/puzzles/common/LectorNivel.h"

namespace omb {

inline constexpr const char* kTipoNivelSpinner = "NivelSpinner";
inline constexpr const char* kTipoNivelMoverCirculo = "NivelMoverCirculo";
inline constexpr const char* kTipoNivelCircularScroll = "NivelCircularScroll";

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

// The letter lock: a wheel per letter of `palabra`, each with its own letters (all A to J when the
// level gives none, or one list for every wheel), starting on the letters of `inicio` (each
// wheel's first letter when not given). Letters are single characters (UTF-8).
struct NivelCircularScroll {
    std::vector<std::string> palabra;
    std::vector<std::vector<std::string>> letras;  // per wheel
    std::vector<std::string> inicio;               // per wheel
    std::string escena;
};

// A text split into its characters (UTF-8 code points).
std::vector<std::string> Caracteres(const std::string& texto);

NivelSpinner LeerNivelSpinner(LectorNivel& lector);
NivelCircularScroll LeerNivelCircularScroll(LectorNivel& lector);
NivelMoverCirculo LeerNivelMoverCirculo(LectorNivel& lector);

}  // namespace omb
