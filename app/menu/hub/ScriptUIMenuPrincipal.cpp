/*
 * Runs the menu's tab bar and the actions around it. A tab press goes through Cambiar, which lays
 * out the bar, shows the matching panel, switches the ranking or library panels on the adventure
 * cards and may tell the carousel how to show its cards. Badge flags and team data are kept in
 * Prefs: Start reads the flags, and opening the ranking or library tab clears its own. Links end
 * in Abrir, apart from the map, which is a scene. Answers about the player's team arrive in
 * ControlMiEquipo, which stores or erases them and repaints the team tab.
 */
#include "app/menu/hub/ScriptUIMenuPrincipal.h"

#include <QUrl>
#include <algorithm>

#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/TextManager.h"
#include "app/menu/common/Construir.h"
#include "app/menu/hub/CambiarImagenBoton.h"
#include "app/menu/hub/ConexionesMenu.h"
#include "app/menu/hub/DispositivoMenu.h"
#include "app/menu/hub/ReglasEquipo.h"
#include "engine/device/UrlOpener.h"
#include "engine/store/Prefs.h"

namespace omb {

using menu::Mostrar;

void ScriptUIMenuPrincipal::Start() {
    if (auto* device = app().TryGet<DispositivoMenu>()) device->MantenerPantallaEncendida(true);
    Mostrar(panelBotonera, true);
    // Lays out the bar only; unlike a tab press it leaves the panels, the cards and the stored
    // flags alone.
    MoverBotonera(kAventuras);
    auto& prefs = app().Get<Prefs>();
    Mostrar(NotifRanking, Leer(prefs, claves::kNotifRanking) == 1);
    Mostrar(NotifBiblio, Leer(prefs, claves::kNotifBiblio) == 1);
}

// ---- tab bar --------------------------------------------------------------------------------

void ScriptUIMenuPrincipal::MoverBotonera(int botonAMover) {
    if (!panelBotonera) return;
    const auto& children = panelBotonera->children();
    // Child 0 is the highlight, so five tabs need at least six children. A number such as 0 or 6
    // is logged and leaves the selection as it was, but Cambiar still goes on to switch the
    // panels.
    if (botonAMover < kAjustes || botonAMover > kBiblioteca || children.size() <= kBiblioteca) {
        app().log().Warning("tab bar without tab " + std::to_string(botonAMover));
        return;
    }
    seleccionada_ = botonAMover;
    double left = 0.0;
    ui::Layout* selected = nullptr;
    for (int i = kAjustes; i <= kBiblioteca; ++i) {
        GameObject& tab = *children[static_cast<std::size_t>(i)];
        // One wide and four narrow tabs fill the bar: 0.28 + 4 * 0.18 = 1. With tab 3 selected,
        // two narrow tabs come before it, so it spans 0.36 to 0.64.
        const double width = i == botonAMover ? kAnchoSeleccionada : kAnchoNormal;
        if (auto* layout = tab.GetComponent<ui::Layout>()) {
            layout->SetAnchors({left, 0.0}, {left + width, 1.0});
            layout->SetOffsetMin({0, 0});
            layout->SetOffsetMax({0, 0});
            if (i == botonAMover) selected = layout;
        }
        left += width;
        if (auto* look = tab.GetComponent<CambiarImagenBoton>()) look->CambiarImagen(i == botonAMover);
    }
    // The highlight sits under the selected tab where the new layout puts it.
    auto* highlight = children[0]->GetComponent<ui::Layout>();
    if (highlight && selected) {
        // Takes only the horizontal anchors from the tab; the highlight keeps its own vertical
        // ones.
        highlight->SetAnchors({selected->anchorMin().x, highlight->anchorMin().y},
                              {selected->anchorMax().x, highlight->anchorMax().y});
    }
}

// Looks the panels up afresh on the tagged cards of the open scenes. A card without a panel of
// that name adds nothing, so the result can be shorter than the list of cards, or empty.
std::vector<GameObject*> ScriptUIMenuPrincipal::PanelesDeFichas(const char* nombre) const {
    std::vector<GameObject*> found;
    for (GameObject* card : app().scenes().FindWithTag(kTagFichaAventura)) {
        GameObject* panel = card->Find(nombre);
        if (!panel) panel = card->FindInTree(nombre);
        if (panel) found.push_back(panel);
    }
    return found;
}

// With both flags false the carousel panel is shown, which is how adventures, ranking and library
// share it. The card panels then follow from the tab number, and `tarjetas` decides last whether
// the carousel is called.
void ScriptUIMenuPrincipal::Cambiar(int pestana, bool ajustesVisibles, bool equipoVisible, Tarjetas tarjetas) {
    MoverBotonera(pestana);
    Mostrar(canvasPrincipal, true);
    Mostrar(panelAjustes, ajustesVisibles);
    Mostrar(panelEquipo, equipoVisible);
    Mostrar(panelSelectorNivel, !ajustesVisibles && !equipoVisible);

    // The card panels of the last switch are hidden first; cards drawn since then are not ours
    // to touch (their remembered objects may be gone), so only panels still on a card count.
    const auto hideRemembered = [&](std::vector<GameObject*>& remembered, const char* nombre) {
        // Remembered pointers are only compared by address with this fresh list, and used once a
        // match shows that the panel still exists.
        const auto current = PanelesDeFichas(nombre);
        for (GameObject* panel : remembered)
            if (std::find(current.begin(), current.end(), panel) != current.end()) panel->SetActive(false);
    };
    auto& prefs = app().Get<Prefs>();
    if (pestana == kRanking) {
        hideRemembered(panelesBiblioteca, "panelBiblioteca");
        panelesRanking = PanelesDeFichas("panelRanking");
        for (GameObject* panel : panelesRanking) panel->SetActive(true);
        // Cleared in the store as well as on screen; otherwise the next Start would show the badge
        // again.
        Guardar(prefs, claves::kNotifRanking, 0);
        Mostrar(NotifRanking, false);
    } else if (pestana == kBiblioteca) {
        hideRemembered(panelesRanking, "panelRanking");
        panelesBiblioteca = PanelesDeFichas("panelBiblioteca");
        for (GameObject* panel : panelesBiblioteca) panel->SetActive(true);
        Guardar(prefs, claves::kNotifBiblio, 0);
        Mostrar(NotifBiblio, false);
    } else {
        hideRemembered(panelesRanking, "panelRanking");
        hideRemembered(panelesBiblioteca, "panelBiblioteca");
    }

    if (tarjetas == Tarjetas::SinCambio) return;
    // Looks below the panel first; the search across the scenes covers a panel that is not wired
    // or has no carousel under it.
    auto* carousel = BuscarBajo<ISelectorNivel>(panelSelectorNivel);
    if (!carousel) carousel = BuscarEnEscenas<ISelectorNivel>(app());
    // Completas passes true, which also makes the cards refresh their status; Resumidas passes
    // false.
    if (carousel) carousel->MostrarPanelesCompletos(tarjetas == Tarjetas::Completas);
}

void ScriptUIMenuPrincipal::PulsarAjustesNew() {
    Cambiar(kAjustes, true, false, Tarjetas::SinCambio);
}
void ScriptUIMenuPrincipal::PulsarEquipoNew() {
    Cambiar(kEquipo, false, true, Tarjetas::SinCambio);
}
// Same switch as PulsarPlayNew but without the carousel call, so the cards' data panels stay as
// they are.
void ScriptUIMenuPrincipal::SeleccionarPanelAventuras() {
    Cambiar(kAventuras, false, false, Tarjetas::SinCambio);
}
void ScriptUIMenuPrincipal::PulsarPlayNew() {
    Cambiar(kAventuras, false, false, Tarjetas::Completas);
}
void ScriptUIMenuPrincipal::PulsarRankingNew() {
    Cambiar(kRanking, false, false, Tarjetas::Resumidas);
}
void ScriptUIMenuPrincipal::PulsarBiblioNew() {
    Cambiar(kBiblioteca, false, false, Tarjetas::Resumidas);
}

// ---- links ----------------------------------------------------------------------------------

void ScriptUIMenuPrincipal::Abrir(const QString& url) const {
    auto* opener = app().TryGet<device::UrlOpener>();
    if (!opener) {
        app().log().Warning("no URL opener for " + url.toStdString());
        return;
    }
    if (!opener->Open(url.toStdString())) app().log().Warning("address not opened: " + url.toStdString());
}

void ScriptUIMenuPrincipal::AbrirPaginaWeb() {
    Abrir(QString::fromStdString(Leer(app().Get<Prefs>(), claves::kURLOmbravela)));
}
void ScriptUIMenuPrincipal::IrATerminos() {
    Abrir(ajustes.webProducto + ajustes.paginaTerminos);
}
void ScriptUIMenuPrincipal::IrAPoliticas() {
    Abrir(ajustes.webProducto + ajustes.paginaPoliticas);
}
void ScriptUIMenuPrincipal::AbrirMapa() {
    app().scenes().Load(ajustes.escenaMapa);
}
void ScriptUIMenuPrincipal::PulsarLlamada() {
    Abrir(QStringLiteral("tel:") + ajustes.telefonoSoporte);
}

// After the dictionary text come two lines built from Prefs. With booking 12, player P (id 7) and
// team T (id 3) they read "Reserva:12" and "Soy el jugador P(7) del equipo T(3)".
QString ScriptUIMenuPrincipal::TextoWhatsApp() const {
    const auto& prefs = app().Get<Prefs>();
    const auto text = [&](const claves::ClaveTexto& key) { return QString::fromStdString(Leer(prefs, key)); };
    return TextManager::SetText(app(), QStringLiteral("EnviaMensajeWhatsApp")) + "\n" +
           "Reserva:" + text(claves::kIdReserva) + "\n" + "Soy el jugador " + text(claves::kUsuario) + "(" +
           text(claves::kIdUsuario) + ") del equipo " + text(claves::kNombreEquipo) + "(" +
           QString::number(Leer(prefs, claves::kIdEquipo)) + ")";
}

void ScriptUIMenuPrincipal::PulsarWhatsApp() {
    QString number;
    // Keeps the digits only, so a number written as "+12 34-5" becomes "12345".
    for (const QChar c : ajustes.telefonoSoporte)
        if (c.isDigit()) number += c;
    // The text holds line breaks, spaces and names; without escaping, an & in a team name would
    // end the `text` parameter early.
    Abrir(ajustes.urlChat + number + "?text=" + QString::fromLatin1(QUrl::toPercentEncoding(TextoWhatsApp())));
}

// ---- services to other screens -----------------------------------------------------------------

void ScriptUIMenuPrincipal::MostrarMensaje(const QString& ErrorKey) {
    if (!plantillaCartel) return;
    // Falls back to the controller's own object as parent when no canvas is wired.
    CartelAviso& popup = plantillaCartel(canvasPrincipal ? *canvasPrincipal : gameObject());
    popup.LanzarAviso(ErrorKey, QString(), 3);
}

void ScriptUIMenuPrincipal::PintarBotonEquipo(bool conEquipo) {
    if (!botonEquipo) return;
    // Relies on the icon being the tab's first child, as the builder adds it.
    if (!botonEquipo->children().empty())
        if (auto* icon = botonEquipo->children().front()->GetComponent<ui::Image>())
            icon->SetColor(conEquipo ? QColor(Qt::white) : GrisSinEquipo());
    if (auto* button = botonEquipo->GetComponent<ui::Button>()) button->SetInteractable(conEquipo);
}

void ScriptUIMenuPrincipal::ControlMiEquipo(int idTeam, const QString& nombreTeam, const QString& idCapitan) {
    auto& prefs = app().Get<Prefs>();
    auto* booking = BuscarEnEscenas<IFlujoReserva>(app());
    // Erases the same four keys that GuardarEquipo writes, so that no captain flag or id of a
    // former team stays behind.
    if (nombreTeam.isEmpty()) {
        Borrar(prefs, claves::kNombreEquipo);
        Borrar(prefs, claves::kIdEquipo);
        Borrar(prefs, claves::kCapitanDelEquipo);
        Borrar(prefs, claves::kIdCapitan);
        PintarBotonEquipo(false);
        if (booking) booking->PintarSeleccionEquipo();
        return;
    }
    // Stored before the booking flow is called, so that whatever it reads from Prefs already
    // belongs to this team.
    GuardarEquipo(prefs, idTeam, nombreTeam, idCapitan);
    PintarBotonEquipo(true);
    if (booking) booking->ObtenerAventuras();
}

// Goes on to the team lookup only for a player who still exists. The lookup is a component on the
// gateway's object; without a gateway or lookup nothing happens.
void ScriptUIMenuPrincipal::ControlSiUsuarioAunExiste(bool existe) {
    if (!existe) return;
    auto* gateway = BaseDeDatosInMenu::Instance(app());
    auto* lookup = gateway ? gateway->gameObject().GetComponent<IConsultaEquipo>() : nullptr;
    if (lookup) lookup->MirarSiTengoEquipo2();
}

void ScriptUIMenuPrincipal::MostrarErrorCodigo() {
    if (panelCodigoReserva) {
        panelCodigoReserva->SetActive(true);
        // Tries the direct lookup first, then the whole tree below the panel. The field is written
        // even when the panel is not wired.
        GameObject* cartel = panelCodigoReserva->Find("CartelCodigo");
        if (!cartel) cartel = panelCodigoReserva->FindInTree("CartelCodigo");
        Mostrar(cartel, true);
    }
    if (panelCodigoPartidaText) panelCodigoPartidaText->SetText(QStringLiteral("ERROR"));
}

}  // namespace omb
