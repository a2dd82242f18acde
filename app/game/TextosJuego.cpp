/*
 * Turns times in seconds into clock digits and duration text, and picks the out-of-time banner by
 * language. The functions are pure, and both time formats change how they treat hours after 35999
 * s, which is 9:59:59.
 */
#include "app/game/TextosJuego.h"

namespace omb::juego {

namespace {

// Units and tens of a minutes or seconds value.
void DosDigitos(int valor, QString& unidades, QString& decenas) {
    if (valor > 9) {
        const QString texto = QString::number(valor);
        decenas = texto.at(0);
        unidades = texto.at(1);
    } else {
        unidades = QString::number(valor);
        decenas = QStringLiteral("0");
    }
}

}  // namespace

// For 45296 s (12:34:56) the array reads "6", "5", "4", "3", "2", "1", from seconds units up to
// hours tens.
std::array<QString, 6> DigitosReloj(int segundos) {
    std::array<QString, 6> d;
    const int horas = segundos / 3600;
    DosDigitos(segundos % 60, d[0], d[1]);
    DosDigitos((segundos % 3600) / 60, d[2], d[3]);
    // Past this limit the hours have at least two characters, which both `at` calls need.
    if (segundos > 35999) {
        const QString texto = QString::number(horas);
        d[5] = texto.at(0);
        d[4] = texto.at(1);
    } else {
        d[4] = QString::number(horas);
        d[5] = QStringLiteral("0");
    }
    return d;
}

QString TextoDuracion(int segundos) {
    const int horas = segundos / 3600;
    const int minutos = (segundos % 3600) / 60;
    const int resto = segundos % 60;
    const QString h = segundos <= 35999 ? QStringLiteral("0") + QString::number(horas) : QString::number(horas);
    return h + QLatin1Char(':') + QStringLiteral("%1").arg(minutos, 2, 10, QLatin1Char('0')) + QLatin1Char(':') +
           QStringLiteral("%1").arg(resto, 2, 10, QLatin1Char('0'));
}

// Any language other than these three gets the English text.
std::array<QString, 2> FinalChungoTxts(const QString& idiomaSistema) {
    if (idiomaSistema == QLatin1String("Spanish")) return {QStringLiteral("FUERA"), QStringLiteral("DE TIEMPO")};
    if (idiomaSistema == QLatin1String("Basque")) return {QStringLiteral("DENBORAZ"), QStringLiteral("KANPO")};
    if (idiomaSistema == QLatin1String("French")) return {QStringLiteral("HORS"), QStringLiteral("DU TEMPS")};
    return {QStringLiteral("OUT"), QStringLiteral("OF TIME")};
}

}  // namespace omb::juego
