/*
 * Turns a player's choices into the ordered steps that a Tour runs, from the loading window to the
 * adventure cards. Most steps are put together from the general waits and acts of Tour, while the
 * team choice and the final cards have their own here. TeamButtons, HasRoom and TeamName read the
 * team panel for PickTeam, which both TeamWithRoom and JoinTeam use, so waiting and pressing
 * follow the same rule. Waits and acts report through a string, where empty means success.
 */
#include "app/tour/FirstRun.h"

#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Node.h"

namespace omb::tour {

namespace {

// Object names of the menu's screen designs.
constexpr const char* kVentanaCarga = "panelCargarAventuras";
constexpr const char* kIdiomas = "dListaIdiomas";
constexpr const char* kAceptarIdioma = "botonAceptarIdioma";
constexpr const char* kCondiciones = "panelCondiciones";
constexpr const char* kBateria = "panelBateria";
constexpr const char* kAvisoGPS = "panelAvisoGPS";
constexpr const char* kAvisoCamara = "panelAvisoCamara";
constexpr const char* kReserva = "ControladorCodigoReserva";
// Paths repeat their parent's name because FindObject looks up the first part in the scenes and
// the rest below it.
constexpr const char* kCampoCodigo = "ControladorCodigoReserva/InputCodigoReserva";
constexpr const char* kCartelCodigo = "ControladorCodigoReserva/CartelCodigo";
constexpr const char* kComprobar = "ControladorCodigoReserva/CartelCodigo/BotonComprobar";
constexpr const char* kSeleccionEquipo = "ControladorCodigoReserva/SeleccionEquipo";
constexpr const char* kEquipos = "ControladorCodigoReserva/SeleccionEquipo/panelEquipos";
constexpr const char* kPrefijoEquipo = "Equipo";
constexpr const char* kCarrusel = "panelSelectorNivel";
constexpr const char* kPaginas = "panelSelectorNivel/horizontalScrollSnap/panel";

// For example, In("panelBateria", "Tarjeta/botonCerrar") gives "panelBateria/Tarjeta/botonCerrar".
std::string In(const char* base, const char* path) {
    return std::string(base) + "/" + path;
}

// The team buttons the booking's team choice shows, in order.
std::vector<GameObject*> TeamButtons(App& app) {
    std::vector<GameObject*> shown;
    GameObject* panel = FindObject(app, kEquipos);
    if (!panel) return shown;
    // Buttons are numbered from 1 without gaps, and the first missing number ends the search.
    // Hidden ones are passed over but do not end it: with Equipo1, a hidden Equipo2 and Equipo3,
    // the result is Equipo1 and Equipo3.
    for (int i = 1;; ++i) {
        GameObject* button = panel->Find(kPrefijoEquipo + std::to_string(i));
        if (!button) break;
        if (button->activeInHierarchy()) shown.push_back(button);
    }
    return shown;
}

// Gives an empty string when the label or its text component is missing, so such a button can be
// picked only when no team name was asked for.
QString TeamName(const GameObject& button) {
    const GameObject* label = button.Find("NombreEquipo");
    const auto* text = label ? label->GetComponent<ui::Text>() : nullptr;
    return text ? text->text() : QString();
}

// Room is read from the button's state, not from a player count: a team counts as having room
// while its button is enabled and interactable.
bool HasRoom(const GameObject& button) {
    const auto* press = button.GetComponent<ui::Button>();
    return press && press->interactable() && press->enabled();
}

// The team the player picks: the one named, or the first one that has room.
GameObject* PickTeam(App& app, const QString& wanted) {
    // The name must match exactly, including case. If two teams share the name, the first one with
    // room is taken.
    for (GameObject* button : TeamButtons(app))
        if (HasRoom(*button) && (wanted.isEmpty() || TeamName(*button) == wanted)) return button;
    return nullptr;
}

Wait TeamWithRoom(QString wanted) {
    return [wanted = std::move(wanted)](App& app) -> std::string {
        if (auto why = Shown(kSeleccionEquipo)(app); !why.empty()) return why;
        if (PickTeam(app, wanted)) return {};
        // The message lists what the player would see, for example: no team "Rojo" with room among
        // [Azul (has room), Rojo (full or not selectable)].
        std::string seen;
        for (GameObject* button : TeamButtons(app))
            seen += (seen.empty() ? "" : ", ") + TeamName(*button).toStdString() +
                    (HasRoom(*button) ? " (has room)" : " (full or not selectable)");
        return "no team " +
               (wanted.isEmpty() ? std::string("with room") : "\"" + wanted.toStdString() + "\" with room") +
               " among [" + seen + "]";
    };
}

Act JoinTeam(QString wanted) {
    return [wanted = std::move(wanted)](App& app) -> std::string {
        // The team is picked again instead of being kept from the wait, because the settling time
        // lies between the two and a team may fill up meanwhile.
        GameObject* button = PickTeam(app, wanted);
        if (!button) return "the team to join went away";
        app.log().Info("tour: joining " + TeamName(*button).toStdString());
        // PickTeam returns only buttons that passed HasRoom, so the ui::Button component is known
        // to exist here.
        return button->GetComponent<ui::Button>()->Click() ? std::string() : "the team button refused the press";
    };
}

Wait CardsShown() {
    return [](App& app) -> std::string {
        // The carousel counts only once the booking window is gone, so cards behind that window do
        // not end the tour early.
        if (auto why = AllOf({Hidden(kReserva), Shown(kCarrusel)})(app); !why.empty()) return why;
        GameObject* pages = FindObject(app, kPaginas);
        if (!pages) return std::string("\"") + kPaginas + "\" is missing";
        for (const auto& card : pages->children()) {
            if (!card->activeInHierarchy()) continue;
            const GameObject* title = card->Find("panelDatos/Titulo");
            const auto* text = title ? title->GetComponent<ui::Text>() : nullptr;
            // One visible card with a non-empty title is enough; cards without a title yet are
            // passed over.
            if (text && !text->text().isEmpty()) return {};
        }
        return "no adventure card with a title is shown";
    };
}

}  // namespace

// The strings are copied into the waits and acts, so the steps stay valid after `choices` is gone,
// even when it is the temporary default argument. The limit applies to each step separately: with
// 20 seconds and eleven steps, the waits may add up to about 220 seconds.
std::vector<Step> FirstRunSteps(const FirstRunChoices& choices) {
    const double limit = choices.timeLimit;
    std::vector<Step> steps;
    steps.push_back({"loading window", Shown(kVentanaCarga), {}, limit});
    steps.push_back({"language list", AllOf({HasOption(kIdiomas, choices.language), Shown(kAceptarIdioma)}),
                     Choose(kIdiomas, choices.language), limit});
    // Choosing and accepting are separate steps, so the accept button is pressed only after the
    // list reports the wanted language as selected.
    steps.push_back({"language accepted", AllOf({Selected(kIdiomas, choices.language), Pressable(kAceptarIdioma)}),
                     Press(kAceptarIdioma), limit});
    // Both boxes are ticked before the accept button is pressed, and the sequence stops at the
    // first refusal. From here to the booking code, each wait also requires the previous window to
    // be hidden, which keeps the tour from acting on a notice that is still covered.
    steps.push_back({"terms notice", AllOf({Hidden(kVentanaCarga), Shown(kCondiciones)}),
                     Sequence({TickOn(In(kCondiciones, "Tarjeta/checkCondiciones")),
                               TickOn(In(kCondiciones, "Tarjeta/checkPoliticas")),
                               Press(In(kCondiciones, "Tarjeta/botonAceptar"))}),
                     limit});
    steps.push_back({"battery notice", AllOf({Hidden(kCondiciones), Pressable(In(kBateria, "Tarjeta/botonCerrar"))}),
                     Press(In(kBateria, "Tarjeta/botonCerrar")), limit});
    steps.push_back({"location notice",
                     AllOf({Hidden(kBateria), Pressable(In(kAvisoGPS, "Tarjeta/botonActivarUbicacion"))}),
                     Press(In(kAvisoGPS, "Tarjeta/botonActivarUbicacion")), limit});
    steps.push_back({"camera notice",
                     AllOf({Hidden(kAvisoGPS), Pressable(In(kAvisoCamara, "Tarjeta/botonPermitirCamara"))}),
                     Press(In(kAvisoCamara, "Tarjeta/botonPermitirCamara")), limit});
    steps.push_back({"booking code", AllOf({Hidden(kAvisoCamara), Shown(kCartelCodigo), Shown(kCampoCodigo)}),
                     Type(kCampoCodigo, choices.bookingCode), limit});
    // TextIs compares exactly, so with the default code the field must still hold the trailing
    // space of "demo1 ".
    steps.push_back({"code typed", AllOf({TextIs(kCampoCodigo, choices.bookingCode), Pressable(kComprobar)}),
                     Press(kComprobar), limit});
    // An empty team name passes through both calls and means the first team with room.
    steps.push_back({"team choice", TeamWithRoom(choices.team), JoinTeam(choices.team), limit});
    steps.push_back({"adventure cards", CardsShown(), {}, limit});
    return steps;
}

}  // namespace omb::tour
