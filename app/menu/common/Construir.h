#pragma once
// The node builders of every menu screen design: an object with its placement, a panel, a text
// with its text key, a picture, a button with its label, an input field with its hint and its
// limits. Every node gets a layout (anchors are fractions of the parent, y upwards), the name it
// is found by and a style hint for the view ("card", "primary", "title" ...).
//
// Conventions the views rely on: a button's label is its child "Texto"; an input field's hint
// is its child "Placeholder" (a text with a text key, so it follows language changes).

#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/ui/Node.h"
#include "protocol/Operations.h"

namespace omb::menu {

struct Caja {
    ui::Vec2 min{0, 0};
    ui::Vec2 max{1, 1};
};

inline constexpr const char* kEtiquetaBoton = "Texto";
inline constexpr const char* kPlaceholder = "Placeholder";

// An object placed in `parent` by anchors.
GameObject& Objeto(GameObject& parent, std::string name, Caja caja = {}, bool active = true);
// An object with a drawn background.
ui::Panel& Panel(GameObject& parent, std::string name, const QString& style, Caja caja = {}, bool active = true);
// A text; with a key its text comes from the dictionary and follows language changes.
ui::Text& Texto(GameObject& parent, std::string name, const QString& textKey, const QString& style, Caja caja = {},
                double fontSize = 16.0);
ui::Image& Imagen(GameObject& parent, std::string name, const QString& source, const QString& style, Caja caja = {});
// A button with a label child "Texto" (no label without a key) and one click action.
ui::Button& Boton(GameObject& parent, std::string name, const QString& textKey, const QString& style, Caja caja,
                  std::function<void()> onClick = {}, bool active = true);

// What a field may hold: the byte limit of the form field it is sent in (protocol limits) and,
// where the design counts characters, a character limit.
struct Limites {
    std::size_t bytes = 0;
    int caracteres = 0;
};
// The byte limit the protocol gives `field` in an operation's form; 0 when the form has no such field.
template <std::size_t N>
constexpr std::size_t BytesDe(const protocol::FieldSpec (&form)[N], std::string_view field) {
    for (const auto& entry : form)
        if (entry.name == field) return entry.maxLength;
    return 0;
}
ui::InputField& Campo(GameObject& parent, std::string name, const QString& placeholderKey,
                      ui::InputField::ContentType type, Caja caja, Limites limites);

// Shows or hides an object that may be missing from a design.
inline void Mostrar(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
inline void Mostrar(ui::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

// The label of a button made by Boton, or nullptr.
ui::Text* EtiquetaDe(const ui::Button& button);

// A confirmation (hidden until shown) with a question, "yes" running `yes` and "no" closing it.
GameObject& Confirmacion(GameObject& parent, std::string name, const QString& questionKey, const QString& yesKey,
                         const QString& noKey, std::function<void()> yes);

// A click action calling `method` on a component while it lives.
template <class C>
std::function<void()> Accion(Ref<C> ref, void (C::*method)()) {
    return [ref, method] {
        if (auto* target = ref.get()) (target->*method)();
    };
}

}  // namespace omb::menu
