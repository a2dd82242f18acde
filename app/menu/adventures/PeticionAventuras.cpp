/*
 * Fetches the adventure list for the stored city and booking code and hands the reply to the
 * carousel to draw. The preferences are the shared state: the city is settled there first, and the
 * form is then filled from them. The loading panel stays up until the cards are drawn; a lost
 * connection starts the whole round again, while other failures end it with an error text. A
 * second, separate request creates a tutorial game and puts its code into the booking-code field.
 */
#include "app/menu/adventures/PeticionAventuras.h"
#include "app/backend/ClavesPrefs.h"
#include "app/menu/common/Construir.h"

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/menu/adventures/BaseDeDatosAventuras.h"
#include "app/menu/adventures/CarruselPaginado.h"
#include "app/menu/adventures/SelectorNivel.h"
#include "app/menu/cities/ListaCiudades.h"
#include "app/menu/common/MenuComun.h"
#include "engine/loop/Signal.h"
#include "engine/package/PackageSet.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "protocol/Operations.h"

namespace omb {

using menu::Mostrar;

// Takes the first component found in the scenes, or gives null when there is none.
PeticionAventuras* PeticionAventuras::De(App& app) {
    const auto all = app.scenes().FindAll<PeticionAventuras>();
    return all.empty() ? nullptr : all.front();
}

// Remembers the carousel once found. A miss is not remembered, so a carousel built later is picked
// up by the next call; Ciudades works the same way.
SelectorNivel* PeticionAventuras::Selector() {
    if (!selectorNivel)
        if (auto* selector = SelectorNivel::De(app())) selectorNivel = RefTo(*selector);
    return selectorNivel.get();
}

ListaCiudades* PeticionAventuras::Ciudades() {
    if (!listaCiudades)
        if (auto* lista = ListaCiudades::De(app())) listaCiudades = RefTo(*lista);
    return listaCiudades.get();
}

void PeticionAventuras::ObtenerAventuras() {
    StartTask(ObtenerAventurasCall());
}

// Each pass of the loop repeats all the preparation, so a city or booking code changed during the
// pause after a connection error is used by the next attempt. There is no limit on the attempts.
Task<> PeticionAventuras::ObtenerAventurasCall() {
    auto& prefs = app().Get<Prefs>();
    for (;;) {
        if (ciudadReserva)
            if (const auto ciudad = ciudadReserva()) Guardar(prefs, claves::kCiudad, *ciudad);

        auto* selector = Selector();
        if (auto* dots = selector ? selector->paginationManager.get() : nullptr) dots->ResetPaginationSystem();
        // The cards load their packages again after drawing; the configuration package goes too.
        if (auto* packages = app().TryGet<PackageSet>()) packages->UnloadAll();

        // A stored 0 means no city yet and becomes 1, without asking the city list. Otherwise a
        // city selected in the list wins, even over the booking's city written above: with booking
        // city 3 and selection 5, 3 is stored first and then replaced by 5. A selection of 0
        // changes nothing.
        const int stored = Leer(prefs, claves::kCiudad);
        if (stored == 0) {
            Guardar(prefs, claves::kCiudad, 1);
        } else if (auto* ciudades = Ciudades();
                   ciudades && ciudades->CiudadSelecionada != 0 && ciudades->CiudadSelecionada != stored) {
            Guardar(prefs, claves::kCiudad, ciudades->CiudadSelecionada);
        }

        GameObject& owner = controlador ? *controlador : gameObject();
        // Activated before the panel inside it, which could not be seen under an inactive parent.
        owner.SetActive(true);
        Mostrar(panelDescargar, true);
        Mostrar(campoCodigo, false);
        PonerTexto(tituloDescargar.get(), "CARGANDOJUEGO");
        PonerTexto(textoCarga.get(), "CARGANDO");

        const int ciudad = Leer(prefs, claves::kCiudad);
        const std::string codigo = Leer(prefs, claves::kIdReserva);
        app().log().Info("obtener aventuras: " + std::to_string(ciudad) + " con codigo: " + codigo);
        // Gives the loading panel a frame before the request goes out. The form reads the
        // preferences again after this wait; the two values read above serve only the log line.
        co_await NextFrame();
        net::Form form;
        form.emplace_back(protocol::field::kFunctionName, protocol::op::kObtenerAventuras);
        form.emplace_back(protocol::field::kIdioma, Leer(prefs, claves::kIdioma));
        form.emplace_back(protocol::field::kCiudad, std::to_string(Leer(prefs, claves::kCiudad)));
        form.emplace_back(protocol::field::kIdReserva, Leer(prefs, claves::kIdReserva));
        form.emplace_back(protocol::field::kModoPrueba, std::to_string(Leer(prefs, claves::kModoPrueba)));
        // The reply is awaited frame by frame so the loading panel stays current meanwhile.
        Signal<net::Reply> llegada;
        const auto exchange =
            app().Get<net::Transport>().PostForm(UrlDB(app()), std::move(form), std::nullopt, llegada.Setter());
        while (!llegada.Ready()) {
            // A form post reports no download progress: the bar stays empty until the reply.
            if (auto* bar = imageCargando.get()) bar->SetFillAmount(0.0);
            PonerTexto(textoCarga.get(), "CARGANDOJUEGO");
            co_await NextFrame();
        }
        const net::Reply reply = co_await llegada;
        if (reply.outcome == net::Outcome::ConnectionError) {
            if (auto* gateway = BaseDeDatosInMenu::Instance(app()))
                gateway->MostrarMensaje("NoInternet", QString(), QString(), 0);
            // The loading panel stays up during the pause, whose length comes from the
            // preferences. The retry happens even if there was no gateway to show the message.
            co_await WaitSeconds(Leer(prefs, claves::kTiempoMensajeNoInternet));
            continue;
        }
        if (reply.Ok()) {
            app().log().Info("Form upload complete!");
            // Looked up again, because many frames may have passed since the start of the request.
            auto* drawn = Selector();
            if (drawn && drawn->PintarAventuras(reply.body)) {
                if (auto* bar = imageCargando.get()) bar->SetFillAmount(1.0);
                // Only a drawn list hides the owner. An empty but readable list counts as drawn; a
                // missing carousel or an unreadable reply leaves the panel up with the error text.
                owner.SetActive(false);
                co_return;
            }
            if (auto* text = textoCarga.get()) text->SetText(kErrorDescarga);
            co_return;
        }
        app().log().Info("error descargando: " + reply.error);
        if (auto* text = textoCarga.get()) text->SetText(kErrorDescarga);
        co_return;
    }
}

void PeticionAventuras::CrearPartidaTutorial(int idAventura) {
    StartTask(CrearPartidaTutorialCall(idAventura));
}

Task<> PeticionAventuras::CrearPartidaTutorialCall(int idAventura) {
    const auto codigo = co_await PedirPartidaTutorial(app(), idAventura);
    // Without a code the field keeps whatever it held.
    if (!codigo) co_return;
    if (auto* field = inputCodigoReserva.get()) field->SetText(*codigo);
}

}  // namespace omb
