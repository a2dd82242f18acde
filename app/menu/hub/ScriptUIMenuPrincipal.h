#pragma once
// `ScriptUIMenuPrincipal`: the hub of the menu scene. A bar of five tabs (settings, team,
// adventures, ranking, library) switches the visible panel; badges on the ranking and library
// tabs announce new results; links open the web site, its legal pages, the map scene and the
// support contacts. It also gives other screens a short message popup and paints the team tab.

#include <QString>
#include <vector>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/menu/hub/AjustesMenu.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class ScriptUIMenuPrincipal : public Component {
public:
    // Tab numbers, as the bar holds them (child 0 of the bar is the highlight).
    enum Pestana { kAjustes = 1, kEquipo = 2, kAventuras = 3, kRanking = 4, kBiblioteca = 5 };
    static constexpr double kAnchoSeleccionada = 0.28;
    static constexpr double kAnchoNormal = 0.18;
    // The team tab's icon without a team (64 of 255 in red, green and blue).
    static QColor GrisSinEquipo() { return QColor(64, 64, 64); }

    explicit ScriptUIMenuPrincipal(AjustesMenuPrincipal settings = {}) : ajustes(std::move(settings)) {}

    GameObject* canvasPrincipal = nullptr;
    GameObject* panelBotonera = nullptr;
    GameObject* panelAjustes = nullptr;
    GameObject* panelEquipo = nullptr;
    GameObject* panelCargarAventuras = nullptr;
    GameObject* panelCodigoReserva = nullptr;
    ui::InputField* panelCodigoPartidaText = nullptr;
    GameObject* panelSelectorEquipo = nullptr;  // kept for the record; nothing uses it
    GameObject* panelSelectorNivel = nullptr;
    std::vector<GameObject*> panelesRanking;
    std::vector<GameObject*> panelesBiblioteca;
    BaseDeDatosInMenu::PopupTemplate plantillaCartel;
    ui::Text* mensajeErrorDev = nullptr;
    GameObject* botonEquipo = nullptr;
    GameObject* NotifRanking = nullptr;
    GameObject* NotifBiblio = nullptr;
    AjustesMenuPrincipal ajustes;

    // Tabs.
    void PulsarAjustesNew();
    void PulsarEquipoNew();
    void SeleccionarPanelAventuras();
    void PulsarPlayNew();
    void PulsarRankingNew();
    void PulsarBiblioNew();
    // Links.
    void AbrirMapa();
    void IrAPoliticas();
    void IrATerminos();
    void AbrirPaginaWeb();
    void PulsarLlamada();
    void PulsarWhatsApp();

    // A fresh popup under the menu layer: title `ErrorKey`, no body, closing after 3 seconds.
    void MostrarMensaje(const QString& ErrorKey);
    // The second team lookup's answer (no team when `nombreTeam` is empty).
    void ControlMiEquipo(int idTeam, const QString& nombreTeam, const QString& idCapitan);
    void ControlSiUsuarioAunExiste(bool existe);
    void MoverBotonera(int botonAMover);
    // The team tab: white and enabled with a team, grey and disabled without.
    void PintarBotonEquipo(bool conEquipo);
    // A refused join: the booking-code panel with its "CartelCodigo" shown, "ERROR" in its field.
    void MostrarErrorCodigo();

    // The chat message of the support link, before URL escaping.
    QString TextoWhatsApp() const;
    int PestanaSeleccionada() const { return seleccionada_; }

protected:
    void Start() override;

private:
    enum class Tarjetas { SinCambio, Completas, Resumidas };
    void Cambiar(int pestana, bool ajustesVisibles, bool equipoVisible, Tarjetas tarjetas);
    std::vector<GameObject*> PanelesDeFichas(const char* nombre) const;
    void Abrir(const QString& url) const;

    int seleccionada_ = 0;
};

}  // namespace omb
