/*
 * Fills and shows the scheduled-game window from data that the start of the adventure has already
 * read, and makes no request itself. From its previous-game panel, control goes back through
 * `loadAssetBundle` to the card, which creates the tutorial game or opens the booking page.
 */
#include "app/menu/launch/ControladorInicioPartida.h"

#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/common/Construir.h"
#include "app/menu/common/MenuComun.h"
#include "app/menu/launch/InicioAventura.h"
#include "engine/scene/GameObject.h"
#include "protocol/DateTime.h"

namespace omb {

using menu::Mostrar;

void ControladorInicioPartida::CargarVentanaEquipos(const std::vector<protocol::DataIniEquipos>& dataIniEquipos,
                                                    const protocol::DataIniTiempos& dataIniTiempos) {
    Mostrar(panelPrincipal ? panelPrincipal : &gameObject(), true);
    if (txtSPCPFechaPartida) {
        // dd-MM-yyyy HH:mm, from the backend's yyyy-MM-dd HH:mm:ss.
        if (const auto fecha = protocol::ParseDateTime(dataIniTiempos.Fecha_Mostrar)) {
            // The pieces are cut by position: "2030-05-09 18:30:00" gives "09", "05", "2030" and
            // "18:30", shown as "09-05-2030 18:30".
            const QString t = QString::fromStdString(protocol::FormatDateTime(*fecha));
            txtSPCPFechaPartida->SetText(t.mid(8, 2) + '-' + t.mid(5, 2) + '-' + t.left(4) + ' ' + t.mid(11, 5));
        } else {
            // A date that cannot be parsed is shown as it came.
            txtSPCPFechaPartida->SetText(QString::fromStdString(dataIniTiempos.Fecha_Mostrar));
        }
    }
    // Stops at the shorter of the two lists, so extra teams are dropped and buttons without a team
    // keep their earlier state.
    for (std::size_t i = 0; i < dataIniEquipos.size() && i < equiposPanelPartidaProgramada.size(); ++i) {
        auto* button = equiposPanelPartidaProgramada[i];
        if (!button) continue;
        // Enabled before the label is looked up, so a button with no "Texto" child still becomes
        // active, only without a name.
        button->SetInteractable(true);
        if (auto* label = button->gameObject().Find("Texto"))
            if (auto* text = label->GetComponent<ui::Text>())
                text->SetText(QString::fromStdString(dataIniEquipos[i].name));
    }
}

// The label is set on each press because it depends on the card: a tutorial creates a game,
// another adventure is booked. Without a card it reads as a normal adventure.
void ControladorInicioPartida::PulsaBotPartidaAnterior() {
    const auto* card = loadAssetBundle.get();
    if (botonReservarDesdeAnterior)
        PonerTexto(botonReservarDesdeAnterior,
                   card && card->EsTutorial() ? QStringLiteral("CREARPARTIDA") : QStringLiteral("PLAY"));
    Mostrar(panelPartidaAnterior, true);
}

// Needs both the start component and its card; if either is missing the press does nothing.
void ControladorInicioPartida::ReservarDesdeAnterior() {
    const auto* inicio = loadAssetBundle.get();
    auto* card = inicio ? inicio->ficha.get() : nullptr;
    if (!card) return;
    if (inicio->EsTutorial())
        card->CrearPartidaTutorial();
    else
        card->IrAReservar();
}

void ControladorInicioPartida::PulsarSalirCuentaAtras() {
    Mostrar(panelPrincipal ? panelPrincipal : &gameObject(), false);
}

}  // namespace omb
