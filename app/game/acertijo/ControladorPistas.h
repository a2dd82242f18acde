#pragma once
// `ControladorPistas`: the riddle's text clue on the game scene. When the riddle opens its button
// fills over the trial's `tiempoPistaAcertijo`; then it rings, vibrates and opens the clue panel
// with the text "PistaAcertijo_" + the trial's id. A trial without that time or text has no clue.

#include <optional>

#include "app/content/model/ContentRecords.h"
#include "engine/loop/UtilTimer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class controlBaseJuego;

class ControladorPistas : public Component {
public:
    static constexpr const char* kSonidoCampana = "campana";

    controlBaseJuego* baseJuego = nullptr;
    const PruebaSO* prueba = nullptr;
    GameObject* pista = nullptr;  // the clue panel
    ui::Text* textoPista1 = nullptr;
    ui::Button* botonPistas = nullptr;
    ui::Image* botonPistasFill = nullptr;
    GameObject* marcoAviso = nullptr;
    bool pistaLanzada = false;
    std::optional<UtilTimer> timerPista;
    double tiempo = 0;
    double maxTime = 20;
    bool pruebaInicializada = false;

    void InicializarPistas();
    void BorrarPistas();
    // The clue button: opens the panel (the attention frame goes), or closes it.
    void MostrarPistaActual();

protected:
    void Update(double dt) override;
};

// The clue button and panel of the game screen, under `parent`, with their controller.
ControladorPistas& ConstruirPistas(GameObject& parent, controlBaseJuego& base);

}  // namespace omb
