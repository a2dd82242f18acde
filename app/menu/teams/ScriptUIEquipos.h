#pragma once
// `ScriptUIEquipos`: the team screen ("controladorMenuEquipos"). Shows the team's name and its
// members (the captain first, with a badge), lets the captain remove members, lets anyone rename
// the team, and lets a member who is not the captain leave it.

#include <QString>
#include <QStringList>
#include <functional>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/menu/teams/BaseDeDatosEquipos.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class ScriptUIEquipos;

// One member row: its text, the remove button and the captain badge; it keeps the user name
// it was made for.
class FilaMiembroEquipo : public Component {
public:
    ui::Text* txtUser = nullptr;
    ui::Text* txtLabelUser = nullptr;
    ui::Button* botRejected = nullptr;
    GameObject* imgCaptain = nullptr;
    QString usuario;
    Ref<ScriptUIEquipos> pantalla;

    void PulsaRejected();
};

class ScriptUIEquipos : public Component {
public:
    using PlantillaFila = std::function<FilaMiembroEquipo&(GameObject& container)>;

    explicit ScriptUIEquipos(AjustesEquipos ajustes = {}) : ajustes_(std::move(ajustes)) {}

    GameObject* canvasPrincipal = nullptr;
    // Makes a popup already holding the no-connection texts; the rename popups replace them.
    BaseDeDatosInMenu::PopupTemplate plantillaSinConexion;
    ui::InputField* inputNombreEquipo = nullptr;
    ui::Text* txtCapitan = nullptr;  // kept for the record; nothing uses it
    GameObject* contenedorJugadoresEquipo = nullptr;
    PlantillaFila plantillaFila;
    Ref<FilaMiembroEquipo> cellToDelete;
    GameObject* AlertDeleteMessage = nullptr;
    GameObject* AlertAbandonMessage = nullptr;
    GameObject* panelEditarNombreEquipo = nullptr;
    GameObject* panelMiEquipo = nullptr;
    GameObject* loadingTeamMembers = nullptr;
    QString nombreEquipo;
    QString miembroAEliminar;
    GameObject* botAbandonar = nullptr;

    // Actions.
    void PulsarEditarNombreEquipo();
    void PulsarCancelarEditarNombreEquipo();
    void PulsarGuardarNombreEquipo();
    void botYesAlertEliminaJugador();
    void botYesAlertAbandonaEquipo();
    void EnciendeLoadingMiEquipo();
    void PulsaBotLogIn();
    // A row's remove button.
    void PulsaRejected(FilaMiembroEquipo& fila);

    // Handlers called by the gateway.
    void RespuestaMiembrosEquipo(const QStringList& miembros);
    void RespuestaDBEditarEquipo(const QString& respuesta);
    void RespuestaDeleteMember(const QString& callback);
    void RespuestaSalirDeEquipo(const QString& callback);

    // The rows now in the container (rows being removed are not counted).
    std::vector<FilaMiembroEquipo*> Filas() const;

protected:
    void OnEnable() override;

private:
    void InstanciaDato(int index, const QString& usuarioFila);
    void MostrarError(const QString& ErrorKey);

    AjustesEquipos ajustes_;
};

}  // namespace omb
