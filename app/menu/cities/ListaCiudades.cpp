/*
 * Loads the cities from the backend, turns them into buttons and remembers the picked one until
 * the player accepts. Start launches a task that posts the request and, on a good reply, replaces
 * `ciudades` and repaints. A click then only marks a city; accepting compares it with the stored
 * one before asking for adventures. `ciudades` and `botones` share their indices, which the click
 * handlers and the highlighting rely on. `content` and `plantillaCiudad` must be set before the
 * reply arrives, or no button is drawn.
 */
#include "app/menu/cities/ListaCiudades.h"

#include "app/backend/ClavesPrefs.h"
#include "app/menu/common/Construir.h"
#include "app/menu/common/MenuComun.h"
#include "engine/json/JsonHelper.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "protocol/Operations.h"

namespace omb {

using menu::Mostrar;

ListaCiudades* ListaCiudades::De(App& app) {
    return app.scenes().Find<ListaCiudades>(kObjeto);
}

void ListaCiudades::Start() {
    ObtenerCiudades();
}

void ListaCiudades::ObtenerCiudades() {
    StartTask(ObtenerCiudadesCall());
}

Task<> ListaCiudades::ObtenerCiudadesCall() {
    // The frame wait happens here, which is why the post below is sent with waitFrame off.
    co_await NextFrame();
    auto& prefs = app().Get<Prefs>();
    // A stored 0 counts as no city, so city 1 is written as the default before the request goes
    // out.
    if (Leer(prefs, claves::kCiudad) == 0) Guardar(prefs, claves::kCiudad, 1);
    net::Form form;
    form.emplace_back(protocol::field::kFunctionName, protocol::op::kObtenerCiudades);
    backend::PostOptions options;
    options.waitFrame = false;
    const net::Reply reply = co_await EnviarMenu(app(), std::move(form), options);
    // Both failure exits come before `ciudades` is touched, so an earlier list and its buttons
    // stay as they were.
    if (!reply.Ok()) {
        app().log().Info("error obteniendo las ciudades: " + reply.error);
        co_return;
    }
    auto parsed = json::FromJson<protocol::Ciudad>(backend::BodyView(reply));
    if (!parsed.ok()) {
        app().log().Info("error obteniendo las ciudades: " + parsed.error);
        co_return;
    }
    ciudades = std::move(parsed.items);
    PintarCiudades();
}

void ListaCiudades::PintarCiudades() {
    // A button may already have gone with its object, so each reference is checked before use. The
    // old buttons are dropped even when the template or container is missing.
    for (const auto& boton : botones)
        if (auto* b = boton.get()) b->gameObject().Destroy();
    botones.clear();
    if (!content || !plantillaCiudad) return;
    for (std::size_t i = 0; i < ciudades.size(); ++i) {
        auto& boton = plantillaCiudad(*content, ciudades[i]);
        boton.gameObject().SetName(ciudades[i].CIUDAD);
        boton.SetInteractable(ciudades[i].Habilitada == 1);
        // The handler keeps an index and a reference that turns null with the list, so a click
        // arriving after the list has gone does nothing.
        boton.onClick.AddListener([self = RefTo(*this), index = static_cast<int>(i)] {
            if (auto* lista = self.get()) lista->OnItemSelected(index);
        });
        botones.push_back(RefTo(boton));
    }
}

void ListaCiudades::OnItemSelected(int index) {
    // The method is public, so the index is checked here too: with three cities 0 to 2 pass, while
    // -1 and 3 are ignored.
    if (index < 0 || index >= static_cast<int>(ciudades.size())) return;
    const auto& ciudad = ciudades[static_cast<std::size_t>(index)];
    // Repeats the rule behind the button's interactable state, for calls that don't come from a
    // click.
    if (ciudad.Habilitada != 1) return;
    CiudadSelecionada = ciudad.ID;
    SetTextoBoton(QString::fromStdString(ciudad.CIUDAD));
    // All buttons are restyled, not just the new pick, so that the previously picked one loses its
    // mark.
    for (std::size_t i = 0; i < botones.size(); ++i)
        if (auto* b = botones[i].get()) b->SetStyle(static_cast<int>(i) == index ? "citySelected" : "city");
}

ui::Text* ListaCiudades::TextoBoton() {
    // A failed lookup leaves the reference unset, so the next call searches again; the button may
    // be built later than this list.
    if (!NombreCiudadBoton)
        if (auto* text = app().scenes().Find<ui::Text>(kNombreCiudadBoton)) NombreCiudadBoton = RefTo(*text);
    return NombreCiudadBoton.get();
}

void ListaCiudades::SetTextoBoton(const QString& nombre) {
    if (auto* text = TextoBoton()) text->SetText(nombre);
}

void ListaCiudades::PulsarSeleccionarCiudad() {
    // Nothing is requested without a pick (0) or when the pick is the stored city. With 1 stored,
    // picking 3 asks for adventures, while picking 1 just closes the panel. The preference itself
    // is not written here.
    if (CiudadSelecionada != 0 && CiudadSelecionada != Leer(app().Get<Prefs>(), claves::kCiudad, 1)) {
        if (obtenerAventuras) {
            obtenerAventuras();
        } else {
            const auto peticiones = app().scenes().FindAll<PideAventuras>();
            if (peticiones.empty())
                app().log().Warning("la lista de ciudades no sabe pedir las aventuras");
            else
                peticiones.front()->ObtenerAventuras();
        }
    }
    CerrarSeleccion();
}

void ListaCiudades::AbrirSeleccion() {
    Mostrar(PanelSelecionarCiudad, true);
}
void ListaCiudades::CerrarSeleccion() {
    Mostrar(PanelSelecionarCiudad, false);
}

ListaCiudades& BuildListaCiudades(GameObject& parent) {
    using namespace menu;  // NOLINT(google-build-using-namespace)
    // The component sits on the shown holder and only the inner panel starts hidden, so opening
    // and closing the choice never deactivates the list component itself.
    auto& holder = Objeto(parent, ListaCiudades::kObjeto, Caja{{0, 0}, {1, 1}});
    auto& lista = holder.AddComponent<ListaCiudades>();
    auto& panel = Panel(holder, "PanelSelecionarCiudad", "noticeBackdrop", Caja{{0, 0}, {1, 1}}, false).gameObject();
    auto& tarjeta = Panel(panel, "Tarjeta", "card", Caja{{0.06, 0.15}, {0.94, 0.85}}).gameObject();
    Texto(tarjeta, "Titulo", "ElegirCiudad", "title", Caja{{0.08, 0.86}, {0.92, 0.96}}, 24);
    auto& scroll = Objeto(tarjeta, "scrollRect", Caja{{0.06, 0.2}, {0.94, 0.84}});
    scroll.AddComponent<ui::ScrollView>().SetStyle("list");
    auto& content = Objeto(scroll, "content", Caja{{0, 0}, {1, 1}});
    Boton(tarjeta, "botonAceptarCiudad", "Aceptar", "primary", Caja{{0.52, 0.04}, {0.92, 0.15}})
        .onClick.AddListener([self = RefTo(lista)] {
            if (auto* l = self.get()) l->PulsarSeleccionarCiudad();
        });
    Boton(tarjeta, "botonCerrarCiudad", "Cerrar", "secondary", Caja{{0.08, 0.04}, {0.48, 0.15}})
        .onClick.AddListener([self = RefTo(lista)] {
            if (auto* l = self.get()) l->CerrarSeleccion();
        });
    lista.PanelSelecionarCiudad = &panel;
    lista.content = &content;
    lista.plantillaCiudad = [](GameObject& where, const protocol::Ciudad& ciudad) -> ui::Button& {
        double rows = 0;  // buttons of an earlier reply may still be waiting for their end of frame
        for (const auto& child : where.children())
            if (!child->destroyPending()) ++rows;
        // Rows of 56 px stacked from the top; the view scrolls the content.
        auto& object = where.AddChild(ciudad.CIUDAD);
        auto& layout = object.AddComponent<ui::Layout>();
        layout.SetAnchors({0, 1}, {1, 1});
        // Offsets run downwards from the top edge: with two live rows, the third spans from -56 *
        // 3 = -168 to -56 * 2 = -112.
        layout.SetOffsetMin({0, -56.0 * (rows + 1)});
        layout.SetOffsetMax({0, -56.0 * rows});
        auto& button = object.AddComponent<ui::Button>();
        button.SetStyle("city");
        // The empty key means no TextManager is attached, so the city's name is shown as the
        // backend sent it.
        Texto(object, kEtiquetaBoton, "", "cityLabel", Caja{{0.05, 0}, {0.95, 1}}, 18)
            .SetText(QString::fromStdString(ciudad.CIUDAD));
        return button;
    };
    return lista;
}

}  // namespace omb
