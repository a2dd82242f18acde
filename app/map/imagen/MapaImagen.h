#pragma once
// The picture map's maths, with no drawing in it: a fixed picture of a city area onto which the
// GPS position is projected linearly, the cameras that drag, turn and pinch over it (clamped to
// the picture), the labels that never turn upside down, and the two picture-zoom viewers.
// Map units: x east, z north, as the picture is laid out; angles in degrees.

#include <optional>
#include <vector>

#include "app/map/Gestures.h"

namespace omb::map {

enum class DondeEstoy { zaragoza = 0, Bilbao = 1 };

// `MapaOld`: the picture's geography.
struct MapaOld {
    double latitude = 0, longitude = 0;  // the reference point, map (0, 0)
    double latitudeMin = 0, longitudeMin = 0, latitudeMax = 0, longitudeMax = 0;
    double distanceLatitud = 0, distanceLongitud = 0;  // the picture's extent in map units
    bool conLimites = false;
    bool mapaCargado = false;
    DondeEstoy dondeEstoy_ = DondeEstoy::zaragoza;
};
MapaOld PresetMapa(DondeEstoy lugar);

struct PuntoMapa {
    double x = 0, z = 0;
};

// Degrees per map unit; the longitude one is negative so that east is positive x.
struct Unidades {
    double lat = 0, lon = 0;
};
// What `Usuario` derives from the picture's bounds.
Unidades UnidadesDe(const MapaOld& mapa);
// The fixed units of the simpler marker (`LocalizadorMapa`).
inline constexpr Unidades kUnidadesLocalizador{8.995e-6, -1.2033e-5};

// z = (lat − ref) ÷ unidadLat; x = (ref lon − lon) ÷ unidadLong.
PuntoMapa Proyectar(const MapaOld& mapa, Unidades u, double latitud, double longitud);
// Outside the picture's bounds (a picture without bounds holds everything).
bool FueraDeLimites(const MapaOld& mapa, double latitud, double longitud);

// The heading (clockwise from north) from one point to another.
double Rumbo(PuntoMapa desde, PuntoMapa hacia);
// The signed smallest turn from `a` to `b`, in -180..180.
double DiferenciaAngulo(double a, double b);
double Normalizar360(double grados);

// A camera looking straight down on the picture.
struct CamaraPlano {
    double x = 0, z = 0;
    double heading = 0;     // clockwise: the top of the view looks that way
    double viewSize = 600;  // half the view's height in map units
};

struct Limites {
    double xNeg = 0, xPos = 0, zNeg = 0, zPos = 0;
};

// `CameraHandler` (and, with gestures off, `CamaraMiniMapa`).
struct CameraHandler {
    double maxZoom = 50;   // the smallest view size
    double minZoom = 600;  // the largest
    double speed = 0.1;
    bool rotacionACero = false;
    Limites bounds;
    DetectTouchMovement detector;
    bool gestos = true;
    double tamanoCentrado = 0;  // the view size it eases to; 0: `minZoom`

    // One frame. `usuario` and `rumboUsuario` are where the camera eases to while centring.
    // Returns the player marker's scale (view size ÷ 6).
    double Step(const std::vector<Touch>& touches, CamaraPlano& cam, PuntoMapa usuario, double rumboUsuario);
    void Centra() { rotacionACero = true; }
};
// The mini-map's camera: no gestures, centres to view size 140.
CameraHandler CamaraMiniMapa();

// A label's turn about the view axis for the camera's heading: its starting turn, or that turned
// 180° while the camera looks between 90° and 270° away from it.
double GiroEtiqueta(double rotIni, double headingCamara);

// `CameraZoom`: a picture on a canvas, dragged and pinched; fully zoomed out it goes back to its
// starting position.
struct CameraZoom {
    double maxZoom = 50, minZoom = 600, speed = 0.1;
    double boundsXNeg = 0, boundsXPos = 0, boundsYNeg = 0, boundsYPos = 0;
    double inicialX = 0, inicialY = 0;
    DetectTouchMovement detector;
    struct Estado {
        double x = 0, y = 0, viewSize = 600;
    };
    void Step(const std::vector<Touch>& touches, Estado& cam) const;
};

// `ZoomImage2D`: a flat picture enlarged by pinch or wheel, dragged with the pointer; fully
// zoomed out it goes back and closes.
struct ZoomImage2D {
    double zoomOutMin = 1, zoomOutMax = 8;
    double inicialX = 0, inicialY = 0;
    struct Estado {
        double x = 0, y = 0, viewSize = 8;
        bool abierto = true;
        bool pulsado = false;
        double touchStartX = 0, touchStartY = 0;  // the world point held under the pointer
    };
    void zoom(Estado& cam, double incremento) const;
    // How big the picture is drawn at this view size: 1 as opened (one step below closing).
    double Escala(const Estado& cam) const { return (zoomOutMax - 1) / cam.viewSize; }
    // Two fingers pinch (×0.01 per pixel of finger distance); otherwise a held pointer drags the
    // picture so that the point it pressed stays under it. Surface pixels.
    void Step(const std::vector<Touch>& touches, Estado& cam) const;
};

}  // namespace omb::map
