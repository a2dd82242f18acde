/*
 * Makes menu nodes under a given parent and hands back the component the caller will go on
 * configuring. Nodo creates the object and its layout, and the other makers go through it, so no
 * node made here lacks anchors. Boton nests a text under the fixed child name kEtiqueta, and
 * Etiqueta relies on that name to find the label again.
 */
#include "app/menu/startup/Construir.h"

#include "app/content/dictionary/TextManager.h"

namespace omb::construir {

GameObject& Nodo(GameObject& parent, std::string name, ui::Vec2 min, ui::Vec2 max, bool active) {
    auto& object = parent.AddChild(std::move(name), active);
    object.AddComponent<ui::Layout>().SetAnchors(min, max);
    return object;
}

ui::Panel& Panel(GameObject& parent, std::string name, ui::Vec2 min, ui::Vec2 max, const QString& style, bool active) {
    auto& panel = Nodo(parent, std::move(name), min, max, active).AddComponent<ui::Panel>();
    panel.SetStyle(style);
    return panel;
}

ui::Text& Texto(GameObject& parent, std::string name, ui::Vec2 min, ui::Vec2 max, const QString& key,
                const QString& style, double fontSize) {
    auto& object = Nodo(parent, std::move(name), min, max);
    auto& text = object.AddComponent<ui::Text>();
    text.SetStyle(style);
    text.SetFontSize(fontSize);
    // An empty key adds no TextManager, so the caller has to fill the text itself.
    if (!key.isEmpty()) object.AddComponent<TextManager>(key);
    return text;
}

ui::Image& Imagen(GameObject& parent, std::string name, ui::Vec2 min, ui::Vec2 max, const QString& style) {
    auto& image = Nodo(parent, std::move(name), min, max).AddComponent<ui::Image>();
    image.SetStyle(style);
    return image;
}

ui::Button& Boton(GameObject& parent, std::string name, ui::Vec2 min, ui::Vec2 max, const QString& labelKey,
                  const QString& style, bool active) {
    auto& object = Nodo(parent, std::move(name), min, max, active);
    auto& button = object.AddComponent<ui::Button>();
    button.SetStyle(style);
    // The label fills the whole button and derives its style from the button's: "primary" gives
    // "primaryLabel".
    Texto(object, kEtiqueta, {0, 0}, {1, 1}, labelKey, style + QStringLiteral("Label"), 18.0);
    return button;
}

ui::Text* Etiqueta(const ui::Button& button) {
    auto* label = button.gameObject().Find(kEtiqueta);
    // Null when the button has no child of that name, so callers must check the result.
    return label ? label->GetComponent<ui::Text>() : nullptr;
}

}  // namespace omb::construir
