/*
 * Builds the login screen as a tree of panels and stores pointers to its inputs, panels and
 * buttons in the ScriptUILogin that runs it. The root stays inactive during the build, so OnEnable
 * does its work with the panels in place. Form and profile are sibling panels, and OnEnable picks
 * one of them from the stored login flag. Positions are fractions of the parent, with y growing
 * upwards.
 */
#include "app/menu/login/PantallaLogin.h"

#include "app/menu/common/Construir.h"
#include "app/menu/hub/ScriptUIMenuPrincipal.h"
#include "protocol/Operations.h"

namespace omb {

// The building blocks of every screen design.
using namespace menu;  // NOLINT(google-build-using-namespace)
using Tipo = ui::InputField::ContentType;
namespace field = protocol::field;
namespace form = protocol::form;

// The profile's fields go out in "ModificarUsuario".
constexpr std::size_t Perfil(std::string_view name) {
    return BytesDe(form::kModificarUsuario, name);
}

namespace {

// A caption above its field, in one row of the form.
ui::InputField& Fila(GameObject& parent, const char* name, const char* captionKey, Tipo type, double top,
                     Limites limites) {
    // `top` is the upper edge of the row, which is 0.11 high: with 0.64 the caption takes 0.60 to
    // 0.64 and the field 0.53 to 0.595. The profile's rows start 0.12 apart, which leaves 0.01
    // between them.
    Texto(parent, std::string(name) + "Etiqueta", captionKey, "caption", Caja{{0.08, top - 0.04}, {0.92, top}});
    return menu::Campo(parent, name, captionKey, type, Caja{{0.08, top - 0.11}, {0.92, top - 0.045}}, limites);
}

}  // namespace

ScriptUILogin& BuildPanelLogin(GameObject& parent, ScriptUIMenuPrincipal* menuUi, bool visible, AjustesLogin ajustes) {
    auto& root = menu::Panel(parent, "controladorMenuLogin", "screen", Caja{{0, 0.09}, {1, 0.93}}, false).gameObject();
    auto& screen = root.AddComponent<ScriptUILogin>(std::move(ajustes));
    const auto self = RefTo(screen);
    // Without a main menu the screen puts its popups on its own object, and only if it has a
    // template of its own.
    if (menuUi) {
        screen.UIMenuPrincipal = RefTo(*menuUi);
        screen.canvasPrincipal = menuUi->canvasPrincipal;
    }

    // Sign-in form.
    auto& signIn = menu::Panel(root, "panelLog", "card", Caja{{0.05, 0.2}, {0.95, 0.9}}).gameObject();
    screen.panelLog = &signIn;
    Texto(signIn, "Titulo", "LoginTitulo", "title", Caja{{0.08, 0.86}, {0.92, 0.96}});
    Texto(signIn, "Explicacion", "LoginExplicacion", "body", Caja{{0.08, 0.68}, {0.92, 0.85}});
    // The sign-in limits come from the login form and the profile's from its own form, so the same
    // field may accept different lengths in each.
    screen.logUser =
        &Fila(signIn, "logUser", "LoginUsuario", Tipo::Standard, 0.64, Limites{BytesDe(form::kLogin, field::kUsuario)});
    screen.logPassword = &Fila(signIn, "logPassword", "LoginContrasena", Tipo::Password, 0.48,
                               Limites{BytesDe(form::kLogin, field::kPassword)});
    Boton(signIn, "BotonEntrar", "LoginEntrar", "primary", Caja{{0.15, 0.1}, {0.85, 0.22}},
          Accion(self, &ScriptUILogin::PulsaOKLogin));

    // Profile.
    auto& profile = menu::Panel(root, "panelLogOut", "card", Caja{{0.04, 0.02}, {0.96, 0.98}}, false).gameObject();
    screen.panelLogOut = &profile;
    Texto(profile, "Titulo", "PerfilTitulo", "title", Caja{{0.08, 0.92}, {0.92, 0.99}});
    screen.usuarioInput =
        &Fila(profile, "usuarioInput", "PerfilUsuario", Tipo::Standard, 0.91, Limites{Perfil(field::kUsuario)});
    screen.email = &Fila(profile, "email", "PerfilEmail", Tipo::Email, 0.79, Limites{Perfil(field::kEmail)});
    screen.telefono =
        &Fila(profile, "telefono", "PerfilTelefono", Tipo::Integer, 0.67, Limites{Perfil(field::kTelefono), 20});
    screen.pass = &Fila(profile, "pass", "PerfilContrasena", Tipo::Password, 0.55, Limites{Perfil(field::kPassword)});
    // The repeat panel spans the profile so its row lines up with the others.
    auto& repeat = Objeto(profile, "panelRepetirPass", Caja{}, false);
    screen.panelRepetirPass = &repeat;
    screen.repetirPass = &Fila(repeat, "repetirPass", "PerfilRepetirContrasena", Tipo::Password, 0.43,
                               Limites{Perfil(field::kPassword)});
    // The profile opens read-only; ScriptUILogin::ModoEdicion unlocks these same five inputs.
    for (ui::InputField* field : {screen.usuarioInput, screen.email, screen.telefono, screen.pass, screen.repetirPass})
        field->SetInteractable(false);

    screen.botonEditar = &Boton(profile, "botonEditar", "PerfilEditar", "secondary", Caja{{0.08, 0.2}, {0.92, 0.29}},
                                Accion(self, &ScriptUILogin::PulsarEditar));
    screen.botonLogOut = &Boton(profile, "botonLogOut", "PerfilCerrarSesion", "secondary",
                                Caja{{0.08, 0.1}, {0.92, 0.19}}, Accion(self, &ScriptUILogin::LogOut));
    screen.botonCambiarIdioma = &Boton(profile, "botonCambiarIdioma", "PerfilCambiarIdioma", "secondary",
                                       Caja{{0.08, 0.01}, {0.92, 0.09}}, Accion(self, &ScriptUILogin::ReiniciarIdioma));
    // Save and cancel split the strip that the edit button fills (0.08 to 0.92 across, 0.2 to 0.29
    // up), and delete takes the place of logout. The two sets overlap, so they must not be shown
    // together; ModoEdicion switches them as opposites.
    screen.botonGuardarCambios = &Boton(profile, "botonGuardarCambios", "PerfilGuardar", "primary",
                                        Caja{{0.52, 0.2}, {0.92, 0.29}}, Accion(self, &ScriptUILogin::GuardarCambios));
    screen.botonCancelarEditar =
        &Boton(profile, "botonCancelarEditar", "PerfilCancelar", "secondary", Caja{{0.08, 0.2}, {0.48, 0.29}},
               Accion(self, &ScriptUILogin::PulsarCancelarEdicion));

    // Deleting the account is final: it asks first.
    auto& confirm = menu::Confirmacion(root, "panelConfirmarEliminar", "PerfilConfirmarEliminar", "PerfilEliminarSi",
                                       "PerfilCancelar", {});
    // Both handlers hold the dialog by plain pointer, which relies on it and the two buttons
    // living under the same root. The yes handler is added once the dialog exists because it needs
    // that pointer to close it.
    GameObject* confirmRef = &confirm;
    confirm.Find("BotonSi")->GetComponent<ui::Button>()->onClick.AddListener([self, confirmRef] {
        confirmRef->SetActive(false);
        if (auto* target = self.get()) target->EliminarUsuario();
    });
    screen.botonEliminarUsuario =
        &Boton(profile, "botonEliminarUsuario", "PerfilEliminarCuenta", "danger", Caja{{0.08, 0.1}, {0.92, 0.19}},
               [confirmRef] { confirmRef->SetActive(true); });
    // Matches the state that ModoEdicion(false) sets, so the first display needs no call to it.
    for (ui::Button* button : {screen.botonGuardarCambios, screen.botonCancelarEditar, screen.botonEliminarUsuario})
        button->gameObject().SetActive(false);

    // Must come after the wiring: activating the root runs OnEnable, which chooses the panel and
    // fills the profile.
    root.SetActive(visible);
    return screen;
}

}  // namespace omb
