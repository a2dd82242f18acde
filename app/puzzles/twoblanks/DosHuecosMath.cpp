/*
 * These functions work from their arguments alone and share no state; the row is built one ring at
 * a time, shifting the earlier rings at each step.
 */
#include "app/puzzles/twoblanks/DosHuecosMath.h"

namespace omb::puzzles {

FilaDosHuecos DisponerDosHuecos(int aros, double xPlantilla) {
    FilaDosHuecos f;
    for (int i = 0; i < aros; ++i) {
        double x = xPlantilla;
        // With the template at 0, three rings go from 0, to -4.5 and 4.5, to -9, 0 and 9, and the
        // caps land at -13.5 and 13.5.
        if (i >= 1) {
            for (double& c : f.centros) c -= 4.5;
            x = f.centros.back() + xPlantilla + 9;
        }
        f.centros.push_back(x);
    }
    if (!f.centros.empty()) {
        f.tapaIzquierda = f.centros.front() - 4.5;
        f.tapaDerecha = f.centros.back() + 4.5;
    }
    return f;
}

double GiroArrastre(double movimientoVertical, double rootSpeed) {
    return movimientoVertical * rootSpeed * 0.017453292;
}

QStringList CarasDelAro(const QString& caracter, const QStringList& letras, const QStringList& numeros, int bloques,
                        bool& ok) {
    ok = caracter.size() == 1;
    if (!ok) return {};
    const QChar c = caracter[0];
    const QStringList& aro = c.isLetter() ? letras : c.isDigit() ? numeros : QStringList();
    QStringList caras;
    // The block count fixes the length: three faces on four blocks end in one "_", and surplus
    // faces are dropped.
    for (int k = 0; k < bloques; ++k) caras << (k < aro.size() ? aro[k] : QStringLiteral("_"));
    return caras;
}

}  // namespace omb::puzzles
