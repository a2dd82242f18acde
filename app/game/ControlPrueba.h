#pragma once
// The trial screen's controller on "ControladorPrueba" in the scene "Prueba", loaded on top of the
// game scene for every trial. The session and the team synchronisation drive it through these
// operations; the clue panels, the street list and the letter game hang below it.

#include <array>

#include "app/content/model/ContentRecords.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace omb {

inline constexpr const char* kEscenaPrueba = "Prueba";
inline constexpr const char* kObjetoControladorPrueba = "ControladorPrueba";

class ControlPrueba : public Component {
public:
    // The street phase as drawn: one mark per clue shown, and the found street.
    std::array<GameObject*, 3> marcasPista{};
    GameObject* marcaCalle = nullptr;

    const PruebaSO* prueba = nullptr;
    bool pruebaInicializada = false;
    int pistaMostrada = 0;  // the highest clue shown (1 to 3)
    bool calleValidada = false;
    bool principalMostrada = false;

    void InicializarPrueba(const PruebaSO& p) {
        prueba = &p;
        pruebaInicializada = true;
    }
    // Shows clue `pista` (1 to 3) as another device announced it.
    void CargarValidarCalle(int pista) {
        if (pista > pistaMostrada) pistaMostrada = pista;
        for (int i = 0; i < 3; ++i)
            if (auto* marca = marcasPista[static_cast<std::size_t>(i)]) marca->SetActive(i < pistaMostrada);
    }
    // The street counts as found: the street phase ends on this screen.
    void AutoValidarCalle() {
        calleValidada = true;
        if (marcaCalle) marcaCalle->SetActive(true);
    }
    // The main clue and the street selector.
    void MuestraPrincipalVoid() { principalMostrada = true; }
};

}  // namespace omb
