#pragma once
// The two-blanks row's maths (no engine): where the rings and the end caps go, how far a drag
// turns a ring, and which faces a ring gets.

#include <QString>
#include <QStringList>
#include <vector>

namespace omb::puzzles {

// The row built ring by ring from a template at `xPlantilla`: every ring already built moves 4.5
// units left, the new one goes 9 units right of the last; the caps 4.5 units beyond the ends.
struct FilaDosHuecos {
    std::vector<double> centros;
    double tapaIzquierda = 0, tapaDerecha = 0;
};
FilaDosHuecos DisponerDosHuecos(int aros, double xPlantilla = 0);

// Degrees a drag turns a ring: the pointer's vertical movement × rootSpeed × 0.017453292.
double GiroArrastre(double movimientoVertical, double rootSpeed = 20);

// The faces of a ring for its solution `caracter` (one character): `letras` for a letter,
// `numeros` for a digit, none otherwise; each of the ring's `bloques` blocks shows face k, or "_"
// past the faces. `ok` is false (and the ring unloaded) when `caracter` is not one character.
QStringList CarasDelAro(const QString& caracter, const QStringList& letras, const QStringList& numeros, int bloques,
                        bool& ok);

}  // namespace omb::puzzles
