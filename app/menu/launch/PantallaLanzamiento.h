#pragma once
// Screen designs of the game launch, drawn above the adventure cards: the ready check with its four
// team slots and its two notices, the countdown with its tip card and the scheduled-game window.
// All start hidden. `EquiparFicha` gives an adventure card its start and the notices over it (too
// late, the linked tutorial game).

#include "engine/scene/GameObject.h"

namespace omb {

class ControladorCuentAtras;
class ControladorEquiposListos;
class ControladorInicioPartida;
class InicioAventura;
class LoadAssetBundle;

struct PantallasLanzamiento {
    ControladorEquiposListos* equiposListos = nullptr;
    ControladorCuentAtras* cuentaAtras = nullptr;
    ControladorInicioPartida* partidaProgramada = nullptr;
};

// `capaMensajes`: where the ready check's popups go.
PantallasLanzamiento BuildPantallasLanzamiento(GameObject& canvas, GameObject* capaMensajes);

// Adds the card's package step and its start beside its controls, wires its download and start
// buttons and, while the countdown is shown, keeps the card from refreshing its status.
InicioAventura& EquiparFicha(LoadAssetBundle& ficha, const PantallasLanzamiento& pantallas);

}  // namespace omb
