/*
 * Each reader fills a level from a LectorNivel, reports bad data through Problema and, for most
 * fields, carries on with a usable value instead of failing. Struct defaults serve as the fallback
 * for the ring games, and built-in letters for the lock. The swap rings and the lock also get
 * checks across fields, so that the level returned can be solved by the player's moves. In the
 * lock the word is read first, because its length sets how many wheels the later steps build.
 */
#include "app/puzzles/rings/NivelesAnillos.h"

#include <algorithm>
#include <cmath>

namespace omb {

NivelSpinner LeerNivelSpinner(LectorNivel& lector) {
    NivelSpinner n;
    n.imagen = lector.Imagen("imagen");
    if (n.imagen.empty()) lector.Problema("imagen: the spinner needs a picture");
    n.anillos = lector.Entero("anillos", n.anillos, 2, 6);
    n.casiBienPuestaPieza = lector.Real("casiBienPuestaPieza", n.casiBienPuestaPieza, 0, 45);
    n.escena = lector.Texto("escena");
    return n;
}

namespace {

// Turns as angles in [0, 360), to compare them.
double Normal(double a) {
    // fmod keeps the sign of its input, so -120 stays -120 and needs the added 360 to become 240;
    // 360 itself becomes 0.
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

template <class T, std::size_t N>
bool Leer3(LectorNivel& lector, std::vector<T> leidos, std::array<T, N>& out, const char* field) {
    // An empty list counts as not given and is not reported. In both false cases out keeps its
    // previous values, here the struct's defaults.
    if (leidos.empty()) return false;
    if (leidos.size() != N) {
        lector.Problema(std::string(field) + ": needs " + std::to_string(N) + " values, one per ring");
        return false;
    }
    std::copy(leidos.begin(), leidos.end(), out.begin());
    return true;
}

}  // namespace

NivelMoverCirculo LeerNivelMoverCirculo(LectorNivel& lector) {
    NivelMoverCirculo n;
    n.imagen = lector.Imagen("imagen");
    Leer3(lector, lector.Enteros("segmentos", 2, 24), n.segmentos, "segmentos");
    NivelMoverCirculo porDefecto;
    const bool giros = Leer3(lector, lector.Reales("giros", -360, 360), n.giros, "giros");
    const bool inicio = Leer3(lector, lector.Reales("inicio", -360, 360), n.inicio, "inicio");
    // Swapping only permutes the rings' turns: the start must be a permutation of what they need.
    std::array<double, 3> a{}, b{};
    for (std::size_t i = 0; i < 3; ++i) {
        a[i] = Normal(n.giros[i]);
        b[i] = Normal(n.inicio[i]);
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b) {
        lector.Problema("inicio: the rings' start turns are not the giros in another order, so no swap can solve it");
        // The two lists are replaced together, since one given list may not match the other's
        // default. For example, giros 0, 90, 180 without inicio meets the default 240, 0, 120, and
        // both return to the defaults.
        if (giros || inicio) {
            n.giros = porDefecto.giros;
            n.inicio = porDefecto.inicio;
        }
    }
    n.escena = lector.Texto("escena");
    return n;
}

std::vector<std::string> Caracteres(const std::string& texto) {
    std::vector<std::string> out;
    for (const char c : texto) {
        // A byte 10xxxxxx continues the character before it.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !out.empty())
            out.back() += c;
        else
            out.emplace_back(1, c);
    }
    return out;
}

NivelCircularScroll LeerNivelCircularScroll(LectorNivel& lector) {
    constexpr std::size_t kMaxRuedas = 8, kMaxLetras = 30;
    NivelCircularScroll n;
    n.palabra = Caracteres(lector.Texto("palabra"));
    // The limit counts characters, not bytes, because the word is already split.
    if (n.palabra.empty() || n.palabra.size() > kMaxRuedas) {
        lector.Problema("palabra: the lock needs a word of 1 to " + std::to_string(kMaxRuedas) + " letters");
        n.palabra = Caracteres("FARO");
    }
    const std::size_t ruedas = n.palabra.size();
    std::vector<std::string> listas = lector.Textos("letras");
    if (listas.empty()) listas = {"ABCDEFGHIJ"};
    if (listas.size() != 1 && listas.size() != ruedas) {
        lector.Problema("letras: needs one list for every wheel, or one for all of them");
        listas.resize(1);
    }
    for (std::size_t i = 0; i < ruedas; ++i) {
        auto letras = Caracteres(listas[listas.size() == 1 ? 0 : i]);
        // Sorting a copy brings equal letters together for adjacent_find while the wheel keeps the
        // level's order.
        auto orden = letras;
        std::sort(orden.begin(), orden.end());
        const bool repetidas = std::adjacent_find(orden.begin(), orden.end()) != orden.end();
        if (letras.size() < 2 || letras.size() > kMaxLetras || repetidas) {
            lector.Problema("letras: wheel " + std::to_string(i + 1) + " needs 2 to " + std::to_string(kMaxLetras) +
                            " different letters");
            letras = Caracteres("ABCDEFGHIJ");
        }
        if (std::find(letras.begin(), letras.end(), n.palabra[i]) == letras.end()) {
            lector.Problema("palabra: letter " + std::to_string(i + 1) + " (" + n.palabra[i] +
                            ") is not on its wheel, so the lock cannot be opened");
            // Adding the letter keeps the rule that each letter of the word is on its wheel. It
            // can take a full wheel of 30 to 31.
            letras.push_back(n.palabra[i]);
        }
        n.letras.push_back(std::move(letras));
    }
    const std::string inicio = lector.Texto("inicio");
    n.inicio = Caracteres(inicio);
    if (!inicio.empty() && n.inicio.size() != ruedas) lector.Problema("inicio: needs one letter per wheel");
    // Extra letters are cut and absent ones become empty strings, which the loop below turns into
    // the wheel's first letter. For FARO with inicio AB, wheels 3 and 4 start on their first
    // letters.
    n.inicio.resize(ruedas);
    for (std::size_t i = 0; i < ruedas; ++i) {
        const auto& letras = n.letras[i];
        if (n.inicio[i].empty() || std::find(letras.begin(), letras.end(), n.inicio[i]) == letras.end()) {
            if (!n.inicio[i].empty())
                lector.Problema("inicio: letter " + std::to_string(i + 1) + " is not on its wheel");
            n.inicio[i] = letras.front();
        }
    }
    n.escena = lector.Texto("escena");
    return n;
}

}  // namespace omb
