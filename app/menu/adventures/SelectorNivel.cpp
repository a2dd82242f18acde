/*
 * Turns the backend's adventure list into carousel pages and keeps the stored adventure and city
 * in step with what is shown. PintarAventuras replaces all the cards and must have run before the
 * other methods find anything to act on. From then on page changes store the current card's ID,
 * the selection methods move the carousel, and the panel methods switch the cards' panels or ask
 * their controls to check the player's status again. Pages are reached through the carousel each
 * time, not through a list kept here.
 */
#include "app/menu/adventures/SelectorNivel.h"
#include "app/backend/ClavesPrefs.h"
#include "app/menu/common/Construir.h"

#include "app/menu/adventures/CarruselPaginado.h"
#include "app/menu/adventures/DatosBloqueAventura.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/cities/ListaCiudades.h"
#include "app/menu/common/MenuComun.h"
#include "engine/json/JsonHelper.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"

namespace omb {

using menu::Mostrar;

namespace {
// Gives null for a null page as well as for a page without the component, so callers can pass on
// what the carousel returns and check once.
DatosBloqueAventura* TarjetaDe(GameObject* page) {
    return page ? page->GetComponent<DatosBloqueAventura>() : nullptr;
}
LoadAssetBundle* ControlesDe(GameObject* page) {
    return page ? page->GetComponent<LoadAssetBundle>() : nullptr;
}
}  // namespace

// Searches by the object name that BuildSelectorNivel gives the root; the two must use the same
// constant.
SelectorNivel* SelectorNivel::De(App& app) {
    return app.scenes().Find<SelectorNivel>(kObjeto);
}

// An early attempt to find the city list. If it does not exist yet, later calls of Ciudades try
// again.
void SelectorNivel::Start() {
    Ciudades();
}

ListaCiudades* SelectorNivel::Ciudades() {
    if (!listaCiudades)
        if (auto* lista = ListaCiudades::De(app())) listaCiudades = RefTo(*lista);
    return listaCiudades.get();
}

// Collects the cards in page order and skips pages without one. The pointers are plain, so do not
// keep the result across a redraw or a wait; call again instead.
std::vector<DatosBloqueAventura*> SelectorNivel::Tarjetas() const {
    std::vector<DatosBloqueAventura*> cards;
    if (const auto* snap = horizontalScrollSnap.get())
        for (auto* page : snap->pages())
            if (auto* card = TarjetaDe(page)) cards.push_back(card);
    return cards;
}

// The old cards and dots go before the reply is parsed, so an unreadable reply returns false with
// the carousel empty and locked. True means the list was readable, even if it held no adventures.
bool SelectorNivel::PintarAventuras(const QByteArray& datos) {
    auto* snap = horizontalScrollSnap.get();
    if (!snap) {
        app().log().Warning("el selector de aventuras no tiene carrusel");
        return false;
    }
    for (auto* page : snap->RemoveAllChildren()) {
        DetenerTareas(*page);  // a status reply must not reach a card on its way out
        page->Destroy();
    }
    // One dot per page: the dots of the cards just removed go with them.
    if (auto* dots = paginationManager.get()) dots->ResetPaginationSystem();
    if (panelCirculos) {
        std::vector<GameObject*> dots;  // outside a frame Destroy is immediate: never while iterating
        for (const auto& dot : panelCirculos->children())
            if (!dot->destroyPending()) dots.push_back(dot.get());
        for (auto* dot : dots) dot->Destroy();
    }
    // Locked while the pages are being replaced; unlocked below once they are all in place.
    snap->SetInteractable(false);
    gameObject().SetActive(true);

    const auto parsed = json::FromJson<protocol::DatoAventura>(std::string_view(datos.constData(), datos.size()));
    if (!parsed.ok()) {
        app().log().Info("lista de aventuras ilegible: " + parsed.error);
        return false;
    }
    app().log().Info("aventuras: " + std::to_string(parsed.items.size()));
    auto& prefs = app().Get<Prefs>();
    auto* ciudades = Ciudades();

    if (!parsed.items.empty()) {
        const auto& first = parsed.items.front();
        // The reply decides the city, not the request: if city 1 was asked for and the first
        // adventure is in city 4, 4 is stored and named on the button. An empty list leaves the
        // stored city alone.
        Guardar(prefs, claves::kCiudad, first.Ciudad);
        if (ciudades) {
            ciudades->CiudadSelecionada = first.Ciudad;
            ciudades->SetTextoBoton(QString::fromStdString(first.NombreCiudad));
        }
        for (std::size_t i = 0; i < parsed.items.size() && bloqueAventura && panel; ++i) {
            auto& card = bloqueAventura(*panel);
            card.gameObject().SetActive(true);
            // Set before the card receives its adventure, so that the controls can already reach
            // the carousel while the card loads.
            if (auto* controles = card.gameObject().GetComponent<LoadAssetBundle>())
                controles->selectorNievel = RefTo(*this);
            card.CargarDatosAventura(parsed.items[i]);
            // The ends of the row have no neighbour. With three adventures the first card (i = 0)
            // loses its previous arrow and the third (2 + 1 = 3) its next arrow; a single
            // adventure loses both.
            if (auto* prev = card.FlechaPrev.get()) prev->SetInteractable(i != 0);
            if (auto* next = card.FlechaNext.get()) next->SetInteractable(i + 1 != parsed.items.size());
            snap->AddChild(card.gameObject());
            if (imageCirculo && panelCirculos) imageCirculo(*panelCirculos).SetActive(true);
        }
    }

    // Covers the empty list too, where the block above was skipped: the selection returns to the
    // stored city, or to 1 if none is stored.
    if (ciudades) ciudades->CiudadSelecionada = Leer(prefs, claves::kCiudad, 1);
    const int stored = Leer(prefs, claves::kAventura);
    bool found = false;
    minImageNum = 0;
    // Looks for the page of the stored adventure. With IDs 7, 9 and 12 and 9 stored, the start
    // page is 1. The loop runs to the end, so if an ID occurs twice the later page wins.
    for (int i = 0; i < snap->PageCount(); ++i) {
        const auto* card = TarjetaDe(snap->Page(i));
        if (card && card->Aventura().ID == stored) {
            minImageNum = i;
            found = true;
            app().log().Info("Aventura: " + std::to_string(stored) + " en posicion: " + std::to_string(i));
        }
    }
    // An adventure missing from this list is replaced by the first card's: with 20 stored and IDs
    // 7, 9 and 12, page 0 is shown and 7 is stored.
    if (!found && snap->PageCount() > 0)
        if (const auto* card = TarjetaDe(snap->Page(0))) Guardar(prefs, claves::kAventura, card->Aventura().ID);

    snap->SetInteractable(true);
    snap->GoToScreen(minImageNum);
    // Comes last because the dots need the final set of pages and the start page chosen above.
    if (auto* dots = paginationManager.get()) dots->Init();
    return true;
}

void SelectorNivel::SeleccionarAventura() {
    const auto* snap = horizontalScrollSnap.get();
    if (const auto* card = snap ? TarjetaDe(snap->Page(snap->CurrentPage())) : nullptr)
        Guardar(app().Get<Prefs>(), claves::kAventura, card->Aventura().ID);
}

// A card whose game has started beats the requested ID and ends the search. With IDs 5, 8 and 6, a
// request for 5 goes to page 2 if the game of 6 has started. If neither is found, the first page
// is shown. A card without a status reply counts as not started.
void SelectorNivel::SeleccionarAventuraReserva(int id) {
    auto* snap = horizontalScrollSnap.get();
    if (!snap) return;
    int target = 0;
    for (int i = 0; i < snap->PageCount(); ++i) {
        auto* page = snap->Page(i);
        if (const auto* card = TarjetaDe(page); card && card->Aventura().ID == id) target = i;
        if (const auto* controles = ControlesDe(page); controles && controles->PartidaEmpezada()) {
            target = i;
            break;
        }
    }
    snap->GoToScreen(target);
}

// Unlike SeleccionarAventuraReserva, an unknown ID leaves the carousel where it is.
void SelectorNivel::IrAAventura(int id) {
    auto* snap = horizontalScrollSnap.get();
    if (!snap) return;
    for (int i = 0; i < snap->PageCount(); ++i)
        if (const auto* card = TarjetaDe(snap->Page(i)); card && card->Aventura().ID == id) snap->GoToScreen(i);
}

void SelectorNivel::ClickTutorial() {
    const auto* snap = horizontalScrollSnap.get();
    if (const auto* card = snap ? TarjetaDe(snap->Page(snap->CurrentPage())) : nullptr)
        IrAAventura(card->Aventura().TutorialEnlazado);
}

void SelectorNivel::ObtenerAventurasCiudad() {
    auto* ciudades = Ciudades();
    auto& prefs = app().Get<Prefs>();
    // Without a stored city 1 is assumed, so selecting city 1 then counts as no change and the
    // scene is not reloaded.
    if (!ciudades || ciudades->CiudadSelecionada == Leer(prefs, claves::kCiudad, 1)) return;
    // Stored before the scene loads, so that the new scene's request reads the new city.
    Guardar(prefs, claves::kCiudad, ciudades->CiudadSelecionada);
    app().scenes().Load(escenaInicial);
}

void SelectorNivel::MostrarPanelesModoInicial() {
    const auto cards = Tarjetas();
    // Without cards nothing happens, and the city button stays as it was; MostrarPanelesCompletos
    // enables it in any case.
    if (cards.empty()) return;
    if (auto* city = botonSelecionarCiudad.get()) city->SetInteractable(true);
    for (auto* card : cards) {
        Mostrar(card->panelDatos, true);
        Mostrar(card->panelInformacion, true);
        Mostrar(card->panelPrincipal, false);
        Mostrar(card->panelPartidaAnterior, false);
        Mostrar(card->panelLoading, false);
    }
}

void SelectorNivel::MostrarPanelesCompletos(bool estado) {
    StartTask(MostrarPanelesCompletosCo(estado));
}

// Waits one second, once, if the list has not been drawn yet; if there are still no cards, only
// the city button changes. With `estado` false the data panels are hidden and no status is asked
// for. The cards are collected anew after the wait, since the earlier result may be out of date.
Task<> SelectorNivel::MostrarPanelesCompletosCo(bool estado) {
    if (Tarjetas().empty()) co_await WaitSeconds(1.0);
    if (auto* city = botonSelecionarCiudad.get()) city->SetInteractable(true);
    for (auto* card : Tarjetas()) {
        Mostrar(card->panelDatos, estado);
        if (estado)
            if (auto* controles = card->gameObject().GetComponent<LoadAssetBundle>())
                controles->ComprobarAventuraUsuario();
    }
}

// Repeats the status check of each card at once, without waiting for cards to appear and without
// touching their panels itself.
void SelectorNivel::ComprobarTodosLosBotones() {
    app().log().Info("Aqui en comprobar todos los botones");
    if (auto* city = botonSelecionarCiudad.get()) city->SetInteractable(true);
    for (auto* card : Tarjetas())
        if (auto* controles = card->gameObject().GetComponent<LoadAssetBundle>()) controles->ComprobarAventuraUsuario();
}

}  // namespace omb
