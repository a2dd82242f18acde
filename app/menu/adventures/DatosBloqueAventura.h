#pragma once
// `DatosBloqueAventura`: what an adventure card shows of its adventure (title, picture, difficulty
// marks, duration, place, description, feature icons) and its own panels. It sits on the card
// object beside the card's game controls (`LoadAssetBundle`), which it hands the adventure to.
// `MostrarInformacionIcono`: the explanation bubble of one feature icon.

#include <QString>
#include <functional>
#include <vector>

#include "app/menu/adventures/AjustesAventuras.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

// An icon to place: its picture and its explanation.
struct DatoIcono {
    QString icono;
    QString descripcion;
};

class MostrarInformacionIcono : public Component {
public:
    static constexpr const char* kCartel = "Cartel";
    static constexpr const char* kTextoCartel = "TextoCartel";

    GameObject* Cartel = nullptr;  // the explanation bubble
    Ref<ui::Text> TextoCartel;
    QString texto;  // the explanation, shown when the icon starts

    // The view reports the pointer or finger entering and leaving the icon.
    void OnPointerEnter();
    void OnPointerExit();

protected:
    void Start() override;
};

class DatosBloqueAventura : public Component {
public:
    // Every card carries this tag (the main menu finds the cards' ranking and library panels by it).
    static constexpr const char* kEtiqueta = "FichaAventura";
    // Mark colours: lit white, unlit grey (96 of 255).
    static QColor ColorMarcaEncendida() { return QColor::fromRgbF(1, 1, 1, 1); }
    static QColor ColorMarcaApagada() { return QColor(96, 96, 96, 255); }

    using PlantillaIcono = std::function<GameObject&(GameObject& panelIconos)>;

    explicit DatosBloqueAventura(AjustesAventuras a = {}) : ajustes(std::move(a)) {}

    AjustesAventuras ajustes;
    bool esTutorial = false;
    Ref<ui::Image> ImagenCabecera;
    GameObject* Dificultad = nullptr;  // its children are the difficulty marks (pictures)
    Ref<ui::Text> Duracion;
    Ref<ui::Text> Titulo;
    Ref<ui::Button> FlechaPrev;
    Ref<ui::Button> FlechaNext;
    Ref<ui::Text> Lugar;
    QString Latitud;  // kept for the map link, exactly as received
    QString Longitud;
    Ref<ui::Text> Descripcion;
    QString spriteMultiidioma, spritePerro, spriteEscaleras, spriteAudio;
    GameObject* panelIconos = nullptr;
    Ref<ui::Layout> Icono;          // the icon template: its place and width lay the row out
    PlantillaIcono plantillaIcono;  // makes one icon (picture, explanation bubble) in the row
    std::vector<GameObject*> Iconos;
    GameObject* panelDatos = nullptr;
    GameObject* panelInformacion = nullptr;
    GameObject* panelPrincipal = nullptr;
    GameObject* panelPartidaAnterior = nullptr;
    GameObject* panelLoading = nullptr;

    // The adventure this card shows.
    const protocol::DatoAventura& Aventura() const { return dato_; }

    // Describes the adventure and asks for the player's status of it.
    void CargarDatosAventura(const protocol::DatoAventura& datoAventura);
    // Opens the adventure's start place in the web maps.
    void abrirMapa();
    void mostrarPanelInformacion();
    // The address abrirMapa opens.
    std::string DireccionMapa() const;

private:
    void PintarIconos();
    protocol::DatoAventura dato_;
};

}  // namespace omb
