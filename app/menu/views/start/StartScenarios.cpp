// The start-up side of the menu scene in the states the tools show. Each state is reached the way
// a player reaches it on a fresh phone: the scene loads, the stand-in backend (MenuOffline)
// answers, and the player's presses go to the same buttons the views press. A state that cannot
// be reached is logged as an error, which the QML smoke test reports.
#include <functional>
#include <string>
#include <vector>

#include "app/menu/adventures/DatosBloqueAventura.h"
#include "app/menu/adventures/SelectorNivel.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "app/menu/views/MenuScenes.h"
#include "engine/device/LocationService.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/json/JsonHelper.h"
#include "engine/net/FakeTransport.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Node.h"
#include "protocol/Operations.h"
#include "protocol/Records.h"

namespace omb {

namespace {

constexpr double kEsperaMaxima = 20.0;  // seconds of app time a step may take

GameObject* Objeto(App& app, std::string_view path) {
    const Scene* scene = app.scenes().Get(kEscenaMenuPrincipal);
    return scene ? scene->FindPath(path) : nullptr;
}

template <class T>
T* Nodo(App& app, std::string_view path) {
    auto* object = Objeto(app, path);
    return object ? object->GetComponent<T>() : nullptr;
}

bool Visible(App& app, std::string_view path) {
    const auto* object = Objeto(app, path);
    return object && object->activeInHierarchy();
}

void Fallo(App& app, const std::string& que) {
    app.log().Error("escenario del menu: " + que);
}

// Runs frames until `listo` holds (the permission dialogs of the simulated phone answer meanwhile).
bool Esperar(App& app, const std::function<bool()>& listo, const std::string& que) {
    auto* permisos = dynamic_cast<device::SimPermissions*>(app.TryGet<device::Permissions>());
    const double fin = app.Now() + kEsperaMaxima;
    while (!listo()) {
        if (app.Now() > fin) {
            Fallo(app, "no se llega a " + que);
            return false;
        }
        if (permisos) permisos->Pump();
        app.loop().RunFrames(1);
    }
    return true;
}

// The player presses a button (it must be shown and take presses).
bool Pulsar(App& app, std::string_view path) {
    auto* button = Nodo<ui::Button>(app, path);
    if (!button || !button->Click()) {
        Fallo(app, "no se puede pulsar " + std::string(path));
        return false;
    }
    app.loop().RunFrames(1);
    return true;
}

bool Marcar(App& app, std::string_view path) {
    auto* toggle = Nodo<ui::Toggle>(app, path);
    if (!toggle || !toggle->PlayerToggle()) {
        Fallo(app, "no se puede marcar " + std::string(path));
        return false;
    }
    return true;
}

constexpr const char* kVentana = "canvasPrincipal/panelCargarAventuras";
constexpr const char* kIdiomas = "canvasPrincipal/panelCargarAventuras/dListaIdiomas";
constexpr const char* kCondiciones = "canvasPrincipal/panelCondiciones/Tarjeta/";
constexpr const char* kTarjetas = "canvasPrincipal/panelSelectorNivel/horizontalScrollSnap/panel";

std::string Ruta(const char* base, const char* resto) {
    return std::string(base) + resto;
}

// A fresh start up to the language list with its flags.
bool HastaIdiomas(App& app) {
    app.scenes().Load(kEscenaMenuPrincipal);
    return Esperar(
        app,
        [&app] {
            const auto* dropdown = Nodo<ui::Dropdown>(app, kIdiomas);
            return dropdown && Visible(app, kIdiomas) && !dropdown->options().empty() &&
                   Visible(app, Ruta(kVentana, "/botonAceptarIdioma"));
        },
        "la lista de idiomas");
}

// The language is accepted: the notices are up over the booking-code screen.
bool HastaAvisos(App& app) {
    if (!HastaIdiomas(app) || !Pulsar(app, Ruta(kVentana, "/botonAceptarIdioma"))) return false;
    return Esperar(
        app, [&app] { return Visible(app, "canvasPrincipal/panelCondiciones"); }, "los avisos");
}

// The notices, top to bottom.
enum class Aviso { Condiciones, Bateria, Ubicacion, Camara, Ninguno };

// The notices answered one after the other (both terms ticked, location and camera allowed) until
// `hasta` is the one on top.
bool HastaAviso(App& app, Aviso hasta) {
    if (!HastaAvisos(app)) return false;
    if (hasta == Aviso::Condiciones) return true;
    if (!Marcar(app, Ruta(kCondiciones, "checkCondiciones")) || !Marcar(app, Ruta(kCondiciones, "checkPoliticas")) ||
        !Pulsar(app, Ruta(kCondiciones, "botonAceptar")))
        return false;
    if (hasta == Aviso::Bateria) return true;
    if (!Pulsar(app, "canvasPrincipal/panelBateria/Tarjeta/botonCerrar")) return false;
    if (hasta == Aviso::Ubicacion) return true;
    if (!Pulsar(app, "canvasPrincipal/panelAvisoGPS/Tarjeta/botonActivarUbicacion") ||
        !Esperar(
            app, [&app] { return !Visible(app, "canvasPrincipal/panelAvisoGPS"); }, "la ubicación permitida"))
        return false;
    if (hasta == Aviso::Camara) return true;
    return Pulsar(app, "canvasPrincipal/panelAvisoCamara/Tarjeta/botonPermitirCamara") &&
           Esperar(
               app, [&app] { return !Visible(app, "canvasPrincipal/panelAvisoCamara"); }, "la cámara permitida");
}

// Every notice answered and "I have no code" pressed: the adventure cards of the city, each with
// the player's status of it.
bool HastaTarjetas(App& app) {
    if (!HastaAviso(app, Aviso::Ninguno) ||
        !Pulsar(app, "canvasPrincipal/ControladorCodigoReserva/CartelCodigo/BotonNoTengoCodigo"))
        return false;
    if (!Esperar(
            app, [&app] { return Visible(app, "canvasPrincipal/panelNecesitasCodigo"); }, "el aviso de código") ||
        !Pulsar(app, "canvasPrincipal/panelNecesitasCodigo/BotonAceptar"))
        return false;
    return Esperar(
        app,
        [&app] {
            const auto* selector = app.scenes().Find<SelectorNivel>(SelectorNivel::kObjeto);
            if (!selector || selector->Tarjetas().empty() || Visible(app, "canvasPrincipal/ControladorCodigoReserva"))
                return false;
            for (const auto* card : selector->Tarjetas())
                if (!card->panelInformacion || !card->panelInformacion->activeSelf()) return false;
            return true;
        },
        "las tarjetas de aventuras");
}

// The card of page `pagina`, shown by pressing its dot.
DatosBloqueAventura* IrAPagina(App& app, int pagina) {
    auto* selector = app.scenes().Find<SelectorNivel>(SelectorNivel::kObjeto);
    const auto cards = selector ? selector->Tarjetas() : std::vector<DatosBloqueAventura*>{};
    if (pagina < 0 || pagina >= static_cast<int>(cards.size())) {
        Fallo(app, "no hay página " + std::to_string(pagina));
        return nullptr;
    }
    if (pagina != 0) {
        std::vector<ui::Toggle*> dots;
        if (const auto* panel = Objeto(app, "canvasPrincipal/panelSelectorNivel/panelCirculos"))
            for (const auto& dot : panel->children())
                if (auto* toggle = dot->destroyPending() ? nullptr : dot->GetComponent<ui::Toggle>())
                    dots.push_back(toggle);
        if (pagina >= static_cast<int>(dots.size()) || !dots[static_cast<std::size_t>(pagina)]->PlayerToggle()) {
            Fallo(app, "no se puede pulsar el punto de la página " + std::to_string(pagina));
            return nullptr;
        }
    }
    app.loop().RunFrames(2);
    return cards[static_cast<std::size_t>(pagina)];
}

}  // namespace

void AddStartScenarios(SceneView& view) {
    view.Scenario("loading",
                  [](App& app) {
                      // A slow line: the configuration package is two thirds in.
                      if (auto* transport = app.TryGet<net::FakeTransport>()) {
                          auto lenta = net::FakeTransport::NeverAnswers();
                          lenta.progress = {{0.2, 30'000, 100'000}, {0.6, 64'000, 100'000}};
                          transport->QueueDownload("https://cdn.ombravela.com/paquetes/configuracion.ombpack", lenta);
                      }
                      app.scenes().Load(kEscenaMenuPrincipal);
                      Esperar(
                          app,
                          [&app] {
                              const auto* bar = Nodo<ui::Image>(app, Ruta(kVentana, "/panelBarraCarga/imageCargando"));
                              return bar && bar->fillAmount() > 0.6;
                          },
                          "la barra de carga");
                  })
        .Scenario("language", [](App& app) { HastaIdiomas(app); })
        .Scenario("notices",
                  [](App& app) {
                      // The player has ticked the first box of the terms.
                      if (HastaAvisos(app)) Marcar(app, Ruta(kCondiciones, "checkCondiciones"));
                  })
        .Scenario("battery", [](App& app) { HastaAviso(app, Aviso::Bateria); })
        .Scenario("location", [](App& app) { HastaAviso(app, Aviso::Ubicacion); })
        .Scenario("camera", [](App& app) { HastaAviso(app, Aviso::Camara); })
        .Scenario("cards", [](App& app) { HastaTarjetas(app); })
        .Scenario("booked",
                  [](App& app) {
                      // A player of the booking: the first card answers with the player's game.
                      if (auto* transport = app.TryGet<net::FakeTransport>()) {
                          protocol::DatoAventuraUsuario partida;
                          partida.id_reserva = "LOBOS24";
                          partida.id = 418;
                          partida.Fecha_Reserva = "2025-06-14 11:00:00";
                          transport->Queue(
                              std::string(protocol::op::kComprobarAventuraUsuario),
                              net::FakeTransport::Answer(
                                  QByteArray::fromStdString(json::ToJsonArray(std::vector{partida})), 0.15));
                      }
                      HastaTarjetas(app);
                  })
        .Scenario("icons",
                  [](App& app) {
                      // The player has pressed the second feature icon of the first card.
                      if (!HastaTarjetas(app)) return;
                      auto* card = IrAPagina(app, 0);
                      if (!card || card->Iconos.size() < 2) {
                          Fallo(app, "la tarjeta no tiene iconos");
                          return;
                      }
                      auto* press = card->Iconos[1]->GetComponent<ui::Button>();
                      if (!press || !press->Click()) Fallo(app, "el icono no se puede pulsar");
                      app.loop().RunFrames(1);
                  })
        .Scenario(
            "cities",
            [](App& app) {
                if (!HastaTarjetas(app) || !Pulsar(app, "canvasPrincipal/panelSelectorNivel/botonSelecionarCiudad"))
                    return;
                const std::string lista =
                    "canvasPrincipal/ListaCiudades/PanelSelecionarCiudad/Tarjeta/scrollRect/content";
                if (Esperar(
                        app, [&app, lista] { return Objeto(app, lista) && Objeto(app, lista)->children().size() >= 2; },
                        "la lista de ciudades"))
                    Pulsar(app, lista + "/Bilbao");
            })
        .Scenario("tutorial", [](App& app) {
            // The tutorial card's "create game": the request window, with an address typed in.
            if (!HastaTarjetas(app)) return;
            auto* card = IrAPagina(app, 2);
            if (!card) return;
            if (!card->Aventura().esTutorial) {
                Fallo(app, "la tercera tarjeta no es el tutorial");
                return;
            }
            // The phone has found where it is (the tutorial starts only at its start place).
            const auto* location = app.TryGet<device::LocationService>();
            if (!Esperar(
                    app, [location] { return location && location->Status() == device::LocationStatus::Running; },
                    "la ubicación en marcha"))
                return;
            auto* reservar = card->gameObject().Find("panelInformacion/botonReservar");
            auto* boton = reservar ? reservar->GetComponent<ui::Button>() : nullptr;
            if (!boton || !boton->Click()) {
                Fallo(app, "no se puede pedir el tutorial");
                return;
            }
            if (!Esperar(
                    app, [&app] { return Visible(app, "canvasPrincipal/panelSolicitarTutorial"); },
                    "la ventana del tutorial"))
                return;
            if (auto* email = Nodo<ui::InputField>(app, "canvasPrincipal/panelSolicitarTutorial/Tarjeta/email"))
                email->PlayerEdit(QStringLiteral("ane@euskalmail.eus"));
            app.loop().RunFrames(2);
        });
}

}  // namespace omb
