#pragma once
// Node-making helpers of the menu's screen designs. Every node gets a layout (anchors are fractions
// of the parent, y upwards), a stable object name and, where it helps the view, a style hint.
// Texts made with a key carry a TextManager, so they follow language changes.

#include <QString>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Node.h"

namespace omb::construir {

// The child of a button holding its label.
inline constexpr const char* kEtiqueta = "Texto";

GameObject& Nodo(GameObject& parent, std::string name, ui::Vec2 min, ui::Vec2 max, bool active = true);
ui::Panel& Panel(GameObject& parent, std::string name, ui::Vec2 min, ui::Vec2 max, const QString& style,
                 bool active = true);
// A text showing the dictionary's text of `key` (nothing looked up when `key` is empty).
ui::Text& Texto(GameObject& parent, std::string name, ui::Vec2 min, ui::Vec2 max, const QString& key,
                const QString& style, double fontSize = 16.0);
ui::Image& Imagen(GameObject& parent, std::string name, ui::Vec2 min, ui::Vec2 max, const QString& style);
// A button with its label text (child "Texto") showing `labelKey`.
ui::Button& Boton(GameObject& parent, std::string name, ui::Vec2 min, ui::Vec2 max, const QString& labelKey,
                  const QString& style, bool active = true);
// The label text of a button made by Boton.
ui::Text* Etiqueta(const ui::Button& button);

}  // namespace omb::construir
