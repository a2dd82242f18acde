/*
 * Supplies what the board scenes share: it fetches the level record, builds the common nodes under
 * a root, and converts between the world and the screen. Encuadrar and TomarDedo are counterparts:
 * given the same rectangle, one places a surface on screen and the other maps fractions of that
 * surface back to world points. The screen's shape travels through the aspect slider, which
 * CrearRaiz adds to the root and LeerAspecto reads.
 */
#include "app/puzzles/boardkit/BoardScene.h"

#include <algorithm>

#include "app/menu/common/Construir.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "engine/log/Log.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace omb::boards {

const PackageRecord* BuscarNivel(App& app, std::string_view type) {
    return NivelesMinijuegos::De(app).Elegido(type);
}

void Terminar(App& app, std::string_view propia, const std::string& escena) {
    NivelesMinijuegos::De(app).Terminar(propia, escena);
}

void Encuadrar(ui::Layout& layout, const Camara2D& camara, double aspecto, double x0, double y0, double x1, double y1) {
    // orthographicSize is half the height, hence the doubling. With size 5, centre 0 and aspecto
    // 0.5 the view is 10 high and 5 wide, so x = -2.5 becomes anchor 0 and x = 0 becomes 0.5. Size
    // and aspecto must not be zero, since both end up as divisors.
    const double alto = 2.0 * camara.orthographicSize;
    const double ancho = alto * aspecto;
    const double izquierda = camara.x - ancho / 2.0;
    const double abajo = camara.y - alto / 2.0;
    layout.SetAnchors({(x0 - izquierda) / ancho, (y0 - abajo) / alto}, {(x1 - izquierda) / ancho, (y1 - abajo) / alto});
    layout.SetOffsetMin({0, 0});
    layout.SetOffsetMax({0, 0});
}

Dedo TomarDedo(ui::TouchSurface& surface, double x0, double y0, double x1, double y1) {
    Dedo dedo;
    // The last entry with id 0 decides the result. With none, fase stays Ninguna and Arrastrar
    // does nothing.
    for (const auto& f : surface.TakeTouches()) {
        if (f.id != 0) continue;
        // Not clamped: on a rectangle from 0 to 4, a fraction of 1.5 gives 6, so a board has to
        // limit the point itself.
        dedo.x = x0 + f.x * (x1 - x0);
        dedo.y = y0 + f.y * (y1 - y0);
        switch (f.phase) {
            case ui::TouchSurface::Phase::Began:
                dedo.fase = Dedo::Fase::Pulsa;
                break;
            case ui::TouchSurface::Phase::Ended:
                dedo.fase = Dedo::Fase::Suelta;
                break;
            default:
                dedo.fase = Dedo::Fase::Mantiene;
                break;
        }
    }
    return dedo;
}

void ColocarCentro(ui::Layout& layout, double x, double y, double lado, double ancho, double alto) {
    layout.SetAnchors({(x - lado / 2) / ancho, (y - lado / 2) / alto}, {(x + lado / 2) / ancho, (y + lado / 2) / alto});
}

void EncajarAncho(ui::Layout* layout, double aspectoPantalla, double aspectoLienzo, double centro) {
    if (!layout || aspectoLienzo <= 0) return;
    // The canvas takes 0.92 of the width, and its height must be a fraction of the screen's
    // height. A square canvas on a screen of shape 0.5 gets 0.46, which around 0.52 spans 0.29 to
    // 0.75.
    const double alto = 0.92 * aspectoPantalla / aspectoLienzo;
    layout->SetAnchors({0.04, centro - alto / 2}, {0.96, centro + alto / 2});
}

ui::Slider& CrearAspecto(GameObject& root) {
    auto& slider = root.AddChild(kAspecto).AddComponent<ui::Slider>();
    slider.SetMinValue(0.2);
    slider.SetMaxValue(5.0);
    slider.SetValue(kAspectoPorDefecto);
    return slider;
}

double LeerAspecto(const GameObject& root) {
    const GameObject* child = root.Find(kAspecto);
    const auto* slider = child ? child->GetComponent<ui::Slider>() : nullptr;
    // A root without the slider reads as the same default that CrearAspecto sets.
    return slider ? slider->value() : kAspectoPorDefecto;
}

GameObject& CrearRaiz(Scene& scene, std::string name, const QString& titleKey) {
    GameObject& root = scene.AddRoot(std::move(name));
    CrearAspecto(root);
    menu::Texto(root, "Titulo", titleKey, QStringLiteral("title"), menu::Caja{{0.05, 0.86}, {0.95, 0.94}}, 26);
    return root;
}

void MostrarSinNivel(GameObject& root, const std::string& problem) {
    // The reason goes to the log only; the player sees a fixed text.
    root.app().log().Warning(root.name() + " sin nivel: " + problem);
    menu::Texto(root, "SinNivel", QStringLiteral("MinijuegoSinNivel"), QStringLiteral("body"),
                menu::Caja{{0.1, 0.4}, {0.9, 0.6}});
}

PartesTablero CrearTablero(GameObject& root) {
    GameObject& tablero = root.AddChild("Tablero");
    auto& layout = tablero.AddComponent<ui::Layout>();
    // No anchors are set here, so the caller has to frame the board through the returned layout.
    auto& surface = tablero.AddComponent<ui::TouchSurface>();
    return {tablero, layout, surface};
}

ui::Text& CrearVictoria(GameObject& root) {
    auto& victoria = menu::Texto(root, "Victoria", QStringLiteral("MinijuegoGanado"), QStringLiteral("victory"),
                                 menu::Caja{{0.1, 0.75}, {0.9, 0.84}}, 30);
    // The whole object is switched off, so showing the banner means activating gameObject(), not
    // changing the text.
    victoria.gameObject().SetActive(false);
    return victoria;
}

void CrearBotones(GameObject& root, std::function<void()> hint, std::function<void()> solve) {
    menu::Boton(root, "Pista", QStringLiteral("MinijuegoPista"), QStringLiteral("secondary"),
                menu::Caja{{0.06, 0.05}, {0.47, 0.12}}, std::move(hint));
    menu::Boton(root, "Resolver", QStringLiteral("MinijuegoResolver"), QStringLiteral("primary"),
                menu::Caja{{0.53, 0.05}, {0.94, 0.12}}, std::move(solve));
}

}  // namespace omb::boards
