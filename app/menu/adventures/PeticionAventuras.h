#pragma once
// `PeticionAventuras`: the adventure list request of the booking controller. The booking controller
// (its ObtenerAventuras and its tutorial game) hands over to this component, which sits on the
// booking controller's object and drives the list's loading panel ("panelDescargar").
//
// A request unloads every loaded content package, shows the loading panel, posts
// "ObtenerAventuras" (idioma, ciudad, IdReserva, ModoPrueba) and has the carousel draw the cards;
// a connection error shows "NoInternet" and the request starts again after the pause.

#include <QString>
#include <functional>
#include <optional>

#include "app/menu/cities/ListaCiudades.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class SelectorNivel;

class PeticionAventuras : public Component, public PideAventuras {
public:
    static constexpr const char* kErrorDescarga = "Error de descarga";

    static PeticionAventuras* De(App& app);

    // Shown while the list loads and hidden when it is drawn (this object when unset).
    GameObject* controlador = nullptr;
    GameObject* campoCodigo = nullptr;  // the booking-code field, hidden while loading
    GameObject* panelDescargar = nullptr;
    Ref<ui::Image> imageCargando;
    Ref<ui::Text> tituloDescargar;
    Ref<ui::Text> textoCarga;
    Ref<ui::InputField> inputCodigoReserva;  // receives the code of the booking controller's tutorial game
    Ref<SelectorNivel> selectorNivel;        // found as "panelSelectorNivel" when unset
    Ref<ListaCiudades> listaCiudades;        // found as "ListaCiudades" when unset
    // The city of the first booking entry when the booking controller holds entries.
    std::function<std::optional<int>()> ciudadReserva;

    void ObtenerAventuras() override;
    // A tutorial game of that adventure; its booking code goes into the code field.
    void CrearPartidaTutorial(int idAventura);

private:
    Task<> ObtenerAventurasCall();
    Task<> CrearPartidaTutorialCall(int idAventura);
    SelectorNivel* Selector();
    ListaCiudades* Ciudades();
};

}  // namespace omb
