#pragma once
// Small pieces every menu screen of the start-up, language, city and adventure areas shares.

#include <QString>
#include <string>
#include <string_view>

#include "app/backend/Request.h"
#include "engine/net/Form.h"
#include "engine/ui/Node.h"

namespace omb {

class App;
class GameObject;

// The endpoint the menu posts to: the gateway's own address while it lives, else the stored "urlDB".
std::string UrlDB(const App& app);

// The request step of a screen that sends its operation itself (the cards, the language and city
// lists): the same form and judgement rules as the gateway's.
Task<net::Reply> EnviarMenu(App& app, net::Form form, backend::PostOptions options = {});

// A picture sent as Base64 text (PNG, JPEG ...). Nothing when the text is not Base64, is not a
// picture, or is larger than `maxLado` pixels on a side. White space inside the text is ignored.
ui::Sprite SpriteDesdeBase64(std::string_view base64, int maxLado = 4096);

// Shows the text of `key` on `text`. When the text carries a TextManager its key changes too, so
// a later language change shows the new text in the new language.
void PonerTexto(ui::Text* text, const QString& key);

// Shows or hides an object that may be missing from a design.
inline void Mostrar(GameObject* object, bool shown);

// Every running step of every component below `root` (included) stops; used before a screen
// subtree is thrown away so that no reply reaches it in its last frame.
void DetenerTareas(GameObject& root);

}  // namespace omb

#include "engine/scene/GameObject.h"

inline void omb::Mostrar(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
