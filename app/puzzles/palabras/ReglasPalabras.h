#pragma once
// The word board's geometry and text measures, plain and testable: where the slots go, how a tile
// moves toward a point, and the font size a text gets when sized to fit its box.

#include <QString>
#include <vector>

namespace omb::palabras {

// A point on the board, in world units, y upwards.
struct Punto {
    double x = 0, y = 0;
    bool operator==(const Punto&) const = default;
};

double Distancia(Punto a, Punto b);

// Slot centres, row by row and left to right, for rows of `largos` tiles of w × h around
// `centro`: rows lie h apart, tiles w apart, the block centred on `centro`. Laid out as the board
// builds them: each new row moves the earlier ones up by h / 2, each new tile moves its row left
// by w / 2.
std::vector<Punto> DisponerHuecos(const std::vector<int>& largos, Punto centro, double w, double h);

// `desde` moved toward `hacia` by at most `paso`, never past it.
Punto MoverHacia(Punto desde, Punto hacia, double paso);

// The font size (pixels) automatic best fit gives one line of `texto` in a box of `ancho` × `alto`
// pixels, between `minimo` and `maximo`; 0 for an empty text. Glyph widths are estimated per
// character class so the measure is the same with or without a font engine (headless runs).
int TamanoAjustado(const QString& texto, double ancho, double alto, int minimo, int maximo);

}  // namespace omb::palabras
