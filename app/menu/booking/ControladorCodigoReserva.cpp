/*
 * Steers the player from a booking code to a team or to the adventure list. A code check fills
 * `dataCodReserva`; a signed-in player then passes through the silent login, whose answer leads to
 * `PintarSeleccionEquipo`, while others go there directly. That method either moves on to the
 * adventure list, when the stored team belongs to the booking, or paints the team buttons. A
 * successful join stores the new identity and enters the same login path again. `Prefs` carries
 * the code, user and team between these steps, so the order of writes and calls matters.
 */
#include "app/menu/booking/ControladorCodigoReserva.h"

#include "app/backend/ClavesPrefs.h"
#include "app/backend/FuncionesGenerales.h"
#include "app/backend/SesionGuardada.h"
#include "app/menu/booking/BaseDeDatosReserva.h"
#include "app/menu/booking/SeleccionarEquipo.h"
#include "app/menu/common/Construir.h"
#include "app/menu/hub/ScriptUIMenuPrincipal.h"
#include "app/menu/teams/BaseDeDatosEquipos.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"

namespace omb {

namespace {
QString Texto(const std::string& s) {
    return QString::fromStdString(s);
}
QString Normalizado(const QString& code) {
    return code.toUpper().trimmed();
}
}  // namespace

using menu::Mostrar;

BaseDeDatosInMenu* ControladorCodigoReserva::Gateway() {
    // Looked up on first need and then kept. The result can still be null, so callers test it.
    if (!dbMenu)
        if (auto* gateway = BaseDeDatosInMenu::Instance(app())) dbMenu = RefTo(*gateway);
    return dbMenu.get();
}

// The team choice is the parent of `panelEquipos`, which also holds the title; hiding
// `panelEquipos` alone would leave that title on screen. Without a parent, the button panel itself
// stands in.
GameObject* ControladorCodigoReserva::PanelSeleccionEquipo() const {
    if (!panelEquipos) return nullptr;
    return panelEquipos->parent() ? panelEquipos->parent() : panelEquipos;
}

bool ControladorCodigoReserva::SeleccionEquipoMostrada() const {
    const GameObject* choice = PanelSeleccionEquipo();
    return choice && choice->activeSelf();
}

std::vector<SeleccionarEquipo*> ControladorCodigoReserva::BotonesEquipo() const {
    std::vector<SeleccionarEquipo*> buttons;
    if (!panelEquipos) return buttons;
    // Counts up from 1 and stops at the first number with no object or no `SeleccionarEquipo` on
    // it. With Equipo1, Equipo2 and Equipo4 the result holds two buttons, so the design must
    // number them without gaps.
    for (int i = 1;; ++i) {
        GameObject* object = panelEquipos->Find(kPrefijoBoton + std::to_string(i));
        auto* button = object ? object->GetComponent<SeleccionarEquipo>() : nullptr;
        if (!button) break;
        buttons.push_back(button);
    }
    return buttons;
}

// ---- panel shown, first activation ---------------------------------------------------------------

void ControladorCodigoReserva::OnEnable() {
    if (!panelCodigoReserva) return;  // not wired yet: the screen design activates it once it is
    MostrarPanelCodigo();
}

void ControladorCodigoReserva::MostrarPanelCodigo() {
    Mostrar(panelCodigoReserva, true);
    if (inputCodigoReserva) inputCodigoReserva->gameObject().SetActive(true);
    Mostrar(panelDescargar, false);
}

void ControladorCodigoReserva::Start() {
    Gateway();
    auto& prefs = app().Get<Prefs>();
    const QString stored = Texto(Leer(prefs, claves::kIdReserva));
    if (!stored.isEmpty()) {
        // The check reads its code from the field, not from the prefs, so the field has to be
        // filled first.
        if (inputCodigoReserva) inputCodigoReserva->SetText(stored);
        ComprobarCodigoReserva(true);
    } else if (!Leer(prefs, claves::kIdUsuario).empty()) {
        // No code but a known user: the login only refreshes the session, because `true` makes
        // `RespuestaLoginAuto` stop before any screen change.
        if (auto* account = BaseDeDatosCuenta::De(app())) account->LoginAuto(true);
    }
}

// ---- the code --------------------------------------------------------------------------------

void ControladorCodigoReserva::ComprobarCodigoReserva(bool automatico) {
    // An empty field sends nothing, so the stored code is left as it was.
    if (!inputCodigoReserva || inputCodigoReserva->text().isEmpty()) return;
    if (auto* booking = BaseDeDatosReserva::De(app()))
        booking->ComprobarCodigoReserva(RefTo(*this), inputCodigoReserva->text(), automatico);
}

void ControladorCodigoReserva::comprobarCodigoReservaVacio() {
    // Runs on each change of the field. The no-code button is pressable only while the field is
    // empty, and emptying the field while the teams are shown leads back to the code panel.
    const bool empty = !inputCodigoReserva || inputCodigoReserva->text().isEmpty();
    if (botonNoTengoCodigo) botonNoTengoCodigo->SetInteractable(empty);
    if (empty && SeleccionEquipoMostrada()) {
        Mostrar(PanelSeleccionEquipo(), false);
        Mostrar(panelCodigoReserva, true);
    }
}

void ControladorCodigoReserva::ResComprobarCodigoReserva(std::vector<protocol::DataComprobarCodigoReserva> dato,
                                                         bool automatico) {
    auto& prefs = app().Get<Prefs>();
    // A stored user id is what counts as signed in here; whether the session still works is found
    // out by the silent login.
    const bool signedIn = !Leer(prefs, claves::kIdUsuario).empty();
    if (dato.empty()) {
        // Cleared first: what follows must not carry the refused code.
        Guardar(prefs, claves::kIdReserva, "");
        Guardar(prefs, claves::kIdPartida, 0);
        // The automatic check comes from `Start`, not from a press, so an unknown code brings no
        // message. Without a user the adventure list follows; with one, the login's answer decides
        // the next screen.
        if (automatico) {
            if (!signedIn)
                ObtenerAventuras();
            else if (auto* account = BaseDeDatosCuenta::De(app()))
                account->LoginAuto(false);
            return;
        }
        Mostrar(panelCodigoReserva, true);
        // The player may have emptied the field during the wait; the message is then left out.
        if (inputCodigoReserva && !inputCodigoReserva->text().isEmpty()) {
            inputCodigoReserva->SetText(QString());
            if (auto* gateway = Gateway())
                gateway->MostrarMensaje(QStringLiteral("CODIGONOVALIDO"), QString(), QString(), 3);
        }
        return;
    }
    // Stored before either path goes on, because `PintarSeleccionEquipo` reads the entries from
    // here, possibly only after the login has answered.
    dataCodReserva = std::move(dato);
    if (!signedIn) {
        PintarSeleccionEquipo();
        return;
    }
    if (auto* account = BaseDeDatosCuenta::De(app())) account->LoginAuto(false);
}

// ---- silent re-login -----------------------------------------------------------------------------

void ControladorCodigoReserva::RespuestaLoginAuto(std::optional<protocol::DatoUsuario> dato, bool soloLogin) {
    auto& prefs = app().Get<Prefs>();
    if (!dato) {
        // The booking being chosen stays in force across the sign-out, so its teams stay selectable.
        const std::string booking = Leer(prefs, claves::kIdReserva);
        // The gateway ends the session when there is one; otherwise the prefs and the credential
        // are cleared directly.
        if (auto* gateway = Gateway())
            gateway->BorrarDatosSesion();
        else
            BorrarSesion(prefs, app().Get<CredentialStore>());
        // A login-only request ends signed out, with no screen change and without putting the
        // booking back. `Start` makes such a request only when no code is stored.
        if (soloLogin) return;
        if (!booking.empty()) Guardar(prefs, claves::kIdReserva, booking);
        PintarSeleccionEquipo();
        return;
    }
    Guardar(prefs, claves::kIdUsuario, dato->id);
    Guardar(prefs, claves::kUsuario, dato->username);
    app().Get<CredentialStore>().Write(kClaveCredencial, dato->password);
    Guardar(prefs, claves::kLogueado, 1);
    if (soloLogin) return;
    // A non-zero stored team goes to the teams gateway to be looked up, so the team choice is not
    // painted from here. Only a player with team 0 goes straight on to it.
    if (Leer(prefs, claves::kIdEquipo) != 0) {
        if (auto* teams = BaseDeDatosEquipos::De(app())) teams->MirarSiTengoEquipo2();
        return;
    }
    PintarSeleccionEquipo();
}

// ---- team choice ---------------------------------------------------------------------------------

void ControladorCodigoReserva::PintarSeleccionEquipo() {
    // With no booking entries there is nothing to choose from, so the adventure list takes over.
    if (dataCodReserva.empty()) {
        ObtenerAventuras();
        return;
    }
    auto& prefs = app().Get<Prefs>();
    const int myTeam = Leer(prefs, claves::kIdEquipo);
    bool inBooking = false;
    // Looks for the player's stored team among the entries. A match also replaces the stored code
    // with the one from that entry, so the adventure list starts from the booking the team belongs
    // to.
    for (const auto& entry : dataCodReserva) {
        app().log().Info("equipo: " + std::to_string(entry.idTeam) + " " + entry.NombreEquipo);
        if (entry.idTeam == myTeam) {
            Guardar(prefs, claves::kIdReserva, Texto(entry.id_reserva).trimmed().toStdString());
            inBooking = true;
        }
    }
    if (inBooking) {
        Mostrar(panelCodigoReserva, false);
        ObtenerAventuras();
        return;
    }

    const QString stored = Texto(Leer(prefs, claves::kIdReserva));
    if (!stored.isEmpty() && inputCodigoReserva) inputCodigoReserva->SetText(stored.toUpper());
    Mostrar(panelCodigoReserva, false);
    Mostrar(PanelSeleccionEquipo(), true);

    const auto buttons = BotonesEquipo();
    // Both sides of the later comparison go through `Normalizado`: a stored "ab12 " and an entry's
    // "AB12" both become "AB12" and count as the same booking.
    const QString current = Normalizado(Texto(Leer(prefs, claves::kIdReserva)));
    // Walks the buttons, not the entries, so that surplus buttons are dealt with too: with four
    // buttons and two teams, the first two are filled and the other two hidden.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SeleccionarEquipo& button = *buttons[i];
        auto* press = button.gameObject().GetComponent<ui::Button>();
        // Disabled first and enabled again only by the last test of the loop, so a button that
        // held a free team earlier cannot stay pressable.
        if (press) press->SetInteractable(false);
        // A button with no team of this booking is not left showing a team of an earlier one.
        if (i >= dataCodReserva.size()) {
            button.gameObject().SetActive(false);
            continue;
        }
        const auto& entry = dataCodReserva[i];
        const QString colour = Texto(entry.Color);
        // The darker shade is asked for by name, with " OSCURO" added to the team's colour: "ROJO"
        // is paired with "ROJO OSCURO" for highlighted, pressed and selected.
        if (auto* colours = button.gameObject().GetComponent<ColoresBoton>()) {
            const QColor dark = SeleccionarColor(colour + " OSCURO");
            colours->SetNormalColor(SeleccionarColor(colour));
            colours->SetHighlightedColor(dark);
            colours->SetPressedColor(dark);
            colours->SetSelectedColor(dark);
        }
        button.gameObject().SetActive(true);
        button.IdPartida = entry.id;
        button.IdReserva = Texto(entry.id_reserva);
        if (button.NombreEquipo) button.NombreEquipo->SetText(Texto(entry.NombreEquipo));
        if (button.cuantos) button.cuantos->SetText(QString::number(entry.cuantos));
        if (button.cuantosTotal) button.cuantosTotal->SetText(QString::number(entry.JugadoresEquipo));
        app().log().Info("JugadoresEquipo:" + std::to_string(entry.JugadoresEquipo));
        const bool sameBooking = Normalizado(Texto(entry.id_reserva)) == current;
        // Pressable only for a team of the stored booking that has a free place: 3 of 4 players
        // enables the button, 4 of 4 leaves it disabled.
        if (press && sameBooking && entry.cuantos < entry.JugadoresEquipo) press->SetInteractable(true);
    }
}

void ControladorCodigoReserva::AbrirCodigoReserva() {
    Mostrar(PanelSeleccionEquipo(), false);
    Mostrar(panelUnirseEquipoLleno, false);
    Mostrar(panelNecesitasCodigo, false);
    MostrarPanelCodigo();  // also when the screen is already open
    // Activated last, so the screen comes up with its panels already arranged; the `OnEnable` this
    // can trigger sets the same code panel again.
    gameObject().SetActive(true);
}

void ControladorCodigoReserva::PulsarNoTengoCodigo() {
    Mostrar(panelCodigoReserva, false);
    ObtenerAventuras();
    Mostrar(panelNecesitasCodigo, true);
}

void ControladorCodigoReserva::ObtenerAventuras() {
    auto* list = BuscarBajo<IListaAventuras>(panelSelectorNivel);
    if (!list) list = BuscarEnEscenas<IListaAventuras>(app());
    // With no list to be found, the request ends in a log warning and the panels stay as the
    // caller left them.
    if (!list) {
        app().log().Warning("no adventure list to go to");
        return;
    }
    list->ObtenerAventuras(*this);
}

// ---- joining ---------------------------------------------------------------------------------

void ControladorCodigoReserva::ResUnirseAPartidaConReserva(ResultadoUnirse resultado,
                                                           const protocol::DataUnirseAPartidaConReserva& dato) {
    // Each result leaves the prefs in a different state. A failure drops the booking code and the
    // game id; a full team keeps both, so another team of the same booking can still be picked; a
    // join swaps the code for the team and the user.
    auto& prefs = app().Get<Prefs>();
    switch (resultado) {
        case ResultadoUnirse::Fallo:
            app().log().Info("error al unirse al equipo");
            if (auto* menuUi = BuscarEnEscenas<ScriptUIMenuPrincipal>(app())) menuUi->MostrarErrorCodigo();
            Guardar(prefs, claves::kIdReserva, "");
            Guardar(prefs, claves::kIdPartida, 0);
            return;
        case ResultadoUnirse::EquipoLleno:
            Mostrar(panelUnirseEquipoLleno, true);
            app().log().Info("error al unirse al equipo");
            return;
        case ResultadoUnirse::Unido:
            // Team, user and credential are written before the login is started. Its answer reads
            // the stored team, and a non-zero one sends the player to the team lookup instead of
            // back to the team choice.
            Guardar(prefs, claves::kIdEquipo, dato.idTeam);
            Guardar(prefs, claves::kIdReserva, "");
            Guardar(prefs, claves::kIdUsuario, dato.idUsuario);
            app().Get<CredentialStore>().Write(kClaveCredencial, dato.pass);
            if (auto* account = BaseDeDatosCuenta::De(app())) account->LoginAuto(false);
            return;
    }
}

}  // namespace omb
