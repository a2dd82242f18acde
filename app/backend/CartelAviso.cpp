/*
 * Builds the popups and runs them from filling to closing. The creation functions assemble the
 * named child objects first and add the popup component last, because its Awake looks those
 * children up. The Lanzar methods all pass through Fill, which sets the texts, restarts the clock
 * and decides whether the close button is offered. Update ends a timed popup and the button ends
 * an untimed one, both through Close, which destroys the whole popup object.
 */
#include "app/backend/CartelAviso.h"

#include "app/content/dictionary/TextManager.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

namespace {
// Gives null when either the child or its component is missing; the methods here test for that, so
// a popup lacking a part still works with the rest.
template <class T>
T* Part(GameObject& root, const char* name) {
    auto* object = root.Find(name);
    return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

void CartelAviso::Awake() {
    titulo = Part<ui::Text>(gameObject(), kTitulo);
    texto = Part<ui::Text>(gameObject(), kTexto);
    // The designed title position is recorded before any fill, because a title-only message
    // overwrites the anchors and Fill needs the originals to restore them.
    if (auto* layout = titulo ? titulo->gameObject().GetComponent<ui::Layout>() : nullptr) {
        titleAnchorMin_ = layout->anchorMin();
        titleAnchorMax_ = layout->anchorMax();
    }
    cerrar_ = Part<ui::Button>(gameObject(), kBotonCerrar);
    if (auto* close = cerrar_)
        close->onClick.AddListener([self = RefTo(*this)] {
            // The listener holds a Ref rather than this, so a click arriving after the popup is
            // gone does nothing.
            if (auto* popup = self.get()) popup->DestruirAviso();
        });
}

void CartelAviso::LanzarAviso(const QString& tituloAviso, const QString& textoAviso, double segundos) {
    Fill(tituloAviso, textoAviso, QString(), segundos, true);
}

void CartelAviso::LanzarAviso(const QString& tituloAviso, const QString& textoAviso,
                              const QString& textoAvisoAnadido, double segundos) {
    Fill(tituloAviso, textoAviso, textoAvisoAnadido, segundos, true);
}

void CartelAviso::Fill(const QString& title, const QString& body, const QString& appended, double segundos,
                       bool lookUp) {
    // Refilling an open popup restarts its countdown from now.
    tiempo = app().Now();
    const auto shown = [&](const QString& key) { return lookUp ? TextManager::SetText(app(), key) : key.trimmed(); };
    if (titulo) {
        titulo->SetText(shown(title));
        titulo->gameObject().SetActive(true);
    }
    auto* titleLayout = titulo ? titulo->gameObject().GetComponent<ui::Layout>() : nullptr;
    // `appended` is joined only to a body, so with an empty body it is not shown.
    if (body.isEmpty()) {
        // No body: the title fills the middle of the popup.
        if (titleLayout) titleLayout->SetAnchors({0.1, 0.3}, {0.9, 0.7});
        if (texto) texto->gameObject().SetActive(false);
    } else {
        // A popup reused after a title-only message gets its title back in place above the body.
        if (titleLayout) titleLayout->SetAnchors(titleAnchorMin_, titleAnchorMax_);
        if (texto) {
            // The addition is joined after the lookup, so it appears exactly as given and does not
            // become part of the text key.
            texto->SetText(shown(body) + appended);
            texto->gameObject().SetActive(true);
        }
    }
    // Zero or less keeps the current wait: a popup created with 4 and filled with 0 still closes
    // after 4 seconds. A timed popup therefore cannot be made to stay by a later fill.
    if (segundos > 0) espera = segundos;
    // A popup that closes by itself ignores its button, so the button is not offered.
    if (cerrar_) cerrar_->gameObject().SetActive(espera == 0);
    closed_ = false;
    gameObject().SetActive(true);
}

void CartelAviso::Update(double) {
    // With a fill at 10.0 and a wait of 3, the popup closes on the first update later than 13.0.
    if (espera > 0 && app().Now() > tiempo + espera) Close();
}

void CartelAviso::DestruirAviso() {
    if (espera == 0) Close();
}

// Further calls do nothing, so the object is destroyed once. The flag is set before Destroy so
// that holders asking Closed() stop using the popup straight away.
void CartelAviso::Close() {
    if (closed_) return;
    closed_ = true;
    gameObject().Destroy();
}

void CartelExplicacion::Awake() {
    // The base step finds the title, body and button; without it Fill would have nothing to write
    // to.
    CartelAviso::Awake();
    auto* object = gameObject().Find(kImagen);
    imagen = object ? object->GetComponent<ui::Image>() : nullptr;
}

void CartelExplicacion::LanzarExplicacion(const QString& tituloExplicacion, const QString& textoExplicacion,
                                          const ui::Sprite& imagenExplicacion, double segundos) {
    if (imagen) imagen->SetSprite(imagenExplicacion);
    Fill(tituloExplicacion, textoExplicacion, QString(), segundos, true);
}

// Takes no picture, so the one set earlier stays in place.
void CartelExplicacion::LanzarExplicacion(const QString& tituloExplicacion, const QString& textoExplicacion,
                                          const QString& textoExplicacionAnadido, double segundos) {
    Fill(tituloExplicacion, textoExplicacion, textoExplicacionAnadido, segundos, true);
}

void CartelExplicacion::LanzarExplicacionBiblioteca(const QString& tituloExplicacion, const QString& textoExplicacion,
                                                    const ui::Sprite& imagenExplicacion, double segundos) {
    if (imagen) imagen->SetSprite(imagenExplicacion);
    Fill(tituloExplicacion, textoExplicacion, QString(), segundos, false);
}

namespace {
GameObject& PopupFrame(GameObject& parent, const char* name, const char* style) {
    auto& root = parent.AddChild(name);
    root.AddComponent<ui::Layout>();  // fills the message layer
    root.AddComponent<ui::Panel>().SetStyle(style);
    auto& title = root.AddChild(CartelAviso::kTitulo);
    auto& titleLayout = title.AddComponent<ui::Layout>();
    titleLayout.SetAnchors({0.1, 0.62}, {0.9, 0.78});
    title.AddComponent<ui::Text>().SetStyle("popupTitle");
    auto& body = root.AddChild(CartelAviso::kTexto);
    body.AddComponent<ui::Layout>().SetAnchors({0.1, 0.3}, {0.9, 0.6});
    body.AddComponent<ui::Text>().SetStyle("popupBody");
    auto& close = root.AddChild(CartelAviso::kBotonCerrar);
    close.AddComponent<ui::Layout>().SetAnchors({0.3, 0.12}, {0.7, 0.24});
    close.AddComponent<ui::Button>().SetStyle("primary");
    // The label reuses the body's name one level deeper, so Awake needs Find to yield the direct
    // child for the body.
    auto& label = close.AddChild(CartelAviso::kTexto);
    label.AddComponent<ui::Layout>();
    label.AddComponent<ui::Text>().SetStyle("primaryLabel");
    label.AddComponent<TextManager>(QStringLiteral("Cerrar"));
    return root;
}
}  // namespace

CartelAviso& CrearCartelAviso(GameObject& parent, double espera) {
    auto& root = PopupFrame(parent, "CartelAviso", "popup");
    return root.AddComponent<CartelAviso>(espera);
}

CartelExplicacion& CrearCartelExplicacion(GameObject& parent, double espera) {
    auto& root = PopupFrame(parent, "CartelExplicacion", "popupExplicacion");
    auto& picture = root.AddChild(CartelExplicacion::kImagen);
    // Starts at 0.8, just above the title's upper edge at 0.78.
    picture.AddComponent<ui::Layout>().SetAnchors({0.25, 0.8}, {0.75, 0.95});
    picture.AddComponent<ui::Image>();
    return root.AddComponent<CartelExplicacion>(espera);
}

}  // namespace omb
