#pragma once
// `ScriptUILogin`: the settings tab's login screen ("controladorMenuLogin"). Shows the sign-in
// form while nobody is signed in, and the profile (view, edit, save, delete, log out, ask for
// the language again) once a player with a team is.

#include <QString>
#include <functional>
#include <vector>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/menu/hub/AjustesMenu.h"
#include "app/menu/login/BaseDeDatosCuenta.h"
#include "app/menu/teams/BaseDeDatosEquipos.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class ScriptUIMenuPrincipal;

// Set in the screen design.
struct AjustesLogin {
    std::string primeraEscena = kPrimeraEscena;  // loaded afresh to ask for the language again
};

class ScriptUILogin : public Component, public IRespuestaTengoEquipo {
public:
    explicit ScriptUILogin(AjustesLogin ajustes = {}) : ajustes_(std::move(ajustes)) {}

    GameObject* canvasPrincipal = nullptr;
    GameObject* panelLog = nullptr;
    GameObject* panelLogOut = nullptr;
    Ref<ScriptUIMenuPrincipal> UIMenuPrincipal;
    // The popup template when the screen stands alone (the scene "menuLogin"), without the menu's.
    BaseDeDatosInMenu::PopupTemplate plantillaCartel;
    ui::InputField* logUser = nullptr;
    ui::InputField* logPassword = nullptr;
    QString usuario;
    QString password;
    ui::InputField* usuarioInput = nullptr;
    ui::InputField* email = nullptr;
    ui::InputField* telefono = nullptr;
    ui::InputField* pass = nullptr;
    ui::InputField* repetirPass = nullptr;
    ui::Button* botonEditar = nullptr;
    ui::Button* botonCancelarEditar = nullptr;
    ui::Button* botonLogOut = nullptr;
    ui::Button* botonGuardarCambios = nullptr;
    ui::Button* botonEliminarUsuario = nullptr;
    ui::Button* botonCambiarIdioma = nullptr;
    GameObject* panelRepetirPass = nullptr;

    // Actions.
    void PulsaOKLogin();
    void PulsarEditar();
    void PulsarCancelarEdicion();
    void GuardarCambios();
    void EliminarUsuario();
    void LogOut();
    void ReiniciarIdioma();

    // Handlers called by the gateway.
    // `respuesta`: "OK" with the records, "KO" (refused) or "Error" (no exchange).
    void RespuestaDBLogin(const QString& respuesta, const std::vector<protocol::DataLogin>& dataLogin);
    void RespuestaTengoEquipo(int idTeam, const QString& nombreTeam, const QString& idCapitan) override;
    void ResModificarUsuario(const RespuestaModificarUsuario& dato);
    void RespuestaBorrarUsuario(bool borrado);
    // A fresh popup under `canvasPrincipal` from the main menu's template: no body, 2 seconds.
    void MostrarError(const QString& ErrorKey);

    // Fills the profile from the stored preferences and the credential.
    void CargarDatos();

protected:
    void OnEnable() override;

private:
    void ModoEdicion(bool editando);

    AjustesLogin ajustes_;
};

}  // namespace omb
