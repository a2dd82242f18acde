#pragma once
// `ListaCiudades`: the city list of the adventure carousel. It asks the backend for the cities
// ("ObtenerCiudades") when it starts, lists them as buttons (a city not yet playable, Habilitada
// not 1, cannot be pressed), keeps the city the player picked and shows its name on the carousel's
// city button. Accepting another city than the stored one asks for that city's adventures.

#include <QString>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

// Whoever fetches the adventure list (the booking controller's list request) offers this, so that
// the city list can ask for the adventures of a new city without knowing it.
class PideAventuras {
public:
    virtual ~PideAventuras() = default;
    virtual void ObtenerAventuras() = 0;
};

class ListaCiudades : public Component {
public:
    static constexpr const char* kObjeto = "ListaCiudades";
    static constexpr const char* kNombreCiudadBoton = "NombreCiudadBoton";

    using PlantillaCiudad = std::function<ui::Button&(GameObject& content, const protocol::Ciudad& ciudad)>;

    std::vector<protocol::Ciudad> ciudades;  // the last reply, in reply order
    int CiudadSelecionada = 0;               // the id of the city picked (0: none yet)
    // The text of the carousel's city button; found as "NombreCiudadBoton" when unset.
    Ref<ui::Text> NombreCiudadBoton;
    GameObject* PanelSelecionarCiudad = nullptr;  // the list's panel, shown while choosing
    GameObject* content = nullptr;                // where the city buttons go
    PlantillaCiudad plantillaCiudad;              // one city button
    std::vector<Ref<ui::Button>> botones;         // in reply order
    // Asks the booking controller for the adventures again (which stores the new city). Unset: the
    // first PideAventuras of the open scenes.
    std::function<void()> obtenerAventuras;

    static ListaCiudades* De(App& app);

    void ObtenerCiudades();
    void OnItemSelected(int index);
    void SetTextoBoton(const QString& nombre);
    // The panel's accept button.
    void PulsarSeleccionarCiudad();
    void AbrirSeleccion();
    void CerrarSeleccion();

protected:
    void Start() override;

private:
    Task<> ObtenerCiudadesCall();
    void PintarCiudades();
    ui::Text* TextoBoton();
};

// "ListaCiudades", shown, under `parent`, with its hidden panel "PanelSelecionarCiudad": title,
// the scrolling list "scrollRect/content", and the buttons "botonAceptarCiudad" and
// "botonCerrarCiudad". The carousel's city button opens it (AbrirSeleccion).
ListaCiudades& BuildListaCiudades(GameObject& parent);

}  // namespace omb
