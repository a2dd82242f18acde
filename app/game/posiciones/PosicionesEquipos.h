#pragma once
// `PosicionesEquipos`: the positions bar of the game scene. One circle per trial of the team's
// route, the bar filled up to the team's step, and a marker per team of the game on the circle of
// its step (the other teams' steps arrive in the stored preferences with every state reply).

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class controlBaseJuego;

class PosicionesEquipos : public Component {
public:
    // Makes one circle under the circles' container, labelled with its trial number.
    using PlantillaCirculo = std::function<GameObject&(GameObject& parent, int numero)>;

    Ref<controlBaseJuego> baseJuego;
    GameObject* panel = nullptr;
    GameObject* panelCirculos = nullptr;
    ui::Layout* imageCirculo = nullptr;  // the template's placement; hidden once the bar is laid out
    PlantillaCirculo crearCirculo;
    std::vector<ui::Layout*> imagenesCirculos;
    ui::Layout* center = nullptr;  // gives the markers' height
    ui::Image* barraPosicionEquipo = nullptr;
    ui::Layout* posicionMiEquipo = nullptr;
    ui::Layout* posicionEquipo2 = nullptr;
    ui::Layout* posicionEquipo3 = nullptr;
    ui::Layout* posicionEquipo4 = nullptr;
    int posMiEquipo = 0;
    int posEquipo2 = 0;
    int posEquipo3 = 0;
    int posEquipo4 = 0;

    // Lays out the bar for the session's trials (once the session has its adventure).
    void cargarPosiciones();
    bool Cargado() const { return cargado_; }
    // Where the circle of `paso` sits: its horizontal anchor, or nothing outside 1..N.
    std::optional<double> CentroDe(int paso) const;

protected:
    void Update(double dt) override;

private:
    void Dibujar();
    std::array<ui::Layout*, 4> Marcadores() const {
        return {posicionMiEquipo, posicionEquipo2, posicionEquipo3, posicionEquipo4};
    }
    bool cargado_ = false;
};

// Builds the bar under `parent` (the game's main screen) on an object "PosicionesEquipos":
// "Barra" (the fill picture), "Circulos" with the template "Circulo" and the copies
// "Circulo1".."CirculoN" (each with its "Numero"), "Centro", and the markers "MiEquipo",
// "Equipo2", "Equipo3", "Equipo4".
PosicionesEquipos& ConstruirPosiciones(GameObject& parent, Ref<controlBaseJuego> baseJuego);

}  // namespace omb
