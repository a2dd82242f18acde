/*
 * Turns the team screen's buttons into requests to `BaseDeDatosEquipos` and the gateway's replies
 * into rows, panels and stored preferences. A press sends a request, and the matching
 * `Respuesta...` handler later updates the widgets. The stored team id, team name and captain flag
 * are the state shared by these steps: they decide which panels and buttons show. Removing and
 * renaming also keep a name in a field of the screen, because it is needed again after the press
 * that set it.
 */
#include "app/menu/teams/ScriptUIEquipos.h"

#include "app/backend/CartelAviso.h"
#include "app/backend/ClavesPrefs.h"
#include "app/menu/common/Construir.h"
#include "app/menu/hub/ConexionesMenu.h"
#include "app/menu/hub/DispositivoMenu.h"
#include "app/menu/hub/ReglasEquipo.h"
#include "app/menu/hub/ScriptUIMenuPrincipal.h"
#include "app/menu/teams/BaseDeDatosEquipos.h"
#include "engine/store/Prefs.h"

namespace omb {

using menu::Mostrar;

// The row holds its screen as a `Ref`, so a press does nothing when that reference yields no
// screen.
void FilaMiembroEquipo::PulsaRejected() {
    if (auto* screen = pantalla.get()) screen->PulsaRejected(*this);
}

// ---- screen shown ------------------------------------------------------------------------------

void ScriptUIEquipos::OnEnable() {
    if (!panelMiEquipo) return;  // not wired yet: the screen design activates it once it is
    auto& prefs = app().Get<Prefs>();
    app().log().Info("cargando equipo");
    // Only hides the button; `RespuestaMiembrosEquipo` sets it either way once the list arrives.
    if (Leer(prefs, claves::kCapitanDelEquipo) == 1) Mostrar(botAbandonar, false);
    if (inputNombreEquipo) inputNombreEquipo->SetText(QString::fromStdString(Leer(prefs, claves::kNombreEquipo)));
    // A real team id is above 0. `RespuestaSalirDeEquipo` stores -1, so after leaving no request
    // goes and both the loader and the card stay hidden.
    const bool conEquipo = Leer(prefs, claves::kIdEquipo) > 0;
    if (conEquipo)
        if (auto* teams = BaseDeDatosEquipos::De(app())) teams->MiembrosEquipo();
    Mostrar(loadingTeamMembers, conEquipo);
    Mostrar(panelMiEquipo, conEquipo);
}

// Sends no request itself, so the loader stays up until a reply handler, or a later `OnEnable`
// without a team, hides it.
void ScriptUIEquipos::EnciendeLoadingMiEquipo() {
    Mostrar(loadingTeamMembers, true);
    Mostrar(panelMiEquipo, true);
}

void ScriptUIEquipos::PulsaBotLogIn() {
    app().scenes().Load(ajustes_.escenaLogin);
}

// ---- member list -------------------------------------------------------------------------------

std::vector<FilaMiembroEquipo*> ScriptUIEquipos::Filas() const {
    std::vector<FilaMiembroEquipo*> rows;
    if (!contenedorJugadoresEquipo) return rows;
    // A destroyed row can still be a child for a while. Just after a refresh from three members to
    // two, the container may hold five children, of which only the two new rows are returned.
    for (const auto& child : contenedorJugadoresEquipo->children())
        if (!child->destroyPending())
            if (auto* row = child->GetComponent<FilaMiembroEquipo>()) rows.push_back(row);
    return rows;
}

void ScriptUIEquipos::RespuestaMiembrosEquipo(const QStringList& miembros) {
    auto& prefs = app().Get<Prefs>();
    if (contenedorJugadoresEquipo) {
        // The pointers are gathered first so that `Destroy` is not called while walking the
        // container's own child list. An empty reply still clears the old rows.
        std::vector<GameObject*> old;
        for (const auto& child : contenedorJugadoresEquipo->children()) old.push_back(child.get());
        for (GameObject* row : old) row->Destroy();
    }
    if (inputNombreEquipo) inputNombreEquipo->SetText(QString::fromStdString(Leer(prefs, claves::kNombreEquipo)));
    if (!miembros.isEmpty()) InstanciaDato(0, miembros.front());
    // Must come before the loop below, since `InstanciaDato` reads this flag to decide on each
    // remove button. Row 0 can be made earlier because it never gets one. The flag is only raised
    // here; leaving the team resets it to 0.
    if (EsCapitan(prefs, Leer(prefs, claves::kIdCapitan))) Guardar(prefs, claves::kCapitanDelEquipo, 1);
    for (int i = 1; i < miembros.size(); ++i) InstanciaDato(i, miembros[i]);
    Mostrar(botAbandonar, Leer(prefs, claves::kCapitanDelEquipo) != 1);
    Mostrar(loadingTeamMembers, false);
}

void ScriptUIEquipos::InstanciaDato(int index, const QString& usuarioFila) {
    if (!plantillaFila || !contenedorJugadoresEquipo) return;
    FilaMiembroEquipo& row = plantillaFila(*contenedorJugadoresEquipo);
    if (auto* layout = row.gameObject().GetComponent<ui::Layout>()) layout->SetAnchors({0, 0.9}, {0, 1});
    // The bare name is kept apart from the numbered label, because removal sends it: index 1 with
    // "mikel" shows "2 - mikel" but stores "mikel".
    row.usuario = usuarioFila;
    row.pantalla = RefTo(*this);
    if (row.txtUser) row.txtUser->SetText(QString::number(index + 1) + " - " + usuarioFila);
    const bool captainRow = index == 0;
    Mostrar(row.imgCaptain, captainRow);
    // Needs both a row other than the first and a player who is captain. A captain of three
    // members sees the button on rows 2 and 3, another member on none.
    if (row.botRejected)
        row.botRejected->gameObject().SetActive(!captainRow &&
                                                Leer(app().Get<Prefs>(), claves::kCapitanDelEquipo) == 1);
}

// ---- removing a member -------------------------------------------------------------------------

void ScriptUIEquipos::PulsaRejected(FilaMiembroEquipo& fila) {
    // Nothing is sent yet, only the confirmation opens. The name is copied to the screen, so
    // confirming does not depend on the row still existing.
    cellToDelete = RefTo(fila);
    Mostrar(AlertDeleteMessage, true);
    miembroAEliminar = fila.usuario;
}

void ScriptUIEquipos::botYesAlertEliminaJugador() {
    // The callback gets the screen as an argument instead of capturing `this`, and reads
    // `miembroAEliminar` only when it runs.
    ProbarConexion<ScriptUIEquipos>(*this, [](ScriptUIEquipos& screen) {
        if (auto* teams = BaseDeDatosEquipos::De(screen.app())) teams->EliminarMiembroEquipo(screen.miembroAEliminar);
    });
}

void ScriptUIEquipos::RespuestaDeleteMember(const QString& callback) {
    if (callback == QLatin1String("done")) {
        Mostrar(AlertDeleteMessage, false);
        Mostrar(loadingTeamMembers, true);
        // The whole list is asked for again instead of dropping one row, so the numbering is
        // rebuilt too. On any other reply the confirmation stays as it was.
        if (auto* teams = BaseDeDatosEquipos::De(app())) teams->MiembrosEquipo();
        return;
    }
    Mostrar(loadingTeamMembers, false);
}

// ---- renaming ----------------------------------------------------------------------------------

void ScriptUIEquipos::PulsarEditarNombreEquipo() {
    if (auto* teams = BaseDeDatosEquipos::De(app())) teams->MiembrosEquipo();
    Mostrar(panelEditarNombreEquipo, true);
    if (inputNombreEquipo) inputNombreEquipo->SetInteractable(true);
}

void ScriptUIEquipos::PulsarCancelarEditarNombreEquipo() {
    Mostrar(panelEditarNombreEquipo, false);
    if (!inputNombreEquipo) return;
    inputNombreEquipo->SetInteractable(false);
    // Typed text is dropped in favour of the stored name, which this screen changes only after a
    // rename was accepted or the team was left.
    inputNombreEquipo->SetText(QString::fromStdString(Leer(app().Get<Prefs>(), claves::kNombreEquipo)));
}

void ScriptUIEquipos::PulsarGuardarNombreEquipo() {
    if (!inputNombreEquipo) return;
    // The name is sent, and stored, trimmed; one that breaks the rule is explained, not sent.
    const QString nombre = inputNombreEquipo->text().trimmed();
    // Both failing cases return before the connection check, leaving the panel open and the text
    // in place for correction.
    switch (ComprobarNombreEquipo(nombre)) {
        case NombreEquipo::Vacio:
            MostrarError(QStringLiteral("NombreEquipoVacio"));
            return;
        case NombreEquipo::DemasiadoLargo:
            MostrarError(QStringLiteral("NombreEquipoDemasiadoLargo"));
            return;
        case NombreEquipo::Valido:
            break;
    }
    // `nombre` is captured by value because the callback may outlive this call. It is then kept in
    // `nombreEquipo`, since the reply carries only a result word and `RespuestaDBEditarEquipo`
    // needs the name to store.
    ProbarConexion<ScriptUIEquipos>(*this, [nombre](ScriptUIEquipos& screen) {
        screen.nombreEquipo = nombre;
        if (auto* teams = BaseDeDatosEquipos::De(screen.app())) teams->EditarEquipo(screen.nombreEquipo);
    });
}

void ScriptUIEquipos::RespuestaDBEditarEquipo(const QString& respuesta) {
    if (respuesta == QLatin1String("done")) {
        Guardar(app().Get<Prefs>(), claves::kNombreEquipo, nombreEquipo.toStdString());
        if (inputNombreEquipo) {
            inputNombreEquipo->SetText(nombreEquipo);
            inputNombreEquipo->SetInteractable(false);
        }
        Mostrar(panelEditarNombreEquipo, false);
    } else if (respuesta == QLatin1String("Ya hay otro equipo")) {
        // In both error cases the panel stays open and the stored name is untouched.
        MostrarError(QStringLiteral("YaExisteEquipo"));
    } else {
        MostrarError(QStringLiteral("ErrorInesperado"));
    }
}

void ScriptUIEquipos::MostrarError(const QString& ErrorKey) {
    if (!plantillaSinConexion) return;
    CartelAviso& popup = plantillaSinConexion(canvasPrincipal ? *canvasPrincipal : gameObject());
    popup.LanzarAviso(ErrorKey, QString(), 2);
}

// ---- leaving -----------------------------------------------------------------------------------

void ScriptUIEquipos::botYesAlertAbandonaEquipo() {
    // An app without a `DispositivoMenu` counts as connected. When there is no network the
    // confirmation stays open, and the popup is used as made, since its texts already fit.
    const auto* device = app().TryGet<DispositivoMenu>();
    if (device && !device->HayRed()) {
        if (plantillaSinConexion) plantillaSinConexion(canvasPrincipal ? *canvasPrincipal : gameObject());
        return;
    }
    Mostrar(AlertAbandonMessage, false);
    // The captain cannot leave; no request goes, so nothing would ever hide a loading indicator.
    if (Leer(app().Get<Prefs>(), claves::kCapitanDelEquipo) == 1) return;
    if (auto* teams = BaseDeDatosEquipos::De(app())) teams->SalirDeEquipo(false);
    Mostrar(loadingTeamMembers, true);
}

void ScriptUIEquipos::RespuestaSalirDeEquipo(const QString& callback) {
    // Hidden for every reply, while the stored team is cleared only on "done".
    Mostrar(loadingTeamMembers, false);
    if (callback != QLatin1String("done")) return;
    auto& prefs = app().Get<Prefs>();
    Guardar(prefs, claves::kNombreEquipo, "");
    Guardar(prefs, claves::kIdEquipo, -1);
    Guardar(prefs, claves::kCapitanDelEquipo, 0);
    Mostrar(panelMiEquipo, false);
    // Without a team the team tab goes grey and disabled, as after any lookup that finds none.
    if (auto* menuUi = BuscarEnEscenas<ScriptUIMenuPrincipal>(app())) menuUi->PintarBotonEquipo(false);
}

}  // namespace omb
