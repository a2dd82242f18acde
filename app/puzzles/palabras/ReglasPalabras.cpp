/*
 * Places the slots of a word, steps a tile toward a point and estimates a font size. The results
 * depend on the arguments alone. DisponerHuecos works incrementally, shifting what is already
 * placed as rows and tiles are added.
 */
#include "app/puzzles/palabras/ReglasPalabras.h"

#include <algorithm>
#include <cmath>

namespace omb::palabras {

double Distancia(Punto a, Punto b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::vector<Punto> DisponerHuecos(const std::vector<int>& largos, Punto centro, double w, double h) {
    std::vector<Punto> huecos;
    for (std::size_t r = 0; r < largos.size(); ++r) {
        double b = centro.y;
        if (r >= 1) {
            // Old rows go up half a row and the new one sits a full row below the last: with h = 2
            // around y = 0, two rows end at y = 1 and -1.
            for (auto& p : huecos) p.y += h / 2;
            if (!huecos.empty()) b = huecos.back().y - h;
        }
        for (int i = 0; i < largos[r]; ++i) {
            double x = centro.x;
            if (i >= 1) {
                // Only this row's slots sit exactly at b.
                for (auto& p : huecos)
                    if (p.y == b) p.x -= w / 2;
                x = huecos.back().x + w;
            }
            // b is stored unchanged, which makes the exact == above reliable.
            huecos.push_back({x, b});
        }
    }
    return huecos;
}

Punto MoverHacia(Punto desde, Punto hacia, double paso) {
    const double d = Distancia(desde, hacia);
    // The test for zero keeps the division below valid even with a negative paso.
    if (d <= paso || d == 0) return hacia;
    const double f = paso / d;
    return {desde.x + (hacia.x - desde.x) * f, desde.y + (hacia.y - desde.y) * f};
}

namespace {

// Advance of a glyph as a fraction of the font size.
double Ancho(QChar c) {
    static const QString estrechas = QStringLiteral(" .,:;'!|iljtfrIJ1()-");
    static const QString anchas = QStringLiteral("MWmwÆŒ@%");
    if (estrechas.contains(c)) return 0.32;
    if (anchas.contains(c)) return 0.88;
    if (c.isUpper() || c.isDigit()) return 0.66;
    return 0.54;
}

}  // namespace

int TamanoAjustado(const QString& texto, double ancho, double alto, int minimo, int maximo) {
    if (texto.isEmpty() || ancho <= 0 || alto <= 0) return 0;
    double em = 0;
    for (QChar c : texto) em += Ancho(c);
    constexpr double kAltoLinea = 1.18;  // line height per pixel of font size
    const double porAlto = alto / kAltoLinea;
    // For "Mil", em is 0.88 + 0.32 + 0.32 = 1.52, so a width of 80 allows 52 pixels.
    const double porAncho = em > 0 ? ancho / em : porAlto;
    const int tamano = static_cast<int>(std::floor(std::min(porAlto, porAncho)));
    // The clamp comes last, so minimo wins even if the text then overflows the box.
    return std::clamp(tamano, minimo, maximo);
}

}  // namespace omb::palabras
