/*
 * Reads the safe and phone levels through a `LectorNivel`, reporting problems to it while still
 * returning a level. Rejected values are left out or fall back to the struct's defaults, so the
 * scene builders always receive lists that agree with each other.
 */
#include "app/puzzles/dial/NivelesDial.h"

#include <algorithm>

namespace omb {

NivelCajaFuerte LeerNivelCajaFuerte(LectorNivel& lector) {
    NivelCajaFuerte n;
    auto combinacion = lector.Enteros("combinacion", 0, 99);
    // An empty list leaves the default combination 12, 40, 7 in place, so the safe never gets a
    // combination without numbers.
    if (combinacion.empty())
        lector.Problema("combinacion: the safe needs at least one number from 0 to 99");
    else
        n.combinacion = std::move(combinacion);
    n.escena = lector.Texto("escena");
    return n;
}

namespace {

bool Digitos(const std::string& s) {
    // The length limit matches `NumeroMarcado`, which returns -1 above nine digits.
    return !s.empty() && s.size() <= static_cast<std::size_t>(kMaxDigitosTelefono) &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

NivelTelefono LeerNivelTelefono(LectorNivel& lector) {
    NivelTelefono n;
    n.rotatorio = lector.Logico("rotatorio", n.rotatorio);
    n.tiempo = lector.Real("tiempo", n.tiempo, 1, 3600);
    n.numero = lector.Texto("numero");
    if (!Digitos(n.numero)) {
        lector.Problema("numero: \"" + n.numero + "\" is not 1 to 9 digits, so it cannot be dialled");
        // Clearing it tells the phone's builder to keep the number set by `load`.
        n.numero.clear();
    }
    auto numeros = lector.Textos("numeros");
    auto mensajes = lector.Textos("mensajes");
    // With different lengths the pairing is unknown, so neither list is taken.
    if (numeros.size() != mensajes.size()) {
        lector.Problema("numeros and mensajes differ in length: every number needs what it answers");
    } else {
        for (std::size_t i = 0; i < numeros.size(); ++i) {
            if (!Digitos(numeros[i])) {
                lector.Problema("numeros: \"" + numeros[i] + "\" is not 1 to 9 digits, so it cannot be dialled");
                continue;
            }
            // Both pushes stay together after the check, so skipping a bad number also skips its
            // message and the indices still match.
            n.numeros.push_back(numeros[i]);
            n.mensajes.push_back(mensajes[i]);
        }
    }
    // A number that does not answer is reported but kept; an empty one was already reported above.
    if (!n.numero.empty() && std::find(n.numeros.begin(), n.numeros.end(), n.numero) == n.numeros.end())
        lector.Problema("numero: \"" + n.numero + "\" does not answer, so the phone's own call reaches nothing");
    n.escena = lector.Texto("escena");
    return n;
}

}  // namespace omb
