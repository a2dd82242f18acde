/*
 * Builds the team screen: a card for players without a team, the team card with its rename
 * controls and member list, two confirmation dialogs and a loading indicator. BuildPanelEquipos
 * adds the ScriptUIEquipos component early, then fills its fields with the widgets as they are
 * made and binds the buttons to its methods. It also hands over two creation functions, for the
 * no-connection popup and the member rows, so these can be made later.
 */
#include "app/menu/teams/PantallaEquipos.h"

#include "app/backend/CartelAviso.h"
#include "app/content/dictionary/TextManager.h"
#include "app/menu/common/Construir.h"
#include "app/menu/hub/ReglasEquipo.h"
#include "protocol/Operations.h"

namespace omb {

// The building blocks of every screen design.
using namespace menu;  // NOLINT(google-build-using-namespace)

namespace {
// Fixes the yes and no labels for both dialogs of this screen. The inner call needs its menu::
// prefix, since the plain name would find this function itself.
GameObject& Confirmacion(GameObject& parent, const char* name, const char* questionKey, std::function<void()> yes) {
    return menu::Confirmacion(parent, name, questionKey, "EquiposSi", "EquiposNo", std::move(yes));
}
}  // namespace

CartelAviso& CrearCartelSinConexion(GameObject& parent) {
    CartelAviso& popup = CrearCartelAviso(parent, 0);
    // The popup may lack a title or a body, so each is checked before its text is replaced.
    if (popup.titulo) popup.titulo->SetText(TextManager::SetText(parent.app(), QStringLiteral("NoInternetUniversal")));
    if (popup.texto) popup.texto->SetText(TextManager::SetText(parent.app(), QStringLiteral("NoInternetUniversalSub")));
    return popup;
}

// The row component is added before its children so that the reject button can be bound to it; the
// remaining fields then point at the children.
FilaMiembroEquipo& CrearFilaMiembro(GameObject& container) {
    auto& rowObject = menu::Panel(container, "FilaMiembro", "row").gameObject();
    auto& row = rowObject.AddComponent<FilaMiembroEquipo>();
    row.imgCaptain =
        &menu::Imagen(rowObject, "imgCaptain", "menu/capitan", "captainBadge", Caja{{0.02, 0.15}, {0.12, 0.85}})
             .gameObject();
    // The key is empty because a player's name is data and not a dictionary entry.
    row.txtUser = &Texto(rowObject, "txtUser", "", "rowText", Caja{{0.14, 0}, {0.82, 1}});
    row.txtLabelUser = &Texto(rowObject, "txtLabelUser", "", "rowCaption", Caja{{0.14, 0}, {0.82, 0.3}});
    row.botRejected = &Boton(rowObject, "botRejected", "", "iconDanger", Caja{{0.84, 0.15}, {0.98, 0.85}},
                             Accion(RefTo(row), &FilaMiembroEquipo::PulsaRejected));
    return row;
}

ScriptUIEquipos& BuildPanelEquipos(GameObject& parent, GameObject* canvasPrincipal, bool visible,
                                   AjustesEquipos ajustes) {
    auto& root =
        menu::Panel(parent, "controladorMenuEquipos", "screen", Caja{{0, 0.09}, {1, 0.93}}, false).gameObject();
    // The settings are moved into the screen here, so `ajustes` must not be read below this line.
    auto& screen = root.AddComponent<ScriptUIEquipos>(std::move(ajustes));
    const auto self = RefTo(screen);
    screen.canvasPrincipal = canvasPrincipal;
    screen.plantillaSinConexion = CrearCartelSinConexion;
    screen.plantillaFila = CrearFilaMiembro;

    Texto(root, "Titulo", "EquiposTitulo", "title", Caja{{0.06, 0.9}, {0.94, 0.98}});
    auto& none = menu::Panel(root, "SinEquipo", "card", Caja{{0.08, 0.35}, {0.92, 0.75}}).gameObject();
    Texto(none, "Texto", "EquiposSinEquipo", "body", Caja{{0.08, 0.1}, {0.92, 0.9}});

    auto& team = menu::Panel(root, "panelMiEquipo", "card", Caja{{0.04, 0.02}, {0.96, 0.88}}, false).gameObject();
    screen.panelMiEquipo = &team;
    Texto(team, "EtiquetaNombre", "EquiposNombreEquipo", "caption", Caja{{0.06, 0.9}, {0.94, 0.97}});
    // The name is limited both in bytes and in characters, because the two counts differ for
    // accented text: ten letters "ñ" are 10 characters but 20 bytes in UTF-8, the form in which
    // EditarEquipoCo sends the name.
    screen.inputNombreEquipo = &menu::Campo(
        team, "inputNombreEquipo", "", ui::InputField::ContentType::Standard, Caja{{0.06, 0.8}, {0.78, 0.89}},
        Limites{BytesNombreEquipo(), static_cast<int>(protocol::limits::kNombreEquipoChars)});
    // The field starts locked, in step with the cancel and save buttons, whose panel starts
    // hidden.
    screen.inputNombreEquipo->SetInteractable(false);
    Boton(team, "BotonEditarNombre", "EquiposEditar", "secondary", Caja{{0.8, 0.8}, {0.94, 0.89}},
          Accion(self, &ScriptUIEquipos::PulsarEditarNombreEquipo));
    // Anchors of the two buttons are fractions of this strip and not of the card: each takes 0.48
    // of its width, with a gap of 0.04 between them.
    auto& rename = Objeto(team, "panelEditarNombreEquipo", Caja{{0.06, 0.7}, {0.94, 0.79}}, false);
    screen.panelEditarNombreEquipo = &rename;
    Boton(rename, "BotonCancelar", "EquiposCancelar", "secondary", Caja{{0, 0}, {0.48, 1}},
          Accion(self, &ScriptUIEquipos::PulsarCancelarEditarNombreEquipo));
    Boton(rename, "BotonGuardar", "EquiposGuardar", "primary", Caja{{0.52, 0}, {1, 1}},
          Accion(self, &ScriptUIEquipos::PulsarGuardarNombreEquipo));
    Texto(team, "EtiquetaMiembros", "EquiposMiembros", "subtitle", Caja{{0.06, 0.61}, {0.94, 0.68}});
    auto& scroll = Objeto(team, "Jugadores", Caja{{0.04, 0.16}, {0.96, 0.6}});
    scroll.AddComponent<ui::ScrollView>().SetStyle("list");
    // The list container is a child of the object with the scroll view, so the rows put into it
    // are what scrolls.
    screen.contenedorJugadoresEquipo = &menu::Panel(scroll, "contenedorJugadoresEquipo", "verticalList").gameObject();

    // The dialogs hang from the root and not from the team card, so they are not confined to the
    // card's area. This one must be made before the leave button, whose handler captures its
    // pointer.
    auto& leaveConfirm = Confirmacion(root, "AlertAbandonMessage", "EquiposConfirmarAbandonar",
                                      Accion(self, &ScriptUIEquipos::botYesAlertAbandonaEquipo));
    screen.AlertAbandonMessage = &leaveConfirm;
    GameObject* leaveDialog = &leaveConfirm;
    // The click only opens the question; leaving itself hangs on the dialog's yes action. The
    // plain pointer relies on button and dialog sharing one root and going away together.
    screen.botAbandonar =
        &Boton(team, "botAbandonar", "EquiposAbandonar", "danger", Caja{{0.15, 0.03}, {0.85, 0.13}}, [leaveDialog] {
             leaveDialog->SetActive(true);
         }).gameObject();
    // No button built here opens this dialog; it is reached through the screen's field.
    screen.AlertDeleteMessage = &Confirmacion(root, "AlertDeleteMessage", "EquiposConfirmarEliminar",
                                              Accion(self, &ScriptUIEquipos::botYesAlertEliminaJugador));
    screen.loadingTeamMembers =
        &menu::Panel(root, "loadingTeamMembers", "spinner", Caja{{0.4, 0.4}, {0.6, 0.5}}, false).gameObject();

    // The root was created inactive and takes the requested state only now, so the screen does not
    // come up with some of its fields still unset.
    root.SetActive(visible);
    return screen;
}

}  // namespace omb
