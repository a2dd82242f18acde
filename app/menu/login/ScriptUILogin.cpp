/*
 * Runs the sign-in form and the profile, which share one screen. Sign-in, saving and deletion
 * first go through ProbarConexion, then to BaseDeDatosCuenta, whose replies come back to the
 * handlers here. A successful sign-in alone leaves the form up; the profile replaces it once
 * RespuestaTengoEquipo brings a team name, or when the screen is next enabled with the login flag
 * set. CargarDatos copies the saved data into the inputs, both to show the profile and to undo an
 * edit.
 */
#include "app/menu/login/ScriptUILogin.h"

#include "app/backend/CartelAviso.h"
#include "app/backend/ClavesPrefs.h"
#include "app/backend/SesionGuardada.h"
#include "app/menu/common/Construir.h"
#include "app/menu/hub/ConexionesMenu.h"
#include "app/menu/hub/ReglasEquipo.h"
#include "app/menu/hub/ScriptUIMenuPrincipal.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"

namespace omb {

using menu::Mostrar;

// ---- screen shown ------------------------------------------------------------------------------

void ScriptUILogin::OnEnable() {
    if (!panelLog) return;  // not wired yet: the screen design activates it once it is
    const bool signedIn = Leer(app().Get<Prefs>(), claves::kLogueado) == 1;
    Mostrar(panelLog, !signedIn);
    Mostrar(panelLogOut, signedIn);
    if (signedIn) CargarDatos();
}

void ScriptUILogin::CargarDatos() {
    const auto& prefs = app().Get<Prefs>();
    if (usuarioInput) usuarioInput->SetText(QString::fromStdString(Leer(prefs, claves::kUsuario)).toUpper());
    if (email) email->SetText(QString::fromStdString(Leer(prefs, claves::kEmail)));
    if (telefono) {
        // A stored 0 means no phone and shows as an empty field, not as "0".
        const int phone = Leer(prefs, claves::kTelefono);
        telefono->SetText(phone != 0 ? QString::number(phone) : QString());
    }
    if (pass) {
        pass->SetContentType(ui::InputField::ContentType::Password);
        pass->SetText(QString::fromStdString(app().Get<CredentialStore>().Read(kClaveCredencial).value_or("")));
    }
}

// Shows the popup for a text key, and not just for errors: ResModificarUsuario uses it for success
// too. The main menu's template wins over the screen's own; with neither, nothing is shown.
void ScriptUILogin::MostrarError(const QString& ErrorKey) {
    auto* menuUi = UIMenuPrincipal.get();
    const auto& plantilla = menuUi && menuUi->plantillaCartel ? menuUi->plantillaCartel : plantillaCartel;
    if (!plantilla) return;
    CartelAviso& popup = plantilla(canvasPrincipal ? *canvasPrincipal : gameObject());
    popup.LanzarAviso(ErrorKey, QString(), 2);
}

// ---- sign-in -----------------------------------------------------------------------------------

void ScriptUILogin::PulsaOKLogin() {
    // The inputs are read inside the callback, so what is sent is the text present when it runs.
    // `usuario` is kept because RespuestaDBLogin stores it.
    ProbarConexion<ScriptUILogin>(*this, [](ScriptUILogin& screen) {
        screen.app().log().Info("Internet Available!");
        screen.usuario = screen.logUser ? screen.logUser->text() : QString();
        screen.password = screen.logPassword ? screen.logPassword->text() : QString();
        if (auto* account = BaseDeDatosCuenta::De(screen.app())) account->Login(screen.usuario, screen.password);
    });
}

void ScriptUILogin::RespuestaDBLogin(const QString& respuesta, const std::vector<protocol::DataLogin>& dataLogin) {
    auto& prefs = app().Get<Prefs>();
    // An "OK" without records falls through to the connection error, so `front()` is not called on
    // an empty list.
    if (respuesta == QLatin1String("OK") && !dataLogin.empty()) {
        Guardar(prefs, claves::kUsuario, usuario.toStdString());
        Guardar(prefs, claves::kEmail, dataLogin.front().email);
        Mostrar(panelLog, true);
    } else if (respuesta == QLatin1String("KO")) {
        Guardar(prefs, claves::kLogueado, 0);
        MostrarError(QStringLiteral("UsuarioPassIncorrectos"));
    } else {
        MostrarError(QStringLiteral("ErrorConexion"));
    }
}

void ScriptUILogin::RespuestaTengoEquipo(int idTeam, const QString& nombreTeam, const QString& idCapitan) {
    auto* menuUi = UIMenuPrincipal.get();
    // An empty name means no team: the button is repainted, while the panels and the saved team
    // stay as they are.
    if (nombreTeam.isEmpty()) {
        if (menuUi) menuUi->PintarBotonEquipo(false);
        return;
    }
    // Saved first, so that everything below, down to the card check, runs with the new team in
    // Prefs.
    GuardarEquipo(app().Get<Prefs>(), idTeam, nombreTeam, idCapitan);
    Mostrar(panelLogOut, true);
    CargarDatos();
    Mostrar(panelLog, false);
    if (menuUi) {
        menuUi->PintarBotonEquipo(true);
        if (menuUi->panelCargarAventuras && menuUi->panelCargarAventuras->activeSelf())
            if (auto* loading = BuscarBajo<IVentanaCarga>(menuUi->panelCargarAventuras))
                loading->CerrarVentanaCarga(false);
    }
    ComprobarTodasLasFichas(app());
}

// ---- profile -----------------------------------------------------------------------------------

void ScriptUILogin::ModoEdicion(bool editando) {
    Mostrar(botonCancelarEditar, editando);
    Mostrar(botonGuardarCambios, editando);
    Mostrar(botonEliminarUsuario, editando);
    Mostrar(panelRepetirPass, editando);
    Mostrar(botonEditar, !editando);
    Mostrar(botonLogOut, !editando);
    Mostrar(botonCambiarIdioma, !editando);
    for (ui::InputField* field : {usuarioInput, email, telefono, pass, repetirPass})
        if (field) field->SetInteractable(editando);
}

void ScriptUILogin::PulsarEditar() {
    ModoEdicion(true);
}

// Also the way out of edit mode after a save has succeeded or failed. CargarDatos puts the saved
// values back over whatever was typed.
void ScriptUILogin::PulsarCancelarEdicion() {
    ModoEdicion(false);
    // A repeat typed before cancelling must not be compared at the next save.
    if (repetirPass) repetirPass->SetText(QString());
    CargarDatos();
}

void ScriptUILogin::GuardarCambios() {
    // The values are read before the connection check and captured by copy, so the password sent
    // is the one compared with the repeat, even if the inputs change meanwhile.
    const QString name = usuarioInput ? usuarioInput->text() : QString();
    const QString mail = email ? email->text() : QString();
    const QString phone = telefono ? telefono->text() : QString();
    const QString secret = pass ? pass->text() : QString();
    const QString repeat = repetirPass ? repetirPass->text() : QString();
    // An empty repeat skips the comparison, so changing only the email needs no second password.
    // With "abc" and "abd" the save stops here and edit mode stays on.
    if (!repeat.isEmpty() && repeat != secret) {
        auto* screen = app().scenes().Find<ScriptUILogin>(BaseDeDatosCuenta::kPantallaLogin);
        (screen ? screen : this)->MostrarError(QStringLiteral("PassDiferente"));
        return;
    }
    ProbarConexion<ScriptUILogin>(*this, [name, mail, phone, secret](ScriptUILogin& screen) {
        auto* account = BaseDeDatosCuenta::De(screen.app());
        if (!account) return;
        const QString id = QString::fromStdString(Leer(screen.app().Get<Prefs>(), claves::kIdUsuario));
        account->UpdateUser(id, name, mail, phone, secret);
    });
}

void ScriptUILogin::ResModificarUsuario(const RespuestaModificarUsuario& dato) {
    using Resultado = RespuestaModificarUsuario::Resultado;
    switch (dato.resultado) {
        case Resultado::Fallo:
            MostrarError(QStringLiteral("UsuarioError"));
            PulsarCancelarEdicion();
            return;
        // Edit mode and the typed values are kept, so the user can try another name; the other two
        // outcomes leave edit mode.
        case Resultado::UsuarioYaExiste:
            MostrarError(QStringLiteral("UsuarioYaExiste"));
            return;
        case Resultado::Modificado:
            MostrarError(QStringLiteral("UsuarioModificado"));
            // Must be stored before PulsarCancelarEdicion, which reloads the name input from Prefs
            // and would otherwise show the old name.
            Guardar(app().Get<Prefs>(), claves::kUsuario, dato.dato.name);
            usuario = QString::fromStdString(dato.dato.name);
            password = QString::fromStdString(dato.dato.pass);
            PulsarCancelarEdicion();
            return;
    }
}

// ---- account deletion, logout, language --------------------------------------------------------

void ScriptUILogin::EliminarUsuario() {
    ProbarConexion<ScriptUILogin>(*this, [](ScriptUILogin& screen) {
        screen.app().log().Info("pulsamos borrar");
        if (auto* account = BaseDeDatosCuenta::De(screen.app())) account->DeleteUser();
    });
}

void ScriptUILogin::RespuestaBorrarUsuario(bool borrado) {
    if (borrado) {
        app().log().Info("eliminado");
        // A deleted account takes the same way out as the logout button.
        LogOut();
        return;
    }
    app().log().Info("error al borrar");
    MostrarError(QStringLiteral("ErrorInesperado"));
}

void ScriptUILogin::LogOut() {
    if (auto* teams = BaseDeDatosEquipos::De(app())) teams->SalirDeEquipo(true);
}

void ScriptUILogin::ReiniciarIdioma() {
    auto& prefs = app().Get<Prefs>();
    Borrar(prefs, claves::kIdiomaSeleccionado);
    prefs.Save();  // the language choice reaches permanent storage at once
    // Loaded after the erase, so the scene starts with no language chosen in Prefs.
    app().scenes().Load(ajustes_.primeraEscena);
}

}  // namespace omb
