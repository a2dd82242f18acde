#pragma once
// Small pieces every menu screen shares: the request path, pictures sent as text, texts by key.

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

// The menu's one request path: every screen that sends its operation itself (the cards, the
// language and city lists) posts through the gateway's request step, as the gateway's areas do.
// Without a gateway it posts to the stored "urlDB" under the same rules.
Task<net::Reply> EnviarMenu(App& app, net::Form form, backend::PostOptions options = {});

// A picture sent as Base64 text (PNG, JPEG ...). Nothing when the text is not Base64, is not a
// picture, or is larger than `maxLado` pixels on a side. White space inside the text is ignored.
ui::Sprite SpriteDesdeBase64(std::string_view base64, int maxLado = 4096);

// Shows the text of `key` on `text`. When the text carries a TextManager its key changes too, so
// a later language change shows the new text in the new language.
void PonerTexto(ui::Text* text, const QString& key);

// Every running step of every component below `root` (included) stops; used before a screen
// subtree is thrown away so that no reply reaches it in its last frame.
void DetenerTareas(GameObject& root);

}  // namespace omb
