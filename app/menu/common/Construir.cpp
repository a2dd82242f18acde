/*
 * Builds the nodes of the menu screens in layers. The node makers start from Objeto, which adds
 * the child and its layout, then attach their own component and style. Labels, hints and dialogs
 * are made by calling the same helpers on the new object. The returned references point to nodes
 * in the parent's tree, so they last only as long as those nodes.
 */
#include "app/menu/common/Construir.h"

#include "app/content/dictionary/TextManager.h"

namespace omb::menu {

GameObject& Objeto(GameObject& parent, std::string name, Caja caja, bool active) {
    auto& object = parent.AddChild(std::move(name), active);
    // Anchors are fractions of the parent: a box from {0.06, 0.15} to {0.94, 0.85} covers 88% of
    // its width and 70% of its height.
    object.AddComponent<ui::Layout>().SetAnchors(caja.min, caja.max);
    return object;
}

ui::Panel& Panel(GameObject& parent, std::string name, const QString& style, Caja caja, bool active) {
    auto& panel = Objeto(parent, std::move(name), caja, active).AddComponent<ui::Panel>();
    panel.SetStyle(style);
    return panel;
}

ui::Text& Texto(GameObject& parent, std::string name, const QString& textKey, const QString& style, Caja caja,
                double fontSize) {
    auto& object = Objeto(parent, std::move(name), caja);
    auto& text = object.AddComponent<ui::Text>();
    text.SetStyle(style);
    text.SetFontSize(fontSize);
    // Without a key there is no TextManager, and the caller has to set the text itself.
    if (!textKey.isEmpty()) object.AddComponent<TextManager>(textKey);
    return text;
}

ui::Image& Imagen(GameObject& parent, std::string name, const QString& source, const QString& style, Caja caja) {
    auto& image = Objeto(parent, std::move(name), caja).AddComponent<ui::Image>();
    image.SetSource(source);
    image.SetStyle(style);
    return image;
}

ui::Button& Boton(GameObject& parent, std::string name, const QString& textKey, const QString& style, Caja caja,
                  std::function<void()> onClick, bool active) {
    auto& object = Objeto(parent, std::move(name), caja, active);
    auto& button = object.AddComponent<ui::Button>();
    button.SetStyle(style);
    // The label's style is derived from the button's, so "primary" gives "primaryLabel". The
    // default box lets the label fill the button.
    if (!textKey.isEmpty()) Texto(object, kEtiquetaBoton, textKey, style + "Label");
    // An empty function is not registered, since calling one would throw std::bad_function_call.
    if (onClick) button.onClick.AddListener(std::move(onClick));
    return button;
}

ui::InputField& Campo(GameObject& parent, std::string name, const QString& placeholderKey,
                      ui::InputField::ContentType type, Caja caja, Limites limites) {
    auto& object = Objeto(parent, std::move(name), caja);
    auto& field = object.AddComponent<ui::InputField>();
    field.SetContentType(type);
    // The two limits are separate because characters and bytes differ: "ñ" is one character but
    // two bytes in UTF-8.
    field.SetByteLimit(static_cast<int>(limites.bytes));
    field.SetCharacterLimit(limites.caracteres);
    field.SetStyle("field");
    if (!placeholderKey.isEmpty()) Texto(object, kPlaceholder, placeholderKey, "placeholder");
    return field;
}

ui::Text* EtiquetaDe(const ui::Button& button) {
    auto* label = button.gameObject().Find(kEtiquetaBoton);
    return label ? label->GetComponent<ui::Text>() : nullptr;
}

GameObject& Confirmacion(GameObject& parent, std::string name, const QString& questionKey, const QString& yesKey,
                         const QString& noKey, std::function<void()> yes) {
    auto& dialog = Panel(parent, std::move(name), "dialog", Caja{{0.06, 0.3}, {0.94, 0.7}}, false).gameObject();
    Texto(dialog, "Pregunta", questionKey, "body", Caja{{0.08, 0.45}, {0.92, 0.9}});
    // This button only runs `yes`; unlike "BotonNo" it does not hide the dialog, so the callback
    // must do that where it is wanted.
    Boton(dialog, "BotonSi", yesKey, "danger", Caja{{0.52, 0.1}, {0.92, 0.35}}, std::move(yes));
    // A plain pointer is enough here, as the handler belongs to a button inside the dialog it
    // hides.
    GameObject* self = &dialog;
    Boton(dialog, "BotonNo", noKey, "secondary", Caja{{0.08, 0.1}, {0.48, 0.35}}, [self] { self->SetActive(false); });
    return dialog;
}

}  // namespace omb::menu
