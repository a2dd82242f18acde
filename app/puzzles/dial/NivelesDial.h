#pragma once
// Levels of the dial games (safe and phone), as the mini-games package holds them.

#include <string>
#include <vector>

#include "app/puzzles/common/LectorNivel.h"

namespace omb {

inline constexpr const char* kTipoNivelCajaFuerte = "NivelCajaFuerte";
inline constexpr const char* kTipoNivelTelefono = "NivelTelefono";
inline constexpr int kMaxDigitosTelefono = 9;

struct NivelCajaFuerte {
    std::vector<int> combinacion{12, 40, 7};  // numbers 0 to 99
    std::string escena;
};

// What a call reaches: the numbers that answer, each with what is heard (its transcript: a text
// key of the language file, or the words themselves).
struct NivelTelefono {
    bool rotatorio = true;
    double tiempo = 50;  // s before the phone dials `numero` by itself
    std::string numero;  // the number dialled by itself
    std::vector<std::string> numeros;
    std::vector<std::string> mensajes;
    std::string escena;
};

NivelCajaFuerte LeerNivelCajaFuerte(LectorNivel& lector);
NivelTelefono LeerNivelTelefono(LectorNivel& lector);

}  // namespace omb
