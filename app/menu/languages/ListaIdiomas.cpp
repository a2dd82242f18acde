/*
 * Enabling the list starts a coroutine that either passes straight on with a language confirmed
 * earlier or asks the backend for the languages to offer. The reply fills `opciones` and the
 * dropdown in the same order, so an index in the dropdown is also an index into `opciones`;
 * SetIdioma relies on this when it turns the shown option into the stored language.
 * BuildListaIdiomas connects the dropdown to SetIdioma and the accept button to the window, which
 * then gets the same call as on the short path.
 */
#include "app/menu/languages/ListaIdiomas.h"
#include "app/backend/ClavesPrefs.h"
#include "app/menu/common/Construir.h"

#include "app/content/dictionary/DictionaryManager.h"
#include "app/content/dictionary/TextManager.h"
#include "app/menu/common/MenuComun.h"
#include "app/menu/startup/ControladorCargarJuego.h"
#include "engine/json/JsonHelper.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "protocol/Operations.h"

namespace omb {

using menu::Mostrar;

ui::Sprite ListaIdiomas::CargarImagenArray(std::string_view image) {
    return SpriteDesdeBase64(image);
}

void ListaIdiomas::OnEnable() {
    StartTask(EleccionIdioma());
}

Task<> ListaIdiomas::EleccionIdioma() {
    // The wait comes before the first use of a reference, so a task started while
    // BuildListaIdiomas is still inside AddComponent finds the references that are assigned after
    // it.
    co_await NextFrame();
    auto& prefs = app().Get<Prefs>();
    // The presence of the key decides, not its value.
    if (Existe(prefs, claves::kIdiomaSeleccionado)) {
        Mostrar(botonAceptarIdioma ? &botonAceptarIdioma->gameObject() : nullptr, false);
        Mostrar(botonCargando ? &botonCargando->gameObject() : nullptr, true);
        Mostrar(dListaIdiomas ? &dListaIdiomas->gameObject() : nullptr, false);
        if (auto* ventana = controladorCargarJuego.get()) ventana->IdiomaCargaSeleccionado();
        co_return;
    }
    QString buscado = QString::fromStdString(Leer(prefs, claves::kIdioma));
    if (buscado.isEmpty())
        if (const auto* dictionary = DictionaryManager::dictionaryInstance(app()))
            buscado = dictionary->GetSystemLanguageName();

    net::Form form;
    form.emplace_back(protocol::field::kFunctionName, protocol::op::kObtenerIdiomas);
    backend::PostOptions options;
    options.waitFrame = false;  // the step has waited its frame already
    const net::Reply reply = co_await EnviarMenu(app(), std::move(form), options);
    if (!reply.Ok()) {
        app().log().Info("error obteniendo las idiomas: " + reply.error);
        co_return;
    }
    auto parsed = json::FromJson<protocol::Idioma>(backend::BodyView(reply));
    if (!parsed.ok()) {
        app().log().Info("error obteniendo las idiomas: " + parsed.error);
        co_return;
    }
    idiomas = std::move(parsed.items);
    opciones.clear();
    auto* dropdown = dListaIdiomas.get();
    // Both lists are emptied before the refill, so showing the window again does not add the
    // languages twice. A request that failed above has left the earlier ones in place.
    if (dropdown) dropdown->ClearOptions();

    QString nombre = kIdiomaPorDefecto;
    std::vector<ui::Dropdown::Option> nuevas;
    for (const auto& idioma : idiomas) {
        ui::Dropdown::Option option{QString::fromStdString(idioma.IDIOMA), CargarImagenArray(idioma.BANDERA)};
        opciones.emplace_back(idioma, option);
        nuevas.push_back(option);
        // The wanted language is compared by `IdiomaCor`, while `nombre` takes the display text,
        // which the search below needs. Without a match it stays "English", compared there with
        // the `IDIOMA` texts.
        if (buscado == QString::fromStdString(idioma.IdiomaCor)) {
            Guardar(prefs, claves::kIdioma, idioma.IdiomaCor);
            nombre = option.text;
        }
    }
    if (!dropdown) co_return;
    dropdown->AddOptions(nuevas);
    for (std::size_t i = 0; i < nuevas.size(); ++i) {
        if (nuevas[i].text != nombre) continue;
        // What the dropdown shows is the language in force.
        dropdown->SetValueWithoutNotify(static_cast<int>(i));
        // The value was set without notifying, so the dropdown's listener has not run; this direct
        // call stores the language and refreshes the texts. It needs `opciones` filled and the
        // dropdown value set first.
        SetIdioma();
        if (auto* boton = botonAceptarIdioma.get()) {
            boton->gameObject().SetActive(true);
            std::vector<TextManager*> managers;
            boton->gameObject().GetComponentsInChildren(managers);
            for (auto* manager : managers) manager->SetText();
        }
        co_return;
    }
    app().log().Warning(
        ("El idioma seleccionado '" + nombre + "' no se encontró en la lista de opciones.").toStdString());
}

void ListaIdiomas::SetIdioma() {
    const auto* dropdown = dListaIdiomas.get();
    if (!dropdown) return;
    const int index = dropdown->value();
    // Rejects an index with no record behind it, such as one read before a reply has filled
    // `opciones`.
    if (index < 0 || index >= static_cast<int>(opciones.size())) return;
    auto& prefs = app().Get<Prefs>();
    Guardar(prefs, claves::kIdioma, opciones[static_cast<std::size_t>(index)].first.IdiomaCor);
    prefs.Save();  // the language choice reaches permanent storage at once
    if (const auto* dictionary = DictionaryManager::dictionaryInstance(app())) dictionary->RefreshAllTexts();
}

ListaIdiomas& BuildListaIdiomas(ControladorCargarJuego& ventana) {
    auto* dropdown = ventana.dListaIdiomas.get();
    // Without a dropdown the component sits on the window itself, and SetIdioma then returns
    // without storing anything.
    GameObject& holder = dropdown ? dropdown->gameObject() : ventana.gameObject();
    auto& lista = holder.AddComponent<ListaIdiomas>();
    lista.controladorCargarJuego = RefTo(ventana);
    if (dropdown) {
        lista.dListaIdiomas = RefTo(*dropdown);
        dropdown->onValueChanged.AddListener([self = RefTo(lista)](int) {
            if (auto* l = self.get()) l->SetIdioma();
        });
    }
    if (auto* accept = ventana.botonAceptarIdioma.get()) {
        lista.botonAceptarIdioma = RefTo(*accept);
        // Picking an option has already stored the language, so accepting just tells the window to
        // go on.
        accept->onClick.AddListener([window = RefTo(ventana)] {
            if (auto* w = window.get()) w->IdiomaCargaSeleccionado();
        });
    }
    if (auto* loading = ventana.gameObject().Find("botonCargando"))
        if (auto* button = loading->GetComponent<ui::Button>()) lista.botonCargando = RefTo(*button);
    return lista;
}

}  // namespace omb
