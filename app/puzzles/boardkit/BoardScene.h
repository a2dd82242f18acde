#pragma once
// What every board mini-game scene shares: the level it shows (a record of the loaded packages),
// the orthographic camera that frames the board, and the touch surface that brings the player's
// finger back as a world point.
//
// The view reports the screen's shape (width / height) through the slider "Aspecto" of the
// board's root, and fingers on the board surface as fractions of the surface (0..1, y upwards,
// beyond 0..1 when the finger leaves it while held).

#include <optional>
#include <string>
#include <string_view>

#include "engine/package/Package.h"
#include "engine/ui/Node.h"

namespace omb {
class App;
class GameObject;
}  // namespace omb

namespace omb::boards {

inline constexpr const char* kAspecto = "Aspecto";
inline constexpr double kAspectoPorDefecto = 390.0 / 844.0;

// Which level a board scene opens: the record of that key, or the first of its type. Per app.
struct NivelElegido {
    std::string key;
};

// The record a board scene shows: the newest loaded package wins; nullptr when there is none.
const PackageRecord* BuscarNivel(App& app, std::string_view type);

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

// The aspect slider of a board's root: made once by the builder, read by the controller.
ui::Slider& CrearAspecto(GameObject& root);
double LeerAspecto(const GameObject& root);

}  // namespace omb::boards
