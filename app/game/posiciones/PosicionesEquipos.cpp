/*
 * Draws the bar that shows how far each team has got. Once the session has its adventure,
 * cargarPosiciones makes one circle per trial and colours the markers; from then on every update
 * reads the teams' steps from the stored preferences and places fill and markers again. The
 * circles' own anchors are the source for the markers' positions, so they must be laid out first.
 * ConstruirPosiciones creates the template circle, the markers and the function that makes
 * circles.
 */
#include "app/game/posiciones/PosicionesEquipos.h"

#include "app/backend/ClavesPrefs.h"
#include "app/backend/FuncionesGenerales.h"
#include "app/game/controlBaseJuego.h"
#include "app/game/posiciones/Posiciones.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"

namespace omb {

namespace {

// The design's circle is 100 units wide: the bar's spacing rule then spreads the circles over
// the whole bar, in fractions of the container.
constexpr double kAnchoCirculoDiseno = 100.0;
// Offsets of this size on both sides of a single anchor point make a marker 30 px wide and high,
// whatever the size of the bar.
constexpr double kMedioMarcador = 15.0;  // px, half a marker

void Pintar(ui::Layout* marcador, const QColor& color) {
    if (!marcador) return;
    if (auto* imagen = marcador->gameObject().GetComponent<ui::Image>()) imagen->SetColor(color);
}

}  // namespace

// Steps count from 1, so step 1 is the first circle. Step 0 and steps beyond the last circle have
// no centre.
std::optional<double> PosicionesEquipos::CentroDe(int paso) const {
    if (paso < 1 || paso > static_cast<int>(imagenesCirculos.size())) return std::nullopt;
    const auto* c = imagenesCirculos[static_cast<std::size_t>(paso - 1)];
    return (c->anchorMin().x + c->anchorMax().x) / 2;
}

void PosicionesEquipos::cargarPosiciones() {
    auto* base = baseJuego.get();
    // Returning here leaves `cargado_` unset, so Update tries again on the next frame.
    if (!base || !base->aventura || !panelCirculos || !imageCirculo || !crearCirculo) return;
    // Circles of an earlier load go first, so calling this again rebuilds the bar instead of
    // adding to it.
    for (auto* c : imagenesCirculos) c->gameObject().Destroy();
    imagenesCirculos.clear();
    const int n = static_cast<int>(base->pruebas.size());
    const double mitad = (imageCirculo->anchorMax().x - imageCirculo->anchorMin().x) / 2;
    const double plantillaX = imageCirculo->anchorMin().x + mitad;
    // With a bar width of 1 and circles of 100 the spacing is 1 / (n + 1). For four trials and a
    // template centred on 0.5 the centres are 0.2, 0.4, 0.6 and 0.8.
    const auto centros = posiciones::CentrosCirculos(n, 1.0, kAnchoCirculoDiseno, plantillaX);
    for (int i = 1; i <= n; ++i) {
        auto& circulo = crearCirculo(*panelCirculos, i);
        auto* layout = circulo.GetComponent<ui::Layout>();
        const double x = centros[static_cast<std::size_t>(i - 1)];
        // Each circle keeps the template's width and height; only its centre differs.
        layout->SetAnchors({x - mitad, imageCirculo->anchorMin().y}, {x + mitad, imageCirculo->anchorMax().y});
        imagenesCirculos.push_back(layout);
    }
    // The template is hidden, not destroyed, because a later load measures it again.
    imageCirculo->gameObject().SetActive(false);

    auto& p = app().Get<Prefs>();
    const QColor mio = SeleccionarColor(QString::fromStdString(claves::Leer(p, claves::kColorMiEquipo, "AMARILLO")));
    if (barraPosicionEquipo) barraPosicionEquipo->SetColor(mio);
    Pintar(posicionMiEquipo, mio);
    const auto marcadores = Marcadores();
    for (std::size_t k = 0; k < 3; ++k) {
        // Slot 0 is the player's own marker, coloured above, so the other teams start at 1.
        auto* m = marcadores[k + 1];
        if (!m) continue;
        m->gameObject().SetActive(claves::Leer(p, claves::kPosEquiposOtros[k]) != 0);
        Pintar(m, SeleccionarColor(QString::fromStdString(claves::Leer(p, claves::kColorEquiposOtros[k]))));
    }
    cargado_ = true;
    Dibujar();
}

void PosicionesEquipos::Update(double) {
    if (!cargado_) {
        // The session lays out the bar once it has its adventure.
        if (auto* base = baseJuego.get(); base && base->aventura) cargarPosiciones();
        return;
    }
    Dibujar();
}

void PosicionesEquipos::Dibujar() {
    auto& p = app().Get<Prefs>();
    // Same order as the markers, the player's team first: `pasos`, `veces` and `marcadores` share
    // one index.
    const std::array<int, 4> pasos = {
        claves::Leer(p, claves::kPosMiEquipo, 0), claves::Leer(p, claves::kPosEquiposOtros[0]),
        claves::Leer(p, claves::kPosEquiposOtros[1]), claves::Leer(p, claves::kPosEquiposOtros[2])};
    posMiEquipo = pasos[0];
    posEquipo2 = pasos[1];
    posEquipo3 = pasos[2];
    posEquipo4 = pasos[3];
    // Uses the number of circles drawn, so the fill ends at the team's circle: step 2 of four
    // gives 2 / 5 = 0.4, the centre of the second one.
    if (barraPosicionEquipo)
        barraPosicionEquipo->SetFillAmount(posiciones::Relleno(pasos[0], static_cast<int>(imagenesCirculos.size())));
    const double alto = center ? (center->anchorMin().y + center->anchorMax().y) / 2 : 0.5;
    const auto veces = posiciones::Desplazamientos(pasos);
    const auto marcadores = Marcadores();
    for (std::size_t k = 0; k < marcadores.size(); ++k) {
        auto* m = marcadores[k];
        if (!m) continue;
        if (k > 0) {
            // Another team at step 0 is skipped and its marker left as it is; once it has a step,
            // its marker is switched on.
            if (pasos[k] == 0) continue;
            m->gameObject().SetActive(true);
        }
        // A step with no circle leaves the marker where it was drawn last.
        const auto x = CentroDe(pasos[k]);
        if (!x) continue;
        // With steps 2, 2, 0, 2 on four circles and a height of 0.5, the last team is shifted
        // twice: x = 0.4 - 0.04 = 0.36 and y = 0.5 + 0.2 = 0.7.
        const ui::Vec2 punto{*x + veces[k] * posiciones::kDesplazamientoX,
                             alto + veces[k] * posiciones::kDesplazamientoY};
        m->SetAnchors(punto, punto);
    }
}

PosicionesEquipos& ConstruirPosiciones(GameObject& parent, Ref<controlBaseJuego> baseJuego) {
    using menu::Caja;
    auto& panel = menu::Objeto(parent, "PosicionesEquipos", {{0.04, 0.80}, {0.96, 0.87}});
    auto& bar = panel.AddComponent<PosicionesEquipos>();
    bar.baseJuego = baseJuego;
    bar.panel = &panel;
    bar.barraPosicionEquipo = &menu::Imagen(panel, "Barra", {}, QStringLiteral("positionsBar"), {{0, 0.4}, {1, 0.6}});
    bar.barraPosicionEquipo->SetFillAmount(0);
    auto& circulos = menu::Objeto(panel, "Circulos");
    bar.panelCirculos = &circulos;
    auto& plantilla =
        menu::Imagen(circulos, "Circulo", {}, QStringLiteral("positionsCircle"), {{0.47, 0.2}, {0.53, 0.8}});
    bar.imageCirculo = plantilla.gameObject().GetComponent<ui::Layout>();
    // cargarPosiciones sets the anchors afterwards through the circle's ui::Layout without
    // checking for null, so whatever replaces this function must return an object that has one.
    bar.crearCirculo = [](GameObject& contenedor, int numero) -> GameObject& {
        auto& circulo =
            menu::Imagen(contenedor, "Circulo" + std::to_string(numero), {}, QStringLiteral("positionsCircle"));
        menu::Texto(circulo.gameObject(), "Numero", {}, QStringLiteral("positionsNumber"), {}, 12)
            .SetText(QString::number(numero));
        return circulo.gameObject();
    };
    bar.center = menu::Objeto(panel, "Centro", {{0.5, 0.5}, {0.5, 0.5}}).GetComponent<ui::Layout>();
    // Both anchors are the same point, so moving them in Dibujar shifts the marker without
    // stretching it.
    auto marcador = [&panel](const char* nombre, bool visible) {
        auto& imagen = menu::Imagen(panel, nombre, {}, QStringLiteral("positionsMarker"), {{0, 0.5}, {0, 0.5}});
        auto* layout = imagen.gameObject().GetComponent<ui::Layout>();
        layout->SetOffsetMin({-kMedioMarcador, -kMedioMarcador});
        layout->SetOffsetMax({kMedioMarcador, kMedioMarcador});
        imagen.gameObject().SetActive(visible);
        return layout;
    };
    bar.posicionMiEquipo = marcador("MiEquipo", true);
    bar.posicionEquipo2 = marcador("Equipo2", false);
    bar.posicionEquipo3 = marcador("Equipo3", false);
    bar.posicionEquipo4 = marcador("Equipo4", false);
    return bar;
}

}  // namespace omb
