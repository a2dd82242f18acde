#pragma once
// `LoadAssetBundle`: the game controls of an adventure card, as far as the adventure list needs
// them. Given the card's adventure it asks the backend for the signed-in player's status of it
// ("ComprobarAventuraUsuario") and sets the card's buttons, panels and booking-code texts from the
// reply; it holds the card's booking button (a web page, or the tutorial request), the card's own
// tutorial game ("CrearPartidaTutorial") and the area check of the adventure's start.
//
// The package step that follows a booked status (fetch or load the adventure package, then the
// start button) is not part of this class: it is handed over through `CargarBundle`.

#include "app/menu/hub/ConexionesMenu.h"
#include <QString>
#include <functional>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

class BaseDeDatosInMenu;
class SelectorNivel;
class VentanaTutorial;

class LoadAssetBundle : public Component, public IFichaAventura {
public:
    Ref<BaseDeDatosInMenu> dbMenu;  // found when the card starts
    Ref<ui::Image> imageCargando;
    Ref<ui::Text> textoCarga;
    Ref<ui::Button> botonDownload;
    GameObject* panelCodigoReserva = nullptr;  // the card's booking-code panel
    GameObject* panelIrAMiniJuego = nullptr;   // go to the linked tutorial first
    Ref<ui::Button> botonIniciar;
    Ref<ui::Button> botonReservar;
    Ref<ui::Button> botonIntroducirCodigo;
    Ref<ui::Button> botonPartidaAnterior;
    Ref<ui::Button> botonReservarAnterior;
    Ref<ui::Text> CodigoReserva;             // the booking code on the card
    Ref<ui::Text> CodigoReservaEnPrincipal;  // and on the card's main panel
    Ref<VentanaTutorial> ventanaTutorial;    // found as "panelSolicitarTutorial" when unset
    protocol::DatoAventura datoAventura;
    std::optional<protocol::DatoAventuraUsuario> datoAventuraUsuario;
    int idPartida = 0;
    Ref<SelectorNivel> selectorNievel;  // the carousel holding this card
    // While this panel (the ready check's countdown) is shown, status checks do nothing.
    GameObject* panelCuentaAtras = nullptr;
    // The package step of a booked adventure; `continuar` is true for a game already started.
    std::function<void(LoadAssetBundle&, bool continuar)> CargarBundle;

    // Keeps the adventure and checks the player's status of it.
    void CargarDatosAventura(const protocol::DatoAventura& dato);
    void ComprobarAventuraUsuario() override;
    // The player's game of this adventure has started (from the last status reply).
    bool PartidaEmpezada() const { return datoAventuraUsuario && datoAventuraUsuario->partidaEmpezada; }

    // Inside the adventure's start area (always when "IniciarAventuraGPSFueraArea" is 0).
    bool ComprobarUbicacion() const;
    // The booking button: the adventure's booking page, or for a tutorial the request window.
    void IrAReservar();
    void MostrarIntroducirCodigoReserva();
    // A tutorial game for the stored "Aventura"; its booking code goes to the card.
    void CrearPartidaTutorial();
    // Brings the card of the linked tutorial forward.
    void EmpezarMinijuego();

protected:
    void Start() override;

private:
    Task<> ComprobarAventuraUsuarioCall();
    Task<> CrearPartidaTutorialCall();
    void TextosCodigo(const QString& texto);
    void EtiquetaReservar(const char* key);
    void MostrarPanelInformacion();
};

}  // namespace omb
