#pragma once
// World-unit maths of the dial games (no Qt Quick): angles in degrees about z, counter-clockwise.

#include <string>
#include <vector>

namespace omb::dial {

// Safe: the number under the mark for a dial turned by `z` degrees (0 to 99).
int NumeroSeleccionado(double z);
// Safe: the lowest angle, searched from 0 upward in steps of `paso` degrees, showing `numero`.
double AnguloDeNumero(int numero, double paso);
// Safe: the combination shown so far, "12-40-7" ("-" after every entry but the last of the combination).
std::string TextoCombinacion(const std::vector<int>& entradas, std::size_t longitud);

// Phone: the rotary dial's layout. The finger stop sits at a fixed angle; the hole of digit d
// (1 first, 0 last) lies counter-clockwise from it, so dialling d turns the dial clockwise by
// AnguloHueco(d) - kAnguloTope.
inline constexpr double kAnguloTope = -60.0;
inline constexpr double kRadioHueco = 11.0;  // half the angle a hole takes, degrees
double AnguloHueco(int digito);              // in the dial's own frame
// The hole of `digito` on a dial turned by `z` touches the finger stop.
bool HuecoEnTope(int digito, double z);
// Phone: the rotation's z component (as a quaternion) is in (-0.05, 0.05]: the dial is back upright.
bool DialEnReposo(double z);
// Phone: "0943" → 943; "" or more than nine digits → -1.
long long NumeroMarcado(const std::string& digitos);

}  // namespace omb::dial
