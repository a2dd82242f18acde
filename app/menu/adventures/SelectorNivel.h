#pragma once
// `SelectorNivel`: the adventure carousel. It draws one card per adventure of the list reply, one
// page dot per card, keeps the stored "Aventura" in step with the page shown, and moves to the
// booked adventure or the linked tutorial. The city button opens the city list.

#include "app/menu/hub/ConexionesMenu.h"
#include <QByteArray>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class DatosBloqueAventura;
class HorizontalScrollSnap;
class ListaCiudades;
class PaginationManager;

class SelectorNivel : public Component, public ISelectorNivel {
public:
    static constexpr const char* kObjeto = "panelSelectorNivel";

    using PlantillaTarjeta = std::function<DatosBloqueAventura&(GameObject& panel)>;
    using PlantillaPunto = std::function<GameObject&(GameObject& panelCirculos)>;

    static SelectorNivel* De(App& app);

    PlantillaTarjeta bloqueAventura;  // the card template
    GameObject* panelCirculos = nullptr;
    PlantillaPunto imageCirculo;  // the page dot template
    GameObject* panel = nullptr;  // where new cards are made
    Ref<HorizontalScrollSnap> horizontalScrollSnap;
    Ref<PaginationManager> paginationManager;
    Ref<ui::Button> botonSelecionarCiudad;
    // The city list; found as "ListaCiudades" when unset.
    Ref<ListaCiudades> listaCiudades;
    int minImageNum = 0;  // the page of the stored adventure
    std::string escenaInicial = "menuPrincipal";

    // Replaces every card with one per adventure record of `datos` (the list reply). False when the
    // reply cannot be read (the carousel is then left empty and disabled).
    bool PintarAventuras(const QByteArray& datos);
    // The page changed: stores its adventure as "Aventura".
    void SeleccionarAventura();
    // Goes to the booked adventure's page, or to the first page whose game has started.
    void SeleccionarAventuraReserva(int id);
    // Goes to the tutorial linked to the current page's adventure.
    void ClickTutorial();
    // Goes to the (last) page of that adventure; nothing when none holds it.
    void IrAAventura(int id);
    // The city list picked another city: store it and start the menu again.
    void ObtenerAventurasCiudad();
    void MostrarPanelesModoInicial();
    void MostrarPanelesCompletos(bool estado) override;
    void ComprobarTodosLosBotones();

    // The cards, in page order.
    std::vector<DatosBloqueAventura*> Tarjetas() const;
    ListaCiudades* Ciudades();

protected:
    void Start() override;

private:
    Task<> MostrarPanelesCompletosCo(bool estado);
};

}  // namespace omb
