#pragma once
// The screen designs of an adventure card's ranking and library panels. They fill the card's
// "panelRanking" and "panelBiblioteca" (hidden until the main menu's ranking or library tab shows
// them); popups go on the menu's canvas.

#include "engine/scene/GameObject.h"

namespace omb {

class ControladorRanking;
class ControladorBiblioteca;

// Rows are stacked from the top of the list, this many pixels each.
inline constexpr double kAltoFilaRanking = 52.0;
inline constexpr double kAltoEntradaBiblioteca = 96.0;

ControladorRanking& BuildPanelRanking(GameObject& tarjeta, GameObject& canvasPrincipal);
ControladorBiblioteca& BuildPanelBiblioteca(GameObject& tarjeta, GameObject& canvasPrincipal);
// Both panels of a card made from the card template.
void EquiparFichaResultados(GameObject& tarjeta, GameObject& canvasPrincipal);

}  // namespace omb
