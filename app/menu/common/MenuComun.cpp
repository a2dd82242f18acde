/*
 * Gives the menu screens common ways to reach the backend, decode pictures, set texts by key and
 * stop tasks. Requests go through the gateway when there is one and otherwise straight to the
 * transport with the stored address. Platform facts likewise fall back to defaults when the app
 * provides none.
 */
#include "app/menu/common/MenuComun.h"

#include <QBuffer>
#include <QImageReader>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/TextManager.h"
#include "app/menu/common/PlataformaMenu.h"
#include "engine/scene/App.h"
#include "engine/store/Prefs.h"

namespace omb {

const PlataformaMenu& Plataforma(const App& app) {
    // Static, so the reference handed out stays valid after the call.
    static const PlataformaMenu kNinguna{};  // immutable defaults, never written
    const auto* plataforma = app.TryGet<PlataformaMenu>();
    return plataforma ? *plataforma : kNinguna;
}

std::string UrlDB(const App& app) {
    if (const auto* gateway = BaseDeDatosInMenu::Instance(app)) return gateway->urlDB;
    const auto* prefs = app.TryGet<Prefs>();
    return prefs ? Leer(*prefs, claves::kUrlDB) : std::string();
}

Task<net::Reply> EnviarMenu(App& app, net::Form form, backend::PostOptions options) {
    if (auto* gateway = BaseDeDatosInMenu::Instance(app)) return gateway->Enviar(std::move(form), options);
    return backend::Post(app.Get<net::Transport>(), UrlDB(app), std::move(form), options);
}

ui::Sprite SpriteDesdeBase64(std::string_view base64, int maxLado) {
    QByteArray text;
    text.reserve(static_cast<qsizetype>(base64.size()));
    // White space goes first because the strict decoding below would reject text that is broken
    // into lines.
    for (const char c : base64)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') text.append(c);
    if (text.isEmpty()) return nullptr;
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return nullptr;
    QBuffer buffer(&decoded.decoded);
    if (!buffer.open(QIODevice::ReadOnly)) return nullptr;
    QImageReader reader(&buffer);
    // The size is asked for before the pixels are decoded, so an oversized picture is refused
    // early. Some formats can't tell it in advance, hence the second check after reading. With a
    // limit of 4096, 4096 x 4096 passes and 4097 x 10 does not.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxLado || size.height() > maxLado)) return nullptr;
    QImage image = reader.read();
    if (image.isNull() || image.width() > maxLado || image.height() > maxLado) return nullptr;
    return ui::MakeSprite(std::move(image));
}

void PonerTexto(ui::Text* text, const QString& key) {
    if (!text) return;
    if (auto* manager = text->gameObject().GetComponent<TextManager>()) {
        // The key must be set before SetText, which paints from it.
        manager->textKey = key;
        manager->SetText();
        return;
    }
    text->SetText(TextManager::SetText(text->app(), key));
}

void DetenerTareas(GameObject& root) {
    // This includes the caller's own tasks when its component is at or below `root`.
    for (const auto& component : root.components()) component->StopAllTasks();
    for (const auto& child : root.children()) DetenerTareas(*child);
}

}  // namespace omb
