#pragma once
// The game's number texts: the clock digits, the duration sent with a finished step, and the
// out-of-time banner of the end screen.

#include <QString>
#include <array>

namespace omb::juego {

// Six digit texts of a time in seconds: [0] seconds units, [1] seconds tens, [2] minutes units,
// [3] minutes tens, [4] hours units, [5] hours tens. Above 35999 s the hours fill both digits from
// their text (its first two characters).
std::array<QString, 6> DigitosReloj(int segundos);

// "H:MM:SS" of a total in seconds: hours padded to two digits up to 35999 s, as they are beyond.
QString TextoDuracion(int segundos);

// The two texts of the out-of-time banner (`fuera` first) for a system language's English name.
std::array<QString, 2> FinalChungoTxts(const QString& idiomaSistema);

}  // namespace omb::juego
