#pragma once
// What every board mini-game scene shares: the level it shows (a record of the loaded packages),
// the orthographic camera that frames the board, and the touch surface that brings the player's
// finger back as a world point.
//
// The view reports the screen's shape (width / height) through the slider "Aspecto" of the
// board's root, and fingers on the board surface as fractions of the surface (0..1, y upwards,
// beyond 0..1 when the finger leaves it while held).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/package/Package.h"
#include "engine/ui/Node.h"

namespace omb {
class App;
class GameObject;
class Scene;
}  // namespace omb

namespace omb::boards {

inline constexpr const char* kAspecto = "Aspecto";
inline constexpr double kAspectoPorDefecto = 390.0 / 844.0;

// The record a board scene shows: the level chosen for its type in the mini-games package, else
// the first; nullptr when there is none.
const PackageRecord* BuscarNivel(App& app, std::string_view type);
// Leaves a solved board scene: loads `escena`, or goes back where the game was opened from.
void Terminar(App& app, std::string_view propia, const std::string& escena);

struct Camara2D {
    double orthographicSize = 5.0;  // half the height of the view, in world units
    double x = 0.0, y = 0.0;        // the centre of the view
};

// A world rectangle as anchors in the camera's view of the given shape (width / height).
void Encuadrar(ui::Layout& layout, const Camara2D& camara, double aspecto, double x0, double y0, double x1, double y1);

// The player's single finger on a board surface, in world units of the surface's rectangle.
struct Dedo {
    enum class Fase { Ninguna, Pulsa, Mantiene, Suelta };
    Fase fase = Fase::Ninguna;
    double x = 0.0, y = 0.0;
};
// Takes this frame's fingers from the surface (only the first finger counts) and maps them to the
// world rectangle the surface shows.
Dedo TomarDedo(ui::TouchSurface& surface, double x0, double y0, double x1, double y1);

// The usual drag on a board: a press takes a piece, a hold moves it, a release drops it.
template <class Board, class Point>
void Arrastrar(Board& board, const Dedo& dedo) {
    const Point p{dedo.x, dedo.y};
    switch (dedo.fase) {
        case Dedo::Fase::Pulsa:
            board.Press(p);
            break;
        case Dedo::Fase::Mantiene:
            board.Hold(p);
            break;
        case Dedo::Fase::Suelta:
            board.Release();
            break;
        case Dedo::Fase::Ninguna:
            break;
    }
}

// A square of side `lado` centred on (x, y), as anchors in a canvas of ancho x alto world units.
void ColocarCentro(ui::Layout& layout, double x, double y, double lado, double ancho, double alto);
// A canvas of that shape (width / height) across the screen's width, its middle at `centro`.
void EncajarAncho(ui::Layout* layout, double aspectoPantalla, double aspectoLienzo, double centro = 0.52);

// The aspect slider of a board's root: made once by the builder, read by the controller.
ui::Slider& CrearAspecto(GameObject& root);
double LeerAspecto(const GameObject& root);

// The parts every board scene's design has: the root with the aspect slider and the title, the
// note shown when there is no level, the board (framed layout and touch surface), the win
// banner "Victoria" (hidden) and the hint and solve buttons "Pista" and "Resolver".
GameObject& CrearRaiz(Scene& scene, std::string name, const QString& titleKey);
void MostrarSinNivel(GameObject& root, const std::string& problem);
struct PartesTablero {
    GameObject& object;
    ui::Layout& layout;
    ui::TouchSurface& surface;
};
PartesTablero CrearTablero(GameObject& root);
ui::Text& CrearVictoria(GameObject& root);
void CrearBotones(GameObject& root, std::function<void()> hint, std::function<void()> solve);

// The level of `type` read with `read` (a LevelRead); an empty optional and the reason otherwise.
template <class Level, class Reader>
std::optional<Level> LeerNivel(App& app, std::string_view type, Reader read, std::string& problem) {
    const PackageRecord* record = BuscarNivel(app, type);
    if (!record) {
        problem = "no level of type " + std::string(type) + " is loaded";
        return std::nullopt;
    }
    auto leido = read(record->body);
    if (!leido.ok()) {
        problem = record->key + ": " + leido.error;
        return std::nullopt;
    }
    return std::move(leido.level);
}

}  // namespace omb::boards
